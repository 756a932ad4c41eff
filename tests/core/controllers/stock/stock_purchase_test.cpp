// The stock purchase form without a window, against the stand-in service
// (which writes the purchase, its ledger entries and the stock row): the
// body and its key order in both currencies, the checks in their order, the
// automatic total, the selections the form clears and keeps, and what an
// accepted or refused reply leaves. Run with TZ=Asia/Tehran.
#include "controllers/stock/stock_purchase.h"

#include <QDateTime>

#include "api/user_repo.h"
#include "controllers/money/payment_parts_context.h"
#include "controllers/restaurant/user_controller.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "fake_service/purchase_routes.h"
#include "fake_service/queue_routes.h"
#include "platform/clock.h"
#include "reports/report_scope.h"
#include "util/price_helper.h"

using namespace restaurant_test;

namespace {

QString storePath() { return QStringLiteral("/api/v1/vendor/inventory/store"); }

// Switches the process-wide currency for the life of a scope. The destructor sets toman whatever
// was active before, so a failed assertion that leaves the test early still hands toman to the
// next test.
class PurchaseCurrency {
public:
  explicit PurchaseCurrency(Currency c) { PriceHelper::setCurrency(c); }
  ~PurchaseCurrency() { PriceHelper::setCurrency(Currency::toman); }
};

// Members are built in the order they are declared: `purchases_` takes `data_`, and `users_` takes
// `userRepo_`, so neither pair may be swapped. `purchase_` stands last because the form is given
// `users_`, `*report_` and `*context_` and has to go before them.
class StockPurchaseTest : public RestaurantFixture {
protected:
  void SetUp() override {
    // 1403/1/5 10:00 in Tehran.
    clock_.setNow(QDateTime(QDate(2024, 3, 24), QTime(10, 0), Qt::LocalTime).toMSecsSinceEpoch());
    // Installed before the base set-up, so whatever reads the app clock from there on sees the
    // fixed 10:00. The dates expected in the bodies depend on it.
    setAppClock(&clock_);
    RestaurantFixture::SetUp();
    insert("bank_names", Json{{"id", 7}, {"name", "ملت"}});
    insert("banks", Json{{"id", 4}, {"type", 0}, {"bank_id", 7}, {"name", "ملت مرکزی"}, {"deleted", 0}});
    insert("banks", Json{{"id", 5}, {"type", 1}, {"name", "صندوق اصلی"}, {"deleted", 0}});
    insert("inventory_units", Json{{"id", 1}, {"name", "کیلوگرم"}, {"symbol", "kg"}, {"deleted", 0}});
    insert("inventory_brands", Json{{"id", 3}, {"name", "گلستان"}, {"deleted", 0}});
    insert("inventory_items", Json{{"id", 12}, {"name", "آرد"}, {"brand_id", 3}, {"unit_id", 1}, {"deleted", 0}});
    insert("inventory_items", Json{{"id", 13}, {"name", "شکر"}, {"brand_id", 3}, {"unit_id", 1}, {"deleted", 0}});
    insert("users", Json{{"id", 34}, {"f_name", "علی"}, {"l_name", "رضایی"}, {"phone", "0912"}, {"deleted", 0}});
    insert("users", Json{{"id", 35}, {"f_name", "سارا"}, {"l_name", "نوری"}, {"alias", "Bakery"}, {"deleted", 0}});
    // These loads fill the controllers from the rows inserted above, so a row a test wants to pick
    // has to be inserted before this point.
    ASSERT_TRUE(c().money().getBankNames().has_value());
    ASSERT_TRUE(c().money().getBanks().has_value());
    ASSERT_TRUE(c().stock().getInventory().has_value());
    ASSERT_TRUE(users_.getUsers().has_value());
    // This is the service's own copy of account 4, apart from the app's row inserted above. Its
    // balance of 5000 is what the ledger entry is counted from: a purchase of 600 leaves 4400.
    data_.putRow("banks", Json{{"id", 4}, {"type", 0}, {"name", "ملت مرکزی"}, {"balance", 5000.0}, {"deleted", 0}});
    report_ = std::make_unique<ReportScope>();
    context_ = std::make_unique<ControllerPaymentPartsContext>(c().money(), users_);
  }
  // The form goes first, while the controllers it was given still stand. The clock is unset last,
  // since `clock_` dies with the fixture and the global pointer must not outlast it.
  void TearDown() override {
    purchase_.reset();
    RestaurantFixture::TearDown();
    setAppClock(nullptr);
  }

  // Replaces the form of an earlier call, so a reference returned before is dead afterwards. The
  // new form is constructed before the old one is destroyed, and its constructor clears the item
  // and person selected in the shared controllers.
  StockPurchase& open() {
    purchase_ = std::make_unique<StockPurchase>(c().stock(), users_, *report_, *context_);
    return *purchase_;
  }
  // Gives the map a picker would hand over. An id that is not held gives an empty object rather
  // than a failure.
  Json itemMap(std::int64_t id) {
    for (const auto& i : c().stock().inventoryItems())
      if (i.id == id) return i.toJson();
    return Json::object();
  }
  // The result is dereferenced unchecked, so the id must be one of the people inserted in `SetUp`.
  Json personMap(std::int64_t id) { return users_.getUserById(id)->toJson(); }

  // Item 12, supplier 34, quantity 3 at 200, one bank part on account 4.
  void fillAcceptanceForm(StockPurchase& p) {
    p.pickItem(itemMap(12));
    p.pickSupplier(personMap(34));
    p.setQuantity(QStringLiteral("3"));
    p.setUnitPrice(QStringLiteral("200"));
    addBankPart(p, 4);
  }
  // Adds a part of kind 0 and gives it an account. The form's total has to be set beforehand,
  // because the part takes what is still unpaid: with 3 × 200 typed and no other part, that is
  // 600. The new part is the last one, hence the index `size() - 1`. A failed assertion leaves
  // this helper but not the test that called it.
  static void addBankPart(StockPurchase& p, std::int64_t account) {
    ASSERT_TRUE(p.parts().pickKind(0));
    p.parts().assignUnpaidRest();  // as the editor does when it shows the block
    ASSERT_TRUE(p.parts().takeAccount(p.parts().size() - 1, account));
  }

  // Sends and waits for the outcome.
  std::optional<bool> send(StockPurchase& p) {
    // Stays empty until the signal arrives, which keeps three outcomes apart: true for accepted,
    // false for refused, and nullopt when the wait ran out.
    std::optional<bool> accepted;
    // Owns the connection below. When the helper returns, its destruction disconnects the lambda,
    // which would otherwise write to a local that is gone.
    QObject context;
    // Connected before `send()`, so an outcome reported during the call itself, as a failed check
    // may do, is not missed.
    QObject::connect(&p, &StockPurchase::sendFinished, &context, [&](bool ok) { accepted = ok; });
    p.send();
    if (!testing_support::waitUntil([&] { return accepted.has_value(); })) return std::nullopt;
    return accepted;
  }
  std::vector<std::string> sentBodies() {
    std::vector<std::string> out;
    for (const auto& r : service_.requestsTo(storePath())) out.push_back(r.body.toStdString());
    return out;
  }

  ManualClock clock_;
  fake::QueueRoutes data_{service_};
  fake::PurchaseRoutes purchases_{service_, data_};
  UserRepo userRepo_{client_};
  UserController users_{userRepo_, db_};
  std::unique_ptr<ControllerPaymentPartsContext> context_;
  std::unique_ptr<ReportScope> report_;
  std::unique_ptr<StockPurchase> purchase_;
};

TEST_F(StockPurchaseTest, BodyKeepsItsKeysInOrderInBothCurrencies) {
  StockPurchase& p = open();
  fillAcceptanceForm(p);
  EXPECT_EQ(p.texts().total, QStringLiteral("600"));
  EXPECT_EQ(p.brandText(), QStringLiteral("گلستان"));
  EXPECT_EQ(p.unitText(), QStringLiteral("کیلوگرم"));
  // The whole text is compared so that a moved key fails too. Prices carry a fraction ("600.0")
  // while the quantity and the discount go as typed, and `parts` is a string holding JSON, hence
  // the escaped quotes. Inside it `bank_name_id` is 7, the `bank_id` of account 4.
  EXPECT_EQ(encodeCompact(p.body()),
            R"({"item_id":"12","seller_id":"34","amount":"3","unit_price":"200.0","total_price":"600.0",)"
            R"("total_discount":"0","date":"2024-03-24T10:00:00.000","bank_type":"8","user_id":"34","parts":)"
            R"("[{\"type\":0,\"bank_id\":4,\"bank_name\":\"ملت مرکزی\",\"bank_name_id\":\"7\",\"amount\":600.0,)"
            R"(\"fee\":null,\"reference_number\":null,)"
            R"(\"description\":\"انتقال وجه از ملت مرکزی بابت خرید آرد به علی رضایی\"}]"})");
  // The form's own part keeps its empty description: a later supplier still
  // reaches the text generated at the next send.
  EXPECT_FALSE(p.parts().part(0).contains("description"));

  // In rial the prices and the discount are typed ten times larger and sent in stored units.
  PurchaseCurrency rial(Currency::rial);
  // The quantity is still 3, so the box shows 3 × 2000 = 6000 in rial. The body divides by ten:
  // 200.0 and 600.0 for the prices, and 1,000 becomes "100" for the discount, without a fraction.
  p.setUnitPrice(QStringLiteral("2,000"));
  p.setDiscount(QStringLiteral("1,000"));
  EXPECT_EQ(p.texts().total, QStringLiteral("6000"));
  const Json body = p.body();
  EXPECT_EQ(body["unit_price"], "200.0");
  EXPECT_EQ(body["total_price"], "600.0");
  EXPECT_EQ(body["total_discount"], "100");
}

TEST_F(StockPurchaseTest, WithoutSupplierOrPartsAndAfterAPickedDate) {
  StockPurchase& p = open();
  p.pickItem(itemMap(12));
  p.setQuantity(QStringLiteral("1,500"));
  Json body = p.body();
  // With no supplier the two keys differ: `seller_id` is the text "0" while `user_id` is null. The
  // grouping comma of "1,500" is dropped from the amount.
  EXPECT_EQ(body["seller_id"], "0");
  EXPECT_TRUE(body["user_id"].is_null());
  EXPECT_EQ(body["amount"], "1500");
  EXPECT_EQ(body["parts"], "[]");

  addBankPart(p, 4);
  // `parts` is text inside the body, so it needs a second parse before a field can be read.
  const Json parts = Json::parse(p.body()["parts"].get<std::string>());
  // Without a supplier the generated sentence ends at the item's name, and the closing words
  // naming the person are left out.
  EXPECT_EQ(parts[0]["description"], "انتقال وجه از ملت مرکزی بابت خرید آرد");

  // A picked day becomes the report date at midnight; the box follows.
  EXPECT_EQ(p.dateText(), QStringLiteral(" 1403/1/5 "));
  ui_.nextDate = QDate(2024, 3, 26);
  p.pickDate();
  ASSERT_EQ(ui_.dateRequests.size(), 1);
  // The picker opens on the report's current day, 24 March, which is 1403/1/5. Two days later is
  // 1403/1/7.
  EXPECT_EQ(ui_.dateRequests[0].initial, QDate(2024, 3, 24));
  EXPECT_EQ(p.dateText(), QStringLiteral(" 1403/1/7 "));
  // The picked day is kept in the shared report scope, not just in the form, which is why a form
  // opened later starts from it.
  EXPECT_EQ(report_->selectedDate(), (JalaliDate{1403, 1, 7}));
  EXPECT_EQ(p.body()["date"], "2024-03-26T00:00:00.000");
  // A closed picker changes nothing.
  ui_.nextDate.reset();
  p.pickDate();
  EXPECT_EQ(p.dateText(), QStringLiteral(" 1403/1/7 "));
}

TEST_F(StockPurchaseTest, ChecksRunInOrderAndSendNothing) {
  struct Case {
    const char* name;
    // Breaks one thing in a form that is otherwise complete, so the message can come from that one
    // check.
    std::function<void(StockPurchase&)> spoil;
    const char* message;
  } cases[] = {
      {"no item", [](StockPurchase& p) { p.typeItem(QStringLiteral("آ")); }, "نام کالا نمیتواند خالی باشد"},
      {"empty quantity", [](StockPurchase& p) { p.setQuantity(QString()); }, "مقدار نمیتواند خالی باشد"},
      {"quantity 0", [](StockPurchase& p) { p.setQuantity(QStringLiteral("0")); }, "مقدار نمیتواند خالی باشد"},
      {"quantity 0.0", [](StockPurchase& p) { p.setQuantity(QStringLiteral("0.0")); }, "مقدار نمیتواند خالی باشد"},
      {"unit price", [](StockPurchase& p) { p.setUnitPrice(QString()); }, "قیمت واحد نمیتواند خالی باشد"},
      {"total", [](StockPurchase& p) { p.setTotal(QString()); }, "قیمت کل نمیتواند خالی باشد"},
      {"discount", [](StockPurchase& p) { p.setDiscount(QString()); }, "تخفیف نمیتواند خالی باشد"},
      {"part without account", [](StockPurchase& p) { ASSERT_TRUE(p.parts().pickKind(1)); },
       "مشخصات را صحیح وارد کنید"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    ui_.snacks.clear();
    StockPurchase& p = open();
    // A fresh, complete form for each case keeps one case's damage out of the next. The last case
    // adds a second part beside the valid one, so a single part without an account is enough to
    // refuse the form.
    fillAcceptanceForm(p);
    t.spoil(p);
    // `checkMessage()` gives the reason without sending. `send()` must then report failure and
    // show that same text as one error.
    EXPECT_EQ(p.checkMessage(), QString::fromUtf8(t.message));
    EXPECT_EQ(send(p), false);
    ASSERT_EQ(ui_.snacks.size(), 1);
    EXPECT_EQ(ui_.snacks[0].text, QString::fromUtf8(t.message));
    EXPECT_TRUE(ui_.snacks[0].isError);
  }
  // Looked at after the loop, so it covers every case: no refusal reached the service or left the
  // loading state on.
  EXPECT_TRUE(sentBodies().empty());
  EXPECT_FALSE(ui_.isLoading());
}

TEST_F(StockPurchaseTest, TotalFollowsQuantityAndUnitPriceOnly) {
  struct Case {
    const char* quantity;
    const char* price;
    // The product is rounded to a whole number: 0.5 × 3 = 1.5 gives "2". Commas are accepted in
    // both factors, but the total is written without them. With an empty factor the total ends at
    // "0", the value it also starts from.
    const char* total;
  } products[] = {{"3", "200", "600"},           {"2.5", "200", "500"}, {"0.5", "3", "2"},
                  {"1,000", "1,200", "1200000"}, {"2", "", "0"},        {"", "5", "0"}};
  for (const auto& t : products) {
    SCOPED_TRACE(std::string(t.quantity) + " x " + t.price);
    StockPurchase& p = open();
    p.setQuantity(QString::fromUtf8(t.quantity));
    p.setUnitPrice(QString::fromUtf8(t.price));
    EXPECT_EQ(p.texts().total, QString::fromUtf8(t.total));
  }
  StockPurchase& p = open();
  QStringList computed;
  QObject::connect(&p, &StockPurchase::totalComputed, [&](const QString& total) { computed << total; });
  p.setQuantity(QStringLiteral("3"));  // 3 × 0 leaves "0"
  p.setUnitPrice(QStringLiteral("200"));
  // One entry for two edits: the quantity gave 3 × 0 = 0, which the total already read, so the
  // signal was not raised until the price made it 600.
  EXPECT_EQ(computed, QStringList{QStringLiteral("600")});
  // The total and the discount are typed freely and move nothing else.
  p.setTotal(QStringLiteral("550"));
  p.setDiscount(QStringLiteral("50"));
  EXPECT_EQ(p.texts().quantity, QStringLiteral("3"));
  EXPECT_EQ(p.texts().unitPrice, QStringLiteral("200"));
  // The typed total is what gets sent, not the product 3 × 200 = 600.
  EXPECT_EQ(p.body()["total_price"], "550.0");
  // An emptied quantity leaves the typed total.
  p.setQuantity(QString());
  // Treating the empty quantity as 0 would have computed "0" and wiped out the 550 the user typed.
  EXPECT_EQ(p.texts().total, QStringLiteral("550"));
}

TEST_F(StockPurchaseTest, OpeningClearsEarlierPicksAndTypingWithoutPickingClearsThem) {
  // The selections live in the shared controllers, so they can be left over from another page.
  // Item 13, person 35 and a report day are planted before the form opens to see which of them
  // survive.
  c().stock().setItem(itemMap(13));
  users_.setItem(users_.getUserById(35));
  report_->setSelectedDate({1403, 1, 3});
  StockPurchase& p = open();
  EXPECT_FALSE(p.hasItem());
  // Brand and unit are selected through the item, so they have to be cleared together with it.
  EXPECT_TRUE(c().stock().selectedBrand().empty() && c().stock().selectedUnit().empty());
  EXPECT_FALSE(users_.selectedUser().has_value());
  EXPECT_EQ(p.dateText(), QStringLiteral(" 1403/1/3 "));  // the date stays
  EXPECT_EQ(p.texts(), StockPurchase::Texts{});

  p.pickItem(itemMap(12));
  EXPECT_EQ(p.texts().item, QStringLiteral("آرد"));
  p.typeItem(QStringLiteral("آرد"));  // the picker writes the name back
  EXPECT_TRUE(p.hasItem());
  // One letter short of the picked name, so the text no longer stands for item 12. Keeping the
  // selection would send an item the box does not show.
  p.typeItem(QStringLiteral("آر"));
  EXPECT_FALSE(p.hasItem());
  EXPECT_TRUE(p.brandText().isEmpty() && p.unitText().isEmpty());

  // The supplier picker shows the alias when there is one, else both names.
  p.pickSupplier(personMap(35));
  EXPECT_EQ(p.texts().supplier, QStringLiteral("Bakery"));
  p.typeSupplier(QStringLiteral("bakery"));  // the picker's lower-case echo keeps it
  EXPECT_EQ(users_.selectedUser()->id, 35);
  p.typeSupplier(QStringLiteral("bak"));
  EXPECT_FALSE(users_.selectedUser().has_value());
  p.pickSupplier(personMap(34));
  EXPECT_EQ(p.texts().supplier, QStringLiteral("علی رضایی"));

  // "+" beside the supplier: the person editor opens on no one.
  p.clearSupplierForNewPerson();
  EXPECT_FALSE(users_.selectedUser().has_value());
  EXPECT_TRUE(p.texts().supplier.isEmpty());
  // Saving a person changes the controller's selection but not the form's text.
  // `adoptSelectedSupplier()` copies the name over.
  users_.setItem(users_.getUserById(34));  // the editor saved this person
  p.adoptSelectedSupplier();
  EXPECT_EQ(p.texts().supplier, QStringLiteral("علی رضایی"));
  EXPECT_EQ(p.body()["seller_id"], "34");
}

TEST_F(StockPurchaseTest, AnAcceptedSendEmptiesTheFormButTheSupplierAndWritesTheRows) {
  StockPurchase& p = open();
  fillAcceptanceForm(p);
  int emptied = 0;
  QObject::connect(&p, &StockPurchase::formEmptied, [&] { ++emptied; });
  p.send();
  // `send()` returns while the request is still out, so the busy state can be read here and a
  // second press can be tried.
  EXPECT_TRUE(p.isSending());
  EXPECT_TRUE(ui_.isLoading());
  p.send();  // ignored while the first one runs
  ASSERT_TRUE(testing_support::waitUntil([&] { return !p.isSending(); }));
  // Two presses, one request: the second `send()` was dropped, not queued.
  EXPECT_EQ(sentBodies().size(), 1u);
  EXPECT_FALSE(ui_.isLoading());
  EXPECT_EQ(emptied, 1);
  EXPECT_EQ(ui_.snacks.last().text, QStringLiteral("با موفقیت ذخیره شد"));
  EXPECT_FALSE(ui_.snacks.last().isError);
  // Default texts plus the supplier. Comparing the whole struct also catches a field that was not
  // emptied.
  StockPurchase::Texts expected;
  expected.supplier = QStringLiteral("علی رضایی");
  EXPECT_EQ(p.texts(), expected);
  EXPECT_EQ(p.parts().size(), 0u);
  EXPECT_FALSE(p.hasItem());
  // The selection stays with the text, so a following purchase goes to the same person without a
  // new pick.
  EXPECT_EQ(users_.selectedUser()->id, 34);
  EXPECT_TRUE(ui_.routes.isEmpty());

  // The stand-in wrote the purchase, its entry and the stock row.
  ASSERT_EQ(data_.rows("inventory").size(), 1u);
  const Json& purchase = data_.rows("inventory")[0];
  EXPECT_EQ(purchase["item_id"], 12);
  EXPECT_EQ(purchase["seller_id"], 34);
  EXPECT_EQ(purchase["unit_price"], 200);
  ASSERT_EQ(data_.rows("financial_cycle").size(), 1u);
  const Json& entry = data_.rows("financial_cycle")[0];
  EXPECT_EQ(entry["type"], 8);
  EXPECT_EQ(entry["amount"], 600.0);
  // The opening 5000 less the 600 paid.
  EXPECT_EQ(entry["balance"], 4400.0);
  // The purchase refers to its ledger entries by a JSON array written as text, here holding the
  // one entry's id.
  EXPECT_EQ(purchase["cycle_ids"], "[" + std::to_string(entry["id"].get<std::int64_t>()) + "]");
  ASSERT_EQ(data_.rows("inventory_list").size(), 1u);
  EXPECT_EQ(data_.rows("inventory_list")[0]["amount"], 3.0);

  // A second purchase of the item raises the same stock row.
  p.pickItem(itemMap(12));
  // 3 + 2.5 = 5.5 in the same row. The price and total are still "0" and there are no parts, yet
  // the send is accepted: a zero is refused for the quantity, not for the prices.
  p.setQuantity(QStringLiteral("2.5"));
  EXPECT_EQ(send(p), true);
  ASSERT_EQ(data_.rows("inventory_list").size(), 1u);
  EXPECT_EQ(data_.rows("inventory_list")[0]["amount"], 5.5);
}

TEST_F(StockPurchaseTest, ARefusedOrFailedSendKeepsEveryFieldAndPart) {
  // Three ways to fail: an error status with a reason, a 200 whose body holds errors, and a body
  // that is not JSON, for which a general message is shown.
  const std::pair<fake::Reply, const char*> replies[] = {
      {fake::Reply::json(422, R"({"errors":[{"code":"amount","message":"موجودی نامعتبر است"}]})"),
       "موجودی نامعتبر است"},
      {fake::Reply::json(200, R"({"errors":[{"code":"item","message":"کالا یافت نشد"}]})"), "کالا یافت نشد"},
      {fake::Reply::json(500, "oops"), "خطایی پیش آمده"},
  };
  // One form serves all the replies, so it also has to be able to send again after each failure.
  StockPurchase& p = open();
  fillAcceptanceForm(p);
  p.setDiscount(QStringLiteral("20"));
  const StockPurchase::Texts typed = p.texts();
  // The encoded parts are compared as text, so a change in any encoded field of a part shows up.
  const std::string parts = p.parts().encode();
  for (const auto& [reply, message] : replies) {
    SCOPED_TRACE(message);
    service_.script("POST", storePath(), reply);
    EXPECT_EQ(send(p), false);
    EXPECT_EQ(p.texts(), typed);
    EXPECT_EQ(p.parts().encode(), parts);
    EXPECT_TRUE(p.hasItem());
    EXPECT_FALSE(ui_.isLoading());
    EXPECT_EQ(ui_.snacks.last().text, QString::fromUtf8(message));
    EXPECT_TRUE(ui_.snacks.last().isError);
  }
  // The scripted replies were given in place of the purchase route's own, so no purchase was
  // written.
  EXPECT_TRUE(data_.rows("inventory").empty());
}

}  // namespace
