#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebSocket>

#include "fake_service/fake_service.h"
#include "support/wait.h"

using testing_support::waitUntil;

TEST(FakeService, RecordsRequestsAndAnswersAsScripted) {
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  service.route("GET", "/api/v1/config", [](const fake::RecordedRequest&) {
    return fake::Reply::json(200, R"({"business_name":"کافه"})");
  });
  service.script("GET", "/api/v1/config", fake::Reply::json(500, R"({"message":"boom"})"));

  QNetworkAccessManager nam;
  auto get = [&] {
    QNetworkRequest req(service.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/config?x=1"))));
    req.setRawHeader("restId", "12");
    QNetworkReply* reply = nam.get(req);
    waitUntil([&] { return reply->isFinished(); });
    reply->deleteLater();
    return std::make_pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
  };
  auto first = get();
  EXPECT_EQ(first.first, 500);
  auto second = get();
  EXPECT_EQ(second.first, 200);
  EXPECT_EQ(QString::fromUtf8(second.second), QStringLiteral(R"({"business_name":"کافه"})"));

  ASSERT_EQ(service.requests().size(), 2);
  const auto& rec = service.requests().first();
  EXPECT_EQ(rec.method, "GET");
  EXPECT_EQ(rec.path, QStringLiteral("/api/v1/config"));
  EXPECT_EQ(rec.query, QStringLiteral("x=1"));
  EXPECT_EQ(rec.header("restid"), "12");
}

TEST(FakeService, DropAfterCommitRunsTheHandlerButClosesUnanswered) {
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  int committed = 0;
  service.route("POST", "/orders", [&](const fake::RecordedRequest&) {
    ++committed;
    fake::Reply r = fake::Reply::json(200, "{}");
    r.dropAfterCommit = true;
    return r;
  });
  QNetworkAccessManager nam;
  QNetworkRequest req(service.baseUrl().resolved(QUrl(QStringLiteral("/orders"))));
  req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  QNetworkReply* reply = nam.post(req, QByteArray("{}"));
  ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
  EXPECT_NE(reply->error(), QNetworkReply::NoError);
  EXPECT_EQ(committed, 1);
  reply->deleteLater();
}

TEST(FakeService, LiveChannelRecordsFramesBothWays) {
  fake::FakeService service;
  ASSERT_NE(service.startSocket(), 0);
  service.setFrameHandler([](QWebSocket* ws, const QString& text) { ws->sendTextMessage(QStringLiteral("echo:") + text); });
  QWebSocket client;
  QStringList received;
  QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString& t) { received << t; });
  QUrl url = service.socketUrl();
  url.setQuery(QStringLiteral("server_key=1&access_token=abc"));
  client.open(url);
  ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
  client.sendTextMessage(QStringLiteral("hello"));
  ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received.first(), QStringLiteral("echo:hello"));
  EXPECT_EQ(service.frames().size(), 1);
  EXPECT_EQ(service.socketQueries().first(), QStringLiteral("server_key=1&access_token=abc"));
  EXPECT_EQ(service.openSockets(), 1);
  service.closeAllSockets();
  ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
}
