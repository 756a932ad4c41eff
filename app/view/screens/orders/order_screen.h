#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "controllers/orders/order_entry.h"

class QAbstractButton;
class QLabel;
class QScrollArea;
class QStackedWidget;

namespace mezalo {

struct Services;

class AddOnPicker;
class CartDialogs;
class CartTable;
class CartTableModel;
class CategoryStrip;
class ControllerCartContext;
class DurvanScaffold;
class WindowResizeWatch;
class MenuGrid;
class NoteField;
class OrderActionRow;
class OrderChoices;
class OrderHeaderCard;
class OrderTotalsPanel;
class PostTabs;
class SideBarPanel;
class TablePicker;

// The order screen ("/order?order_id=&table="): the counter's point of sale.
// Its state and actions are an OrderEntry (core); this page lays them out.
//
// From 600 pixels of window width, the wide layout: the side bar beside the
// page, the menu side (two fifths: the header card, the category strip, the
// grid of items) and the order side (three fifths: payment, status and type
// in the top bar; the cart table; below it the tab area with the clear and
// save buttons, and the totals panel). Below 600, the narrow layout: the app
// bar, the side bar in the drawer, and one scrolling column of seven blocks
// (title with the way out, header card, categories, items, cart, the action
// card with the three tabs, totals, the payment card). Crossing 600 builds
// the other layout over the same OrderEntry: the cart, the fields and the
// choices stay. The page has no loading overlay.
class OrderScreen : public QWidget {
  Q_OBJECT
public:
  static constexpr int kNarrowBelow = 600;
  static constexpr int kSharedBarFrom = 1300;

  OrderScreen(const Services& services, OrderEntry::Route route, QWidget* parent = nullptr);
  ~OrderScreen() override;

  OrderEntry& entry() { return *entry_; }
  CartDialogs& dialogs() { return *dialogs_; }
  bool isNarrow() const { return narrow_; }
  DurvanScaffold* frame() const { return frame_; }
  SideBarPanel* sideBar() const { return sideBar_; }

  // The parts of the layout on show.
  OrderHeaderCard* headerCard() const { return header_; }
  CategoryStrip* categoryStrip() const { return categories_; }
  MenuGrid* menuGrid() const { return menu_; }
  CartTable* cartTable() const { return cart_; }
  OrderChoices* choices() const { return choices_; }
  OrderTotalsPanel* totals() const { return totals_; }
  OrderActionRow* actionRow() const { return actions_; }
  PostTabs* tabs() const { return tabs_; }
  TablePicker* tablePicker() const { return tables_; }
  AddOnPicker* addOnPicker() const { return addOns_; }
  NoteField* noteField() const { return note_; }
  QWidget* tabContent() const;
  // The keyboard's way through the page's fields (Tab), as set on the layout.
  QList<QWidget*> keyboardFields() const { return tabChain(); }
  // The narrow layout's title and its way out (none in the wide layout).
  QLabel* titleLabel() const { return title_; }
  QAbstractButton* backButton() const { return back_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void arrange();
  QWidget* buildWide();
  QWidget* buildNarrow();
  QWidget* buildTabArea(bool narrow);
  // The fields in the order Tab takes them: as they are read, right to left
  // and down the layout on show.
  QList<QWidget*> tabChain() const;
  void refresh();
  int windowWidth() const;

  std::unique_ptr<ControllerCartContext> context_;
  std::unique_ptr<CartDialogs> dialogs_;
  std::unique_ptr<OrderEntry> entry_;
  std::unique_ptr<CartTableModel> model_;
  DurvanScaffold* frame_;
  SideBarPanel* sideBar_;
  // Made in the constructor (the frame's type is complete there).
  WindowResizeWatch* windowWatch_ = nullptr;
  bool narrow_ = false;
  bool built_ = false;

  QPointer<OrderHeaderCard> header_;
  QPointer<CategoryStrip> categories_;
  QPointer<MenuGrid> menu_;
  QPointer<CartTable> cart_;
  QPointer<OrderChoices> choices_;
  QPointer<OrderTotalsPanel> totals_;
  QPointer<OrderActionRow> actions_;
  QPointer<PostTabs> tabs_;
  QPointer<QStackedWidget> tabStack_;
  QPointer<TablePicker> tables_;
  QPointer<AddOnPicker> addOns_;
  QPointer<NoteField> note_;
  QPointer<QLabel> title_;
  QPointer<QAbstractButton> back_;
};

}  // namespace mezalo
