// The stand-in's cheque endpoints: a pass writes one deposit entry and moves
// the account's balance, setting it back undoes both, a repeat of the pass
// writes nothing more, deletion marks the cheque, and unknown cheques are
// refused.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "fake_service/cheque_routes.h"
#include "fake_service/fake_service.h"
#include "fake_service/queue_routes.h"
#include "support/wait.h"

namespace {

using mezalo::Json;

class ChequeRoutesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running without a server.
    ASSERT_NE(service.start(), 0);
    data.putRow("banks", Json{{"id", 4}, {"type", 0}, {"name", "ملت مرکزی"}, {"balance", 100.0}, {"deleted", 0}});
    data.putRow("cheques", Json{{"id", 11},
                                {"type", 2},
                                {"status", 0},
                                {"amount", 40.0},
                                {"number", "44"},
                                {"order_to", "کافه"},
                                {"deleted", 0}});
  }
  // Returns the HTTP status, or 0 if no response came, which matches no expected status.
  // deleteLater only deletes once control is back in the event loop, so the reply can still be
  // read on the next line.
  int post(const char* tail, const Json& body) {
    QNetworkRequest req(service.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/vendor/") + QLatin1String(tail))));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = nam.post(req, QByteArray::fromStdString(body.dump()));
    testing_support::waitUntil([&] { return reply->isFinished(); });
    reply->deleteLater();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  }
  // A null value stands for a row not held; a field looked up in it is null too, so the
  // expectation fails instead of throwing.
  Json row(const std::string& table, std::int64_t id) const {
    for (const auto& r : data.rows(table))
      if (r.value("id", Json()) == Json(id)) return r;
    return Json();
  }
  // Entries marked deleted are included, so a test can see that an undone deposit is kept.
  std::vector<Json> deposits() const {
    std::vector<Json> out;
    for (const auto& r : data.rows("financial_cycle"))
      if (r.value("cheque_id", Json()) == Json(11)) out.push_back(r);
    return out;
  }

  // Order matters: data is built on service, and routes on both, and they are destroyed in
  // reverse.
  fake::FakeService service;
  fake::QueueRoutes data{service};
  fake::ChequeRoutes routes{service, data};
  QNetworkAccessManager nam;
};

TEST_F(ChequeRoutesTest, APassDepositsOnceAndSettingItBackUndoesIt) {
  // The numbers are sent as text, while the stored rows are expected to hold them as numbers.
  const Json pass{{"id", "11"},          {"status", "1"},  {"bank_name", "ملت مرکزی"},
                  {"bank_name_id", "7"}, {"bank_id", "4"}, {"date", "2024-05-01T00:00:00.000"}};
  ASSERT_EQ(post("status_cheque", pass), 200);
  EXPECT_EQ(row("cheques", 11)["status"], 1);
  EXPECT_EQ(row("cheques", 11)["order_to"], "کافه");  // the rest of the row is kept
  ASSERT_EQ(deposits().size(), 1u);
  EXPECT_EQ(deposits()[0]["bank_id"], 4);
  EXPECT_EQ(deposits()[0]["amount"], 40.0);
  EXPECT_EQ(deposits()[0]["balance"], 140.0);
  EXPECT_EQ(deposits()[0]["date"], "2024-05-01T00:00:00.000");
  EXPECT_EQ(row("banks", 4)["balance"], 140.0);

  ASSERT_EQ(post("status_cheque", pass), 200);  // already passed: no second deposit
  EXPECT_EQ(deposits().size(), 1u);
  EXPECT_EQ(row("banks", 4)["balance"], 140.0);

  // No bank_id is sent: the account to take the 40 from is found in the deposit entry, which
  // brings 140 back to 100.
  ASSERT_EQ(post("status_cheque", Json{{"id", "11"}, {"status", "0"}}), 200);
  EXPECT_EQ(row("cheques", 11)["status"], 0);
  ASSERT_EQ(deposits().size(), 1u);
  EXPECT_EQ(deposits()[0]["deleted"], 1);
  EXPECT_EQ(row("banks", 4)["balance"], 100.0);
}

TEST_F(ChequeRoutesTest, DeleteMarksTheChequeAndUnknownOnesAreRefused) {
  EXPECT_EQ(post("status_cheque", Json{{"id", "99"}, {"status", "1"}}), 404);
  // The cheque exists, but the missing status is refused before it is looked up.
  EXPECT_EQ(post("status_cheque", Json{{"id", "11"}}), 422);
  EXPECT_EQ(post("delete_cheque", Json{{"id", "99"}}), 404);
  ASSERT_EQ(post("delete_cheque", Json{{"id", "11"}}), 200);
  EXPECT_EQ(row("cheques", 11)["deleted"], 1);
  // The row is still held, but a deleted cheque is refused like an unknown one. This has to follow
  // the deletion above.
  EXPECT_EQ(post("status_cheque", Json{{"id", "11"}, {"status", "1"}}), 404);
  // Each refusal returns before anything is written.
  EXPECT_TRUE(deposits().empty());
}

}  // namespace
