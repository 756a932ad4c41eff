/*
 * Shows the stock levels as a table and opens a small dialog to enter a count. The table is
 * rebuilt from a copy of the stock rows whenever RestaurantStock signals a change. Edit passes a
 * row to the dialog as Json, and delete asks for confirmation before it sends anything. In the
 * dialog, StockCount keeps the typed text and does the sending. Page and dialog hold references to
 * the same RestaurantStock, which has to outlive them.
 */
#include "view/screens/stock/stock_levels_page.h"

#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <memory>

#include "api/api_response.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/frame/page_factory.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

constexpr int kStockLevelTitlePx = 20;

// The rows the list shows, out of a copy of the controller's stock rows.
std::shared_ptr<const TableRows<InventoryListModel>> stockLevelRows(const RestaurantStock& restaurant) {
  // The shown rows are picked out of this copy and handed over together with it. Picking from the
  // controller's live list instead could leave the picks pointing at the wrong rows once that list
  // changes.
  auto list = std::make_shared<const std::vector<InventoryListModel>>(restaurant.inventoryLists());
  return std::make_shared<PickedRows<InventoryListModel>>(list, shownStockRows(*list));
}

// An amount with its unit: laid left to right, the number ends on the
// unit's right, so it is read first (a right-to-left line that starts with
// the number puts it on the far left).
QWidget* stockAmountCell(QWidget* cell) {
  cell->setLayoutDirection(Qt::LeftToRight);
  return cell;
}

}  // namespace

// ---- The list ---------------------------------------------------------------

InventoryList::InventoryList(const Services& services, QWidget* parent)
    : ManagementListPage(services, {QStringLiteral("inventoryList"), PageId::InventoryList, 0}, parent),
      restaurant_(services.restaurant().stock()) {
  // The first fill is made directly by rebuild(); later changes of the stock go through
  // requestRebuild.
  connect(&restaurant_, &RestaurantStock::changed, this, &InventoryList::requestRebuild);
  rebuild();
}

void InventoryList::build() {
  setHeader(StockListWording::title(), StockListWording::addLabel());
  showRows<InventoryListModel>(stockLevelRows(restaurant_), tableColumns());
}

void InventoryList::add() { uiHost().replaceAllRoutes(StockListWording::addRoute()); }

void InventoryList::editList(const InventoryListModel& row) {
  // The dialog gets the row as its own Json, so a rebuild of the table behind it does not touch
  // what it works on.
  InventoryUpdate::openDialog(this, restaurant_, row.toJson());
}

void InventoryList::deleteList(const InventoryListModel& row) {
  // The request body is made now and kept by the callback, because `row` is only a reference and
  // its table may be rebuilt before the user confirms. The callback captures the stock instead of
  // the page, so sending does not depend on this page still being there.
  confirmDeletion(
      FormId::DeleteStockLevel,
      [&r = restaurant_, body = stockListDeletionBody(row)](FormEditor::ReplyHandler done) {
        r.deleteList(body, std::move(done));
      },
      SentRecord::deleted(restaurant_.database(),
                          {"inventory_list", {{"item_id", row.item_id.value_or(0)}}, QStringLiteral("فهرست موجودی")}),
      [](const ApiResponse& reply) {
        qCDebug(lcVenue) << "stock row deletion reply" << reply.statusCode;
        showDeleteReply(reply, RefusalShown::ByList);
      });
}

std::vector<DurvanTableColumn<InventoryListModel>> InventoryList::tableColumns() {
  using M = InventoryListModel;
  // The buttons' handlers hold a guarded pointer, which turns null when the page is destroyed, so
  // a late click does nothing. The cells read the stock through a plain pointer copied into each
  // lambda.
  QPointer<InventoryList> self(this);
  const RestaurantStock* r = &restaurant_;
  std::vector<DurvanTableColumn<M>> c;
  // The name and the amount in stock are the row's key figures, the name
  // what the row is about. Where the list is narrow it gives up the
  // relative amount, then the brand: they stand under the row's columns.
  c.push_back({QStringLiteral("نام"), stockColumnValue(StockColumn::Name, *r),
               [r](const M& row) { return textCell(stockRowTexts(*r, row).name, 2); }, ColumnWeight::key,
               ColumnFit::whoOrWhatColumn()});
  // The number in giveUp sets the order in which columns leave a narrow list: the relative amount
  // with 1 goes before the brand with 2.
  c.push_back({QStringLiteral("برند"), stockColumnValue(StockColumn::Brand, *r),
               [r](const M& row) { return textCell(stockRowTexts(*r, row).brand, 1); }, ColumnWeight::normal,
               ColumnFit::giveUp(2, "the maker, read once the item is found")});
  c.push_back({QStringLiteral("موجودی"), stockColumnValue(StockColumn::Amount, *r),
               [r](const M& row) { return stockAmountCell(textCell(stockRowTexts(*r, row).amount, 1)); },
               ColumnWeight::key});
  c.push_back({QStringLiteral("موجودی نسبی"), stockColumnValue(StockColumn::Relative, *r),
               [r](const M& row) { return stockAmountCell(textCell(stockRowTexts(*r, row).relative, 1)); },
               ColumnWeight::normal,
               ColumnFit::giveUp(1, "the amount in another unit, which the amount in stock already gives")});
  // The actions have no column value, only a cell. Both handlers copy the row, since the reference
  // passed in need not last until a click.
  c.push_back({actionsTitle(), {}, [self](const M& row) {
                 return actionsCell(
                     [self, row] {
                       if (self) self->editList(row);
                     },
                     [self, row] {
                       if (self) self->deleteList(row);
                     });
               }});
  return c;
}

// ---- The count dialog -------------------------------------------------------

InventoryUpdate::InventoryUpdate(RestaurantStock& restaurant, Json row, QWidget* parent)
    : FormCard(QStringLiteral("inventoryUpdate"), parent), count_(restaurant, std::move(row)) {
  using W = StockCount::Wording;
  setTitle(W::title());
  QFont f = titleLabel()->font();
  f.setPixelSize(kStockLevelTitlePx);
  titleLabel()->setFont(f);
  // Adds a secondary text line under what the column already holds, so the order of the calls is
  // the order on screen.
  auto line = [this](const QString& text, const char* name) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    setTextRole(label, "secondary");
    fieldColumn()->addWidget(label);
    return label;
  };
  amount_ = line(count_.amountLine(), "inventoryUpdateAmount");
  relative_ = line(count_.relativeLine(), "inventoryUpdateRelative");

  CustomTextField::Options o;
  o.title = W::fieldLabel();
  o.hintText = W::fieldHint();
  o.isDecimal = true;
  o.height = 45;
  o.fontSize = 14;
  o.showBorder = true;
  field_ = new CustomTextField(o, this);
  field_->setObjectName(QStringLiteral("inventoryUpdateField"));
  fieldColumn()->addWidget(field_);
  // textChanged also fires when the text is set from code, so count_ follows the field however it
  // is filled.
  connect(field_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) { count_.typed() = text; });
  // Submitting from the field takes the same path as the send button.
  connect(field_, &CustomTextField::submitted, this, [this] { onSend(); });
  follow(count_);
  addButtons(W::sendLabel(), false);
}

// The count was already copied into count_ while it was typed.
void InventoryUpdate::onSend() { count_.send(); }

void InventoryUpdate::onCancel() { Q_EMIT closeRequested(); }

QDialog* InventoryUpdate::openDialog(QWidget* parent, RestaurantStock& restaurant, Json row) {
  auto* view = new InventoryUpdate(restaurant, std::move(row));
  QDialog* dialog = openFormDialog(parent, view, QSize(kWidth, kHeight), QStringLiteral("inventoryUpdateDialog"));
  // Focus is given last, once the card sits in its dialog, so the user can type at once.
  view->amountField()->lineEdit()->setFocus();
  return dialog;
}

}  // namespace mezalo
