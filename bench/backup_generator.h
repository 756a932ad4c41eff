#pragma once
// Writes a first-run backup of a busy restaurant for the import and report
// benchmarks: a small menu (categories, add-ons, items with a size group), N
// orders with three lines each over two Jalali years, and on request
// expenses (some long-life) and stock purchases, every row in the full form
// the service sends. Rows are written one at a time, so the generator's
// memory does not grow with N. The data table's benchmark asks for orders in
// every state of the orders lists, two in three with a named customer
// (OrderMix::lists); the others keep the counter's mix: delivered and paid,
// or pending and unpaid.

#include <QDate>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "records/orders/product.h"
#include "records/orders/variations.h"
#include "support/service_order_row.h"
#include "util/json.h"

namespace bench_backup {

using mezalo::Json;

constexpr std::int64_t kRestId = 12;
constexpr std::int64_t kItems = 40;
constexpr std::int64_t kLinesPerOrder = 3;

// The first day of the spread: 1403/1/1.
inline const QDate& firstDay() {
  static const QDate day(2024, 3, 20);
  return day;
}
constexpr int kSpreadDays = 730;  // two Jalali years, 1403 and 1404

inline std::string stampOnDay(int day, int minuteOfDay) {
  const QDate d = firstDay().addDays(day % kSpreadDays);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:00.000000Z", d.year(), d.month(), d.day(), minuteOfDay / 60,
                minuteOfDay % 60);
  return buf;
}

inline std::string stampOf(std::int64_t i) {
  // 120 orders a day over two Jalali years (and round again), 05:30 to
  // 19:29 UTC: 09:00 to 22:59 in Tehran.
  return stampOnDay(static_cast<int>(i / 120 % kSpreadDays), 330 + static_cast<int>(i * 7 % (14 * 60)));
}

// The size group of a menu item, and the choice of its first option, as
// JSON text written by the records themselves.
inline const mezalo::Variations& sizeGroup() {
  static const mezalo::Variations group = [] {
    mezalo::Variations g;
    g.name = "اندازه";
    g.min = 1;
    g.max = 1;
    g.required = mezalo::VariationRequired::on;
    const std::pair<const char*, std::int64_t> sizes[] = {{"کوچک", 0}, {"بزرگ", 30000}};
    for (const auto& [label, extra] : sizes) {
      mezalo::VariationValue v;
      v.label = label;
      v.optionPrice = mezalo::Money::whole(extra);
      v.defaultOptions = extra == 0;
      g.values.push_back(std::move(v));
    }
    return g;
  }();
  return group;
}

inline const std::string& sizeGroupText() {
  static const std::string text = mezalo::encodeCompact(mezalo::writeVariationsList({sizeGroup()}));
  return text;
}

inline const std::string& smallChoiceText() {
  static const std::string text = [] {
    mezalo::Variant chosen;
    chosen.values = std::vector<mezalo::VariationValue>{sizeGroup().values.front()};
    return mezalo::encodeCompact(Json::array({chosen.toJson()}));
  }();
  return text;
}

inline const std::string& addOnChoiceText() {
  static const std::string text = [] {
    mezalo::AddOns extra;
    extra.id = 1;
    extra.name = "افزودنی 1";
    extra.price = mezalo::Money::whole(25000);
    extra.quantity = 1;
    return mezalo::encodeCompact(mezalo::writeRecordList(std::vector<mezalo::AddOns>{extra}));
  }();
  return text;
}

inline Json categoryRow(std::int64_t id) {
  return Json{{"id", id},
              {"rest_id", kRestId},
              {"name", "دسته " + std::to_string(id)},
              {"image", nullptr},
              {"slug", "c" + std::to_string(id)},
              {"parent_id", 0},
              {"position", 0},
              {"status", 1},
              {"priority", id},
              {"deleted", 0},
              {"created_at", stampOf(0)},
              {"updated_at", stampOf(0)},
              {"update_code", id}};
}

inline Json addOnRow(std::int64_t id) {
  return Json{{"id", id},
              {"restaurant_id", kRestId},
              {"name", "افزودنی " + std::to_string(id)},
              {"price", 25000 * id},
              {"status", 1},
              {"deleted", 0},
              {"created_at", stampOf(0)},
              {"updated_at", stampOf(0)},
              {"update_code", id}};
}

inline std::int64_t itemPrice(std::int64_t item) { return 90000 + item % 20 * 15000; }

inline Json foodRow(std::int64_t id) {
  return Json{{"id", id},
              {"name", "غذای شماره " + std::to_string(id)},
              {"description", "توضیح کوتاه غذا"},
              {"image", "2024-01-01-" + std::to_string(id) + ".png"},
              {"category_id", 1 + id % 6},
              {"category_ids", "[{\"id\":\"" + std::to_string(1 + id % 6) + "\",\"position\":1}]"},
              {"variations", id % 2 ? sizeGroupText() : std::string("[]")},
              {"add_ons", "[\"1\",\"2\"]"},
              {"attributes", "[]"},
              {"choice_options", "[]"},
              {"price", itemPrice(id)},
              {"tax", 0},
              {"tax_type", "percent"},
              {"discount", 0},
              {"discount_type", "amount"},
              {"available_time_starts", "08:00:00"},
              {"available_time_ends", "23:30:00"},
              {"veg", 0},
              {"status", 1},
              {"restaurant_id", kRestId},
              {"created_at", stampOf(0)},
              {"updated_at", stampOf(0)},
              {"deleted", 0},
              {"order_count", 0},
              {"avg_rating", 4.5},
              {"rating_count", 10},
              {"rating", "[0,0,1,2,7]"},
              {"recommended", 0},
              {"slug", "f" + std::to_string(id)},
              {"maximum_cart_quantity", nullptr},
              {"update_code", id},
              {"preparing_time", 10}};
}

inline std::int64_t orderId(std::int64_t i) { return 1'000'000 + i; }

// The line `j` of order `i`, created at `at`.
inline Json lineRow(std::int64_t i, std::int64_t j, const std::string& at) {
  const std::int64_t item = 1 + (i * 7 + j * 13) % kItems;
  const std::int64_t quantity = 1 + (i + j) % 3;
  const bool sized = item % 2 == 1;
  mezalo::Product snapshot;
  snapshot.id = item;
  snapshot.name = "غذای شماره " + std::to_string(item);
  snapshot.description = "توضیح کوتاه غذا";
  snapshot.image = "2024-01-01-" + std::to_string(item) + ".png";
  snapshot.category_id = 1 + item % 6;
  snapshot.price = mezalo::Money::whole(itemPrice(item));
  snapshot.tax = mezalo::Money();
  snapshot.discount_type = "amount";
  snapshot.available_time_starts = "08:00:00";
  snapshot.available_time_ends = "23:30:00";
  snapshot.restaurant_id = kRestId;
  snapshot.restaurant_name = "رستوران";
  snapshot.avg_rating = 4.5;
  snapshot.rating_count = 10;
  if (sized) snapshot.variations = std::vector<mezalo::Variations>{sizeGroup()};
  const std::string details = mezalo::encodeCompact(snapshot.toJson());
  const std::int64_t id = orderId(i) * kLinesPerOrder + j;
  return Json{{"id", id},
              {"rest_id", kRestId},
              {"food_id", item},
              {"order_id", orderId(i)},
              {"price", itemPrice(item)},
              {"food_details", details},
              {"variation", sized ? Json(sizeGroupText()) : Json()},
              {"variant", sized ? Json(smallChoiceText()) : Json()},
              {"add_ons", j == 0 ? Json(addOnChoiceText()) : Json("[]")},
              {"discount_on_food", 0},
              {"discount_type", "amount"},
              {"quantity", quantity},
              {"tax_amount", itemPrice(item) * 9 / 100},
              {"deleted", 0},
              {"created_at", at},
              {"updated_at", at},
              {"item_campaign_id", nullptr},
              {"total_add_on_price", j == 0 ? 25000 * quantity : 0},
              {"update_code", id}};
}

inline Json lineRow(std::int64_t i, std::int64_t j) { return lineRow(i, j, stampOf(i)); }

// The customer of order `i` named at the counter, or none (every third
// order): 12 first names by 12 family names, and a mobile number.
inline std::optional<std::pair<std::string, std::string>> customerOf(std::int64_t i) {
  static const char* const first[] = {"مریم", "علی",  "زهرا", "رضا",  "سارا",  "حسین",
                                      "نرگس", "مهدی", "لیلا", "امیر", "فاطمه", "کیوان"};
  static const char* const family[] = {"احمدی", "رضایی", "محمدی", "کریمی", "حسینی", "موسوی",
                                       "جعفری", "صادقی", "رحیمی", "نوری",  "قاسمی", "عباسی"};
  if (i % 3 == 0) return std::nullopt;
  char number[16];
  std::snprintf(number, sizeof number, "0912%07lld", static_cast<long long>(i * 7919 % 10'000'000));
  return std::pair{std::string(first[i % 12]) + " " + family[i / 12 % 12], std::string(number)};
}

// Which orders the generator writes: the counter's (nine in ten delivered
// and paid, the rest pending and unpaid, no customer named), or those of the
// orders lists (below).
enum class OrderMix { counter, lists };

// The states of the orders lists, by order: most delivered and paid; some
// delivered and unpaid, some still open (unpaid or paid), some canceled.
inline void setListState(testing_support::ServiceOrder& o, std::int64_t i) {
  switch (i % 20) {
    case 0:
    case 1:
      o.status = "canceled";
      o.canceled = true;
      o.cancellationReason = "مشتری منصرف شد";
      o.canceledBy = "restaurant";
      break;
    case 2:
    case 3:
      o.status = "delivered";
      break;
    case 4:
      o.status = "pending";
      break;
    case 5:
      o.status = "confirmed";
      break;
    case 6:
      o.status = "processing";
      break;
    case 7:
      o.status = "confirmed";
      o.paid = true;
      break;
    default:
      o.status = "delivered";
      o.paid = true;
      break;
  }
}

inline Json orderRow(std::int64_t i, OrderMix mix = OrderMix::counter) {
  testing_support::ServiceOrder o;
  o.id = orderId(i);
  o.number = i + 1;
  o.restaurantId = kRestId;
  if (i % 4 == 0) o.userId = 500 + i % 300;
  o.amount = 450000 + i % 50 * 10000;
  o.tax = 36000;
  if (mix == OrderMix::lists) {
    setListState(o, i);
  } else {
    o.paid = i % 10 != 0;
    o.status = o.paid ? "delivered" : "pending";
  }
  o.paymentMethod = i % 2 ? "card" : "cash";
  o.takeAway = i % 4 == 3;
  if (!o.takeAway) o.table = 1 + i % 20;
  o.at = stampOf(i);
  o.confirmed = mix == OrderMix::counter || o.status != "pending";
  o.otp = 1000 + i % 9000;
  if (o.paid) o.cycleIds = "[" + std::to_string(7000 + i) + "]";
  o.updateCode = i + 1;
  if (auto customer = mix == OrderMix::lists ? customerOf(i) : std::nullopt) {
    o.customerName = customer->first;
    o.customerNumber = customer->second;
  }
  return testing_support::serviceOrderRow(o);
}

// A restaurant's history as it grows: `perDay` orders a day, the last of
// them on the day `lastDay` ("2025-03-10"). The last `openToday` orders are
// still open (over the last days when they are more than a day's); every
// earlier order is completed: delivered and paid, except one in 29
// delivered unpaid and one in `canceledEvery` canceled (none for 0). Three
// orders in four are for a table, 1 to `tables` in turn; the others are
// take-away. One order in four carries a customer (name and number) in its
// address.
struct History {
  std::int64_t orders = 0;
  std::int64_t perDay = 300;
  std::string lastDay = "2025-03-10";
  std::int64_t openToday = 20;
  std::int64_t tables = 20;
  std::int64_t canceledEvery = 33;
  // People (the "users" table, ids from kFirstPersonId); with any, order i
  // names person i % people.
  std::int64_t people = 0;
};

constexpr std::int64_t kFirstPersonId = 100'000;

// Days since 1970-01-01 of a "YYYY-MM-DD" text, and back.
inline std::int64_t epochDay(const std::string& day) {
  int y = 0, m = 0, d = 0;
  std::sscanf(day.c_str(), "%d-%d-%d", &y, &m, &d);
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}
inline std::string dayText(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", static_cast<int>(yoe + era * 400 + (m <= 2)), m, d);
  return buf;
}

// The creation time of order `i` of the history: 08:00Z to 21:59Z of its day.
inline std::string historyStamp(std::int64_t i, const History& h) {
  const std::int64_t daysBack = (h.orders - 1 - i) / h.perDay;
  const std::int64_t slot = i % h.perDay;
  const std::int64_t minute = slot * (14 * 60) / h.perDay;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%sT%02d:%02d:%02d.000000Z", dayText(epochDay(h.lastDay) - daysBack).c_str(),
                static_cast<int>(8 + minute / 60), static_cast<int>(minute % 60), static_cast<int>(i % 60));
  return buf;
}

inline Json historyOrderRow(std::int64_t i, const History& h) {
  Json row = orderRow(i);
  const std::string at = historyStamp(i, h);
  const bool open = i >= h.orders - h.openToday;
  const bool canceled = !open && h.canceledEvery > 0 && i % h.canceledEvery == 0;
  const bool paid = !open && !canceled && i % 29 != 0;
  row["order_status"] = open ? "pending" : canceled ? "canceled" : "delivered";
  row["payment_status"] = paid ? "paid" : "unpaid";
  for (const char* key : {"created_at", "updated_at", "schedule_at", "pending"}) row[key] = at;
  row["confirmed"] = at;
  row["delivered"] = open || canceled ? Json() : Json(at);
  row["canceled"] = canceled ? Json(at) : Json();
  row["cycle_ids"] = paid ? "[" + std::to_string(7000 + i) + "]" : std::string("null");
  if (row.value("order_type", std::string()) == "indoor")
    row["table_number"] = 1 + i % std::max<std::int64_t>(1, h.tables);
  if (h.people > 0) row["user_id"] = kFirstPersonId + i % h.people;
  if (i % 4 == 0)
    row["delivery_address"] =
        mezalo::encodeCompact(Json{{"contact_person_name", "مشتری " + std::to_string(i % 997)},
                                   {"contact_person_number", "0912" + std::to_string(1000000 + i % 997)}});
  return row;
}

inline Json historyLineRow(std::int64_t i, std::int64_t j, const History& h) {
  return lineRow(i, j, historyStamp(i, h));
}

// Expense `k`: every tenth a long-life one (type 1) of 2 to 5 years, spread
// over the two years.
inline Json expenseRow(std::int64_t k) {
  const bool longLife = k % 10 == 0;
  const std::string at = stampOnDay(static_cast<int>(k * 37 % kSpreadDays), 6 * 60);
  return Json{{"id", 50'000 + k},
              {"rest_id", kRestId},
              {"type", longLife ? 1 : 0},
              {"life_time", longLife ? Json(2 + k % 4) : Json()},
              {"expense_type", 1 + k % 8},
              {"description", longLife ? "خرید تجهیزات " + std::to_string(k) : "هزینه جاری " + std::to_string(k)},
              {"amount", longLife ? 120'000'000 + k * 1000 : 350'000 + k % 40 * 25'000},
              {"date", at},
              {"cycle_ids", "[" + std::to_string(90'000 + k) + "]"},
              {"deleted", 0},
              {"created_at", at},
              {"updated_at", at},
              {"update_code", k + 1},
              {"seller_id", nullptr}};
}

// Stock purchase `k` of one of 60 items from one of 25 suppliers.
inline Json purchaseRow(std::int64_t k) {
  const std::string at = stampOnDay(static_cast<int>(k * 13 % kSpreadDays), 7 * 60);
  const std::int64_t unit = 40'000 + k % 30 * 5'000;
  return Json{{"id", 70'000 + k},
              {"rest_id", kRestId},
              {"item_id", 1 + k % 60},
              {"seller_id", 800 + k % 25},
              {"amount", 2.5 + static_cast<double>(k % 8)},
              {"unit_price", unit},
              {"total_price", unit * (3 + k % 8)},
              {"total_discount", k % 5 == 0 ? 10'000 : 0},
              {"date", at},
              {"cycle_ids", "[" + std::to_string(120'000 + k) + "]"},
              {"deleted", 0},
              {"created_at", at},
              {"updated_at", at},
              {"update_code", k + 1}};
}

// Calls `visit(type, row)` for every row of the backup, in file order; with
// expenses and stock purchases when asked for.
inline void forEachRow(std::int64_t orders, const std::function<void(const char*, const Json&)>& visit,
                       std::int64_t expenses = 0, std::int64_t purchases = 0) {
  for (std::int64_t c = 1; c <= 6; ++c) visit("categories", categoryRow(c));
  for (std::int64_t a = 1; a <= 4; ++a) visit("add_ons", addOnRow(a));
  for (std::int64_t f = 1; f <= kItems; ++f) visit("food", foodRow(f));
  for (std::int64_t i = 0; i < orders; ++i) visit("orders", orderRow(i));
  for (std::int64_t i = 0; i < orders; ++i)
    for (std::int64_t j = 0; j < kLinesPerOrder; ++j) visit("order_details", lineRow(i, j));
  for (std::int64_t k = 0; k < expenses; ++k) visit("vendor_expenses", expenseRow(k));
  for (std::int64_t k = 0; k < purchases; ++k) visit("inventory", purchaseRow(k));
}

// Person `p` of a history: a customer (every tenth a supplier), with a count
// of orders and the time of the last one as the service keeps them.
inline Json historyPersonRow(std::int64_t p, const History& h) {
  const std::int64_t orders = h.people > 0 ? h.orders / h.people : 0;
  return Json{{"id", kFirstPersonId + p},
              {"rest_id", kRestId},
              {"f_name", "مشتری"},
              {"l_name", "شماره " + std::to_string(p)},
              {"phone", "0912" + std::to_string(1'000'000 + p)},
              {"type", p % 10 == 0 ? 1 : 0},
              {"status", p % 7 == 0 ? 0 : 1},
              {"order_count", orders},
              {"last_perches", orders > 0 ? Json(historyStamp(h.orders - h.people + p, h)) : Json()},
              {"wallet_balance", 0},
              {"deleted", 0},
              {"created_at", "2024-03-20T08:00:00.000000Z"},
              {"updated_at", "2024-03-20T08:00:00.000000Z"},
              {"update_code", p + 1}};
}

// The same for a history: the menu, its people, then its orders and their lines.
inline void forEachHistoryRow(const History& h, const std::function<void(const char*, const Json&)>& visit) {
  for (std::int64_t p = 0; p < h.people; ++p) visit("users", historyPersonRow(p, h));
  for (std::int64_t c = 1; c <= 6; ++c) visit("categories", categoryRow(c));
  for (std::int64_t a = 1; a <= 4; ++a) visit("add_ons", addOnRow(a));
  for (std::int64_t f = 1; f <= kItems; ++f) visit("food", foodRow(f));
  for (std::int64_t i = 0; i < h.orders; ++i) visit("orders", historyOrderRow(i, h));
  for (std::int64_t i = 0; i < h.orders; ++i)
    for (std::int64_t j = 0; j < kLinesPerOrder; ++j) visit("order_details", historyLineRow(i, j, h));
}

inline std::int64_t rowCount(std::int64_t orders) { return 6 + 4 + kItems + orders * (1 + kLinesPerOrder); }

using RowSource = std::function<void(const std::function<void(const char*, const Json&)>&)>;

// Writes the backup of the rows `source` visits to `path`; false when the
// file cannot be written.
inline bool writeBackup(const std::string& path, const RowSource& source) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!out) return false;
  std::string current;
  bool first = true;
  std::fputc('{', out.get());
  source([&](const char* type, const Json& row) {
    if (current != type) {
      if (!current.empty()) std::fputs("],", out.get());
      std::fprintf(out.get(), "\"%s\":[", type);
      current = type;
      first = true;
    }
    if (!first) std::fputc(',', out.get());
    first = false;
    const std::string text = mezalo::encodeCompact(row);
    std::fwrite(text.data(), 1, text.size(), out.get());
  });
  std::fputs("]}", out.get());
  return std::ferror(out.get()) == 0;
}

inline bool writeBackup(const std::string& path, std::int64_t orders) {
  return writeBackup(path, [orders](const auto& visit) { forEachRow(orders, visit); });
}

}  // namespace bench_backup
