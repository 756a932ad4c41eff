#pragma once

// The recipes of the product editor: the menu item's own rows (which stock
// items it uses, and how much) and the rules of the two recipe dialogs.
//
// The editor keeps its own copy of the item's rows from its first build:
// rows added or removed live only in that copy until an accepted send, and
// leaving the page discards them. The menu's list of recipe rows
// (ProductController::productUsages) changes only when it reloads.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/menu/product_usage_model.h"
#include "records/orders/variations.h"
#include "util/json.h"

namespace mezalo {

class RecipeRows {
public:
  // The rows of `all` that belong to menu item `foodId`, in their order.
  void load(const std::vector<ProductUsageModel>& all, std::int64_t foodId);
  void clear() { rows_.clear(); }

  // Every row, removed ones (deleted 1) included: what `usage` sends.
  const std::vector<ProductUsageModel>& rows() const { return rows_; }
  // The rows the panel shows (deleted 0), in their order.
  std::vector<ProductUsageModel> shown() const;

  // Adds a row of `amount` of the stock item `itemId` for menu item
  // `foodId` (0 for a new one). Its id is the later of `nowMs` and the
  // highest id held + 1, so two rows never share one. Returns the row.
  const ProductUsageModel& add(std::int64_t itemId, double amount, std::int64_t foodId, std::int64_t restId,
                               std::int64_t nowMs);
  // Marks the row with that id removed (it is still sent, with deleted 1).
  void remove(std::int64_t rowId);

  // The JSON text sent as `usage`.
  std::string usageJson() const;

private:
  std::vector<ProductUsageModel> rows_;
};

// The stock item id of a picked item's map; none when nothing is picked.
std::optional<std::int64_t> pickedStockItem(const Json& item);
// The amount typed in a recipe dialog: a number above 0, else none.
std::optional<double> recipeAmount(const QString& text);

// Looks up a stock item's name ("item"), brand ("brand") or unit ("unit");
// "" when not loaded (RestaurantController::inventoryName).
using StockNames = std::function<std::string(std::int64_t itemId, std::string_view kind)>;
// A recipe tile: the amount with its fraction ("2.0"), the unit, the item and
// its brand, each after a blank ("2.0 کیلوگرم آرد گلستان").
QString recipeTileText(double amount, const std::optional<std::int64_t>& itemId, const StockNames& names);

}  // namespace mezalo
