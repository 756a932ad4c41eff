// The stock list and its count dialog against the stand-in service: which
// rows show and what their cells read, what the columns search and sort by,
// the deletion and count bodies, the count's check and what each reply of a
// count leaves.
#include "controllers/stock/stock_list.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "util/input_formatter.h"

using namespace restaurant_test;

namespace {

QString stockLevelPath(const char* tail) { return QStringLiteral("/api/v1/vendor/inventory/") + QLatin1String(tail); }

class StockListTest : public RestaurantFixture {
protected:
  void SetUp() override {
    RestaurantFixture::SetUp();
    insert("inventory_brands", Json{{"id", 1}, {"name", "گلستان"}, {"deleted", 0}});
    insert("inventory_units", Json{{"id", 2}, {"name", "کیلوگرم"}, {"symbol", "kg"}, {"deleted", 0}});
    insert("inventory_items", Json{{"id", 12}, {"name", "آرد"}, {"brand_id", 1}, {"unit_id", 2}, {"deleted", 0}});
    insert("inventory_items", Json{{"id", 13}, {"name", "آرد سفید"}, {"brand_id", 9}, {"unit_id", 2}, {"deleted", 0}});
    // Item 14 was deleted: its stock row names an item not held.
    insert("inventory_items", Json{{"id", 14}, {"name", "نمک"}, {"brand_id", 1}, {"unit_id", 2}, {"deleted", 1}});
    level(1, 12, 12.0, 10.5);
    level(2, 13, 120.0, 9.5);
    level(3, 14, 12.0, 100.0);
    level(4, 12, 12.5, 0.0, 1);  // deleted by the service
    ASSERT_TRUE(c().stock().getInventory().has_value());
  }
  void level(std::int64_t id, std::int64_t item, double amount, double relative, int deleted = 0) {
    insert("inventory_list",
           Json{{"id", id}, {"item_id", item}, {"amount", amount}, {"ghost_amount", relative}, {"deleted", deleted}});
  }
  const InventoryListModel& row(std::int64_t id) {
    for (const auto& r : c().stock().inventoryLists())
      if (r.id == id) return r;
    ADD_FAILURE() << "no stock row " << id;
    return c().stock().inventoryLists().front();
  }
  std::vector<InventoryListModel> shown() {
    std::vector<InventoryListModel> out;
    for (std::uint32_t i : shownStockRows(c().stock().inventoryLists())) out.push_back(c().stock().inventoryLists()[i]);
    return out;
  }
  // The ids of the shown rows a column's search keeps.
  std::vector<std::int64_t> found(StockColumn column, const QString& search) {
    const auto rows = shown();
    const ColumnValues values =
        stockColumnValue(column, c().stock())
            .read(ListRows<InventoryListModel>(std::make_shared<const std::vector<InventoryListModel>>(rows)));
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (values.matches(i, search)) out.push_back(rows[i].id.value_or(0));
    return out;
  }
  // Sends a count and waits for its outcome.
  std::optional<bool> send(StockCount& count) {
    std::optional<bool> accepted;
    QObject context;
    QObject::connect(&count, &StockCount::sendFinished, &context, [&](bool ok) { accepted = ok; });
    count.send();
    if (!testing_support::waitUntil([&] { return accepted.has_value(); })) return std::nullopt;
    return accepted;
  }
  QList<fake::RecordedRequest> counts() { return service_.requestsTo(stockLevelPath("update_list")); }
};

TEST_F(StockListTest, RowsShowTheItemsNamesAndAmountsWithTheirUnit) {
  // The deleted row is left out; the stored order holds.
  std::vector<std::int64_t> ids;
  for (const auto& r : shown()) ids.push_back(r.id.value_or(0));
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));

  const StockRowTexts flour = stockRowTexts(c().stock(), row(1));
  EXPECT_EQ(flour.name, QStringLiteral("آرد"));
  EXPECT_EQ(flour.brand, QStringLiteral("گلستان"));
  EXPECT_EQ(flour.amount, QStringLiteral("12.0 کیلوگرم"));
  EXPECT_EQ(flour.relative, QStringLiteral("10.5 کیلوگرم"));
  // A brand no longer held leaves the brand empty, the unit still shows.
  const StockRowTexts white = stockRowTexts(c().stock(), row(2));
  EXPECT_EQ(white.brand, QString());
  EXPECT_EQ(white.relative, QStringLiteral("9.5 کیلوگرم"));
  // An item not held: empty names, amounts without a unit.
  const StockRowTexts gone = stockRowTexts(c().stock(), row(3));
  EXPECT_EQ(gone.name, QString());
  EXPECT_EQ(gone.brand, QString());
  EXPECT_EQ(gone.amount, QStringLiteral("12.0"));
  EXPECT_EQ(gone.relative, QStringLiteral("100.0"));

  // The amount's text is the decimal's own, always with a fraction.
  struct Case {
    double amount;
    const char* text;
  } cases[] = {{5, "5.0"}, {2.5, "2.5"}, {0, "0.0"}, {0.1 + 0.2, "0.30000000000000004"}, {1234567, "1234567.0"}};
  for (const Case& t : cases) EXPECT_EQ(stockAmountText(t.amount), QString::fromLatin1(t.text)) << t.text;
}

TEST_F(StockListTest, AmountColumnsSearchByNumberAndSortByValue) {
  // "12" finds the amounts of exactly twelve, not 120.
  EXPECT_EQ(found(StockColumn::Amount, QStringLiteral("12")), (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(found(StockColumn::Amount, QStringLiteral("12.0")), (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(found(StockColumn::Relative, QStringLiteral("10.5")), (std::vector<std::int64_t>{1}));
  // Part of a name keeps every row whose item's name holds it.
  EXPECT_EQ(found(StockColumn::Name, QStringLiteral("آرد")), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(found(StockColumn::Brand, QStringLiteral("گلس")), (std::vector<std::int64_t>{1}));

  // 9.5 ranks below 10.5 (as text it would not), 100 above both.
  const auto rows = shown();
  const ColumnValues relative =
      stockColumnValue(StockColumn::Relative, c().stock())
          .read(ListRows<InventoryListModel>(std::make_shared<const std::vector<InventoryListModel>>(rows)));
  EXPECT_EQ(relative.kind(), ColumnKind::number);
  EXPECT_EQ(relative.ranks(), (std::vector<std::uint32_t>{1, 0, 2}));
}

TEST_F(StockListTest, ADeletionNamesTheRowsItemAsText) {
  EXPECT_EQ(encodeCompact(stockListDeletionBody(row(1))), R"({"item_id":"12"})");
  InventoryListModel orphan = row(2);
  orphan.item_id.reset();
  EXPECT_EQ(encodeCompact(stockListDeletionBody(orphan)), R"({"item_id":"0"})");
}

TEST_F(StockListTest, TheCountFieldTakesDigitsAndOnePeriod) {
  QString text;
  QStringList shownTexts;
  for (QChar key : QStringLiteral("12,5.0.3a")) {
    text = formatDecimalEdit(text, text + key);
    shownTexts << text;
  }
  // The comma, the second period and the letter are refused; nothing is grouped.
  EXPECT_EQ(shownTexts, (QStringList{"1", "12", "12", "125", "125.", "125.0", "125.0", "125.03", "125.03"}));
  EXPECT_EQ(formatDecimalEdit(QString(), QStringLiteral(".")), QString());
  EXPECT_EQ(formatDecimalEdit(QStringLiteral("5"), QString()), QString());
  EXPECT_EQ(formatDecimalEdit(QString(), QStringLiteral("1234567")), QStringLiteral("1234567"));
}

TEST_F(StockListTest, TheDialogShowsTheRowsAmountsAndChecksTheCount) {
  StockCount count(c().stock(), row(1).toJson());
  EXPECT_EQ(count.amountLine(), QStringLiteral("موجودی 12.0 "));
  EXPECT_EQ(count.relativeLine(), QStringLiteral("موجودی نسبی 10.5 "));
  struct Case {
    const char* typed;
    bool valid;
  } cases[] = {{"", false}, {".", false}, {"12,5", false}, {"-3", false}, {"0", true}, {"12.5", true}, {"5.", true}};
  for (const Case& t : cases) {
    count.typed() = QString::fromUtf8(t.typed);
    EXPECT_EQ(count.checkValuesToSend(), t.valid) << t.typed;
  }
  // A row whose item is not held is counted by its item id all the same; a
  // row without one names item "0".
  StockCount orphan(c().stock(), row(3).toJson());
  orphan.typed() = QStringLiteral("4");
  EXPECT_EQ(encodeCompact(orphan.body()), R"({"item_id":"14","amount":"4"})");
  Json noItem = row(3).toJson();
  noItem["item_id"] = nullptr;
  EXPECT_EQ(encodeCompact(StockCount(c().stock(), noItem).body()), R"({"item_id":"0","amount":""})");

  // An empty count says so and sends nothing.
  count.typed().clear();
  EXPECT_EQ(send(count), false);
  EXPECT_EQ(ui_.notices, QStringList{StockCount::Wording::checkMessage()});
  EXPECT_TRUE(counts().isEmpty());
}

TEST_F(StockListTest, AnAcceptedCountShowsItsMessageAndReopensTheList) {
  StockCount count(c().stock(), row(1).toJson());
  count.typed() = QStringLiteral("12.5");
  EXPECT_EQ(send(count), true);
  ASSERT_EQ(counts().size(), 1);
  EXPECT_EQ(counts().last().body.toStdString(), R"({"item_id":"12","amount":"12.5"})");
  ASSERT_EQ(ui_.snacks.size(), 1);
  EXPECT_EQ(ui_.snacks.last().text, QStringLiteral("با موفقیت ذخیره شد"));
  EXPECT_FALSE(ui_.snacks.last().isError);
  EXPECT_EQ(ui_.routes, QStringList{QStringLiteral("replaceAll:/inventory")});
}

TEST_F(StockListTest, ARefusedCountKeepsTheDialogAndShowsTheReasonOnce) {
  struct Case {
    const char* name;
    int status;
    QByteArray body;
    QString shown;
  } cases[] = {
      {"a refusal", 422, R"({"errors":[{"code":"amount","message":"مقدار نامعتبر است"}]})", "مقدار نامعتبر است"},
      {"a 200 holding errors", 200, R"({"errors":[{"code":"amount","message":"انبار بسته است"}]})", "انبار بسته است"},
      {"a server error", 500, R"({"message":"Server Error"})", "Server Error"},
  };
  for (const Case& t : cases) {
    ui_.snacks.clear();
    ui_.routes.clear();
    StockCount count(c().stock(), row(2).toJson());
    count.typed() = QStringLiteral("12.5");
    service_.script("POST", stockLevelPath("update_list"), fake::Reply::json(t.status, t.body));
    EXPECT_EQ(send(count), false) << t.name;
    EXPECT_EQ(count.typed(), QStringLiteral("12.5")) << t.name;
    EXPECT_FALSE(count.isSending()) << t.name;
    ASSERT_EQ(ui_.snacks.size(), 1) << t.name;
    EXPECT_EQ(ui_.snacks.last().text, t.shown) << t.name;
    EXPECT_TRUE(ui_.snacks.last().isError) << t.name;
    EXPECT_TRUE(ui_.routes.isEmpty()) << t.name;
  }
  EXPECT_EQ(counts().last().body.toStdString(), R"({"item_id":"13","amount":"12.5"})");
}

TEST_F(StockListTest, APressWhileACountIsOutPostsNothingMore) {
  StockCount count(c().stock(), row(1).toJson());
  count.typed() = QStringLiteral("3");
  std::optional<bool> accepted;
  QObject::connect(&count, &StockCount::sendFinished, &count, [&](bool ok) { accepted = ok; });
  count.send();
  EXPECT_TRUE(count.isSending());
  count.send();
  ASSERT_TRUE(testing_support::waitUntil([&] { return accepted.has_value(); }));
  EXPECT_EQ(counts().size(), 1);
}

}  // namespace
