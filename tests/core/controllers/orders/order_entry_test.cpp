// The order screen's state without a window: what saving writes (golden
// rows, lines, cart elements and the queued body), what editing loads back,
// and the refusals.
#include "core/controllers/orders/order_entry_fixture.h"

#include "controllers/orders/order_submission.h"
#include "records/orders/place_order_body.h"

namespace order_entry_test {
namespace {

// Runs the order screen's state against a database and compares what it would write, what it wrote
// and what it loads back. Tests fill a cart through the fixture, then look at it in two ways:
// build() turns the current cart into rows without storing them, while save() stores them and
// queues a request whose body is read back. Editing tests go storeOrder(), edit(), then save(),
// because edit() can load an order once it is in the database. The helpers share the fixture's
// entry_, so build() describes the screen opened last, and it has to run before a successful save
// empties the cart.
class OrderEntryTest : public OrderEntryFixture {
protected:
  // Gives the rows and cart elements for the screen as it stands, at a tax rate of 9 percent.
  // Nothing is stored, so a test can call it again with the same id after each change. The stored
  // order is null for a new order.
  OrderSubmission build(std::int64_t id) {
    OrderSubmissionInput in;
    in.orderId = id;
    in.stored = entry_->storedOrder() ? &*entry_->storedOrder() : nullptr;
    in.restaurantId = currentRestId();
    in.taxRate = 9;
    in.customer = entry_->customer();
    return buildOrderSubmission(entry_->cart(), in);
  }
  // Selects the item's own line so that add-ons tapped next go to it. With no matching line the
  // selection silently stays as it was.
  void selectLineOf(std::int64_t id) {
    const auto& lines = entry_->cart().lines();
    // Searching from the end picks the last line when an item has several. Add-on lines are passed
    // over because they carry the add-on's id, not a food's.
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
      if (lines[i].id == id && !lines[i].isAddOnLine()) {
        // A line already selected is left alone, so the helper makes no second selection call on
        // it.
        if (entry_->cart().selectedRow() != i) entry_->cart()._selectRow(i);
        return;
      }
  }
  // A stored order as the service's row, with its lines.
  void storeOrder(const Json& row, const std::vector<Json>& lines) {
    insert("orders", row);
    for (const Json& line : lines) insert("order_details", line);
    // The rows were inserted past the controller, so it has to read the orders again before an
    // edit can find this one. A failed assertion here leaves the helper, not the test that called
    // it.
    ASSERT_TRUE(orders.getorders().has_value());
  }
  // Loads the order as the order details' edit does, then opens the screen on it.
  OrderEntry& edit(std::int64_t id) {
    // The order stores just the customer's id; this gives the edit the person's record as JSON, or
    // nothing when the id is unknown.
    auto lookup = [this](std::int64_t userId) -> std::optional<Json> {
      auto person = people.getUserById(userId);
      return person ? std::optional<Json>(person->toJson()) : std::nullopt;
    };
    EXPECT_TRUE(orders.getOrderEdit(id, lookup).has_value());
    // Routes from before the edit are dropped, so a later check of the routes sees what the test
    // itself causes.
    ui.routes.clear();
    return open(id, 0);
  }
  // Builds a stored line. The food details are JSON encoded as text inside the row, and the
  // variation and add-on defaults are the text "[]", not JSON arrays. The add-on total stays 0
  // even when add-ons are passed in.
  static Json line(std::int64_t orderId, std::int64_t foodId, std::int64_t qty, std::int64_t price,
                   const std::string& name, Json variation = "[]", Json variant = nullptr, Json addOns = "[]") {
    return Json{{"rest_id", 7},
                {"food_id", foodId},
                {"order_id", orderId},
                {"food_details", encodeCompact(Json{{"id", foodId},
                                                    {"name", name},
                                                    {"price", price},
                                                    {"discount", 0},
                                                    {"discount_type", "amount"},
                                                    {"avg_rating", 0}})},
                {"quantity", qty},
                {"price", price},
                {"tax_amount", 0},
                {"discount_on_food", 0},
                {"discount_type", "amount"},
                {"variant", variant},
                {"variation", variation},
                {"add_ons", addOns},
                {"total_add_on_price", 0},
                {"deleted", 0}};
  }
};

}  // namespace

// Two teas at 10,000 and one cream at 1,000 make 21,000. Ten percent off is 2,100, leaving 18,900;
// the 9 percent tax on that is 1,701, so the order amounts to 20,601.
TEST_F(OrderEntryTest, ANewOrderInPercentModeSavesGoldenRowsAndItsRequest) {
  OrderEntry& e = open();
  tap(kTea, 2);
  selectLineOf(kTea);
  ASSERT_TRUE(e.cart().addOnTapped(addOnPosition(kCream), PickerLayout::wide));
  e.cart().setPercentDiscount(true);
  e.cart().typeDiscount(QStringLiteral("10"));

  // Built before saving, because a successful save empties the cart that this is computed from.
  // The saved row and the queued body are compared with it below.
  const OrderSubmission order = build(kNow);
  const Json expectedRow = Json::parse(R"({"id":1716238800000,"restaurant_discount_amount":2100,
    "total_tax_amount":1701,"order_amount":20601,"payment_status":"unpaid","order_status":"confirmed",
    "order_type":"indoor","payment_method":"4","transaction_reference":0,"restaurant_id":7,"user_id":null,
    "delivery_address":"{\"contact_person_name\":\" \",\"phone_number\":\"\",\"contact_person_number\":\"\"}",
    "delivery_charge":0,"partially_paid_amount":0,"original_delivery_charge":0,"order_note":"",
    "created_at":0,"updated_at":0,"update_code":null,"table_number":"0"})");
  // Comparing the dumped text also tells 900.0 from 900 and a number from its text, so a change of
  // a value's JSON type fails here too.
  EXPECT_EQ(order.row.dump(), expectedRow.dump());

  ASSERT_EQ(order.lineRows.size(), 1u);
  Json lineRow = order.lineRows[0];
  // The food details and add-ons are texts holding JSON. They are decoded and checked on their
  // own, then erased so that the rest of the line compares as one text.
  const Json details = *decodeJson(lineRow["food_details"].get<std::string>());
  const Json addOns = *decodeJson(lineRow["add_ons"].get<std::string>());
  lineRow.erase("food_details");
  lineRow.erase("add_ons");
  // The line's tax is for one unit before the order's discount: 9 percent of 10,000 is 900.0,
  // though the quantity is 2 and the order has 10 percent off. The missing variant is stored as
  // the text "null".
  EXPECT_EQ(lineRow.dump(), Json::parse(R"({"rest_id":7,"food_id":1,"item_campaign_id":null,"quantity":2,
    "price":10000,"tax_amount":900.0,"discount_on_food":0,"discount_type":"amount","variant":"null",
    "variation":"[]","total_add_on_price":1000,"created_at":0,"updated_at":0,"order_id":1716238800000})")
                                .dump());
  EXPECT_EQ(details["name"], "چای");
  EXPECT_EQ(details["count"], 2);
  ASSERT_EQ(addOns.size(), 1u);  // the add-on once, under its own line
  EXPECT_EQ(addOns[0]["id"], kCream);
  EXPECT_EQ(addOns[0]["quantity"], 1);
  EXPECT_EQ(addOns[0]["foodId"], kTea);
  EXPECT_EQ(PlaceOrderBody::cartOf(order.cart).dump(),
            R"([{"food_id":1,"price":10000,"quantity":2,"variation":"[]","variant":[],"add_on_ids":[8],)"
            R"("add_on_qtys":[1]}])");

  // Saved: the same row, lines and elements, one request, the do-not-print mark.
  e.save();
  const DbRows stored = rows("SELECT * FROM orders");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["id"], kNow);
  EXPECT_EQ(stored[0]["order_amount"], 20601);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE order_id = ? AND quantity = 2", {kNow}), 1);
  const Json body = queuedBody(kNow);
  EXPECT_EQ(body["order_id"], kNow);
  EXPECT_EQ(body["order_amount"], 20601);
  EXPECT_EQ(body["cart"].dump(), PlaceOrderBody::cartOf(order.cart).dump());
  // A new order has no update code yet; an edited one sends the code it was stored with.
  EXPECT_EQ(body["update_code"], nullptr);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 1);
  EXPECT_TRUE(PrintHelper::autoPrintState().dontPrintIds().count(kNow));
  EXPECT_TRUE(e.cart().isEmpty());
  ASSERT_FALSE(ui.routes.isEmpty());
  EXPECT_EQ(ui.routes.last(), QStringLiteral("replaceAll:/orders-first"));
}

// An add-on counted apart from its line: three creams on two teas.
TEST_F(OrderEntryTest, AnAddOnCountedThreeTimesOnALineOfTwo) {
  OrderEntry& e = open();
  tap(kTea, 2);
  selectLineOf(kTea);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(e.cart().addOnTapped(addOnPosition(kCream), PickerLayout::wide));

  const OrderSubmission order = build(kNow);
  // The tax is 2,070 on 23,000, which gives 25,070.
  EXPECT_EQ(order.row["order_amount"], 25070);  // 2 × 10,000 + 3 × 1,000, tax 9 %
  EXPECT_EQ(PlaceOrderBody::cartOf(order.cart).dump(),
            R"([{"food_id":1,"price":10000,"quantity":2,"variation":"[]","variant":[],"add_on_ids":[8],)"
            R"("add_on_qtys":[3]}])");
  ASSERT_EQ(order.lineRows.size(), 1u);
  // The add-on total covers the whole line: three creams at 1,000, not multiplied by the two teas.
  EXPECT_EQ(order.lineRows[0]["total_add_on_price"], 3000);
  const Json addOns = *decodeJson(order.lineRows[0]["add_ons"].get<std::string>());
  ASSERT_EQ(addOns.size(), 1u);
  EXPECT_EQ(addOns[0]["quantity"], 3);
}

// The cake's own discount is 150. Half of its price is 500 and 9 percent of it is 90, so the price
// behind these numbers is 1,000.
TEST_F(OrderEntryTest, LineDiscountsAreCountedOnceAndOnlyWhenInForce) {
  OrderEntry& e = open();
  tap(kCake);
  OrderSubmission own = build(kNow);
  EXPECT_EQ(own.row["restaurant_discount_amount"], 150);
  EXPECT_EQ(own.lineRows[0]["discount_on_food"], 150);
  // The line's tax is taken from the full price: 9 percent of 1,000 is 90, where 9 percent of the
  // discounted 850 would be 76.5.
  EXPECT_EQ(own.lineRows[0]["tax_amount"].dump(), "90.0");
  // A typed discount replaces the line's own: the line keeps no discount.
  e.cart().typeDiscount(QStringLiteral("100"));
  OrderSubmission typed = build(kNow);
  // The typed 100 stands alone; counting the line's own discount as well would give 250.
  EXPECT_EQ(typed.row["restaurant_discount_amount"], 100);
  EXPECT_EQ(typed.lineRows[0]["discount_on_food"], 0);
  // So does a percentage.
  e.cart().setPercentDiscount(true);
  e.cart().typeDiscount(QStringLiteral("50"));
  OrderSubmission percent = build(kNow);
  // Half of 1,000, with the cake's 150 neither added to it nor taken off first.
  EXPECT_EQ(percent.row["restaurant_discount_amount"], 500);
  EXPECT_EQ(percent.lineRows[0]["discount_on_food"], 0);
}

TEST_F(OrderEntryTest, TheClubIsSavedWithTheOrderAndComesBackWhenEditing) {
  OrderEntry& e = open();
  // Setting the person is enough to switch the club on; the test does not touch the switch itself.
  people.setItem(people.getUserById(kCustomer));  // the person dialog's choice
  EXPECT_TRUE(e.cart().clubOn());                 // switched on for the customer's discount
  tap(kPizza);
  const OrderSubmission order = build(kNow);
  // The wallet amount is text in the built row and a number in the queued body. The orders table
  // does not keep it; the stored order has the crm_wallet columns instead.
  EXPECT_EQ(order.row["wallet_amount"], "1234");
  EXPECT_EQ(order.row["crm_wallet"], encodeCompact(venue.club().crmWallets()[0].toJson()));
  EXPECT_EQ(order.row["crm_wallet_id"], kClub);
  EXPECT_EQ(order.row["crm_wallet_amount"], 1234);
  // The pizza with its tax comes to 13,456, and the club takes 1,234 off that.
  EXPECT_EQ(order.row["order_amount"], 12222);
  EXPECT_EQ(order.row["user_id"], kCustomer);
  EXPECT_EQ(
      order.row["delivery_address"],
      R"({"contact_person_name":"علی رضایی","phone_number":"09121234567","contact_person_number":"09121234567"})");

  e.save();
  const Json stored = rows("SELECT * FROM orders WHERE id = ?", {kNow})[0];
  EXPECT_EQ(stored["crm_wallet_id"], kClub);
  EXPECT_EQ(stored["crm_wallet_amount"], 1234);
  EXPECT_FALSE(stored.contains("wallet_amount"));
  const Json body = queuedBody(kNow);
  EXPECT_EQ(body["wallet_amount"], 1234);
  EXPECT_EQ(body["user"]["id"], kCustomer);

  // Editing finds the club again from the stored wallet id. The payable is still 12,222, so the
  // 1,234 is taken off once and not a second time on loading.
  OrderEntry& again = edit(kNow);
  EXPECT_TRUE(again.cart().clubOn());
  ASSERT_TRUE(venue.club().selectedWallet().has_value());
  EXPECT_EQ(venue.club().selectedWallet()->id, kClub);
  EXPECT_EQ(again.cart().totals().club, QStringLiteral("1,234"));
  EXPECT_EQ(again.cart().totals().payable, QStringLiteral("12,222"));
}

// A discount typed above the subtotal applies as the subtotal: the order
// stores, and its body carries, what applied, not what was typed; editing
// the order loads that stored discount back into the field, where it is kept
// as typed while the cart grows. A percentage above 100 likewise.
TEST_F(OrderEntryTest, ADiscountAboveTheSubtotalIsStoredAsAppliedAndLoadedBackAsStored) {
  // Twelve teas make 120,000. Both 150,000 and 150 percent, which would be 180,000, are held to
  // that subtotal, leaving nothing to tax or pay.
  const struct {
    const char* name;
    bool percent;
    const char* typed;
  } cases[] = {{"an amount", false, "150000"}, {"a percentage", true, "150"}};
  std::int64_t id = kNow;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OrderEntry& e = open();
    tap(kTea, 12);  // 120,000
    if (c.percent) e.cart().setPercentDiscount(true);
    e.cart().typeDiscount(QString::fromUtf8(c.typed));
    EXPECT_EQ(e.cart().totals().discountAmount, Money::whole(120000));
    EXPECT_EQ(e.cart().totals().appliedDiscount, QStringLiteral("120,000"));
    e.save();
    const Json stored = rows("SELECT restaurant_discount_amount, order_amount FROM orders WHERE id = ?", {id})[0];
    EXPECT_EQ(stored["restaurant_discount_amount"], 120000);
    EXPECT_EQ(stored["order_amount"], 0);
    EXPECT_EQ(queuedBody(id)["restaurant_discount_amount"], 120000);

    OrderEntry& again = edit(id);
    // Percent mode is not stored. An order saved with 150 percent comes back as the plain amount
    // 120,000.
    EXPECT_FALSE(again.cart().percentDiscount());
    EXPECT_EQ(again.cart().totals().discount, QStringLiteral("120,000"));
    // The applied amount has a text of its own while it differs from the typed one. Here the
    // loaded discount equals the subtotal, so the text is empty.
    EXPECT_EQ(again.cart().totals().appliedDiscount, QString());
    tap(kPizza);  // the stored discount stays as loaded
    EXPECT_EQ(again.cart().totals().discount, QStringLiteral("120,000"));
    EXPECT_EQ(again.cart().totals().discountAmount, Money::whole(120000));
    // A new order takes its id from the clock, so the clock and the expected id move on together
    // for the next case.
    clock.advance(1000);
    id += 1000;
  }
}

TEST_F(OrderEntryTest, AmountsAtTheEdges) {
  struct Case {
    const char* name;
    QString discount;  // typed; empty: none
    std::int64_t paid;
    std::int64_t orderAmount;
    const char* paymentStatus;
  };
  // One tea with tax is 10,900. The cases sit at the limit: 10,899 is unpaid and 10,900 is paid. A
  // discount above the sums leaves 0 to pay, so paying 0 already counts as paid.
  const Case cases[] = {
      {"a discount above the sums", QStringLiteral("50,000"), 0, 0, "paid"},
      {"nothing paid", {}, 0, 10900, "unpaid"},
      {"paid the payable", {}, 10900, 10900, "paid"},
      {"paid more than the payable", {}, 20000, 10900, "paid"},
      {"paid less", {}, 10899, 10900, "unpaid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrderEntry& e = open();
    tap(kTea);
    if (!c.discount.isEmpty()) e.cart().typeDiscount(c.discount);
    e.cart().setPaid(Money::whole(c.paid));
    // The totals are worked out again after the paid amount is set, before the row is built from
    // them.
    e.cart()._calculate(true);
    const OrderSubmission order = build(kNow);
    EXPECT_EQ(order.row["order_amount"], c.orderAmount);
    EXPECT_EQ(order.row["payment_status"], c.paymentStatus);
    EXPECT_EQ(order.row["transaction_reference"], c.paid);
    // What was paid is stored as given: 20,000 stays 20,000 on an order of 10,900.
    EXPECT_EQ(order.row["partially_paid_amount"], c.paid);
  }
}

TEST_F(OrderEntryTest, TableAndOrderTypeGoTogether) {
  // Table -1 stands for a take-away order, and 0 for an indoor order with no table chosen.
  OrderEntry& e = open(0, -1);
  EXPECT_EQ(e.cart().orderType(), "take_away");
  EXPECT_EQ(e.tableText(), QStringLiteral("-1"));
  tap(kTea);
  EXPECT_EQ(build(kNow).row["table_number"], "-1");
  EXPECT_EQ(build(kNow).row["order_type"], "take_away");
  for (const RestTableModel& t : e.tables()) EXPECT_FALSE(e.isCurrentTable(t));

  // tapTable takes a position counted from 0, so position 3 is table 4. Tapping a table also turns
  // the take-away order into an indoor one.
  e.tapTable(3);  // table 4
  EXPECT_EQ(build(kNow).row["table_number"], "4");
  EXPECT_EQ(build(kNow).row["order_type"], "indoor");
  EXPECT_TRUE(e.isCurrentTable(e.tables()[3]));
  EXPECT_FALSE(e.isCurrentTable(e.tables()[2]));

  e.chooseOrderType("take_away");
  // Going to take-away forgets table 4, and coming back indoors gives 0, not the earlier table.
  EXPECT_EQ(e.cart().table(), -1);
  e.chooseOrderType("indoor");
  EXPECT_EQ(e.cart().table(), 0);
  EXPECT_EQ(e.cart().orderType(), "indoor");
  e.tapTable(1);
  e.chooseOrderType("indoor");  // a table stays when the order stays indoors
  EXPECT_EQ(e.cart().table(), 2);
}

TEST_F(OrderEntryTest, TwoOrdersSavedInOneMillisecondGetTwoIds) {
  open();
  tap(kTea);
  entry_->save();
  open();
  tap(kPizza);
  entry_->save();  // the clock has not moved
  const DbRows stored = rows("SELECT id FROM orders ORDER BY id");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]["id"], kNow);
  // The first order holds the clock's id already, so the second takes the next number. Both keep
  // their own line and their own request.
  EXPECT_EQ(stored[1]["id"], kNow + 1);
  EXPECT_FALSE(queuedBody(kNow).is_null());
  EXPECT_FALSE(queuedBody(kNow + 1).is_null());
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE quantity = 1"), 2);
}

TEST_F(OrderEntryTest, EditingLoadsEveryStoredValueAndSavesTheSameOrder) {
  // The edited order is built from the menu's own variation groups, with the large choice on the
  // burgers and two creams under them.
  const Json burgerGroups = writeVariationsList(products.products()[3].variations.value());
  const Json large = writeRecordList(std::vector<Variant>{valueChoice({option("بزرگ", 3000)})});
  const Json cream = Json::array({Json{{"id", kCream}, {"name", "خامه"}, {"price", 1000}, {"quantity", 2}}});
  storeOrder(
      Json{{"id", 5001},
           {"order_amount", 60000},
           {"payment_status", "unpaid"},
           {"order_status", "processing"},
           {"order_type", "take_away"},
           {"table_number", -1},
           {"payment_method", "5"},
           {"order_note", "بدون شکر"},
           {"user_id", kCustomer},
           {"crm_wallet_id", kClub},
           {"crm_wallet_amount", 1234},
           {"delivery_charge", 5000},
           {"partially_paid_amount", 1000},
           {"restaurant_discount_amount", 0},
           {"restaurant_id", 7},
           {"created_at", "2024-05-20T20:00:00.000Z"},
           {"update_code", 77},
           {"deleted", 0}},
      {line(5001, kBurger, 3, 8000, "برگر", encodeCompact(burgerGroups), encodeCompact(large), encodeCompact(cream)),
       line(5001, kTea, 3, 10000, "چای")});
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db).has_value());
  // The order has to count as printed before the edit; otherwise the check at the end, that saving
  // made it unprinted again, would prove nothing. The fallbacks false here and true there make a
  // failed read fail the test.
  ASSERT_TRUE(PrintHelper::countsAsPrinted(db, 5001).value_or(false));

  OrderEntry& e = edit(5001);
  const auto& lines = e.cart().lines();
  // Three burgers with a choice come back as three lines of one, followed by the cream's line. The
  // teas have no choice and stay one line of three.
  ASSERT_EQ(lines.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i].id, kBurger);
    EXPECT_EQ(lines[i].count, 1);
    EXPECT_EQ(lines[i].price, Money::whole(8000));
    EXPECT_EQ(e.cart()._setVariantLabel(*lines[i].variant), QStringLiteral("بزرگ"));
  }
  EXPECT_TRUE(lines[3].isAddOnLine());  // under the last line of its stored line
  EXPECT_EQ(lines[3].count, 2);
  EXPECT_EQ(e.cart().productLineOf(3), 2);
  EXPECT_EQ(lines[4].id, kTea);
  EXPECT_EQ(lines[4].count, 3);
  // Each line has its own choice.
  VariationValue small = option("کوچک", 0);
  // Changing the first burger must leave the second as it was. The large choice is then put back,
  // so that the order saved below is the one that was loaded.
  e.cart()._changeVariant(0, lines[0].variations, {valueChoice({small})});
  EXPECT_EQ(e.cart()._setVariantLabel(*e.cart().lines()[1].variant), QStringLiteral("بزرگ"));
  e.cart()._changeVariant(0, e.cart().lines()[0].variations, {valueChoice({option("بزرگ", 3000)})});

  EXPECT_TRUE(e.cart().clubOn());
  EXPECT_EQ(e.cart().totals().serviceCharge, QStringLiteral("5,000"));
  EXPECT_EQ(e.cart().totals().paid, QStringLiteral("1,000"));
  EXPECT_EQ(e.cart().orderStatus(), "processing");
  EXPECT_EQ(e.cart().orderType(), "take_away");
  EXPECT_EQ(e.cart().table(), -1);
  EXPECT_EQ(e.cart().note(), QStringLiteral("بدون شکر"));
  ASSERT_TRUE(e.cart().paymentAccount().has_value());
  EXPECT_EQ(e.cart().paymentAccount()->id, 5);
  EXPECT_EQ(e.customerText(), QStringLiteral("علی رضایی"));

  e.save();
  // With automatic printing on, saving waits for the print question; the rows are written once it
  // is answered.
  ASSERT_TRUE(dialogs.pending.has_value());
  dialogs.answer(true);
  const Json stored = rows("SELECT * FROM orders WHERE id = 5001")[0];
  EXPECT_EQ(stored["created_at"], "2024-05-20T20:00:00.000Z");
  EXPECT_EQ(stored["order_status"], "processing");
  EXPECT_EQ(stored["order_type"], "take_away");
  EXPECT_EQ(stored["update_code"], 77);
  EXPECT_EQ(stored["crm_wallet_id"], kClub);
  EXPECT_EQ(stored["delivery_charge"], 5000);
  // Saving does not delete the replaced lines: the two old rows stay with quantity -1. The four
  // new ones are three burgers and the teas, as the creams are kept inside a burger's row.
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE order_id = 5001 AND quantity = -1"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE order_id = 5001 AND quantity != -1"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 1);
  EXPECT_EQ(queuedBody(5001)["update_code"], 77);
  EXPECT_EQ(queuedBody(5001)["time"], "2024-05-20T20:00:00.000Z");
  EXPECT_FALSE(PrintHelper::countsAsPrinted(db, 5001).value_or(true));
  EXPECT_EQ(ui.routes, QList<QString>{QStringLiteral("replaceAll:/orders-first")});
}

TEST_F(OrderEntryTest, ALineWhoseItemLeftTheMenuComesBackWhole) {
  storeOrder(Json{{"id", 5002},
                  {"order_status", "confirmed"},
                  {"order_type", "indoor"},
                  {"payment_status", "unpaid"},
                  {"update_code", 5},
                  {"deleted", 0}},
             {line(5002, 77, 2, 4000, "کوکتل")});
  // The line's stored food details supply the name, and its price of 4,000 times 2 gives the total
  // of 8,000.
  OrderEntry& e = edit(5002);
  ASSERT_EQ(e.cart().lines().size(), 1u);
  const SelectedFood& l = e.cart().lines()[0];
  EXPECT_EQ(l.id, 77);
  EXPECT_EQ(l.name, "کوکتل");
  EXPECT_EQ(l.count, 2);
  EXPECT_EQ(l.total, Money::whole(8000));
  e.save();
  // Rows with quantity -1 are lines replaced by the save, so they are left out.
  const DbRows saved = rows("SELECT * FROM order_details WHERE order_id = 5002 AND quantity != -1");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["food_id"], 77);
  EXPECT_EQ(saved[0]["quantity"], 2);
  EXPECT_EQ(saved[0]["price"], 4000);
}

TEST_F(OrderEntryTest, SavingIsRefusedAndNothingChangesWhen) {
  struct Case {
    const char* name;
    std::function<void()> run;
    QString message;
  };
  // The order of the cases matters: the second adds a trigger that refuses every insert into
  // orders, and the first has to store an order.
  const Case cases[] = {
      {"an edited order has no lines left",
       [this] {
         storeOrder(Json{{"id", 5003},
                         {"order_status", "confirmed"},
                         {"order_type", "indoor"},
                         {"payment_status", "unpaid"},
                         {"update_code", 5},
                         {"deleted", 0}},
                    {line(5003, kTea, 1, 10000, "چای")});
         OrderEntry& e = edit(5003);
         e.cart()._removeProductAddon(0);
         e.save();
         // The refused save leaves the stored line at quantity 1, not marked with -1 as a replaced
         // one.
         EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE order_id = 5003 AND quantity = 1"), 1);
       },
       OrderEntry::emptyEditMessage()},
      {"the local write fails",
       [this] {
         ASSERT_TRUE(db.execute("CREATE TRIGGER refuse_orders BEFORE INSERT ON orders "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .has_value());
         OrderEntry& e = open();
         tap(kTea, 2);
         e.cart().typeDiscount(QStringLiteral("500"));
         e.save();
         // The cart and the fields stay as they were.
         ASSERT_EQ(e.cart().lines().size(), 1u);
         EXPECT_EQ(e.cart().lines()[0].count, 2);
         EXPECT_EQ(e.cart().totals().discount, QStringLiteral("500"));
         EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE order_id = ?", {kNow}), 0);
       },
       OrderEntry::saveFailedMessage()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages and routes are cleared so that the single message belongs to this case. The
    // requests are counted over the whole table, so no case may queue one.
    ui.snacks.clear();
    ui.routes.clear();
    c.run();
    EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);
    EXPECT_TRUE(ui.routes.isEmpty());
    ASSERT_EQ(ui.snacks.size(), 1);
    EXPECT_EQ(ui.snacks[0].text, c.message);
    EXPECT_TRUE(ui.snacks[0].isError);
  }
}

TEST_F(OrderEntryTest, ThePrintQuestionDismissedSavesNothing) {
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db).has_value());
  OrderEntry& e = open();
  tap(kTea);
  e.save();
  ASSERT_TRUE(dialogs.pending.has_value());
  e.save();  // a second press while the question is open asks nothing more
  // No answer means the question was dismissed, which differs from false, saving without printing.
  // Dismissing also lets the next save ask again.
  dialogs.answer(std::nullopt);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 0);
  EXPECT_EQ(e.cart().lines().size(), 1u);
  EXPECT_TRUE(ui.routes.isEmpty());
  // Answered "without printing" the next time: saved, and never printed automatically.
  e.save();
  dialogs.answer(false);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
  EXPECT_TRUE(PrintHelper::autoPrintState().dontPrintIds().count(kNow));
}

TEST_F(OrderEntryTest, ThePaymentAccountIsChosenByItsId) {
  OrderEntry& e = open();
  tap(kTea);
  EXPECT_EQ(build(kNow).row["payment_method"], "4");  // the restaurant's default
  ASSERT_EQ(e.accounts().size(), 3u);
  // Two accounts share a name, so a choice by name could not tell them apart; the id gives 6.
  e.choosePaymentAccount(e.accounts()[2].id);  // the second of the two named alike
  EXPECT_EQ(build(kNow).row["payment_method"], "6");
  // Choosing no account is stored as the text "0", not as null.
  e.choosePaymentAccount(std::nullopt);
  EXPECT_EQ(build(kNow).row["payment_method"], "0");
}

// A new order takes the default account as it is when the restaurant's row
// or the accounts change, until the cashier picks one; an edited order keeps
// its own.
TEST_F(OrderEntryTest, ANewOrderFollowsTheDefaultAccountUntilOneIsChosen) {
  OrderEntry& e = open();
  tap(kTea);
  ASSERT_TRUE(db.execute("UPDATE restaurants SET default_bank = 5").has_value());
  // The update went straight to the database, so the restaurant's row is read again for the screen
  // to learn the new default.
  ASSERT_TRUE(venue.venue().getBusinessSetting().has_value());
  EXPECT_EQ(build(kNow).row["payment_method"], "5");
  insert("banks", Json{{"id", 7}, {"type", 1}, {"name", "صندوق دوم"}, {"balance", 0.0}, {"deleted", 0}});
  ASSERT_TRUE(db.execute("UPDATE restaurants SET default_bank = 7").has_value());
  ASSERT_TRUE(venue.venue().getBusinessSetting().has_value());  // the row before its account
  // The default is now 7, but the loaded accounts do not include it yet, so the order has no
  // account until they are read as well.
  EXPECT_EQ(build(kNow).row["payment_method"], "0");
  ASSERT_TRUE(venue.money().getBanks().has_value());
  EXPECT_EQ(build(kNow).row["payment_method"], "7");

  // From here on the order keeps account 4, though the default changes to 6. The choice belongs to
  // this order, so the next one opened starts with 6.
  e.choosePaymentAccount(4);
  ASSERT_TRUE(db.execute("UPDATE restaurants SET default_bank = 6").has_value());
  ASSERT_TRUE(venue.venue().getBusinessSetting().has_value());
  EXPECT_EQ(build(kNow).row["payment_method"], "4");
  // The next new order starts with the new default.
  open();
  tap(kTea);
  EXPECT_EQ(build(kNow).row["payment_method"], "6");
}

TEST_F(OrderEntryTest, RemovingTheCustomerTakesTheClubAway) {
  OrderEntry& e = open();
  tap(kPizza);
  people.setItem(people.getUserById(kCustomer));
  ASSERT_TRUE(e.showsClubSwitch());
  ASSERT_TRUE(e.showsClubRows());
  EXPECT_EQ(e.cart().totals().payable, QStringLiteral("12,222"));
  e.removeCustomer();
  EXPECT_FALSE(e.showsClubSwitch());
  EXPECT_FALSE(e.showsClubRows());
  // Without the club the payable rises by its 1,234, from 12,222 to 13,456.
  EXPECT_EQ(e.cart().totals().payable, QStringLiteral("13,456"));
  EXPECT_EQ(e.customerText(), QStringLiteral(" "));
  // The same person again: still the last seen one, the club stays off.
  people.setItem(people.getUserById(kCustomer));
  EXPECT_FALSE(e.cart().clubOn());
  // The row has no crm_wallet key at all, rather than one holding null.
  EXPECT_EQ(build(kNow).row.count("crm_wallet"), 0u);
}

TEST_F(OrderEntryTest, CategoriesFilterTheItemsOnShow) {
  OrderEntry& e = open();
  const auto tiles = e.categoryTiles();
  // The first tile shows all items and the second is a category holding just the tea, so choosing
  // it cuts the four items to one. Choosing 0 brings them all back.
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].name, QStringLiteral("همه"));
  EXPECT_EQ(tiles[1].name, QStringLiteral("نوشیدنی"));
  EXPECT_EQ(e.cart().shownProducts().size(), 4u);
  e.chooseCategory(1);
  ASSERT_EQ(e.cart().shownProducts().size(), 1u);
  EXPECT_EQ(e.cart().shownProducts()[0].id, kTea);
  e.chooseCategory(0);
  EXPECT_EQ(e.cart().shownProducts().size(), 4u);
  e.addUser();
  EXPECT_EQ(dialogs.customerDialogs, 1);
}

}  // namespace order_entry_test
