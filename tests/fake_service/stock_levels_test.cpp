// The stand-in's stock count and stock row deletion change the item's stock
// row under a fresh update code, so the live channel brings it back.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "fake_service/fake_service.h"
#include "fake_service/queue_routes.h"
#include "fake_service/restaurant_routes.h"
#include "support/wait.h"

namespace {

// Checks over real HTTP what a stock count and a stock deletion do to the rows held in `data`.
// SetUp starts the service, installs the routes on it with `data` as their store, and seeds one
// row for item 12, so each test begins from that single row. A test posts a body, then reads the
// outcome back from `data` rather than from the reply, whose status alone is checked.
class StandInStockLevels : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(service.start(), 0);
    fake::installRestaurantRoutes(service, &data);
    data.putRow("inventory_list",
                mezalo::Json{{"id", 3}, {"item_id", 12}, {"amount", 20.0}, {"ghost_amount", 18.5}, {"deleted", 0}});
  }
  // Blocks until the reply is finished and returns its HTTP status, or 0 when none came.
  // deleteLater frees the reply only once control is back in the event loop, so the attribute can
  // still be read after it.
  int post(const char* tail, const mezalo::Json& body) {
    QNetworkRequest req(service.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/vendor/inventory/") + tail)));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = nam.post(req, QByteArray::fromStdString(body.dump()));
    testing_support::waitUntil([&] { return reply->isFinished(); });
    reply->deleteLater();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  }
  // A row without item_id compares as null and so never matches.
  const mezalo::Json* stockOf(std::int64_t item) {
    for (const auto& row : data.rows("inventory_list"))
      if (row.value("item_id", mezalo::Json()) == mezalo::Json(item)) return &row;
    return nullptr;
  }

  // Declared before `data`, which is built from it and must be destroyed first.
  fake::FakeService service;
  fake::QueueRoutes data{service};
  QNetworkAccessManager nam;
};

TEST_F(StandInStockLevels, ACountSetsTheAmountOfTheItemsRow) {
  // Taken after the seeding, so a higher code on the row proves the count itself rewrote it.
  const std::int64_t before = data.lastUpdateCode();
  EXPECT_EQ(post("update_list", {{"item_id", "12"}, {"amount", "12.5"}}), 200);
  ASSERT_EQ(data.rows("inventory_list").size(), 1u);
  const mezalo::Json& row = *stockOf(12);
  EXPECT_EQ(row["id"], 3);
  EXPECT_EQ(row["amount"], 12.5);
  EXPECT_EQ(row["ghost_amount"], 18.5);
  EXPECT_GT(row["update_code"].get<std::int64_t>(), before);

  // An item without a row gets one; a count that is no number is refused.
  EXPECT_EQ(post("update_list", {{"item_id", "40"}, {"amount", "3"}}), 200);
  ASSERT_NE(stockOf(40), nullptr);
  // One above the seeded row's id 3.
  EXPECT_EQ((*stockOf(40))["id"], 4);
  EXPECT_EQ((*stockOf(40))["amount"], 3.0);
  EXPECT_EQ(post("update_list", {{"item_id", "12"}, {"amount", "12,5"}}), 422);
  EXPECT_EQ(post("update_list", {{"item_id", "12"}}), 422);
  // Neither refused count touched the 12.5 set earlier.
  EXPECT_EQ((*stockOf(12))["amount"], 12.5);
}

TEST_F(StandInStockLevels, ADeletionMarksTheItemsRowDeleted) {
  EXPECT_EQ(post("delete_list", {{"item_id", "12"}}), 200);
  EXPECT_EQ((*stockOf(12))["deleted"], 1);
  // An item without a row: answered, nothing written.
  const std::int64_t before = data.lastUpdateCode();
  EXPECT_EQ(post("delete_list", {{"item_id", "40"}}), 200);
  EXPECT_EQ(stockOf(40), nullptr);
  EXPECT_EQ(data.lastUpdateCode(), before);
}

}  // namespace
