#pragma once

#include <QPointer>
#include <cstdint>

#include "registration.h"
#include "view/base/dialogs/form_card.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;

namespace mezalo {

class CustomButton;
class CustomTextField;
class DurvanScaffold;
class ProductEditor;
class ProductUsagePanel;
class SideBarPanel;
class TimeTile;
class VariationGroupsCard;

// The product editor ("/product?type=<id>", 0 for a new item), a page's form
// card: in the page frame with the side bar (the menu's item list selected),
// the title, the name, description and picture, the category, the
// availability tiles, price, discount and preparation time, the item's
// recipe panel, the variation groups card and the send button (Enter moves
// from the price to the discount and the preparation time, and sends from
// it). Desktop-like windows show the
// name and description beside the picture and the fields in two columns;
// narrower ones one column with titles and the picture in its card.
//
// The form (ProductEditor) is filled once, when the page is made; the card's
// content is built afresh from it after every change of its shape, of the window's
// layout class and of the menu or the stock lists, keeping the scroll
// position and the focused field.
class ProductsScreen : public FormCard {
  Q_OBJECT
public:
  ProductsScreen(const Services& services, std::int64_t productId, QWidget* parent = nullptr);
  ~ProductsScreen() override;

  ProductEditor& editor() const { return *editor_; }
  DurvanScaffold* frame() const { return frame_; }
  SideBarPanel* sideBar() const { return sideBar_; }

  // The controls as the page shows them now (rebuilt with it).
  CustomTextField* nameField() const;
  QPlainTextEdit* descriptionEdit() const;
  QComboBox* categoryPicker() const;
  TimeTile* startTile() const;
  TimeTile* endTile() const;
  CustomTextField* priceField() const;
  CustomTextField* discountField() const;
  CustomTextField* preparingField() const;
  QWidget* pictureButton() const;
  QToolButton* removePictureButton() const;
  // The picture shown: "picked", "stored" or "upload".
  QString pictureKind() const;
  ProductUsagePanel* usagePanel() const;
  VariationGroupsCard* groupsCard() const;
  // Whether the fields stand in two columns (desktop-like windows).
  bool twoColumns() const { return twoColumns_; }

  // Builds the page afresh now; requestRebuild does it once the current
  // event has been handled (controls may ask for it from their own signals).
  void rebuild();
  void requestRebuild();

protected:
  void onSend() override;
  void onCancel() override {}
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  QWidget* buildNameAndPicture(QWidget* parent);
  QWidget* buildPicture(QWidget* parent);
  QWidget* buildFields(QWidget* parent);
  QWidget* buildAmountRow(const QString& label, CustomTextField* field, QWidget* parent);
  int windowWidth() const;
  int layoutClassOf(int width) const;

  Services services_;
  ProductEditor* editor_;
  DurvanScaffold* frame_;
  SideBarPanel* sideBar_;
  QScrollArea* scroll_;
  QPointer<QWidget> content_;
  int layoutClass_ = -1;
  bool twoColumns_ = false;
  bool rebuildPending_ = false;
};

}  // namespace mezalo
