/*
 * Decides, by the kind of a search field, how its items are matched and shown and where a pick
 * goes. Items stay JSON throughout; only a picked person is turned into a model, on the way to the
 * user controller. The controllers come from one installed set of functions shared by all calls,
 * so setControllers has to run before a pick can reach anyone. Lines and matches work without it,
 * but lack brands and logos.
 */
#include "controllers/compose/search_choice.h"

#include "controllers/menu/product_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/logging.h"
#include "storage/local_records.h"
#include "util/json_keys.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

// The space is added even when a name is empty, so the result is never an empty text.
QString fullName(const Json& item) { return textAt(item, "f_name") + QLatin1Char(' ') + textAt(item, "l_name"); }

bool isPeople(SearchKind kind) { return kind == SearchKind::user || kind == SearchKind::userName; }

SearchChoice::Controllers& controllers() {
  // Created on first use with empty functions; callers test a function before calling it, since
  // calling an empty one throws.
  static SearchChoice::Controllers installed;
  return installed;
}

}  // namespace

void SearchChoice::setControllers(Controllers installed) { controllers() = std::move(installed); }

SearchKind searchKindFrom(std::string_view text) {
  // The comparison is exact and respects case: "tobank" is known, while "toBank" ends as other.
  if (text == "user") return SearchKind::user;
  if (text == "userName") return SearchKind::userName;
  if (text == "bank") return SearchKind::bank;
  if (text == "tobank") return SearchKind::toBank;
  if (text == "unit") return SearchKind::unit;
  if (text == "brand") return SearchKind::brand;
  if (text == "item") return SearchKind::item;
  if (text == "productItem") return SearchKind::productItem;
  return SearchKind::other;
}

bool SearchChoice::matches(SearchKind kind, const Json& item, const QString& typed) {
  const QString query = typed.toLower();
  if (query.isEmpty()) return true;
  if (!isPeople(kind)) return textAt(item, "name").toLower().contains(query);
  // The full name lets a query span both parts: "anna b" finds Anna Berg, though neither name
  // contains it alone.
  QStringList texts{textAt(item, "f_name"), textAt(item, "l_name"), textAt(item, "alias"), fullName(item)};
  if (kind == SearchKind::user) texts << textAt(item, "phone");
  for (const QString& t : texts)
    if (t.toLower().contains(query)) return true;
  return false;
}

// Returns indexes and not copies, so they hold only while the caller's list keeps its order and
// length.
std::vector<std::size_t> SearchChoice::filter(SearchKind kind, const std::vector<Json>& items, const QString& typed) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (matches(kind, items[i], typed)) out.push_back(i);
  return out;
}

QString SearchChoice::lineText(SearchKind kind, const Json& item) {
  if (isPeople(kind)) return fullName(item);
  if (kind == SearchKind::item || kind == SearchKind::productItem) {
    std::string brand;
    if (controllers().restaurant) {
      // An item without a whole-number id keeps an empty brand, and its line then ends in a space.
      if (auto id = item.is_object() && item.contains("id") ? wholeOf(item.at("id")) : std::nullopt)
        brand = controllers().restaurant().stock().inventoryName(*id, "brand");
    }
    return textAt(item, "name") + QLatin1Char(' ') + QString::fromStdString(brand);
  }
  return textAt(item, "name");
}

SearchChoice::AccountLine SearchChoice::accountLine(const Json& item) {
  AccountLine line;
  line.name = textAt(item, "name");
  Money balance;
  // A missing or unreadable balance counts as zero, which is shown as such and is not positive.
  if (item.is_object())
    if (auto it = item.find("balance"); it != item.end()) balance = Money::fromJson(*it).value_or(Money());
  line.balance = PriceHelper::formatShown(balance);
  line.positive = balance > Money();
  if (controllers().restaurant && item.is_object() && item.contains("bank_id")) {
    if (auto bank = controllers().restaurant().money().getBankNameById(wholeOf(item.at("bank_id")));
        bank && bank->logo_url)
      line.logoUrl = QString::fromStdString(*bank->logo_url);
  }
  return line;
}

QString SearchChoice::emptyText(SearchKind kind) {
  return kind == SearchKind::user ? QString() : QStringLiteral("دیتایی وجود ندارد");
}

void SearchChoice::handOver(SearchKind kind, const Json& item) {
  const Controllers& to = controllers();
  // All three are required, even though a pick uses just one of them.
  if (!to.restaurant || !to.users || !to.products) {
    qCDebug(lcUi) << "search: no controllers installed; the pick is handed to nobody";
    return;
  }
  switch (kind) {
    case SearchKind::user:
    case SearchKind::userName: {
      auto person = UserModel::fromJson(item);
      if (!person) qCDebug(lcUi).noquote() << "search: the picked person cannot be read:" << person.error().message;
      // An unreadable person still reaches setItem, as none, so the one picked before does not
      // stay selected.
      to.users().setItem(person ? std::optional<UserModel>(std::move(*person)) : std::nullopt);
      return;
    }
    case SearchKind::bank:
    case SearchKind::toBank: {
      RestaurantMoney& restaurant = to.restaurant().money();
      // The two account fields fill separate slots, 0 for bank and 1 for toBank, so picking one
      // leaves the other alone.
      const std::int64_t which = kind == SearchKind::toBank ? 1 : 0;
      const auto id = item.is_object() && item.contains("id") ? wholeOf(item.at("id")) : std::nullopt;
      // A missing id and an id that finds no loaded account end the same way, and only this
      // field's slot is cleared.
      if (!id || !restaurant.getBankById(id)) {
        qCDebug(lcUi) << "search: the picked account is no longer loaded; the choice is cleared";
        restaurant.setBank(which, std::nullopt);
        return;
      }
      restaurant.setBank(which, id);
      return;
    }
    case SearchKind::unit:
      to.restaurant().stock().setunit(item);
      return;
    case SearchKind::brand:
      to.restaurant().stock().setBrand(item);
      return;
    case SearchKind::item:
      to.restaurant().stock().setItem(item);
      return;
    case SearchKind::productItem:
      to.products().setItem(item);
      return;
    case SearchKind::other:
      return;
  }
}

QString SearchChoice::fieldTextAfterPick(SearchKind kind, const Json& item) {
  if (kind == SearchKind::user) return textAt(item, "phone");
  if (kind == SearchKind::userName) {
    // The name as the person is written: a Latin name keeps its capitals.
    const QString alias = textAt(item, "alias");
    return alias.isEmpty() ? fullName(item) : alias;
  }
  return textAt(item, "name");
}

// True for kind other as well: handOver does nothing with such a pick, so the reported text is
// what carries it to the form.
bool SearchChoice::reportsPick(SearchKind kind) { return !isPeople(kind); }

}  // namespace mezalo
