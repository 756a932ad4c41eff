/*
 * Prepares the stock list's rows for display and sorting, and runs the dialog that posts a counted
 * amount. Rows carry only an item id, so item, brand and unit names are looked up in
 * RestaurantStock each time they are needed. The list reads typed rows and the count dialog a JSON
 * map, but both write amounts through the same function and ids through the same text rule.
 */
#include "controllers/stock/stock_list.h"

#include <QPointer>

#include "api/api_response.h"
#include "controllers/restaurant/restaurant_stock.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "util/input_formatter.h"
#include "util/json_keys.h"

namespace mezalo {

namespace {

// The item's id is the key for each kind: "brand" and "unit" ask for those of the item, not for a
// brand or unit id.
QString stockLookup(const RestaurantStock& restaurant, const InventoryListModel& row, std::string_view kind) {
  // A row without an item names none; 0 matches no held item.
  return QString::fromStdString(restaurant.inventoryName(row.item_id.value_or(0), kind));
}

// A map's amount as the dialog writes it: a number as the list writes it,
// any other value as its text.
QString stockMapAmount(const Json& map, const char* key) {
  const Json& value = valueAt(map, key);
  if (value.is_null()) return stockAmountText(0.0);
  // Reading through double makes a whole number look as it does in the list: 12 in the map shows
  // as "12.0". A missing amount shows as "0.0".
  if (value.is_number()) return stockAmountText(value.get<double>());
  return QString::fromStdString(textForm(value));
}

}  // namespace

// Returns positions in `rows`, not copies: deleted values 0, 1, 0 give {0, 2}. They hold only
// while `rows` keeps its order and size.
std::vector<std::uint32_t> shownStockRows(const std::vector<InventoryListModel>& rows) {
  std::vector<std::uint32_t> out;
  out.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].deleted != 1) out.push_back(static_cast<std::uint32_t>(i));
  return out;
}

QString stockAmountText(double amount) { return QString::fromStdString(Json(amount).dump()); }

QString stockAmountWithUnit(double amount, const QString& unit) {
  const QString text = stockAmountText(amount);
  // Without a unit no trailing blank is left: 2.5 gives "2.5", or "2.5 kg" with one.
  return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

StockRowTexts stockRowTexts(const RestaurantStock& restaurant, const InventoryListModel& row) {
  const QString unit = stockLookup(restaurant, row, "unit");
  return {stockLookup(restaurant, row, "item"), stockLookup(restaurant, row, "brand"),
          stockAmountWithUnit(row.amount, unit), stockAmountWithUnit(row.ghost_amount, unit)};
}

ColumnValue<InventoryListModel> stockColumnValue(StockColumn column, const RestaurantStock& restaurant) {
  using V = ColumnValue<InventoryListModel>;
  // The lambdas keep this pointer and look names up when called, so the RestaurantStock must
  // outlive the returned value.
  const RestaurantStock* r = &restaurant;
  switch (column) {
    case StockColumn::Name:
      return V::text([r](const InventoryListModel& row) { return stockLookup(*r, row, "item"); });
    case StockColumn::Brand:
      return V::text([r](const InventoryListModel& row) { return stockLookup(*r, row, "brand"); });
    case StockColumn::Amount:
      // The bare number without its unit, so that 9 and 10 compare as amounts and not as text.
      return V::number([](const InventoryListModel& row) { return row.amount; });
    case StockColumn::Relative:
      return V::number([](const InventoryListModel& row) { return row.ghost_amount; });
  }
  return {};
}

std::string stockItemIdText(const Json& itemId) {
  if (itemId.is_null()) return "0";
  return itemId.is_string() ? itemId.get<std::string>() : textForm(itemId);
}

Json stockListDeletionBody(const InventoryListModel& row) {
  // An absent id is passed on as null, which becomes "0".
  return Json{{"item_id", stockItemIdText(row.item_id ? Json(*row.item_id) : Json())}};
}

// ---- The count dialog -------------------------------------------------------

StockCount::StockCount(RestaurantStock& restaurant, Json row, QObject* parent)
    : FormEditor(FormId::StockCount, parent), restaurant_(restaurant), row_(std::move(row)) {}

QString StockCount::amountLine() const {
  return Wording::amountLead() + stockMapAmount(row_, "amount") + QLatin1Char(' ');
}

QString StockCount::relativeLine() const {
  return Wording::relativeLead() + stockMapAmount(row_, "ghost_amount") + QLatin1Char(' ');
}

bool StockCount::checkValuesToSend() const { return isPlainDecimal(typed_); }

Json StockCount::body() const {
  // value() throws on anything but an object, so a row of another type is given a null id, sent as
  // "0".
  const Json itemId = row_.is_object() ? row_.value("item_id", Json()) : Json();
  // The amount goes out as the text typed, not converted to a number, so no digits are lost to
  // rounding.
  return Json{{"item_id", stockItemIdText(itemId)}, {"amount", typed_.toStdString()}};
}

// There is no step for an accepted reply, so typed_ is not cleared here, and leaving leads to the
// stock list wherever the dialog was opened.
void StockCount::send() {
  runSend({
      .check = [this] { return FormRefusal::notice(checkValuesToSend() ? QString() : Wording::checkMessage()); },
      .post = [this](ReplyHandler done) { restaurant_.postCount(body(), std::move(done)); },
      .leave = [] { uiHost().replaceAllRoutes(StockListWording::listRoute()); },
      // A count sets the item's stock to the number typed: a repeat sets it again.
      .record = SentRecord::repeatHarmless(),
  });
}

}  // namespace mezalo
