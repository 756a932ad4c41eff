// What the order details page shows, without a window: the labels, the head
// and contact texts, the status sent for a choice, the default account's
// payment line, the line entries and the price breakdown string by string,
// and which order a page shows (also after the service renumbered it) and
// which orders are its neighbours.
#include <gtest/gtest.h>

#include "controllers/orders/etc.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_details_view.h"
#include "platform/clock.h"
#include "platform/ui_host.h"
#include "support/temp_paths.h"
#include "util/bidi_text.h"

using namespace mezalo;

namespace {

// Lays the given fields over a minimal unpaid, pending order, so a null in fields replaces the
// default instead of leaving it. orderOf({}) passes a null Json, which update() would throw on,
// hence the is_object() check. A row that can't be read fails the test with its text, and the
// empty order lets the rest go on.
OrderModel orderOf(const Json& fields) {
  Json row{{"id", 1}, {"order_amount", 12500}, {"payment_status", "unpaid"}, {"order_status", "pending"}};
  if (fields.is_object()) row.update(fields);
  auto read = OrderModel::fromJson(row);
  EXPECT_TRUE(read.has_value()) << row.dump();
  return read ? *read : OrderModel{};
}

OrderDetailModel lineOf(const Json& fields) {
  Json row{{"id", 1}, {"order_id", 1}, {"price", 1000}, {"quantity", 1}};
  if (fields.is_object()) row.update(fields);
  auto read = OrderDetailModel::fromJson(row);
  EXPECT_TRUE(read.has_value()) << row.dump();
  return read ? *read : OrderDetailModel{};
}

// Without an image the key is absent, not null.
Json item(const char* name, std::int64_t price, const char* image = nullptr) {
  Json food{{"name", name}, {"price", price}, {"discount", 0}, {"avg_rating", 0}};
  if (image) food["image"] = image;
  return food;
}

// The price is a Json so that a test can pass a fraction such as 19.9 as well as a whole number.
// Add-ons in one list share id 1, so only name, price and quantity tell them apart.
Json addOn(const char* name, Json price, std::int64_t quantity) {
  return Json{{"id", 1}, {"name", name}, {"price", std::move(price)}, {"quantity", quantity}};
}

std::string s(const QString& text) { return text.toStdString(); }

// The pizza of the menu: a size group and a sauce group, and the line's choice in both.
OrderDetailModel pizzaLine() {
  const Json groups = Json::array({Json{{"name", "اندازه"},
                                        {"type", "single"},
                                        {"min", 1},
                                        {"max", 1},
                                        {"required", "on"},
                                        {"values", Json::array({Json{{"label", "کوچک"}, {"optionPrice", 0}},
                                                                Json{{"label", "بزرگ"}, {"optionPrice", 5000}}})}},
                                   Json{{"name", "سس"},
                                        {"type", "multi"},
                                        {"min", 0},
                                        {"max", 3},
                                        {"required", "off"},
                                        {"values", Json::array({Json{{"label", "کچاپ"}, {"optionPrice", 0}},
                                                                Json{{"label", "مایونز"}, {"optionPrice", 0}},
                                                                Json{{"label", "خردل"}, {"optionPrice", 0}}})}}});
  // The choices carry no group name, so entry i belongs to group i and the order here must follow
  // the groups': first the size, then the two sauces.
  const Json chosen =
      Json::array({Json{{"type", 0}, {"values", Json::array({Json{{"label", "بزرگ"}, {"optionPrice", 5000}}})}},
                   Json{{"type", 0},
                        {"values", Json::array({Json{{"label", "کچاپ"}, {"optionPrice", 0}},
                                                Json{{"label", "مایونز"}, {"optionPrice", 0}}})}}});
  // 17000 is the pizza's 12000 plus 5000 for the large size: the line's price already holds the
  // option. The item, groups and choice go in as JSON text, not as nested objects.
  return lineOf({{"price", 17000},
                 {"quantity", 2},
                 {"food_details", encodeCompact(item("پیتزا", 12000, "pizza.png"))},
                 {"variation", encodeCompact(groups)},
                 {"variant", encodeCompact(chosen)}});
}

}  // namespace

// The last three rows have no label of their own: an unknown code, an empty one and a null all
// come out as the same placeholder, which nullCheck gives too.
TEST(OrderDetailsLabels, StatusLabelsNullCheckAndTheCodedFields) {
  const std::vector<std::pair<std::optional<std::string>, const char*>> statuses{{"pending", "در انتظار"},
                                                                                 {"confirmed", "تایید شده"},
                                                                                 {"processing", "درحال پخت"},
                                                                                 {"picked_up", "آماده تحویل"},
                                                                                 {"out_for_delivery", "درحال تحویل"},
                                                                                 {"delivered", "تحویل داده شده"},
                                                                                 {"canceled", "لغو شده"},
                                                                                 {"accepted", "ندارد"},
                                                                                 {"", "ندارد"},
                                                                                 {std::nullopt, "ندارد"}};
  for (const auto& [status, label] : statuses) {
    EXPECT_EQ(s(Etc::orderStatus(status)), label) << status.value_or("<none>");
    EXPECT_EQ(s(detailsName(status, 1)), label);
  }
  EXPECT_EQ(s(Etc::nullCheck(std::nullopt)), "ندارد");
  EXPECT_EQ(s(Etc::nullCheck(std::string())), "ندارد");
  EXPECT_EQ(s(Etc::nullCheck(std::string("بدون پیاز"))), "بدون پیاز");

  // The kind picks how a value is read: 0 is the payment status, 2 the payment method, 3 the order
  // type. A kind without a rule, such as 7, returns the value unchanged.
  struct Case {
    std::optional<std::string> value;
    int kind;
    const char* shown;
  };
  const Case cases[] = {
      {"paid", 0, "پرداخت شده"},
      {"unpaid", 0, "پرداخت نشده"},
      {std::nullopt, 0, "پرداخت نشده"},
      // The kind of payment, never the account: a counter order's account id
      // reads as a card payment like any other value.
      {"cash_on_delivery", 2, "پرداخت موقع تحویل"},
      {"3", 2, "پرداخت با کارت"},
      {"digital_payment", 2, "پرداخت با کارت"},
      {"", 2, "پرداخت با کارت"},
      {std::nullopt, 2, "پرداخت با کارت"},
      {"indoor", 3, "درون مجموعه"},
      {"take_away", 3, "بیرون بر"},
      {std::nullopt, 3, "بیرون بر"},
      {"anything", 7, "anything"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(s(detailsName(c.value, c.kind)), c.shown) << c.value.value_or("<none>") << " kind " << c.kind;
}

TEST(OrderDetailsHead, SixColumnsContactAndTheEditLabel) {
  const auto values = [&](const OrderModel& order) {
    std::vector<std::string> out;
    for (const HeadCell& cell : detailsHead(order)) out.push_back(s(cell.label) + "=" + s(cell.value));
    return out;
  };
  EXPECT_EQ(
      values(orderOf({{"id", 812},
                      {"order_number", 57},
                      {"order_status", "processing"},
                      {"payment_method", "4"},
                      {"payment_status", "paid"},
                      {"order_type", "indoor"}})),
      (std::vector<std::string>{"شماره سفارش=57", "شناسه سفارش=812", "وضعیت=درحال پخت", "روش پرداخت=پرداخت با کارت",
                                "وضعیت پرداخت=پرداخت شده", "نوع سفارش=درون مجموعه"}));
  // Number 0 or none shows the id; an unknown status, a null payment status and type.
  for (const Json& number : {Json(0), Json()}) {
    // Neither the payment method nor the order type is among orderOf's defaults, so columns 3 and
    // 5 show what an absent value gives, while column 4 shows an explicit null.
    const auto head = values(
        orderOf({{"id", 813}, {"order_number", number}, {"order_status", "accepted"}, {"payment_status", nullptr}}));
    EXPECT_EQ(head[0], "شماره سفارش=813");
    EXPECT_EQ(head[2], "وضعیت=ندارد");
    EXPECT_EQ(head[3], "روش پرداخت=پرداخت با کارت");
    EXPECT_EQ(head[4], "وضعیت پرداخت=پرداخت نشده");
    EXPECT_EQ(head[5], "نوع سفارش=بیرون بر");
  }

  const OrderModel withContact =
      orderOf({{"delivery_address", R"({"contact_person_name":"مریم","contact_person_number":"+989121112233"})"}});
  EXPECT_EQ(s(contactNameLine(withContact)), "نام : مریم");
  // The number is one left-to-right run: its "+" stays at the left of its digits.
  EXPECT_EQ(contactNumberLine(withContact),
            QStringLiteral("شماره تماس : ") + leftToRightRun(QStringLiteral("+989121112233")));
  // Counter orders saved earlier carry the number as phone_number only.
  const OrderModel older = orderOf({{"delivery_address", R"({"contact_person_name":"رضا","phone_number":"0912"})"}});
  // The marks are taken off here because the run itself is checked above; this line is about which
  // key the number comes from.
  EXPECT_EQ(withoutDirectionMarks(contactNumberLine(older)), QStringLiteral("شماره تماس : 0912"));
  const OrderModel none = orderOf({});
  EXPECT_EQ(s(contactNameLine(none)), "نام : بدون اطلاعات");
  // Compared with any marks left in, so a missing number must add nothing after the label, not
  // even an empty run.
  EXPECT_EQ(s(contactNumberLine(none)), "شماره تماس : ");

  // orderOf sets no created_at, and that alone makes the order an offline one; with a created_at
  // it counts as confirmed and gets the other label.
  EXPECT_EQ(s(wideEditLabel(none)), "سفارش آفلاین");
  EXPECT_FALSE(isConfirmedOrder(none));
  const OrderModel confirmed = orderOf({{"created_at", "2024-03-20T21:00:00.000000Z"}});
  EXPECT_EQ(s(wideEditLabel(confirmed)), "ویرایش فاکتور");
  EXPECT_TRUE(isConfirmedOrder(confirmed));
}

TEST(OrderDetailsStatus, DeliveredGoesOutByThePaymentAndOtherCodesAsTheyAre) {
  const OrderModel unpaid = orderOf({{"payment_status", "unpaid"}});
  const OrderModel paid = orderOf({{"payment_status", "paid"}});
  const OrderModel none = orderOf({{"payment_status", nullptr}});
  // A delivery on an order that isn't paid goes out under its own code, and a null payment status
  // counts as not paid.
  EXPECT_EQ(statusChangeToSend(unpaid, "delivered"), "unpaid_delivered");
  EXPECT_EQ(statusChangeToSend(none, "delivered"), "unpaid_delivered");
  EXPECT_EQ(statusChangeToSend(paid, "delivered"), "delivered");
  EXPECT_EQ(statusChangeToSend(unpaid, "processing"), "processing");
  EXPECT_EQ(statusChangeToSend(paid, "canceled"), "canceled");

  // The index follows the order of the labels in the first test, from pending at 0 to canceled at
  // 6. A code without an entry gives -1, which must not be used as a position.
  EXPECT_EQ(statusEntryIndex(std::string("pending")), 0);
  EXPECT_EQ(statusEntryIndex(std::string("delivered")), 5);
  EXPECT_EQ(statusEntryIndex(std::string("canceled")), 6);
  EXPECT_EQ(statusEntryIndex(std::string("accepted")), -1);
  EXPECT_EQ(statusEntryIndex(std::string("handover")), -1);
  EXPECT_EQ(statusEntryIndex(std::nullopt), -1);
}

TEST(OrderDetailsLines, NameLinePricesAddOnsAndPicture) {
  const MenuItemNameLookup names = [](std::int64_t id) -> std::optional<std::string> {
    if (id == 301) return "چیزکیک";
    if (id == 302) return "براونی";
    return std::nullopt;
  };
  const LineEntryTexts pizza = lineEntryTexts(pizzaLine(), std::string("https://cdn.example/product"), names);
  EXPECT_EQ(s(pizza.name), "پیتزا   ( اندازه :  بزرگ , سس :  کچاپ , مایونز)");
  // The unit price is the line's own 17,000, not the 12,000 in food_details, and the total is
  // 17,000 × 2.
  EXPECT_EQ(s(pizza.unitPrice), "قیمت : 17,000 تومان");
  EXPECT_EQ(s(pizza.quantity), "تعداد : 2");
  EXPECT_EQ(s(pizza.total), "قیمت کل: 34,000 تومان");
  EXPECT_EQ(s(pizza.addOns), "افزونه ها: ");
  EXPECT_EQ(s(pizza.image), "https://cdn.example/product/pizza.png");

  // A bare item with two add-ons; no picture without a base address or an image.
  const OrderDetailModel bare =
      lineOf({{"price", 9000},
              {"quantity", 1},
              {"food_details", encodeCompact(item("برگر", 9000))},
              {"add_ons", encodeCompact(Json::array({addOn("پنیر اضافه", 1000, 1), addOn("قارچ", 800, 2)}))}});
  const LineEntryTexts burger = lineEntryTexts(bare, std::nullopt, names);
  EXPECT_EQ(s(burger.name), "برگر");
  EXPECT_EQ(s(burger.addOns), "افزونه ها: پنیر اضافه (1)، قارچ (2)");
  EXPECT_TRUE(burger.image.isEmpty());
  // The burger above lacks both parts. The pizza does have an image, so here the missing base
  // address alone empties the picture.
  EXPECT_TRUE(lineEntryTexts(pizzaLine(), std::nullopt).image.isEmpty());

  // A tray choice shows its items' names; a group left without a choice is skipped,
  // and so is an item no longer on the menu. No quantity: 0 and a total of 0.
  const auto group = [](const char* name, const char* type) {
    return Json{{"name", name}, {"type", type}, {"min", 0}, {"max", 2}, {"required", "off"}, {"values", Json::array()}};
  };
  const Json groups = Json::array({group("نوشیدنی", "single"), group("دسر", "collection")});
  // The type 1 entry holds food ids in collections instead of values. Id 999 isn't known to the
  // lookup and drops out without leaving a separator; the counts don't show in the name line.
  const Json chosen = Json::array(
      {Json{{"type", 0}, {"values", Json::array()}},
       Json{{"type", 1},
            {"collections", Json::array({Json{{"food_id", 301}, {"count", 1}}, Json{{"food_id", 999}, {"count", 1}},
                                         Json{{"food_id", 302}, {"count", 2}}})}}});
  // The null replaces lineOf's default quantity of 1, so the total is 30,000 × 0.
  const OrderDetailModel tray = lineOf({{"price", 30000},
                                        {"quantity", nullptr},
                                        {"food_details", encodeCompact(item("منوی ویژه", 30000))},
                                        {"variation", encodeCompact(groups)},
                                        {"variant", encodeCompact(chosen)}});
  const LineEntryTexts special = lineEntryTexts(tray, std::nullopt, names);
  EXPECT_EQ(s(special.name), "منوی ویژه   ( دسر :  چیزکیک , براونی)");
  EXPECT_EQ(s(special.quantity), "تعداد : 0");
  EXPECT_EQ(s(special.total), "قیمت کل: 0 تومان");
  // The menu's groups without any choice: the bare name.
  OrderDetailModel unchosen = pizzaLine();
  unchosen.variant.reset();
  EXPECT_EQ(s(lineEntryTexts(unchosen, std::nullopt).name), "پیتزا");
}

TEST(OrderDetailsPrices, TheBreakdownOfACounterOrder) {
  // A 12000 × 2; B 6000 × 1 with an add-on 1000 × 1.
  const std::vector<OrderDetailModel> lines{
      lineOf({{"id", 1}, {"price", 12000}, {"quantity", 2}, {"food_details", encodeCompact(item("A", 12000))}}),
      lineOf({{"id", 2},
              {"price", 6000},
              {"quantity", 1},
              {"food_details", encodeCompact(item("B", 6000))},
              {"add_ons", encodeCompact(Json::array({addOn("x", 1000, 1)}))}})};
  // The amounts agree with the lines: 24,000 + 6,000 + 1,000 = 31,000, less 2,500 is 28,500, plus
  // tax 2,565 (9 % of 28,500) and delivery 5,000 is 36,065.
  const OrderModel order = orderOf({{"restaurant_discount_amount", 2500},
                                    {"total_tax_amount", 2565},
                                    {"delivery_charge", 5000},
                                    {"order_amount", 36065},
                                    {"order_note", "بدون پیاز"}});
  const PriceBreakdown b = priceBreakdown(order, lines);
  std::vector<std::string> rows;
  for (const PriceRow& row : b.rows) rows.push_back(s(row.label) + "|" + s(row.amount));
  // U+2066 and U+2069 wrap a signed amount as a left-to-right run, which keeps the sign left of
  // the digits in Persian text. The discount is itself a negative amount, so its sign touches the
  // digits; coupon, wallet, tax and service get a sign and a space, even for 0.
  EXPECT_EQ(rows, (std::vector<std::string>{"مجموع قیمت :|30,000 تومان", "هزینه افزوده :|1,000 تومان",
                                            "جمع کل :|31,000 تومان", "جمع تخفیف :|\u2066-2,500\u2069 تومان",
                                            "کوپن :|\u2066- 0\u2069 تومان", "کیف پول :|\u2066- 0\u2069 تومان",
                                            "مالیات بر ارزش افزوده :|\u2066+ 2,565\u2069 تومان",
                                            "هزینه سرویس:|\u2066+ 5,000\u2069 تومان", " کل:|36,065 تومان"}));
  EXPECT_EQ(s(b.noteLabel), " یاداشت :");
  EXPECT_EQ(s(b.note), "بدون پیاز");
}

TEST(OrderDetailsPrices, AddOnsDiscountsAndNotesAtTheirEdges) {
  // An add-on of 19.9 × 2 adds 38; on a line of quantity 3 an add-on of quantity 1 counts once.
  const std::vector<OrderDetailModel> lines{
      lineOf(
          {{"id", 1}, {"price", 100}, {"quantity", 1}, {"add_ons", encodeCompact(Json::array({addOn("a", 19.9, 2)}))}}),
      lineOf({{"id", 2},
              {"price", 100},
              {"quantity", 3},
              {"discount_on_food", 10},
              {"add_ons", encodeCompact(Json::array({addOn("b", 500, 1)}))}})};
  // The order's discount already holds the lines' 3 × 10.
  const OrderModel order = orderOf({{"restaurant_discount_amount", 50}, {"crm_wallet_amount", 1200.0}});
  const PriceBreakdown b = priceBreakdown(order, lines);
  // 100 × 1 + 100 × 3: the discount of 10 per piece isn't taken off here.
  EXPECT_EQ(b.itemsTotal, Money::whole(400));
  // 38 + 500. The fraction goes before multiplying, 19 × 2 = 38; cutting 19.9 × 2 = 39.8
  // afterwards would give 39. The 500 isn't multiplied by the line's quantity of 3.
  EXPECT_EQ(b.addOnsTotal, Money::whole(538));
  EXPECT_EQ(b.discount, Money::whole(-50));
  EXPECT_EQ(s(b.rows[3].amount), "\u2066-50\u2069 تومان");
  // Row 5 is the wallet, as in the breakdown above. Its amount arrives as 1200.0 and shows without
  // decimals.
  EXPECT_EQ(s(b.rows[5].amount), "\u2066- 1,200\u2069 تومان");

  for (const Json& note : {Json(), Json("")})
    EXPECT_EQ(s(priceBreakdown(orderOf({{"order_note", note}}), {}).note), "ندارد");
  // No discount: 0.
  EXPECT_EQ(s(priceBreakdown(orderOf({}), {}).rows[3].amount), "0 تومان");
}

TEST(OrderDetailsShownOrder, ByIdThenByTheLocalIdItWasPlacedUnderThenTheSelection) {
  const std::vector<OrderModel> held{orderOf({{"id", 700}}), orderOf({{"id", 5001}, {"timestamp", 1711000000123}}),
                                     orderOf({{"id", 702}})};
  const std::vector<OrderDetailModel> lines{
      lineOf({{"id", 1}, {"order_id", 5001}}), lineOf({{"id", 2}, {"order_id", 700}}),
      lineOf({{"id", 3}, {"order_id", 5001}, {"quantity", -1}}), lineOf({{"id", 4}, {"order_id", 5001}})};
  // Dereferences the optional, so each call comes after an ASSERT_TRUE that stops the test on an
  // empty one.
  const auto ids = [](const std::optional<ShownOrder>& shown) {
    std::vector<std::int64_t> out{shown->order.id.value_or(0)};
    for (const auto& l : shown->lines) out.push_back(l.id.value_or(0));
    return out;
  };
  auto shown = pickShownOrder(held, lines, std::nullopt, {}, 5001);
  ASSERT_TRUE(shown);
  EXPECT_EQ(ids(shown), (std::vector<std::int64_t>{5001, 1, 4}));
  // Opened under the local id before the service renumbered the order.
  shown = pickShownOrder(held, lines, std::nullopt, {}, 1711000000123);
  ASSERT_TRUE(shown);
  EXPECT_EQ(ids(shown), (std::vector<std::int64_t>{5001, 1, 4}));
  // An order of the history is not held: the selected order, with its own lines.
  const std::vector<OrderDetailModel> selectedLines{lineOf({{"id", 9}, {"order_id", 40}}),
                                                    lineOf({{"id", 2}, {"order_id", 700}})};
  shown = pickShownOrder(held, lines, orderOf({{"id", 40}}), selectedLines, 40);
  ASSERT_TRUE(shown);
  EXPECT_EQ(ids(shown), (std::vector<std::int64_t>{40, 9}));
  // Id 41 is neither held nor selected, so nothing is found; the selection doesn't stand in for an
  // id that isn't its own.
  EXPECT_FALSE(pickShownOrder(held, lines, orderOf({{"id", 40}}), selectedLines, 41));
  // Orders 700 and 702 have no timestamp, and an id of 0 must not match them through that.
  EXPECT_FALSE(pickShownOrder(held, lines, std::nullopt, {}, 0));
}

namespace {

// Runs the neighbour and lookup tests on a real database file with an OrderController over it. The
// clock and the UI host are globals pointing at members, so SetUp and TearDown must set and clear
// them in pairs.
class OrderDetailsStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    setAppClock(&clock_);
    setUiHost(&ui_);
    ASSERT_TRUE(db_.initializeDatabase().has_value());
  }
  void TearDown() override {
    // gtest calls TearDown before it destroys the fixture, so the globals let go of ui_ and clock_
    // while both still exist.
    setUiHost(nullptr);
    setAppClock(nullptr);
  }
  // Fields override any column, also with null. The ASSERT leaves only this helper, so a failed
  // insert is recorded but the test goes on.
  void store(std::int64_t id, const Json& fields = Json::object()) {
    Json row{{"id", id},
             {"order_amount", 1000},
             {"payment_status", "unpaid"},
             {"order_status", "delivered"},
             {"update_code", 3},
             {"deleted", 0},
             {"created_at", "2024-01-10T10:00:00.000000Z"}};
    row.update(fields);
    ASSERT_TRUE(db_.insert("orders", row).has_value());
  }
  // Keeps two outcomes apart: a failed read is recorded as a test failure, while nullopt without a
  // failure means there is no order on that side.
  std::optional<std::int64_t> neighbour(std::int64_t id, bool next) {
    auto r = c_.neighbourOrderId(id, next);
    EXPECT_TRUE(r.has_value());
    return r ? *r : std::nullopt;
  }

  // Declaration order matters: db_ takes its path from paths_ and c_ works on db_. Members are
  // destroyed in reverse, so the controller goes before its database and the database before the
  // directory.
  testing_support::TempPaths paths_;
  ManualClock clock_{1'711'000'000'000};
  RecordingUiHost ui_;
  DatabaseHelper db_{paths_.root() + QStringLiteral("/details.db")};
  OrderController c_{db_};
};

}  // namespace

TEST_F(OrderDetailsStoreTest, NeighboursRunInAscendingIdOverTheWholeTableSteppingOverDeletedOrders) {
  store(10);
  // 1 hides order 11, while 0 and null both leave an order in. In SQL a bare deleted = 0 would
  // lose order 12, as null = 0 isn't true.
  store(11, {{"deleted", 1}});
  store(12, {{"deleted", nullptr}});
  store(15);
  ASSERT_TRUE(c_.init().has_value());
  // Old orders: none of them is held, the neighbours come from the table.
  EXPECT_TRUE(c_.orderList().empty());
  EXPECT_EQ(neighbour(10, true), 12);
  EXPECT_EQ(neighbour(12, false), 10);
  EXPECT_EQ(neighbour(12, true), 15);
  // The ends give no neighbour; the search doesn't wrap around.
  EXPECT_EQ(neighbour(10, false), std::nullopt);
  EXPECT_EQ(neighbour(15, true), std::nullopt);
}

TEST_F(OrderDetailsStoreTest, AnOrderOfTheHistoryIsShownFromTheTableOnceAnotherIsSelected) {
  store(10);
  store(12);
  ASSERT_TRUE(
      db_.insert("order_details", Json{{"id", 7}, {"order_id", 10}, {"price", 500}, {"quantity", 2}, {"deleted", 0}})
          .has_value());
  ASSERT_TRUE(c_.init().has_value());
  // Makes 12 the selected order, so the selection can't answer for order 10 below.
  ASSERT_TRUE(c_.getOrderDetails(12, false).has_value());
  auto shown = findShownOrder(c_, 10);
  ASSERT_TRUE(shown.has_value());
  // Two layers: the outer result says the reading worked, the inner optional whether there is such
  // an order. Order 99 below succeeds with an empty inner one.
  ASSERT_TRUE(shown->has_value());
  EXPECT_EQ((*shown)->order.id, 10);
  ASSERT_EQ((*shown)->lines.size(), 1u);
  EXPECT_EQ((*shown)->lines[0].id, 7);
  auto missing = findShownOrder(c_, 99);
  ASSERT_TRUE(missing.has_value());
  EXPECT_FALSE(missing->has_value());
}
