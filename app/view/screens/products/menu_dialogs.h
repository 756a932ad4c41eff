#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "controllers/menu/add_on_editor.h"
#include "controllers/menu/category_editor.h"

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace mezalo {

class CustomButton;
class CustomTextField;
class ProductController;

// The card both menu dialogs share: the title, the fields the dialog adds,
// the send button (a CustomButton, whose busy state ignores presses) and,
// in update mode, "لغو بروزرسانی".
class MenuDialogCard : public QWidget {
  Q_OBJECT
public:
  QLabel* titleLabel() const { return title_; }
  CustomButton* sendButton() const { return send_; }
  // None in add mode.
  QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
  // The dialog holding the card closes.
  void closeRequested();

protected:
  MenuDialogCard(const QString& name, QWidget* parent);
  // The title, then the fields (added by the caller to fieldColumn()), then
  // the buttons.
  void setTitle(const QString& title);
  QVBoxLayout* fieldColumn() const { return fields_; }
  void addButtons(const QString& sendLabel, bool withCancel);
  CustomTextField* addField(const QString& title, const QString& hint, bool number, const QString& objectName);
  // Runs when send or cancel is pressed.
  virtual void onSend() = 0;
  virtual void onCancel() = 0;

private:
  QLabel* title_;
  QVBoxLayout* column_;
  QVBoxLayout* fields_;
  CustomButton* send_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The category dialog: "نام", "اولویت", the picture box "تصویر دسته بندی"
// (a tap opens the file dialog) and the send button; in update mode
// "لغو بروزرسانی". Its form and what sending does are CategoryEditor's; an
// accepted send closes it.
class CategoryAdd : public MenuDialogCard {
  Q_OBJECT
public:
  static constexpr int kPictureSide = 200;
  static constexpr int kUploadSide = 100;

  // Add mode without a category, update mode on it.
  CategoryAdd(ProductController& products, std::optional<CategoryModel> category, QWidget* parent = nullptr);
  // In a dialog over `parent`'s window (deleted once closed).
  static QDialog* openDialog(QWidget* parent, std::optional<CategoryModel> category);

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
class AddOnsAdd : public MenuDialogCard {
  Q_OBJECT
public:
  AddOnsAdd(ProductController& products, std::optional<AddOnModel> addOn, QWidget* parent = nullptr);
  static QDialog* openDialog(QWidget* parent, std::optional<AddOnModel> addOn);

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
