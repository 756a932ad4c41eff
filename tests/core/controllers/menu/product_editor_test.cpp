// The product editor's form against the stand-in service: filling it from a
// stored item, the check, the body, the times, the picture, the recipe rows
// and what each kind of reply leaves behind.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "api/product_repo.h"
#include "controllers/menu/product_controller.h"
#include "controllers/menu/product_editor.h"
#include "fake_service/fake_service.h"
#include "fake_service/multipart.h"
#include "fake_service/product_routes.h"
#include "platform/clock.h"
#include "platform/file_dialog.h"
#include "platform/preferences.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "support/temp_paths.h"
#include "support/wait.h"
#include "util/price_helper.h"

using namespace mezalo;

namespace {

constexpr const char* kStore = "/api/v1/vendor/product/store";
constexpr const char* kUpdate = "/api/v1/vendor/product/update";

class ProductEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    setAppClock(&clock_);
    setUiHost(&ui_);
    setFileDialog(&files_);
    setCurrentRestId(12);
    ASSERT_NE(service_.start(), 0);
    client_.setBaseUrl(service_.baseUrl());
    ASSERT_TRUE(db_.initializeDatabase().has_value());
    insert("categories", Json{{"id", 3}, {"name", "نوشیدنی"}, {"priority", 1}, {"status", 1}, {"deleted", 0}});
    insert("categories", Json{{"id", 8}, {"name", "نوشیدنی"}, {"priority", 2}, {"status", 1}, {"deleted", 0}});
    // Item 7: price 1200, starts at 9:05, its end time unreadable, in a
    // category no longer listed, with a picture and two recipe rows.
    insert("food", Json{{"id", 7},
                        {"name", "لاته"},
                        {"description", nullptr},
                        {"image", "latte.png"},
                        {"category_id", 5},
                        {"price", 1200},
                        {"discount", 10},
                        {"available_time_starts", "9:5:00"},
                        {"available_time_ends", "ab:cd"},
                        {"preparing_time", 12},
                        {"status", 1},
                        {"deleted", 0},
                        {"avg_rating", 0.0},
                        {"variations", "[]"}});
    for (std::int64_t id : {501, 502})
      insert("product_usage", Json{{"id", id},
                                   {"rest_id", 12},
                                   {"item_id", 40 + id % 10},
                                   {"food_id", 7},
                                   {"amount", 1.5},
                                   {"deleted", 0},
                                   {"update_code", 30}});
    ASSERT_TRUE(products_.getProducts());
  }
  void TearDown() override {
    PriceHelper::setCurrency(Currency::toman);
    setCurrentRestId(0);
    setFileDialog(nullptr);
    setUiHost(nullptr);
    setAppClock(nullptr);
  }

  void insert(const char* table, const Json& row) { ASSERT_TRUE(db_.insert(table, row).has_value()) << table; }

  // An editor of item `id` as the page makes it at its first build.
  std::unique_ptr<ProductEditor> open(std::int64_t id) {
    if (id != 0) products_.getProduct(id, false);
    auto e = std::make_unique<ProductEditor>(id, products_);
    e->initVariations();
    return e;
  }

  // A new item that passes the check.
  static void fillNew(ProductEditor& e) {
    e.texts().name = QStringLiteral("قهوه ترک");
    e.texts().price = QStringLiteral("1,500");
    e.chooseCategory(3);
  }

  // Sends and waits for the reply to be handled; the form fields of the request.
  QList<QPair<QString, QString>> sendAndWait(ProductEditor& e, const char* path) {
    const auto before = service_.requestsTo(QString::fromLatin1(path)).size();
    std::optional<bool> accepted;
    QObject context;
    QObject::connect(&e, &ProductEditor::sendFinished, &context, [&](bool ok) { accepted = ok; });
    e.send();
    EXPECT_TRUE(testing_support::waitUntil([&] { return accepted.has_value(); }));
    const auto sent = service_.requestsTo(QString::fromLatin1(path));
    EXPECT_EQ(sent.size(), before + 1);
    if (sent.isEmpty()) return {};
    return fake::multipartFields(fake::readMultipart(sent.last()).value_or(QList<fake::MultipartPart>{}));
  }

  static QString field(const QList<QPair<QString, QString>>& fields, const char* name) {
    for (const auto& [k, v] : fields)
      if (k == QLatin1String(name)) return v;
    return QStringLiteral("<absent>");
  }

  ManualClock clock_;
  RecordingUiHost ui_;
  ScriptedFileDialog files_;
  testing_support::TempPaths paths_;
  std::unique_ptr<Preferences> prefs_ = makeMemoryPreferences();
  fake::FakeService service_;
  fake::ProductRoutes routes_{service_};
  ApiClient client_{*prefs_};
  ProductRepo repo_{client_};
  DatabaseHelper db_{paths_.root() + QStringLiteral("/menu.db")};
  ProductController products_{db_, repo_};
};

}  // namespace

TEST(ProductEditorTimes, StoredTimesReadAsHoursAndMinutes) {
  struct Case {
    const char* text;
    TimeOfDay time;
  };
  for (const Case& c : std::initializer_list<Case>{{"9:5:00", {9, 5}},
                                                   {"23:59", {23, 59}},
                                                   {"07:30:59", {7, 30}},
                                                   {"ab:cd", {0, 0}},
                                                   {"10", {0, 0}},
                                                   {"", {0, 0}},
                                                   {"10:3a", {0, 0}},
                                                   {"24:00", {0, 0}},
                                                   {"12:60", {0, 0}}})
    EXPECT_EQ(ProductEditor::parseTimeString(QString::fromUtf8(c.text)), c.time) << c.text;
  EXPECT_EQ(ProductEditor::timeText({9, 5}), QStringLiteral("09:05"));
}

TEST_F(ProductEditorTest, AnExistingItemOpensWithItsStoredValues) {
  PriceHelper::setCurrency(Currency::rial);
  auto e = open(7);
  EXPECT_EQ(e->texts().name, QStringLiteral("لاته"));
  EXPECT_EQ(e->texts().description, QString());
  EXPECT_EQ(e->texts().price, QStringLiteral("12000"));
  EXPECT_EQ(e->texts().discount, QStringLiteral("10"));
  EXPECT_EQ(e->texts().preparingTime, QStringLiteral("12"));
  EXPECT_EQ(ProductEditor::timeText(e->startInForce()), QStringLiteral("09:05"));
  EXPECT_EQ(ProductEditor::timeText(e->endInForce()), QStringLiteral("00:00"));
  // The category is no longer listed: the picker shows its hint, the id stays.
  EXPECT_EQ(e->categoryIndex(), std::nullopt);
  EXPECT_EQ(e->categoryId(), 5);
  EXPECT_EQ(e->pictureShown(), ProductEditor::Picture::Stored);
  EXPECT_EQ(e->storedPictureUrl(QStringLiteral("https://cdn.example/product")),
            QStringLiteral("https://cdn.example/product/latte.png"));
  EXPECT_EQ(e->recipe().shown().size(), 2u);

  // Sent back unchanged: the stored price, times and category.
  const auto fields = sendAndWait(*e, kUpdate);
  EXPECT_EQ(field(fields, "id"), QStringLiteral("7"));
  EXPECT_EQ(field(fields, "price"), QStringLiteral("1200.0"));
  EXPECT_EQ(field(fields, "category_id"), QStringLiteral("5"));
  EXPECT_EQ(field(fields, "available_time_starts"), QStringLiteral("09:05:00"));
  EXPECT_EQ(field(fields, "available_time_ends"), QStringLiteral("00:00:00"));
  EXPECT_EQ(field(fields, "preparing_time"), QStringLiteral("12"));
  // An accepted update goes one page back.
  EXPECT_EQ(ui_.routes.last(), QStringLiteral("pop"));

  // Filling happens once.
  e->texts().name = QStringLiteral("تغییر");
  e->initVariations();
  EXPECT_EQ(e->texts().name, QStringLiteral("تغییر"));
}

TEST_F(ProductEditorTest, TheCheckWantsANameAPriceACategoryAndOrderableGroups) {
  struct Case {
    const char* what;
    std::function<void(ProductEditor&)> change;
    bool passes;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"complete", [](ProductEditor&) {}, true},
           {"a name of blanks", [](ProductEditor& e) { e.texts().name = QStringLiteral("   "); }, false},
           {"a name with blanks around it", [](ProductEditor& e) { e.texts().name = QStringLiteral(" چای "); }, true},
           {"an empty price", [](ProductEditor& e) { e.texts().price = QString(); }, false},
           {"a typed 0", [](ProductEditor& e) { e.texts().price = QStringLiteral("0"); }, true},
           {"no category", [](ProductEditor& e) { e.chooseCategory(std::nullopt); }, false},
           {"a required group without options",
            [](ProductEditor& e) {
              e.groups().addGroup();
              e.groups().toggleRequired(0);
            },
            false},
       }) {
    auto e = open(0);
    fillNew(*e);
    c.change(*e);
    EXPECT_EQ(e->checkValuesToSend(), c.passes) << c.what;
  }
  // A refused check sends nothing, says why and keeps the form.
  auto e = open(0);
  fillNew(*e);
  e->texts().name = QStringLiteral("  ");
  e->send();
  testing_support::pumpEvents(5);
  EXPECT_TRUE(service_.requestsTo(QString::fromLatin1(kStore)).isEmpty());
  EXPECT_EQ(ui_.notices, QList<QString>{ProductEditor::checkMessage()});
  EXPECT_EQ(e->texts().price, QStringLiteral("1,500"));
  EXPECT_FALSE(ui_.isLoading());
  EXPECT_FALSE(e->isSending());
}

TEST_F(ProductEditorTest, TheBodyFollowsTheFormAndTheCurrency) {
  auto e = open(0);
  fillNew(*e);
  e->chooseCategory(8);  // the second of two categories with one name
  NewFood food = e->buildFood(12, "fa");
  EXPECT_EQ(food.categoryId, 8);
  EXPECT_EQ(food.price, Money::whole(1500));
  EXPECT_EQ(food.discount, Money());
  EXPECT_FALSE(food.id.has_value());
  EXPECT_EQ(food.usage, "[]");
  const auto entries = e->categoryEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].id, 8);
  EXPECT_EQ(e->categoryIndex(), 1u);

  PriceHelper::setCurrency(Currency::rial);
  EXPECT_EQ(e->buildFood(12, "fa").price, Money::whole(150));
  PriceHelper::setCurrency(Currency::toman);
  e->texts().discount = QStringLiteral("12.5");
  EXPECT_EQ(e->buildFood(12, "fa").discount, Money::parse("12.5"));
  for (const auto& [typed, sent] : std::initializer_list<std::pair<const char*, std::optional<std::int64_t>>>{
           {"12a", std::nullopt}, {"", std::nullopt}, {"15", 15}, {" 15 ", 15}}) {
    e->texts().preparingTime = QString::fromUtf8(typed);
    EXPECT_EQ(e->buildFood(12, "fa").preparingTime, sent) << typed;
  }
}

TEST_F(ProductEditorTest, TheTimePickerStartsAtTheStoredTimeAndACancelKeepsTheChoice) {
  auto e = open(7);
  int changes = 0;
  QObject::connect(e.get(), &ProductEditor::changed, [&] { ++changes; });
  ui_.nextTimeAnswer = TimeOfDay{10, 0};
  e->selectStartTime();
  EXPECT_EQ(ProductEditor::timeText(e->startInForce()), QStringLiteral("10:00"));
  EXPECT_EQ(changes, 1);
  ui_.nextTimeAnswer.reset();
  e->selectStartTime();
  ASSERT_EQ(ui_.timeRequests.size(), 2);
  EXPECT_EQ(ui_.timeRequests[1], (TimeOfDay{9, 5}));  // the stored time, not 10:00
  EXPECT_EQ(ProductEditor::timeText(e->startInForce()), QStringLiteral("10:00"));
  EXPECT_EQ(changes, 1);
  // The same time again changes nothing; the end has its own choice.
  ui_.nextTimeAnswer = TimeOfDay{10, 0};
  e->selectStartTime();
  EXPECT_EQ(changes, 1);
  ui_.nextTimeAnswer = TimeOfDay{22, 15};
  e->selectEndTime();
  EXPECT_EQ(ui_.timeRequests.last(), (TimeOfDay{0, 0}));
  EXPECT_EQ(e->buildFood(12, "fa").availableTimeEnds, (TimeOfDay{22, 15}));
  // The stored times outlive a reset; the choices do not.
  e->reset();
  EXPECT_EQ(ProductEditor::timeText(e->startInForce()), QStringLiteral("09:05"));
}

TEST_F(ProductEditorTest, APickedPictureIsSentByItsBaseNameAndRemovingItShowsTheStoredOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("cafe-latte.png"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("PNGDATA");
  file.close();

  auto e = open(7);
  files_.setNextFileName(path);
  e->pickPicture();
  ASSERT_EQ(files_.requests.size(), 1);
  EXPECT_EQ(files_.requests[0].extensions, pictureExtensions());
  EXPECT_EQ(e->pictureShown(), ProductEditor::Picture::Picked);
  e->removePicture();
  EXPECT_EQ(e->pictureShown(), ProductEditor::Picture::Stored);
  sendAndWait(*e, kUpdate);
  EXPECT_TRUE(fake::multipartFiles(*fake::readMultipart(service_.requests().last())).isEmpty());

  // A new item with a picked picture; a cancelled dialog clears the pick.
  auto fresh = open(0);
  EXPECT_EQ(fresh->pictureShown(), ProductEditor::Picture::Upload);
  files_.setNextFileName(path);
  fresh->pickPicture();
  fillNew(*fresh);
  sendAndWait(*fresh, kStore);
  const auto parts = fake::multipartFiles(*fake::readMultipart(service_.requests().last()));
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(parts[0].name, QStringLiteral("image"));
  EXPECT_EQ(parts[0].fileName, QStringLiteral("cafe-latte.png"));
  EXPECT_EQ(parts[0].body, "PNGDATA");
  files_.setNextFileName(path);
  fresh->pickPicture();
  fresh->pickPicture();  // cancelled: nothing scripted
  EXPECT_FALSE(fresh->picture().has_value());
}

TEST_F(ProductEditorTest, RepliesDecideWhetherTheFormStays) {
  struct Case {
    const char* what;
    int status;
    const char* body;
    QString shown;
    bool error;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"refused", 422, R"({"errors":[{"code":"name","message":"نام تکراری است"}]})",
            QStringLiteral("نام تکراری است"), true},
           {"200 holding errors", 200, R"({"errors":[{"code":"price","message":"قیمت نامعتبر است"}]})",
            QStringLiteral("قیمت نامعتبر است"), true},
           {"server error without a message", 500, "", ErrorSnackBar::genericError(), true},
       }) {
    ui_.snacks.clear();
    ui_.routes.clear();
    auto e = open(0);
    fillNew(*e);
    e->groups().addGroup();
    service_.script("POST", QString::fromLatin1(kStore), fake::Reply::json(c.status, c.body));
    sendAndWait(*e, kStore);
    ASSERT_FALSE(ui_.snacks.isEmpty()) << c.what;
    EXPECT_EQ(ui_.snacks.last().text, c.shown) << c.what;
    EXPECT_EQ(ui_.snacks.last().isError, c.error) << c.what;
    EXPECT_TRUE(ui_.routes.isEmpty()) << c.what;
    EXPECT_EQ(e->texts().name, QStringLiteral("قهوه ترک")) << c.what;
    EXPECT_EQ(e->groups().size(), 1u) << c.what;
    EXPECT_FALSE(ui_.isLoading()) << c.what;
  }

  // Unreachable: the client's message; the form stays.
  ui_.snacks.clear();
  auto e = open(0);
  fillNew(*e);
  client_.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:1")));
  std::optional<bool> accepted;
  {
    QObject context;
    QObject::connect(e.get(), &ProductEditor::sendFinished, &context, [&](bool ok) { accepted = ok; });
    e->send();
    ASSERT_TRUE(testing_support::waitUntil([&] { return accepted.has_value(); }));
  }
  EXPECT_FALSE(*accepted);
  EXPECT_EQ(ui_.snacks.last().text, ApiClient::noInternetMessage());
  EXPECT_EQ(e->texts().price, QStringLiteral("1,500"));
  client_.setBaseUrl(service_.baseUrl());

  // Accepted: the service's message in green, the form emptied, the list.
  ui_.snacks.clear();
  sendAndWait(*e, kStore);
  ASSERT_EQ(ui_.snacks.size(), 1);
  EXPECT_FALSE(ui_.snacks[0].isError);
  EXPECT_EQ(e->texts().name, QString());
  EXPECT_EQ(e->texts().price, QString());
  EXPECT_EQ(e->categoryId(), std::nullopt);
  EXPECT_EQ(ui_.routes.last(), QStringLiteral("replaceAll:/products"));
  EXPECT_FALSE(ui_.isLoading());
}

TEST_F(ProductEditorTest, TranslationsCarryTheClientsLanguage) {
  client_.updateHeader(std::nullopt, std::nullopt, QStringLiteral("en"));
  auto e = open(0);
  fillNew(*e);
  const auto fields = sendAndWait(*e, kStore);
  EXPECT_EQ(field(fields, "translations"), QStringLiteral(R"([{"key":"name","locale":"en","value":"قهوه ترک"},)"
                                                          R"({"key":"description","locale":"en","value":""}])"));
}

TEST_F(ProductEditorTest, RecipeRowsLiveInTheEditorUntilAnAcceptedSend) {
  auto e = open(0);
  const Json flour{{"id", 41}, {"name", "آرد"}};
  // No stock item, or an amount that is not a number above 0: refused.
  for (const auto& [item, amount] : std::initializer_list<std::pair<Json, const char*>>{
           {Json::object(), "2"}, {flour, "دو"}, {flour, "0"}, {flour, "-1"}, {flour, ""}}) {
    EXPECT_FALSE(e->addRecipeRow(item, QString::fromUtf8(amount))) << amount;
    EXPECT_FALSE(ProductEditor::optionRecipeRow(item, QString::fromUtf8(amount)).has_value()) << amount;
  }
  EXPECT_EQ(ui_.notices.size(), 10);
  EXPECT_EQ(ui_.notices.last(), ProductEditor::checkMessage());

  // Two rows in one millisecond of the clock get two ids.
  ASSERT_TRUE(e->addRecipeRow(flour, QStringLiteral("2")));
  ASSERT_TRUE(e->addRecipeRow(Json{{"id", "42"}}, QStringLiteral("0.5")));
  const auto rows = e->recipe().shown();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, clock_.nowMs());
  EXPECT_EQ(rows[1].id, clock_.nowMs() + 1);
  e->recipe().remove(*rows[0].id);
  ASSERT_EQ(e->recipe().shown().size(), 1u);
  EXPECT_EQ(e->recipe().shown()[0].item_id, 42);
  // The menu's own list is untouched.
  EXPECT_EQ(products_.productUsages().size(), 2u);

  // Left unsaved: the next new item starts without them.
  e.reset();
  auto next = open(0);
  fillNew(*next);
  const auto fields = sendAndWait(*next, kStore);
  EXPECT_EQ(field(fields, "usage"), QStringLiteral("[]"));
}

TEST_F(ProductEditorTest, UsageSendsAddedRowsAndRemovedStoredRowsInTheRowForm) {
  auto e = open(7);
  ASSERT_TRUE(e->addRecipeRow(Json{{"id", 41}}, QStringLiteral("2")));
  e->recipe().remove(501);
  EXPECT_EQ(e->recipe().shown().size(), 2u);
  const auto fields = sendAndWait(*e, kUpdate);
  const Json usage = Json::parse(field(fields, "usage").toStdString());
  ASSERT_EQ(usage.size(), 3u);
  EXPECT_EQ(usage[0]["id"], 501);
  EXPECT_EQ(usage[0]["deleted"], 1);
  EXPECT_EQ(usage[1]["deleted"], 0);
  const Json& added = usage[2];
  std::vector<std::string> keys;
  for (auto it = added.begin(); it != added.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "rest_id", "item_id", "food_id", "amount", "deleted", "created_at",
                                            "updated_at", "update_code"}));
  EXPECT_EQ(added["amount"].dump(), "2.0");
  EXPECT_EQ(added["food_id"], 7);
  EXPECT_EQ(added["rest_id"], 12);
  EXPECT_TRUE(added["update_code"].is_null());
}

TEST(RecipeTiles, TextIsTheAmountUnitItemAndBrand) {
  const StockNames names = [](std::int64_t id, std::string_view kind) -> std::string {
    if (id != 41) return {};
    if (kind == "item") return "آرد";
    if (kind == "brand") return "گلستان";
    return "کیلوگرم";
  };
  EXPECT_EQ(recipeTileText(2, 41, names), QStringLiteral("2.0 کیلوگرم آرد گلستان"));
  EXPECT_EQ(recipeTileText(0.25, 99, names), QStringLiteral("0.25   "));
}
