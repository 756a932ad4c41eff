#include <gtest/gtest.h>

#include "api/product_repo.h"
#include "controllers/menu/product_controller.h"
#include "fake_service/fake_service.h"
#include "fake_service/product_routes.h"
#include "platform/preferences.h"
#include "platform/ui_host.h"
#include "support/temp_paths.h"
#include "support/wait.h"
#include "util/price_helper.h"

using namespace mezalo;

namespace {

class ProductControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    setUiHost(&ui_);
    ASSERT_NE(service_.start(), 0);
    client_.setBaseUrl(service_.baseUrl());
    ASSERT_TRUE(db_.initializeDatabase().has_value());
    // Item 1 and 2 in category 5, item 3 deleted, categories and an add-on.
    for (auto [id, deleted] : {std::pair{1, 0}, {2, 0}, {3, 1}}) {
      ASSERT_TRUE(db_.insert("food", Json{{"id", id},
                                          {"name", "غذا"},
                                          {"category_id", 5},
                                          {"status", 1},
                                          {"deleted", deleted},
                                          {"avg_rating", 0.0},
                                          {"variations", "null"}}));
    }
    ASSERT_TRUE(
        db_.insert("categories", Json{{"id", 5}, {"name", "پیتزا"}, {"priority", 2}, {"status", 1}, {"deleted", 0}}));
    ASSERT_TRUE(
        db_.insert("categories", Json{{"id", 6}, {"name", "نوشیدنی"}, {"priority", 1}, {"status", 1}, {"deleted", 0}}));
    ASSERT_TRUE(
        db_.insert("add_ons", Json{{"id", 8}, {"name", "پنیر"}, {"price", 5000}, {"status", 1}, {"deleted", 0}}));
    ASSERT_TRUE(c_.getProducts());
  }
  void TearDown() override { setUiHost(nullptr); }

  DbRows requests() { return *db_.query("SELECT * FROM requests ORDER BY id"); }
  Json row(const char* table, std::int64_t id) {
    return **db_.queryFirst(std::string("SELECT * FROM ") + table + " WHERE id = ?", {id});
  }

  // Deletes and waits for the reply.
  ApiResponse remove(ProductController::MenuKind kind, std::int64_t id) {
    std::optional<ApiResponse> got;
    c_.deleteItem(kind, Json{{"id", id}}, [&](const ApiResponse& r) { got = r; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }));
    return got.value_or(ApiResponse{});
  }

  testing_support::TempPaths paths_;
  RecordingUiHost ui_;
  std::unique_ptr<Preferences> prefs_ = makeMemoryPreferences();
  fake::FakeService service_;
  ApiClient client_{*prefs_};
  ProductRepo repo_{client_};
  DatabaseHelper db_{paths_.root() + QStringLiteral("/menu.db")};
  ProductController c_{db_, repo_};
};

}  // namespace

TEST_F(ProductControllerTest, ListsAndSelection) {
  EXPECT_EQ(c_.products().size(), 2u);
  ASSERT_EQ(c_.allProducts().size(), 3u);
  EXPECT_EQ(c_.allProducts().back().id, 3);  // deleted ones last
  ASSERT_EQ(c_.categories().size(), 2u);
  EXPECT_EQ(c_.categories()[0].id, 6);  // by priority
  EXPECT_EQ(c_.addOns().size(), 1u);

  c_.selectCategory(5);
  EXPECT_EQ(c_.categoryProducts().size(), 2u);
  c_.selectCategory(6);
  EXPECT_TRUE(c_.categoryProducts().empty());

  c_.getProduct(2, false);
  EXPECT_EQ(c_.product()["id"], 2);
  EXPECT_TRUE(ui_.routes.isEmpty());
  c_.getProduct(0, false);
  EXPECT_EQ(ui_.routes.back(), QStringLiteral("push:/product?type=0"));
  c_.getProduct(99, true);  // unknown: nothing changes, nothing opens
  EXPECT_EQ(c_.product()["id"], 2);
  EXPECT_EQ(ui_.routes.size(), 1);
}

TEST_F(ProductControllerTest, SwitchingStatusIsLocalAndQueuedWithoutPosting) {
  struct Case {
    ProductController::MenuKind kind;
    const char* table;
    std::int64_t id;
    const char* operation;
  };
  const Case cases[] = {{ProductController::MenuKind::Product, "food", 1, "product_status"},
                        {ProductController::MenuKind::Category, "categories", 5, "catagory_status"},
                        {ProductController::MenuKind::AddOn, "add_ons", 8, "addon_status"}};
  for (const Case& tc : cases) {
    const Json body{{"id", tc.id}, {"status", false}};
    ASSERT_TRUE(c_.switchStatus(tc.kind, body)) << tc.operation;
    EXPECT_EQ(row(tc.table, tc.id)["status"], 0) << tc.operation;
    const DbRows reqs = requests();
    ASSERT_FALSE(reqs.empty());
    EXPECT_EQ(reqs.back()["name"], tc.operation);
    EXPECT_EQ(reqs.back()["data_id"], tc.id);
    EXPECT_EQ(*decodeJson(reqs.back()["data"].get<std::string>()), Json::array({body}));
  }
  EXPECT_EQ(requests().size(), 3u);
  EXPECT_EQ(c_.products()[0].status, 0);
  EXPECT_TRUE(service_.requests().isEmpty());

  ASSERT_TRUE(c_.switchStatus(ProductController::MenuKind::Product, Json{{"id", 1}, {"status", true}}));
  EXPECT_EQ(row("food", 1)["status"], 1);
}

TEST_F(ProductControllerTest, DeletionFollowsTheServiceAnswer) {
  using K = ProductController::MenuKind;

  // Refused: the row stays, nothing is queued, the service's message shows.
  service_.script("POST", QStringLiteral("/api/v1/vendor/product/delete"),
                  fake::Reply::json(403, R"({"errors":[{"code":"product","message":"در سفارش باز است"}]})"));
  const ApiResponse refused = remove(K::Product, 1);
  EXPECT_EQ(refused.statusCode, 403);
  EXPECT_EQ(row("food", 1)["deleted"], 0);
  EXPECT_TRUE(requests().empty());
  ASSERT_FALSE(ui_.snacks.isEmpty());
  EXPECT_TRUE(ui_.snacks.back().isError);
  EXPECT_EQ(ui_.snacks.back().text, QStringLiteral("در سفارش باز است"));

  // Accepted: marked deleted, not queued again.
  service_.script("POST", QStringLiteral("/api/v1/vendor/product/delete"),
                  fake::Reply::json(200, R"({"message":"ok"})"));
  EXPECT_TRUE(remove(K::Product, 2).isOk());
  EXPECT_EQ(row("food", 2)["deleted"], 1);
  EXPECT_TRUE(requests().empty());

  // Already gone on the service: done, not queued.
  service_.script("POST", QStringLiteral("/api/v1/vendor/addon/delete"), fake::Reply::json(404, R"({"errors":[]})"));
  remove(K::AddOn, 8);
  EXPECT_EQ(row("add_ons", 8)["deleted"], 1);
  EXPECT_TRUE(requests().empty());

  // Unreachable: marked deleted locally and queued for the queue to send.
  fake::Reply dropped;
  dropped.dropAfterCommit = true;
  service_.script("POST", QStringLiteral("/api/v1/vendor/category/delete"), dropped);
  EXPECT_TRUE(remove(K::Category, 5).isUnreachable());
  EXPECT_EQ(row("categories", 5)["deleted"], 1);
  ASSERT_EQ(c_.categories().size(), 1u);
  const DbRows reqs = requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0]["name"], "catagory_delete");
  EXPECT_EQ(*decodeJson(reqs[0]["data"].get<std::string>()), Json::array({Json{{"id", 5}}}));
}

TEST_F(ProductControllerTest, AddOnPriceIsSentInTheServiceCurrency) {
  EXPECT_EQ(ProductController::sentPrice(QStringLiteral("5,000")), QStringLiteral("5000.0"));
  PriceHelper::setCurrency(Currency::rial);
  EXPECT_EQ(ProductController::sentPrice(QStringLiteral("125,000")), QStringLiteral("12500.0"));
  PriceHelper::setCurrency(Currency::toman);
}

TEST_F(ProductControllerTest, AddingAnAddOnPostsItAndReloads) {
  fake::ProductRoutes routes(service_);
  ASSERT_TRUE(db_.insert("add_ons", Json{{"id", 9}, {"name", "سس"}, {"price", 1200}, {"status", 1}, {"deleted", 0}}));
  std::optional<ApiResponse> got;
  PriceHelper::setCurrency(Currency::rial);  // typed in rial, sent in toman
  c_.addAddOn(QStringLiteral("سس"), QStringLiteral("12,000"), [&](const ApiResponse& r) { got = r; });
  PriceHelper::setCurrency(Currency::toman);
  ASSERT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }));
  EXPECT_TRUE(got->isOk());
  EXPECT_EQ(routes.count(QStringLiteral("/api/v1/vendor/addon/store")), 1);
  const auto sent = service_.requestsTo(QStringLiteral("/api/v1/vendor/addon/store"));
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(
      Json::parse(sent[0].body.toStdString()),
      (Json{{"name", "سس"}, {"price", "1200.0"}, {"translations", R"([{"key":"name","locale":"fa","value":"سس"}])"}}));
  EXPECT_EQ(c_.addOns().size(), 2u);  // reloaded after the reply
}

TEST_F(ProductControllerTest, AnItemWithAGroupItCannotReadStaysInTheMenu) {
  ASSERT_TRUE(db_.insert(
      "food",
      Json{{"id", 4},
           {"name", "برگر"},
           {"category_id", 5},
           {"status", 1},
           {"deleted", 0},
           {"avg_rating", 0.0},
           {"variations",
            R"([{"name":"a","type":"single","min":0,"max":0,"values":[],"collections":[],"required":"off"},)"
            R"({"name":"b","type":"triple","min":0,"max":0,"values":[],"collections":[],"required":"off"}])"}}));
  ASSERT_TRUE(c_.getProducts());
  ASSERT_EQ(c_.products().size(), 3u);
  const ProductModel& burger = c_.products().back();
  EXPECT_EQ(burger.id, 4);
  ASSERT_EQ(burger.variations->size(), 1u);
  EXPECT_EQ(burger.unreadableVariations.size(), 1u);
}
