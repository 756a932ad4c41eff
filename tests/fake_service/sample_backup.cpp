/*
 * Builds a sample cafe's backup as JSON tables, deriving its size and dates from a SampleCafe.
 * Fixed lists of categories, add-ons and menu items feed the Builder's methods, which add rows to
 * one Table per backup table; build() runs those methods in a set order because they share id
 * counters. sampleBackup() keeps all of it in memory, while writeSampleBackup() sends orders and
 * their lines through temporary files and joins the pieces in the output file. In both, the orders
 * come first and tablesAfterOrders() supplies the rest. The two serve functions put a backup
 * behind a GET route and point the restaurant's download URL at it.
 */
#include "fake_service/sample_backup.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fake_service/fake_restaurant.h"
#include "fake_service/sample_backup_builder.h"
#include "records/orders/product.h"
#include "records/orders/variations.h"
#include "support/service_order_row.h"

namespace fake {

using mezalo::Json;

namespace {

// A small fixed-seed generator: the same cafe gives the same backup.
class Dice {
public:
  explicit Dice(std::uint64_t seed) : state_(seed) {}
  int below(int n) {
    // Unsigned arithmetic wraps at 64 bits, which is the modulus this linear generator relies on.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of such a generator repeat in short cycles, so the result comes from the top 31
    // bits. The range is 0 to n - 1, and n must be above zero because it is the divisor.
    return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(n));
  }

private:
  std::uint64_t state_;
};

struct Size {
  const char* label;
  std::int64_t extra;  // over the item's price
};

// An item's id is its category times 100 plus its place there, so 304 is the fourth item of
// category 3. Other code tests these numbers directly: categories 3, 4, 5 and 6, and items 204 and
// 304, get special values.
struct MenuItem {
  std::int64_t id;
  std::int64_t categoryId;
  const char* name;
  const char* description;
  std::int64_t price;
  bool sized;                        // a "اندازه" group: small (default) or large
  // Each id must be in addOns(); addOnById() answers an unknown one with the first add-on instead
  // of failing.
  std::vector<std::int64_t> addOns;  // ids of the add-ons it offers
  int preparingMinutes;
};

struct AddOn {
  std::int64_t id;
  const char* name;
  std::int64_t price;
};

// The list is built on the first call and lives until the program ends, so references into it stay
// valid.
const std::vector<AddOn>& addOns() {
  static const std::vector<AddOn> list{{1, "شات اضافه اسپرسو", 45000},
                                       {2, "شیر بادام", 35000},
                                       {3, "خامه", 25000},
                                       {4, "پنیر اضافه", 40000},
                                       {5, "سس قارچ", 30000}};
  return list;
}

// orderRows() picks items by their index here, so adding, removing or moving an entry changes the
// baskets generated for the same cafe, not only the food table.
const std::vector<MenuItem>& menu() {
  static const std::vector<MenuItem> list{
      {101, 1, "اسپرسو", "دو شات عربیکا", 95000, false, {1}, 3},
      {102, 1, "کاپوچینو", "اسپرسو با شیر و فوم", 125000, true, {1, 2}, 5},
      {103, 1, "لاته", "اسپرسو با شیر داغ", 130000, true, {1, 2}, 5},
      {104, 1, "موکا", "اسپرسو، شکلات و شیر", 145000, true, {1, 2, 3}, 6},
      {105, 1, "چای ماسالا", "چای سیاه با ادویه و شیر", 110000, false, {2}, 6},
      {106, 1, "شکلات داغ", "شکلات تلخ با شیر", 135000, true, {3}, 5},
      {201, 2, "آیس لاته", "لاته با یخ", 140000, true, {1, 2}, 4},
      {202, 2, "لیموناد نعناع", "لیمو، نعناع و سودا", 115000, true, {}, 4},
      {203, 2, "شیک شکلات", "بستنی وانیل و شکلات", 165000, false, {3}, 6},
      {204, 2, "اسموتی انبه", "انبه و ماست", 170000, false, {}, 6},
      {301, 3, "چیزکیک", "چیزکیک نیویورکی", 155000, false, {3}, 2},
      {302, 3, "کیک شکلاتی", "کیک خیس شکلاتی", 140000, false, {3}, 2},
      {303, 3, "تیرامیسو", "ماسکارپونه و قهوه", 165000, false, {}, 2},
      {304, 3, "کوکی", "کوکی کره‌ای با تکه‌های شکلات", 65000, false, {}, 1},
      {401, 4, "املت", "املت گوجه با نان تازه", 135000, false, {4}, 12},
      {402, 4, "صبحانه انگلیسی", "تخم‌مرغ، سوسیس، لوبیا و نان", 245000, false, {4}, 15},
      {403, 4, "پنکیک", "پنکیک با عسل و کره", 150000, false, {3}, 10},
      {501, 5, "پیتزا مارگاریتا", "گوجه، موتزارلا و ریحان", 285000, true, {4}, 18},
      {502, 5, "پیتزا پپرونی", "پپرونی و موتزارلا", 335000, true, {4, 5}, 18},
      {503, 5, "پیتزا سبزیجات", "فلفل دلمه، قارچ و زیتون", 295000, true, {4, 5}, 18},
      {601, 6, "سالاد سزار", "کاهو، مرغ گریل و سس سزار", 245000, false, {4}, 10},
      {602, 6, "سالاد یونانی", "گوجه، خیار، زیتون و پنیر فتا", 215000, false, {}, 8},
  };
  return list;
}

struct Category {
  std::int64_t id;
  const char* name;
  const char* english;
};

const std::vector<Category>& categories() {
  static const std::vector<Category> list{{1, "نوشیدنی گرم", "Hot drinks"},
                                          {2, "نوشیدنی سرد", "Cold drinks"},
                                          {3, "کیک و دسر", "Cakes and desserts"},
                                          {4, "صبحانه", "Breakfast"},
                                          {5, "پیتزا", "Pizza"},
                                          {6, "سالاد", "Salads"}};
  return list;
}

// The customer must take exactly one size: the group is required, with min and max both 1. Pizzas
// (category 5) start at medium and add 90000 for large, other items start at small and add 30000.
// A large 285000 margherita therefore costs 375000, and a large 130000 latte 160000.
mezalo::Variations sizeGroup(const MenuItem& item) {
  mezalo::Variations group;
  group.name = "اندازه";
  group.type = mezalo::VariationType::single;
  group.min = 1;
  group.max = 1;
  group.required = mezalo::VariationRequired::on;
  const bool pizza = item.categoryId == 5;
  const Size sizes[] = {{pizza ? "متوسط" : "کوچک", 0}, {"بزرگ", pizza ? 90000 : 30000}};
  for (const auto& s : sizes) {
    mezalo::VariationValue v;
    v.label = s.label;
    v.optionPrice = mezalo::Money::whole(s.extra);
    // The size without a surcharge is the default, so exactly one value may have an extra of 0.
    v.defaultOptions = s.extra == 0;
    group.values.push_back(std::move(v));
  }
  return group;
}

// Ids are written as JSON strings inside a text column: an item offering 1 and 2 gives ["1","2"],
// and one without add-ons gives [].
std::string addOnIds(const MenuItem& item) {
  Json ids = Json::array();
  for (auto id : item.addOns) ids.push_back(std::to_string(id));
  return mezalo::encodeCompact(ids);
}

// The reference points into the static list, so callers may keep it without copying.
const AddOn& addOnById(std::int64_t id) {
  for (const auto& a : addOns())
    if (a.id == id) return a;
  return addOns().front();
}

// The snapshot of a menu item that an order line keeps.
mezalo::Product snapshot(const MenuItem& item, std::int64_t restId) {
  mezalo::Product p;
  p.id = item.id;
  p.name = item.name;
  p.description = item.description;
  // menuRows() builds the same name for the food row, so an order line and its menu item share a
  // picture. Item 301 of category 3 gives 2024-01-13-301.png; the category is a single digit,
  // which keeps the day at two digits.
  p.image = "2024-01-1" + std::to_string(item.categoryId) + "-" + std::to_string(item.id) + ".png";
  p.category_id = item.categoryId;
  p.category_ids = std::vector<mezalo::CategoryIds>{mezalo::CategoryIds{std::to_string(item.categoryId)}};
  // Unsized items leave the field unset, where the food row holds the text [].
  if (item.sized) p.variations = std::vector<mezalo::Variations>{sizeGroup(item)};
  // This is the base price, without size or add-ons; the order line's own price column carries the
  // size surcharge.
  p.price = mezalo::Money::whole(item.price);
  p.tax = mezalo::Money();
  p.discount = mezalo::Money();
  p.discount_type = "amount";
  p.available_time_starts = "08:00:00";
  p.available_time_ends = "23:30:00";
  p.restaurant_id = restId;
  p.restaurant_name = "کافه نارنج";
  p.avg_rating = 4.5;
  p.rating_count = 12;
  p.veg = item.categoryId == 6 ? 1 : 0;
  return p;
}

}  // namespace

namespace sample {

// A row goes to one of two places: without a spool it is kept in rows, with one it is written out
// at once and rows stays empty. The spool must therefore be set before the first add, or the table
// would be split between the two.
void Table::add(Json row) {
  if (!spool) {
    rows.push_back(std::move(row));
    return;
  }
  // The comma goes before every row but the first, so the spool holds a bare list such as
  // {...},{...}. Whoever copies it out adds the surrounding brackets.
  if (spooled++ > 0) std::fputc(',', spool);
  const std::string text = mezalo::encodeCompact(row);
  std::fwrite(text.data(), 1, text.size(), spool);
}

// Formats a day and a minute count as a timestamp with zero-padded hours and minutes: minute 510
// becomes T08:30:00.000000Z. The minute must stay within 0 to 1439, since hours past 23 do not
// roll over into the next day.
std::string stamp(const QDate& day, int minuteOfDay) {
  return day.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + QStringLiteral("T%1:%2:00.000000Z")
                                                                        .arg(minuteOfDay / 60, 2, 10, QLatin1Char('0'))
                                                                        .arg(minuteOfDay % 60, 2, 10, QLatin1Char('0'))
                                                                        .toStdString();
}

void Builder::venue() {
  // order_count and total_order repeat cafe.orders, the number that also bounds the loop in
  // orderRows(), so the venue's totals agree with the rows. The tax of 9 is likewise the
  // percentage the order lines are charged.
  restaurants.add(Json{{"id", rest},
                       {"vendor_type", cafe.vendorType},
                       {"name", "کافه نارنج"},
                       {"phone", "02122334455"},
                       {"email", "hello@narenj.example"},
                       {"logo", "2024-01-01-narenj-logo.png"},
                       {"latitude", "35.7575"},
                       {"longitude", "51.4098"},
                       {"address", "تهران، خیابان شریعتی، کوچه گلها، پلاک ۱۲"},
                       {"footer_text", "از حضور شما سپاسگزاریم"},
                       {"minimum_order", 0},
                       {"comission", 10},
                       {"schedule_order", 0},
                       {"opening_time", "08:00:00"},
                       {"closeing_time", "23:30:00"},
                       {"status", 1},
                       {"vendor_id", cafe.ownerId},
                       {"sms_body_id", 1},
                       {"created_at", since},
                       {"updated_at", since},
                       {"free_delivery", 0},
                       {"rating", "[0,0,1,4,12]"},
                       {"cover_photo", "2024-01-01-narenj-cover.png"},
                       {"delivery", 0},
                       {"take_away", 1},
                       {"indoor", 1},
                       {"food_section", 1},
                       {"tax", 9},
                       {"zone_id", 1},
                       {"reviews_section", 1},
                       {"active", 1},
                       {"off_day", ""},
                       {"gst", "{\"status\":0,\"code\":\"\"}"},
                       {"self_delivery_system", 0},
                       {"pos_system", 1},
                       {"minimum_shipping_charge", 0},
                       {"delivery_time", "30-40 min"},
                       {"veg", 1},
                       {"non_veg", 1},
                       {"order_count", cafe.orders},
                       {"total_order", cafe.orders},
                       {"per_km_shipping_charge", 0.0},
                       {"restaurant_model", "commission"},
                       {"maximum_shipping_charge", nullptr},
                       {"slug", "cafe-narenj"},
                       {"order_subscription_active", 0},
                       {"cutlery", 0},
                       {"meta_title", "کافه نارنج"},
                       {"meta_description", "قهوه، صبحانه و پیتزا"},
                       {"meta_image", nullptr},
                       {"announcement", 0},
                       {"announcement_message", nullptr},
                       {"qr_code", nullptr},
                       {"free_delivery_distance", "0"},
                       {"additional_data", nullptr},
                       {"additional_documents", "[]"},
                       {"default_bank", 2},
                       {"cart_payments", "[]"},
                       {"update_code", restaurants.nextCode()}});
  // Saturday (0) to Friday (6); Fridays open later.
  for (int day = 0; day < 7; ++day) {
    // The seven rows take ids 20 to 26, one per day.
    schedule.add(Json{{"id", 20 + day},
                      {"restaurant_id", rest},
                      {"day", day},
                      {"opening_time", day == 6 ? "10:00:00" : "08:00:00"},
                      {"closing_time", "23:30:00"},
                      {"deleted", 0},
                      {"created_at", since},
                      {"updated_at", since},
                      {"update_code", schedule.nextCode()}});
  }
  for (int n = 1; n <= 12; ++n) {
    // Tables 1 to 8 stand in the hall and 9 to 12 in the yard.
    const char* where = n <= 8 ? "سالن" : "حیاط";
    // The test for multiples of three comes first, so table 6 seats 6 and not 4, while table 4
    // seats 4 and table 5 seats 2. Table 12 is the inactive one, and orderRows() keeps its orders
    // to tables 1 to 11.
    restTables.add(Json{{"id", 300 + n},
                        {"rest_id", rest},
                        {"table_number", n},
                        {"table_description", std::string(where) + " - میز " + std::to_string(n)},
                        {"capacity", n % 3 == 0 ? 6 : (n % 2 == 0 ? 4 : 2)},
                        {"is_active", n == 12 ? 0 : 1},
                        {"deleted", 0},
                        {"created_at", since},
                        {"updated_at", since},
                        {"update_code", restTables.nextCode()}});
  }
  const std::pair<const char*, const char*> settings[] = {{"business_name", "کافه نارنج"},
                                                          {"currency", "IRR"},
                                                          {"tax", "9"},
                                                          {"timezone", "Asia/Tehran"},
                                                          // What a service keeps for every restaurant, and the
                                                          // counter's start without the service reads.
                                                          {"language", R"(["fa"])"},
                                                          {"cash_on_delivery", R"({"status":"1"})"},
                                                          {"digital_payment", R"({"status":"1"})"}};
  std::int64_t id = 1;
  for (const auto& [key, value] : settings) {
    // Values are stored as text whatever they mean, so the tax is "9" here but the number 9 in the
    // restaurant row.
    businessSettings.add(Json{{"id", id++},
                              {"key", key},
                              {"value", value},
                              {"type", nullptr},
                              {"created_at", "2024-01-01 10:00:00"},
                              {"updated_at", "2024-01-01 10:00:00"},
                              {"update_code", businessSettings.nextCode()}});
  }
}

// Categories, add-ons and items keep the fixed ids of their lists, because food rows name
// categories and add-ons by id and order lines name food by id. Only the translation rows are
// numbered by a counter.
void Builder::menuRows() {
  std::int64_t translationId = 1;
  for (const auto& c : categories()) {
    categoryRows.add(Json{{"id", c.id},
                          {"rest_id", rest},
                          {"name", c.name},
                          {"image", "2024-01-01-category-" + std::to_string(c.id) + ".png"},
                          {"slug", std::string("category-") + std::to_string(c.id)},
                          {"parent_id", 0},
                          {"position", 0},
                          {"status", 1},
                          {"priority", c.id},
                          {"deleted", 0},
                          {"created_at", since},
                          {"updated_at", since},
                          {"update_code", categoryRows.nextCode()}});
    // Links the English name to its category by type and id. The doubled backslashes are C++
    // escapes, so the stored type has single ones.
    translations.add(Json{{"id", translationId++},
                          {"rest_id", rest},
                          {"translationable_type", "App\\Models\\Category"},
                          {"translationable_id", c.id},
                          {"locale", "en"},
                          {"key", "name"},
                          {"value", c.english},
                          {"deleted", 0},
                          {"created_at", since},
                          {"updated_at", since},
                          {"update_code", translations.nextCode()}});
  }
  for (const auto& a : addOns()) {
    addOnRows.add(Json{{"id", a.id},
                       {"restaurant_id", rest},
                       {"name", a.name},
                       {"price", a.price},
                       {"status", 1},
                       {"deleted", 0},
                       {"created_at", since},
                       {"updated_at", since},
                       {"update_code", addOnRows.nextCode()}});
  }
  for (const auto& item : menu()) {
    // The column holds JSON as text inside the JSON row, so the group is encoded here and again as
    // a string with the whole row. An unsized item gets the text [], not null.
    Json variations =
        item.sized ? Json(mezalo::encodeCompact(mezalo::writeVariationsList({sizeGroup(item)}))) : Json("[]");
    // Breakfast items (category 4) are on offer from 08:00 to 13:00, the others from 10:00 to
    // 23:30. Item 304 has a fixed 5000 off its 65000, item 204 is switched off, and ids ending in
    // 02 are recommended, which is the second item of each category.
    food.add(Json{{"id", item.id},
                  {"name", item.name},
                  {"description", item.description},
                  {"image", "2024-01-1" + std::to_string(item.categoryId) + "-" + std::to_string(item.id) + ".png"},
                  {"category_id", item.categoryId},
                  {"category_ids", "[{\"id\":\"" + std::to_string(item.categoryId) + "\",\"position\":1}]"},
                  {"variations", variations},
                  {"add_ons", addOnIds(item)},
                  {"attributes", "[]"},
                  {"choice_options", "[]"},
                  {"price", item.price},
                  {"tax", 0},
                  {"tax_type", "percent"},
                  {"discount", item.id == 304 ? 5000 : 0},
                  {"discount_type", "amount"},
                  {"available_time_starts", item.categoryId == 4 ? "08:00:00" : "10:00:00"},
                  {"available_time_ends", item.categoryId == 4 ? "13:00:00" : "23:30:00"},
                  {"veg", item.categoryId == 6 || item.categoryId == 3 ? 1 : 0},
                  {"status", item.id == 204 ? 0 : 1},  // out of mangoes
                  {"restaurant_id", rest},
                  {"created_at", since},
                  {"updated_at", since},
                  {"deleted", 0},
                  {"order_count", 0},
                  {"avg_rating", 4.5},
                  {"rating_count", 12},
                  {"rating", "[0,0,1,3,8]"},
                  {"recommended", item.id % 100 == 2 ? 1 : 0},
                  {"slug", "item-" + std::to_string(item.id)},
                  {"maximum_cart_quantity", nullptr},
                  {"update_code", food.nextCode()},
                  {"preparing_time", item.preparingMinutes}});
  }
}

// Makes the row of a customer (type 0) or a supplier (type 1). The type decides whether the land
// phone, economic number, registration number and title are filled, and whether there is a birth
// date and an order count. A null company becomes JSON null. The caller adds the row to users,
// whose next update code is taken here, so each row should be added once.
Json Builder::person(std::int64_t id, std::int64_t type, const char* first, const char* last, const char* company,
                     const std::string& phone, int daysAgo) {
  // Dates count back from the cafe's last day, so the sample keeps its shape whichever day is
  // chosen. The last purchase uses daysAgo % 7 and so falls within the final week: a customer who
  // joined 37 days back last bought 2 days back.
  const std::string joined = stamp(cafe.lastDay.addDays(-daysAgo), 11 * 60);
  return Json{{"id", id},
              {"rest_id", rest},
              {"company", company ? Json(company) : Json()},
              {"f_name", first},
              {"l_name", last},
              {"phone", phone},
              {"land_phone", type == 1 ? Json("+982166778899") : Json()},
              {"address", type == 1 ? "تهران، بازار، سرای امیر" : "تهران"},
              {"email", nullptr},
              {"image", nullptr},
              {"is_phone_verified", 1},
              {"deleted", 0},
              {"email_verified_at", nullptr},
              {"password", nullptr},
              {"remember_token", nullptr},
              {"created_at", joined},
              {"updated_at", joined},
              {"last_perches", stamp(cafe.lastDay.addDays(-(daysAgo % 7)), 13 * 60)},
              {"interest", nullptr},
              {"cm_firebase_token", nullptr},
              {"status", 1},
              {"is_vendor", 0},
              {"is_manager", 0},
              {"order_count", type == 0 ? 3 + id % 5 : 0},
              {"login_medium", nullptr},
              {"social_id", nullptr},
              {"zone_id", nullptr},
              {"wallet_balance", 0},
              {"loyalty_point", 0.0},
              {"ref_code", nullptr},
              {"ref_by", nullptr},
              {"temp_token", nullptr},
              {"current_language_key", "fa"},
              {"update_code", users.nextCode()},
              {"alias", ""},
              {"birth_date", type == 0 ? "1370/06/15" : ""},
              {"city_id", 1},
              {"country_id", 1},
              {"date_of_marriage", ""},
              {"date_of_membership", stamp(cafe.lastDay.addDays(-daysAgo), 11 * 60).substr(0, 10)},
              {"descriptions", type == 1 ? "تامین‌کننده" : "مشتری ثابت"},
              {"economic_number", type == 1 ? "411122223333" : ""},
              {"gender", id % 2},
              {"province_id", 8},
              {"registration_number", type == 1 ? "52341" : ""},
              {"title", type == 1 ? "فروشگاه" : ""},
              {"type", type},
              {"website", ""}};
}

void Builder::people() {
  struct Named {
    const char* first;
    const char* last;
  };
  const Named customers[] = {{"علی", "رضایی"},  {"مریم", "احمدی"}, {"رضا", "کریمی"},  {"زهرا", "حسینی"},
                             {"امیر", "موسوی"}, {"نگار", "جعفری"}, {"حسین", "صادقی"}, {"فاطمه", "نوری"}};
  // One counter runs through both loops: the eight customers become 501 to 508 and the three
  // suppliers 509 to 511. The payment loops below and orderRows() use these numbers as constants,
  // so a longer customer list means changing them too.
  std::int64_t id = 501;
  for (const auto& c : customers) {
    const int n = static_cast<int>(id - 500);
    // The first customer gets the phone +989123001111 and joined 37 days before the last day; the
    // eighth joined 86 days before it.
    users.add(person(id, 0, c.first, c.last, nullptr, "+98912" + std::to_string(3000000 + n * 1111), 30 + n * 7));
    ++id;
  }
  struct Supplier {
    const char* first;
    const char* last;
    const char* company;
  };
  const Supplier suppliers[] = {
      {"محمد", "کاظمی", "بن قهوه پارسیان"}, {"سعید", "طاهری", "لبنیات تازه"}, {"الهام", "شریفی", "نان و شیرینی سحر"}};
  for (const auto& s : suppliers) {
    users.add(person(id, 1, s.first, s.last, s.company, "+98935" + std::to_string(4000000 + id), 110));
    ++id;
  }
  // Each supplier was paid from the bank account, two customers settled a tab in cash.
  for (std::int64_t s = 509; s <= 511; ++s)
    cycles.add(cycle(nextCycleId++, 1, s, 1, "تسویه فاکتور خرید", std::nullopt, 4500000 + (s - 509) * 1250000,
                     stamp(cafe.lastDay.addDays(-10 - (s - 509)), 16 * 60)));
  // Customers 501 and 502 pay 850000 and 1150000 into account 2, the cash box. These rows and the
  // suppliers' draw on nextCycleId before any order does, so the sales get later ids.
  for (std::int64_t c = 501; c <= 502; ++c)
    cycles.add(cycle(nextCycleId++, 2, c, 2, "دریافت حساب دفتری", std::nullopt, 850000 + (c - 501) * 300000,
                     stamp(cafe.lastDay.addDays(-3), 18 * 60)));
}

void Builder::staff() {
  struct Role {
    std::int64_t id;
    const char* name;
    bool office;  // accounting, reports, settings
  };
  // Employees refer to these ids. Role 1 has every permission; role 2 lacks the office ones; role
  // 3 also lacks pos, customers and take_away, which are tied to the id and not to the office
  // flag.
  const Role list[] = {{1, "مدیر داخلی", true}, {2, "صندوقدار", false}, {3, "گارسون", false}};
  for (const auto& r : list) {
    const int all = r.office ? 1 : 0;
    roles.add(Json{{"id", r.id},
                   {"name", r.name},
                   {"pos", r.id != 3 ? 1 : 0},
                   {"mobile_app", 1},
                   {"tables", 1},
                   {"waiter", 1},
                   {"food", all},
                   {"customers", r.id != 3 ? 1 : 0},
                   {"take_away", r.id != 3 ? 1 : 0},
                   {"inventory", all},
                   {"acounting", all},
                   {"discount_code", all},
                   {"crm", all},
                   {"orders", 1},
                   {"reports", all},
                   {"setting", all},
                   {"modules", nullptr},
                   {"status", 1},
                   {"deleted", 0},
                   {"created_at", since},
                   {"updated_at", since},
                   {"restaurant_id", rest},
                   {"update_code", roles.nextCode()}});
  }
  struct Employee {
    std::int64_t id, role;
    const char* first;
    const char* last;
  };
  const Employee staffList[] = {
      {41, 1, "کیوان", "مرادی"}, {42, 2, "نازنین", "قاسمی"}, {43, 3, "بهرام", "یوسفی"}, {44, 3, "سحر", "عباسی"}};
  for (const auto& e : staffList) {
    // The id gives the phone its last four digits: employee 41 gets +989125551041.
    employees.add(Json{{"id", e.id},
                       {"f_name", e.first},
                       {"l_name", e.last},
                       {"phone", "+98912555" + std::to_string(1000 + e.id)},
                       {"email", nullptr},
                       {"image", nullptr},
                       {"role_id", e.role},
                       {"vendor_id", cafe.ownerId},
                       {"restaurant_id", rest},
                       {"status", 1},
                       {"firebase_token", nullptr},
                       {"deleted", 0},
                       {"created_at", since},
                       {"updated_at", since},
                       {"update_code", employees.nextCode()}});
  }
}

// Generates cafe.orders orders with one to four lines each, and a financial cycle row for each
// delivered one. Day, time, status, table and customer follow from the index n alone, while the
// basket comes from the dice. Each draw moves the generator on, so an added or reordered draw
// changes all baskets after it.
void Builder::orderRows() {
  // The number of orders is part of the seed, so asking for more orders starts another sequence
  // and does not simply extend the old one. Restaurant 7 with 100 orders starts at 7 * 7919 + 100
  // = 55533.
  Dice dice(static_cast<std::uint64_t>(cafe.restId) * 7919u + static_cast<std::uint64_t>(cafe.orders));
  const auto& items = menu();
  // Line ids run on across orders and never restart, so they are unique in the whole table.
  std::int64_t lineId = 80001;
  for (int n = 0; n < cafe.orders; ++n) {
    const std::int64_t orderId = 4001 + n;
    const int days = std::max(1, cafe.days);
    // Spreads the orders evenly, oldest first, and never past the last day. With 70 orders over 7
    // days, n = 0 falls 6 days before the last day and n = 69 on it. With 2 orders over 7 days,
    // the second falls 3 days before it, so the last day has none. The product is taken in 64 bits
    // so that large counts do not overflow.
    const QDate day =
        cafe.lastDay.addDays(-(days - 1 - static_cast<int>(std::int64_t{n} * days / std::max(1, cafe.orders))));
    // Times stay between 08:30 and 22:29, as the remainder is below 840 minutes. They wrap: n = 22
    // gives 22:04 and n = 23 gives 08:41, so a higher order id does not always mean a later time
    // within a day.
    const int minute = 8 * 60 + 30 + (n * 37) % (14 * 60);
    const std::string at = stamp(day, minute);
    const bool last = day == cafe.lastDay;
    // The last day still has open orders; one order of the week was canceled.
    const bool canceled = n == 5;
    // Every third index on the last day stays open.
    const bool open = last && n % 3 == 0;
    // Cancellation wins over being open. With 70 orders over 7 days the last day holds n = 60 to
    // 69: 60 and 66 are pending, 63 and 69 confirmed, the rest delivered.
    const std::string status = canceled ? "canceled" : (open ? (n % 2 ? "confirmed" : "pending") : "delivered");
    const bool paid = status == "delivered";
    const bool takeAway = n % 4 == 3;
    std::int64_t subtotal = 0, tax = 0;
    const int count = 1 + dice.below(4);
    for (int k = 0; k < count; ++k) {
      // Items are drawn independently, so one order may hold the same item on two separate lines.
      const MenuItem& item = items[static_cast<std::size_t>(dice.below(static_cast<int>(items.size())))];
      const std::int64_t quantity = 1 + dice.below(3);
      std::int64_t unit = item.price;
      Json variation = nullptr, variant = nullptr;
      if (item.sized) {
        mezalo::Variations group = sizeGroup(item);
        // Either size is equally likely; the 2 must match the number of values sizeGroup() makes.
        const std::size_t pick = static_cast<std::size_t>(dice.below(2));
        unit += group.values[pick].optionPrice.value_or(mezalo::Money()).wholeUnits();
        mezalo::Variant chosen;
        chosen.values = std::vector<mezalo::VariationValue>{group.values[pick]};
        // variation keeps the whole group as it was offered, variant only the value that was
        // picked. Both are JSON text, and both stay null for an unsized item.
        variation = mezalo::encodeCompact(mezalo::writeVariationsList({group}));
        variant = mezalo::encodeCompact(Json::array({chosen.toJson()}));
      }
      std::vector<mezalo::AddOns> extras;
      std::int64_t extrasPrice = 0;
      // About one line in three takes an add-on, and at most one. An item that offers none stops
      // at the first test and uses no draw, which also keeps below() from being called with 0.
      if (!item.addOns.empty() && dice.below(3) == 0) {
        const AddOn& a =
            addOnById(item.addOns[static_cast<std::size_t>(dice.below(static_cast<int>(item.addOns.size())))]);
        mezalo::AddOns extra;
        extra.id = a.id;
        extra.name = a.name;
        extra.price = mezalo::Money::whole(a.price);
        extra.quantity = 1;
        extras.push_back(extra);
        extrasPrice += a.price;
      }
      // Tax is 9 percent of one unit with its add-on, then multiplied by the quantity. Two large
      // lattes with an extra shot: 130000 + 30000 + 45000 = 205000, tax 18450, so 410000 and 36900
      // go to the totals. Integer division drops fractions, but every price is a multiple of 5000,
      // so nothing is lost now.
      const std::int64_t lineTax = (unit + extrasPrice) * 9 / 100;
      subtotal += (unit + extrasPrice) * quantity;
      tax += lineTax * quantity;
      // price includes the size but not the add-on, and tax_amount is for one unit; only
      // total_add_on_price is already multiplied by the quantity.
      lines.add(
          Json{{"id", lineId++},
               {"rest_id", rest},
               {"food_id", item.id},
               {"order_id", orderId},
               {"price", unit},
               {"food_details", mezalo::encodeCompact(snapshot(item, rest).toJson())},
               {"variation", variation},
               {"variant", variant},
               {"add_ons", extras.empty() ? Json("[]") : Json(mezalo::encodeCompact(mezalo::writeRecordList(extras)))},
               {"discount_on_food", 0},
               {"discount_type", "amount"},
               {"quantity", quantity},
               {"tax_amount", lineTax},
               {"deleted", 0},
               {"created_at", at},
               {"updated_at", at},
               {"item_campaign_id", nullptr},
               {"total_add_on_price", extrasPrice * quantity},
               {"update_code", lines.nextCode()}});
    }
    const std::int64_t amount = subtotal + tax;
    // This is the text "null", not a JSON null, and it stays for orders that are not delivered. A
    // paid order replaces it with a list in text form, such as [12].
    Json cycleIds = "null";
    if (paid) {
      const std::int64_t cycleId = nextCycleId++;
      // The parity of n also picks the payment method further down: odd orders are paid by card
      // into account 1, even ones in cash into account 2. Change both together, or the money lands
      // in the wrong account.
      const std::int64_t account = n % 2 ? 1 : 2;  // card reader or the cash box
      cycles.add(
          cycle(cycleId, 0, std::nullopt, account, "فروش سفارش " + std::to_string(orderId), orderId, amount, at));
      cycleIds = "[" + std::to_string(cycleId) + "]";
    }
    // Every fifth order belongs to a known customer, in turn: n = 0 is 501, n = 35 is 508, n = 40
    // is 501 again. Zero stands for no customer and leaves userId unset. The 8 is the number of
    // customers people() creates.
    const std::int64_t customer = n % 5 == 0 ? 501 + (n / 5) % 8 : 0;
    testing_support::ServiceOrder o;
    o.id = orderId;
    // Order numbers start at 1, so each is the order id less 4000.
    o.number = 1 + n;
    o.restaurantId = rest;
    if (customer) o.userId = customer;
    o.amount = amount;
    o.tax = tax;
    o.status = status;
    o.paid = paid;
    o.paymentMethod = paid ? (n % 2 ? "card" : "cash") : "cash";
    o.note = n % 7 == 0 ? "بدون شکر" : "";
    o.takeAway = takeAway;
    // Gives 1 to 11, leaving out the inactive table 12. Every fourth order is take-away and gets
    // no table.
    if (!takeAway) o.table = 1 + n % 11;
    o.at = at;
    o.confirmed = status != "pending";
    o.canceled = canceled;
    if (canceled) {
      o.cancellationReason = "مشتری منصرف شد";
      o.canceledBy = "restaurant";
    }
    // The product is reduced before 1000 is added, so the code always has four digits, 1000 to
    // 9999: n = 300 gives 11100 % 9000 + 1000 = 3100.
    o.otp = 1000 + n * 37 % 9000;
    o.cycleIds = cycleIds;
    o.updateCode = orders.nextCode();
    orders.add(testing_support::serviceOrderRow(o));
  }
}

}  // namespace sample

namespace {

// people() must come before orderRows(), because both take ids from nextCycleId and orders refer
// to the customers made there. accountBalances() comes last, after the steps that add cycle rows.
void build(sample::Builder& b) {
  b.venue();
  b.menuRows();
  b.money();
  b.people();
  b.staff();
  b.orderRows();
  b.chequeRows();
  b.purchaseRows();
  b.transfers();
  b.accountBalances();
}

// Every table but the orders and their lines, in the service's order after
// them: the menu, the venue, people and money.
Json tablesAfterOrders(sample::Builder& b, const SampleCafe& cafe) {
  // Rows are moved out, not copied, so the builder's tables are spent afterwards and this can be
  // called only once per builder, after build(). The orders and lines are left for the caller, who
  // treats them differently.
  Json backup = Json::object();
  backup["food"] = std::move(b.food.rows);
  backup["categories"] = std::move(b.categoryRows.rows);
  backup["add_ons"] = std::move(b.addOnRows.rows);
  backup["translations"] = std::move(b.translations.rows);
  backup["restaurants"] = std::move(b.restaurants.rows);
  backup["restaurant_schedule"] = std::move(b.schedule.rows);
  backup["rest_tables"] = std::move(b.restTables.rows);
  backup["business_settings"] = std::move(b.businessSettings.rows);
  backup["users"] = std::move(b.users.rows);
  backup["employee_roles"] = std::move(b.roles.rows);
  backup["vendor_employees"] = std::move(b.employees.rows);
  backup["expenses_type"] = std::move(b.expenseTypes.rows);
  backup["vendor_expenses"] = std::move(b.expenses.rows);
  backup["bank_names"] = std::move(b.bankNames.rows);
  backup["banks"] = std::move(b.banks.rows);
  backup["financial_cycle"] = std::move(b.cycles.rows);
  backup["cheques"] = std::move(b.chequeTable.rows);
  backup["inventory"] = std::move(b.purchases.rows);
  // The stock and club functions work on the backup object and not on the builder, so they run
  // once the tables above are in it.
  sample::addStock(backup, cafe, b.since);
  sample::addStockLevels(backup, cafe, b.since);
  sample::addClub(backup, cafe);
  return backup;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Appends the whole of one file to another in 64 KiB pieces, so memory use does not grow with the
// number of orders. An empty source copies nothing and counts as success; a short write or a read
// error gives false.
bool copyFile(std::FILE* from, std::FILE* to) {
  // The spool was just written and stands at its end. Going back to the start is needed to read
  // it, and C also requires a reposition between writing and reading the same stream.
  std::rewind(from);
  std::vector<char> buffer(1 << 16);
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), from)) > 0)
    if (std::fwrite(buffer.data(), 1, n, to) != n) return false;
  return std::ferror(from) == 0;
}

}  // namespace

Json sampleBackup(const SampleCafe& cafe) {
  sample::Builder b(cafe);
  build(b);
  // The service's order: orders and their lines first, then the rest.
  Json backup = Json::object();
  backup["orders"] = std::move(b.orders.rows);
  backup["order_details"] = std::move(b.lines.rows);
  Json rest = tablesAfterOrders(b, cafe);
  // Appends the remaining tables after the two order tables, moving each value because rest is not
  // used again.
  for (auto it = rest.begin(); it != rest.end(); ++it) backup[it.key()] = std::move(it.value());
  return backup;
}

QByteArray sampleBackupText(const SampleCafe& cafe) {
  return QByteArray::fromStdString(mezalo::encodeCompact(sampleBackup(cafe)));
}

// Writes the backup without holding the orders and lines in memory, and returns the other tables
// only: the result has no orders or order_details. It gives nullopt when a file cannot be opened
// or the output cannot be written in full; what was already written then stays at the path.
std::optional<Json> writeSampleBackup(const QString& path, const SampleCafe& cafe) {
  File orders(std::tmpfile(), &std::fclose), lines(std::tmpfile(), &std::fclose);
  File out(std::fopen(QFile::encodeName(path).constData(), "wb"), &std::fclose);
  if (!orders || !lines || !out) return std::nullopt;
  sample::Builder b(cafe);
  // The tables only borrow these streams; the File objects above own and close them. They are set
  // before build(), since add() looks at the spool for each row.
  b.orders.spool = orders.get();
  b.lines.spool = lines.get();
  build(b);
  Json rest = tablesAfterOrders(b, cafe);
  std::fputs("{\"orders\":[", out.get());
  bool ok = copyFile(orders.get(), out.get());
  std::fputs("],\"order_details\":[", out.get());
  // A failed first copy skips the second. The remaining writes still go ahead, and the failure is
  // reported at the end.
  ok = ok && copyFile(lines.get(), out.get());
  std::fputc(']', out.get());
  for (auto it = rest.begin(); it != rest.end(); ++it) {
    // Each table starts with a comma because the two order tables always come before it. The key
    // is written as it stands, so table names must need no JSON escaping.
    const std::string text = ",\"" + it.key() + "\":" + mezalo::encodeCompact(it.value());
    std::fwrite(text.data(), 1, text.size(), out.get());
  }
  std::fputc('}', out.get());
  // The error flag of a stream stays set, so one check covers the earlier writes whose results
  // were not looked at. Closing flushes the last buffer and can fail too, so it is checked as
  // well; release() hands the stream over so that it is not closed a second time. On the earlier
  // failures, the File still closes it.
  if (!ok || std::ferror(out.get()) != 0 || std::fclose(out.release()) != 0) return std::nullopt;
  return rest;
}

void serveSampleBackup(FakeService& service, FakeRestaurant& restaurant, const SampleCafe& cafe) {
  const QByteArray text = sampleBackupText(cafe);
  // The text is built once and captured by value, so each download gets the same bytes and the
  // route does not depend on this function's locals.
  service.route("GET", QString::fromLatin1(kSampleBackupPath), [text](const RecordedRequest&) {
    Reply reply = Reply::json(200, text);
    return reply;
  });
  // The full address is fixed at this moment, so baseUrl() must already be the one clients will
  // reach.
  restaurant.downloadUrl = service.baseUrl().resolved(QUrl(QString::fromLatin1(kSampleBackupPath))).toString();
}

// Serves a backup already on disk, such as one from writeSampleBackup(), under the same path as
// serveSampleBackup().
void serveBackupFile(FakeService& service, FakeRestaurant& restaurant, const QString& path) {
  service.route("GET", QString::fromLatin1(kSampleBackupPath), [path](const RecordedRequest&) {
    Reply reply;
    // The reply names the file and leaves the body unset. Only the path is captured, so the file
    // has to stay in place as long as the route may be called.
    reply.file = path;
    return reply;
  });
  restaurant.downloadUrl = service.baseUrl().resolved(QUrl(QString::fromLatin1(kSampleBackupPath))).toString();
}

}  // namespace fake
