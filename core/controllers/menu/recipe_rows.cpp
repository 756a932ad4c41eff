/*
 * Keeps the working copy of one menu item's recipe rows and reads the input of the recipe dialogs.
 * A removal only marks its row, so usageJson can still report it to the service while shown()
 * hides it. The free functions return none for unusable input, and ProductEditor then adds no row.
 */
#include "controllers/menu/recipe_rows.h"

#include <algorithm>

#include "platform/logging.h"
#include "util/text_forms.h"

namespace mezalo {

void RecipeRows::load(const std::vector<ProductUsageModel>& all, std::int64_t foodId) {
  rows_.clear();
  // A row without food_id counts as item 0. ProductEditor does not load for a new item, so such
  // rows are not picked up there.
  for (const ProductUsageModel& row : all)
    if (row.food_id.value_or(0) == foodId) rows_.push_back(row);
}

std::vector<ProductUsageModel> RecipeRows::shown() const {
  std::vector<ProductUsageModel> out;
  for (const ProductUsageModel& row : rows_)
    if (row.deleted.value_or(0) == 0) out.push_back(row);
  return out;
}

// The reference points into rows_ and holds only until the next add, load or clear.
const ProductUsageModel& RecipeRows::add(std::int64_t itemId, double amount, std::int64_t foodId, std::int64_t restId,
                                         std::int64_t nowMs) {
  // Removed rows count as well. With nowMs 1000 and held ids 1000 and 1005, the id goes to 1001
  // and then to 1006.
  std::int64_t id = nowMs;
  for (const ProductUsageModel& row : rows_)
    if (row.id) id = std::max(id, *row.id + 1);
  // The row as a device builds it (the service's marker "new" is not kept).
  const Json map{
      {"id", id},         {"new", "1"},   {"rest_id", restId},     {"food_id", foodId},    {"item_id", itemId},
      {"amount", amount}, {"deleted", 0}, {"created_at", nullptr}, {"updated_at", nullptr}};
  auto row = ProductUsageModel::fromJsonSend(map);
  if (!row) {
    // Cannot happen for the map above; keep the plain row rather than none.
    qCWarning(lcMenu).noquote() << "recipe row not read:" << row.error().message;
    ProductUsageModel plain;
    plain.id = id;
    plain.rest_id = restId;
    plain.food_id = foodId;
    plain.item_id = itemId;
    plain.amount = amount;
    plain.deleted = 0;
    rows_.push_back(plain);
    return rows_.back();
  }
  rows_.push_back(std::move(*row));
  return rows_.back();
}

// An unknown id changes nothing, and a row without an id never matches.
void RecipeRows::remove(std::int64_t rowId) {
  for (ProductUsageModel& row : rows_) {
    if (row.id == rowId) {
      row.deleted = 1;
      return;
    }
  }
}

std::string RecipeRows::usageJson() const { return encodeCompact(writeRecordList(rows_)); }

std::optional<std::int64_t> pickedStockItem(const Json& item) {
  if (!item.is_object()) return std::nullopt;
  const auto it = item.find("id");
  if (it == item.end()) return std::nullopt;
  // The id may be a whole number or a text such as "12"; a fraction gives none.
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_string()) return parseWhole(it->get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<double> recipeAmount(const QString& text) {
  const auto amount = parseDecimal(text.trimmed().toStdString());
  if (!amount || *amount <= 0) return std::nullopt;
  return amount;
}

QString recipeTileText(double amount, const std::optional<std::int64_t>& itemId, const StockNames& names) {
  auto name = [&](std::string_view kind) {
    // An empty StockNames throws when called, so it is tested first. Missing names leave their
    // blanks in place: amount 2 alone gives "2.0" followed by three blanks.
    return (itemId && names) ? QString::fromStdString(names(*itemId, kind)) : QString();
  };
  const QChar blank = QLatin1Char(' ');
  return QString::fromStdString(decimalText(amount)) + blank + name("unit") + blank + name("item") + blank +
         name("brand");
}

}  // namespace mezalo
