#pragma once

// What the search drop-down does with its items, by kind: which texts an
// item is matched on, the line it shows, the controller a pick is handed to
// and the text the field takes afterwards. The widget (SearchDropdown) only
// lays these out and times them.

#include <QString>
#include <functional>
#include <string_view>
#include <vector>

#include "util/json.h"

namespace mezalo {

// "user", "userName", "bank", "tobank", "unit", "brand", "item",
// "productItem"; every other kind (the forms use "alias" and "bankName")
// matches and shows `name` and hands nothing over.
enum class SearchKind { user, userName, bank, toBank, unit, brand, item, productItem, other };
SearchKind searchKindFrom(std::string_view text);

class ProductController;
class RestaurantController;
class UserController;

namespace SearchChoice {

// The controllers a pick is handed to and the lines read names from, each
// the current instance when asked; the registration installs them. Without
// them a line shows no brand or bank logo and a pick is handed to nobody.
struct Controllers {
  std::function<RestaurantController&()> restaurant;
  std::function<UserController&()> users;
  std::function<ProductController&()> products;
};
void setControllers(Controllers controllers);

// Whether `item` matches the typed text, ignoring letter case. People are
// matched on first name, last name, alias, both names and (kind user only)
// the phone; everything else on its `name`. An empty text matches all.
bool matches(SearchKind kind, const Json& item, const QString& typed);
// The positions of the matching items, in their order.
std::vector<std::size_t> filter(SearchKind kind, const std::vector<Json>& items, const QString& typed);

// The text of one line of the list: both names for people, `name` and the
// stock item's brand for stock items, `name` otherwise.
QString lineText(SearchKind kind, const Json& item);

// A money account's line: its bank's logo, its name and its balance.
struct AccountLine {
  QString logoUrl;  // empty when the bank is unknown
  QString name;
  QString balance;  // grouped in thousands
  bool positive = false;
};
AccountLine accountLine(const Json& item);

// What an empty list shows ("دیتایی وجود ندارد"; nothing for kind user).
QString emptyText(SearchKind kind);

// Hands the picked item to the controller that the form reads it from. A
// money account that is no longer loaded clears the choice (and is logged)
// instead of keeping the previous account.
void handOver(SearchKind kind, const Json& item);

// The field's text once the pick settles: the phone (user), the alias or
// both names as written (userName), `name` otherwise; "" when missing.
QString fieldTextAfterPick(SearchKind kind, const Json& item);
// Whether the form hears of that text (every kind but the people's).
bool reportsPick(SearchKind kind);

}  // namespace SearchChoice

}  // namespace mezalo
