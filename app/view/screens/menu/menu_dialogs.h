#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "controllers/menu/add_on_editor.h"
#include "controllers/menu/category_editor.h"
#include "view/base/dialogs/form_card.h"

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace mezalo {

class CustomButton;
class CustomTextField;
class ProductController;

// The category dialog: "نام", "اولویت", the picture box "تصویر دسته بندی"
// (a tap opens the file dialog) and the send button; in update mode
// "لغو بروزرسانی". Its form and what sending does are CategoryEditor's; an
// accepted send closes it.
class CategoryAdd : public FormCard {
  Q_OBJECT
public:
  static constexpr int kPictureSide = 200;
  static constexpr int kUploadSide = 100;

  // Add mode without a category, update mode on it.
  // `pictureBase`: the address of the category pictures (the stored one shown).
  CategoryAdd(ProductController& products, std::optional<std::string> pictureBase,
              std::optional<CategoryModel> category, QWidget* parent = nullptr);
  // In a dialog over `parent`'s window (deleted once closed).
  static QDialog* openDialog(QWidget* parent, ProductController& products, std::optional<std::string> pictureBase,
                             std::optional<CategoryModel> category);

  CategoryEditor& editor() { return editor_; }
  CustomTextField* nameField() const { return name_; }
  CustomTextField* priorityField() const { return priority_; }
  QAbstractButton* pictureButton() const { return picture_; }
  // "picked", "stored" or "upload".
  QString pictureKind() const;

protected:
  void onSend() override;
  void onCancel() override;

private:
  void showPicture();

  std::optional<std::string> pictureBase_;
  CategoryEditor editor_;
  CustomTextField* name_;
  CustomTextField* priority_;
  QAbstractButton* picture_;
  QPointer<QWidget> pictureView_;
};

// The add-on dialog: "نام", "قیمت (" symbol ")" (a plain field: the check
// reads it) and the send button; in update mode "لغو بروزرسانی". Its form
// and what sending does are AddOnEditor's; an accepted send opens the
// add-on list anew, which closes it.
class AddOnsAdd : public FormCard {
  Q_OBJECT
public:
  AddOnsAdd(ProductController& products, std::optional<AddOnModel> addOn, QWidget* parent = nullptr);
  static QDialog* openDialog(QWidget* parent, ProductController& products, std::optional<AddOnModel> addOn);

  AddOnEditor& editor() { return editor_; }
  CustomTextField* nameField() const { return name_; }
  CustomTextField* priceField() const { return price_; }

protected:
  void onSend() override;
  void onCancel() override;

private:
  AddOnEditor editor_;
  CustomTextField* name_;
  CustomTextField* price_;
};

}  // namespace mezalo
