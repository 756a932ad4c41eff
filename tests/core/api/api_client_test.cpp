/*
 * Drives ApiClient against a fake service that records what arrives and answers from scripts,
 * routes or an override, then compares the recorded requests with the ApiResponse given to the
 * callback. Stored token, restaurant and language are set before makeClient, because the client
 * takes its headers from them at that point. Time limits are tested with a manual clock and a
 * reply that is held back, so no test waits in real time for a limit to pass. The two tests of
 * isAccepted and handleResponse, and the one of IdleLimit, need no service.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "api/idle_limit.h"
#include "api_fixture.h"
#include "platform/clock.h"

using namespace mezalo;
using api_test::ApiFixture;
using api_test::kNoConnection;

namespace {

// The recorded headers that the client sets itself, in their order.
QList<QPair<QByteArray, QByteArray>> ownHeaders(const fake::RecordedRequest& request) {
  // The outer loop follows the request, so the result keeps the order on the wire, and a header
  // sent twice would show up twice. Names match in any case but are reported in this table's
  // spelling; headers the transport adds itself, such as Host, drop out.
  static const QList<QByteArray> names = {"Content-Type",  "zoneId", "X-localization", "latitude",     "longitude",
                                          "Authorization", "restId", "App-Version",    "Restaurant-Id"};
  QList<QPair<QByteArray, QByteArray>> out;
  for (const auto& [k, v] : request.headers)
    for (const auto& n : names)
      if (k.compare(n, Qt::CaseInsensitive) == 0) out.append({n, v});
  return out;
}

// The name may contain folders, which are created first. Returning destroys the QFile, which
// flushes and closes it, so an upload started afterwards reads all the bytes. The path is good
// only while the QTemporaryDir lives.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
  QFile f(dir.filePath(name));
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return f.fileName();
}

}  // namespace

TEST_F(ApiFixture, SendsTheDefaultHeadersInOrderWithTheirValues) {
  secrets.secrets.insert(QStringLiteral("login_token"), QStringLiteral("tok-123"));
  prefs->setValue(QStringLiteral("rest_id"), QStringLiteral("7"));
  prefs->setValue(QStringLiteral("language_code"), QStringLiteral("en"));
  setCurrentRestId(7);
  auto& api = makeClient();
  service.script("GET", QStringLiteral("/api/v1/config"), fake::Reply::json(200, "{}"));

  const ApiResponse r = run([&](auto done) { api.getData(QStringLiteral("/api/v1/config"), nullptr, done); });
  EXPECT_EQ(r.statusCode, 200);
  ASSERT_EQ(service.requests().size(), 1);
  // An unknown zone or position is sent as an empty header, not left out. restId comes from the
  // stored preference and Restaurant-Id from the current restaurant; they agree here only because
  // both were set to 7.
  const QList<QPair<QByteArray, QByteArray>> expected = {{"Content-Type", "application/json; charset=UTF-8"},
                                                         {"zoneId", ""},
                                                         {"X-localization", "en"},
                                                         {"latitude", ""},
                                                         {"longitude", ""},
                                                         {"Authorization", "Bearer tok-123"},
                                                         {"restId", "7"},
                                                         {"App-Version", "1.7"},
                                                         {"Restaurant-Id", "7"}};
  EXPECT_EQ(ownHeaders(service.requests().first()), expected);
}

TEST_F(ApiFixture, WithNoTokenNoAuthorizationHeaderIsSent) {
  setCurrentRestId(5);
  auto& api = makeClient();
  // Nothing is stored here, so restId falls back to "0" and the language to "fa", while
  // Restaurant-Id still follows the current restaurant, 5.
  EXPECT_EQ(api.header("restId"), "0");
  EXPECT_EQ(api.header("Restaurant-Id"), "5");
  EXPECT_EQ(api.header("X-localization"), "fa");
  run([&](auto done) { api.postData(QStringLiteral("/api/v1/vendor/x"), Json{{"a", 1}}, nullptr, done); });
  ASSERT_EQ(service.requests().size(), 1);
  const auto& req = service.requests().first();
  EXPECT_FALSE(req.hasHeader("Authorization"));
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.body, R"({"a":1})");
  // An empty stored token is no token either.
  secrets.secrets.insert(QStringLiteral("login_token"), QString());
  EXPECT_FALSE(makeClient().token().has_value());
}

TEST_F(ApiFixture, FailureBodiesBecomeTheStatusText) {
  struct Case {
    const char* name;
    fake::Reply reply;
    int status;
    QString text;
    // True when the body is kept as a JSON string because the reply was not JSON.
    bool bodyIsText;
  };
  fake::Reply html;
  html.status = 404;
  html.contentType = "text/html; charset=utf-8";
  html.body = "<html><body>نیست</body></html>";
  fake::Reply latin1;
  latin1.status = 503;
  latin1.contentType = "text/plain";
  // The byte E9 is é in Latin-1 but not valid UTF-8 on its own, so "café" can only come out if a
  // text reply without a charset is read as Latin-1.
  latin1.body = "caf\xe9";
  // The order of choice for the status text: the first message of an errors list, then a top-level
  // message, then the HTTP reason phrase. An "error" member makes the client pass over the message
  // beside it, and an errors entry whose code is a number is not recognised, so both rows end with
  // the reason phrase. A 200 to a plain GET keeps "OK" whatever its body says.
  const QList<Case> cases = {
      {"error list",
       fake::Reply::json(500, R"({"errors":[{"code":"e1","message":"اول"},{"code":"e2","message":"دوم"}]})"), 500,
       QStringLiteral("اول"), false},
      {"message object", fake::Reply::json(422, R"({"message":"نام تکراری است"})"), 422,
       QStringLiteral("نام تکراری است"), false},
      {"error member first", fake::Reply::json(500, R"({"error":"x","message":"m"})"), 500,
       QStringLiteral("Internal Server Error"), false},
      {"numeric code is not the error body", fake::Reply::json(400, R"({"errors":[{"code":5,"message":"m"}]})"), 400,
       QStringLiteral("Bad Request"), false},
      {"html page", html, 404, QStringLiteral("Not Found"), true},
      {"latin-1 text", latin1, 503, QStringLiteral("Service Unavailable"), true},
      {"ok", fake::Reply::json(200, R"({"message":"ignored on 200"})"), 200, QStringLiteral("OK"), false},
  };
  auto& api = makeClient();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.script("GET", QStringLiteral("/p"), c.reply);
    const ApiResponse r = run([&](auto done) { api.getData(QStringLiteral("/p"), nullptr, done); });
    EXPECT_EQ(r.statusCode, c.status);
    EXPECT_EQ(r.statusText, c.text);
    EXPECT_EQ(r.body.is_string(), c.bodyIsText);
  }
  // The page itself is the body of an HTML reply; a Latin-1 text decodes as such.
  service.script("GET", QStringLiteral("/p"), html);
  ApiResponse page = run([&](auto done) { api.getData(QStringLiteral("/p"), nullptr, done); });
  EXPECT_EQ(page.bodyString, QStringLiteral("<html><body>نیست</body></html>"));
  service.script("GET", QStringLiteral("/p"), latin1);
  EXPECT_EQ(run([&](auto done) { api.getData(QStringLiteral("/p"), nullptr, done); }).bodyString,
            QStringLiteral("café"));
}

TEST(HandleResponse, DecodesByTheContentType) {
  // JSON without a charset is UTF-8; a named charset wins; "null" is kept as text.
  EXPECT_EQ(ApiClient::handleResponse(200, "OK", "application/json", R"({"n":"ن"})").body["n"], "ن");
  // The charset value may stand in quotes, as HTTP allows.
  EXPECT_EQ(ApiClient::handleResponse(200, "OK", "text/plain; charset=\"utf-8\"", "ن").bodyString, QStringLiteral("ن"));
  // The text null would parse to a JSON null; kept as a string it has no message to offer, so the
  // reason phrase stays.
  const ApiResponse null = ApiClient::handleResponse(500, "Internal Server Error", "application/json", "null");
  EXPECT_TRUE(null.body.is_string());
  EXPECT_EQ(null.statusText, QStringLiteral("Internal Server Error"));
  // Empty text is not valid JSON; it also ends as a string body with the reason phrase and does
  // not throw.
  const ApiResponse empty = ApiClient::handleResponse(500, "Internal Server Error", "application/json", "");
  EXPECT_EQ(empty.statusText, QStringLiteral("Internal Server Error"));
  EXPECT_EQ(empty.body, Json(""));
}

TEST_F(ApiFixture, AJsonRequestGivesUpAfterThirtySecondsOnTheAppClock) {
  ManualClock clock;
  setAppClock(&clock);
  auto& api = makeClient();
  fake::Reply held;
  held.hold = true;
  service.script("POST", QStringLiteral("/slow"), held);
  std::optional<ApiResponse> got;
  api.postData(QStringLiteral("/slow"), Json::object(), nullptr, [&](const ApiResponse& r) { got = r; });
  // The clock moves only once the request has arrived, so the time that runs out is the wait for a
  // reply and not a slow connect.
  ASSERT_TRUE(testing_support::waitUntil([&] { return service.requests().size() == 1; }));
  // The limit is exact: at 29,999 ms the callback has not run, and one more millisecond brings it.
  clock.advance(29'999);
  testing_support::pumpEvents();
  EXPECT_FALSE(got.has_value());
  clock.advance(1);
  ASSERT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }));
  // Status 1 is the client's own code for "no reply"; it is not an HTTP status.
  EXPECT_EQ(got->statusCode, 1);
  EXPECT_EQ(got->statusText, kNoConnection);
  EXPECT_EQ(ApiClient::noInternetMessage(), kNoConnection);
  // A request that timed out must also leave the pending count, or code waiting for that count to
  // reach zero would wait for ever.
  EXPECT_EQ(api.pendingRequests(), 0);
}

// A server that reads the body, commits it and closes the connection before a
// byte of the reply. Qt's HTTP channel sends such a request again by itself
// when it can rewind the body; no request but a GET may ever be sent twice:
// whatever its kind and body, it reaches the service once and ends as an
// unknown outcome, on a fresh connection and on one kept alive from an
// earlier request.
TEST_F(ApiFixture, NoSendIsRepeatedByTheTransportWhenTheConnectionClosesUnanswered) {
  const QString kPath = QStringLiteral("/commit-then-close");
  // The handler runs once the request has been read, so the service has a full record of it
  // although the client never sees an answer.
  service.route("POST", kPath, [](const fake::RecordedRequest&) {
    fake::Reply r;
    r.closeUnanswered = true;
    return r;
  });
  QTemporaryDir dir;
  const QString photo = writeFile(dir, QStringLiteral("a/kebab.png"), QByteArray(200'000, 'p'));
  const QString note = writeFile(dir, QStringLiteral("b/note.txt"), "second file");
  const Json body{{"order_id", 1700000000001}, {"order_amount", 1360000}, {"paid", -25000.5}};
  const ApiClient::Fields fields = {{QStringLiteral("name"), QStringLiteral("کباب")},
                                    {QStringLiteral("price"), QStringLiteral("2500000")}};
  using Send = std::function<void(ApiClient&, ApiClient::Callback)>;
  struct Case {
    const char* name;
    const char* method;
    Send send;
    QByteArray bodyHolds;  // a part of what must arrive whole
  } cases[] = {
      {"JSON post", "POST", [&](ApiClient& a, auto done) { a.postData(kPath, body, nullptr, done); }, "1360000"},
      {"multipart without a file", "POST",
       [&](ApiClient& a, auto done) { a.postDataWithFile(kPath, fields, std::nullopt, nullptr, done); }, "2500000"},
      {"multipart with a file", "POST",
       [&](ApiClient& a, auto done) { a.postDataWithFile(kPath, fields, photo, nullptr, done); },
       "filename=\"kebab.png\""},
      {"multipart with two files", "POST",
       [&](ApiClient& a, auto done) {
         a.postDataWithMultiFiles(kPath, fields, {photo, note}, nullptr, done);
       },
       "second file"},
  };
  for (const Case& c : cases) {
    for (const bool warm : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (warm ? ", kept-alive connection" : ", fresh connection"));
      auto& api = makeClient();
      // The answered GET leaves an open connection for the send to reuse. That is the case in
      // which an HTTP stack is most inclined to repeat a request, as it may take the close for an
      // idle connection running out.
      if (warm) run([&](auto done) { api.getData(QStringLiteral("/api/v1/config"), nullptr, done); });
      // Every round posts to the same path, so without this the second round would count the first
      // one's request as a repeat.
      service.clearRecord();
      const ApiResponse r = run([&](auto done) { c.send(api, done); });
      // Gives a repeated request the chance to arrive before the count is taken.
      testing_support::pumpEvents();
      const auto arrived = service.requestsTo(kPath);
      ASSERT_EQ(arrived.size(), 1);
      EXPECT_EQ(arrived[0].method, QByteArray(c.method));
      EXPECT_TRUE(arrived[0].body.contains(c.bodyHolds));
      // The announced length must match the bytes received, so a body is neither cut short nor
      // sent without its size.
      EXPECT_EQ(arrived[0].header("Content-Length").toLongLong(), arrived[0].body.size());
      // No reply came, so the status is 1, but the delivery is Unknown: the service may have acted
      // on the request, and a caller must not treat it as unsent.
      EXPECT_EQ(r.statusCode, 1);
      EXPECT_EQ(r.delivery, ApiResponse::Delivery::Unknown);
      EXPECT_EQ(r.failure, QStringLiteral("closed"));
    }
  }
  // Answered normally, a post is whole and its length announced.
  service.route("POST", QStringLiteral("/echo"),
                [](const fake::RecordedRequest& req) { return fake::Reply::json(200, req.body); });
  auto& plain = makeClient();
  const ApiResponse ok = run([&](auto done) {
    plain.postData(QStringLiteral("/echo"), Json{{"a", 1}}, nullptr, done);
  });
  EXPECT_EQ(ok.statusCode, 200);
  EXPECT_EQ(ok.body, (Json{{"a", 1}}));
  // The compact form {"a":1} is seven bytes long.
  EXPECT_EQ(service.requestsTo(QStringLiteral("/echo"))[0].header("Content-Length"), QByteArray("7"));
}

TEST_F(ApiFixture, AnUnreachableServerGivesStatusOne) {
  auto settings = ServiceSettings::defaults();
  // The address has to be replaced before the client is made, or the request would go to the fake
  // service and be answered.
  settings.apiBase = deadAddress();
  setServiceSettings(settings);
  auto& api = makeClient();
  const ApiResponse r = run([&](auto done) { api.getData(QStringLiteral("/api/v1/config"), nullptr, done); });
  EXPECT_EQ(r.statusCode, 1);
  EXPECT_EQ(r.statusText, kNoConnection);
}

TEST_F(ApiFixture, AnotherRestaurantClearsTheLoginAndSendsNothing) {
  secrets.secrets.insert(QStringLiteral("login_token"), QStringLiteral("tok-123"));
  prefs->setValue(QStringLiteral("rest_id"), QStringLiteral("12"));
  setCurrentRestId(12);
  auto& api = makeClient();
  // The client was made for restaurant 12 and keeps that in its restId header. With 15 now
  // current, its next request finds 12 against 15.
  setCurrentRestId(15);
  const ApiResponse r = run([&](auto done) { api.getData(QStringLiteral("/api/v1/vendor/orders"), nullptr, done); });
  // The 401 is made by the client itself, as the empty record below shows. The token goes from
  // both the client and the secret store, so a client made later cannot pick it up again, and
  // restId returns to "0".
  EXPECT_EQ(r.statusCode, 401);
  EXPECT_TRUE(service.requests().isEmpty());
  EXPECT_FALSE(api.token().has_value());
  EXPECT_FALSE(secrets.secrets.contains(QStringLiteral("login_token")));
  EXPECT_EQ(api.header("restId"), "0");

  // A header "0" never clears anything, whatever the current restaurant is.
  secrets.secrets.insert(QStringLiteral("login_token"), QStringLiteral("tok-9"));
  // Without the preference the new client's restId is "0" while the current restaurant is still
  // 15. That mismatch is exempt, so the request goes out and the token stays.
  prefs->remove(QStringLiteral("rest_id"));
  auto& fresh = makeClient();
  run([&](auto done) { fresh.getData(QStringLiteral("/api/v1/config"), nullptr, done); });
  // One in total: the call turned away above added nothing to the record.
  EXPECT_EQ(service.requests().size(), 1);
  EXPECT_EQ(fresh.token(), QStringLiteral("tok-9"));
}

TEST_F(ApiFixture, AGoneContextGetsNoCallback) {
  auto& api = makeClient();
  auto* owner = new QObject;
  bool called = false;
  api.getData(QStringLiteral("/api/v1/config"), owner, [&](const ApiResponse&) { called = true; });
  // The owner goes before the event loop has run again, so the reply can only come after its
  // deletion.
  delete owner;
  // The callback cannot signal the end here, so the pending count does; it falls to zero although
  // nobody is told.
  ASSERT_TRUE(testing_support::waitUntil([&] { return api.pendingRequests() == 0; }));
  testing_support::pumpEvents();
  EXPECT_FALSE(called);
}

TEST_F(ApiFixture, UploadSendsTheImagePartUnderItsBaseName) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("pics/kebab.png"), "PNGDATA");
  auto& api = makeClient();
  service.script("POST", QStringLiteral("/api/v1/vendor/product/store"), fake::Reply::json(200, R"({"id":9})"));
  const ApiResponse ok = run([&](auto done) {
    api.postDataWithFile(
        QStringLiteral("/api/v1/vendor/product/store"),
        {{QStringLiteral("name"), QStringLiteral("کباب")}, {QStringLiteral("price"), QStringLiteral("250000")}}, path,
        nullptr, done);
  });
  EXPECT_EQ(ok.statusCode, 200);
  // Unlike a JSON GET, whose 200 reads "OK", a multipart post answers 200 with the reply's own
  // text as the status text. Callers therefore decide success with isAccepted and not by comparing
  // the text.
  EXPECT_EQ(ok.statusText, QStringLiteral(R"({"id":9})"));
  EXPECT_EQ(ok.bodyString, QStringLiteral(R"({"id":9})"));
  EXPECT_EQ(ok.body, Json({{"id", 9}}));
  EXPECT_TRUE(isAccepted(ok));
  const auto req = service.requests().first();
  EXPECT_TRUE(req.header("Content-Type").startsWith("multipart/form-data; boundary="));
  EXPECT_TRUE(req.body.contains("name=\"image\"; filename=\"kebab.png\""));
  EXPECT_TRUE(req.body.contains("PNGDATA"));
  EXPECT_TRUE(req.body.contains(QStringLiteral("کباب").toUtf8()));
  // Only the base name may leave the device, never the local folder it was read from.
  EXPECT_FALSE(req.body.contains(dir.path().toUtf8()));
  EXPECT_EQ(req.header("App-Version"), "1.7");

  // A refused save carries the service's message, not an empty text.
  service.script("POST", QStringLiteral("/api/v1/vendor/product/store"),
                 fake::Reply::json(422, R"({"errors":[{"code":"name","message":"نام لازم است"}]})"));
  const ApiResponse refused = run([&](auto done) {
    api.postDataWithFile(QStringLiteral("/api/v1/vendor/product/store"), {}, std::nullopt, nullptr, done);
  });
  EXPECT_EQ(refused.statusCode, 422);
  EXPECT_EQ(refused.statusText, QStringLiteral("نام لازم است"));
  // Without a file the image part is left out altogether and not sent empty.
  EXPECT_FALSE(service.requests().last().body.contains("name=\"image\""));
}

TEST_F(ApiFixture, MultiFileUploadKeysAreIndexesAndNeverCollide) {
  QTemporaryDir dir;
  // Same base name in two folders, written in the same instant.
  const QStringList files = {writeFile(dir, QStringLiteral("a/note.txt"), "first"),
                             writeFile(dir, QStringLiteral("b/note.txt"), "second"),
                             writeFile(dir, QStringLiteral("c/shot.jpg"), "third")};
  auto& api = makeClient();
  service.script("POST", QStringLiteral("/api/v1/vendor/create-reply"),
                 fake::Reply::json(422, R"({"errors":[{"code":"ticket","message":"تیکت بسته است"}]})"));
  const ApiResponse r = run([&](auto done) {
    // This overload takes no path; it posts to the create-reply route, whose scripted refusal
    // comes back below.
    api.postDataWithMultiFiles({{QStringLiteral("ticket_id"), QStringLiteral("4")}}, files, nullptr, done);
  });
  EXPECT_EQ(r.statusCode, 422);
  EXPECT_EQ(r.statusText, QStringLiteral("تیکت بسته است"));
  const QByteArray body = service.requests().first().body;
  // Each file takes two parts under one index, attachments[i] and attachments_files[i]. Keys built
  // from the name or the time could be equal for the two note.txt files, and one would then
  // replace the other; indexes 0 and 1 keep them apart.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(body.contains(QByteArray("name=\"attachments[" + QByteArray::number(i) + "]\""))) << i;
    EXPECT_TRUE(body.contains(QByteArray("name=\"attachments_files[" + QByteArray::number(i) + "]\""))) << i;
  }
  EXPECT_TRUE(body.contains("first"));
  EXPECT_TRUE(body.contains("second"));
  EXPECT_TRUE(body.contains("third"));

  run([&](auto done) {
    api.postDataWithMultiFiles({{QStringLiteral("ticket_id"), QStringLiteral("4")}}, {}, nullptr, done);
  });
  // With no files neither kind of attachment part is written, while the ordinary fields still go.
  EXPECT_FALSE(service.requests().last().body.contains("attachments"));
  EXPECT_TRUE(service.requests().last().body.contains("name=\"ticket_id\""));
}

// Both multipart posts judge a reply alike: a 200 keeps its text as the
// status text and its JSON as the body, so a refusal the service sends with
// 200 is not taken for a save.
TEST_F(ApiFixture, BothMultipartPostsJudgeTheirRepliesAlike) {
  auto& api = makeClient();
  const QString path = QStringLiteral("/api/v1/vendor/create-ticket");
  using Send = std::function<void(ApiClient::Callback)>;
  // The first post takes an optional file and the second a list; both go without one here, so only
  // the handling of the reply is compared.
  const std::pair<const char*, Send> posts[] = {
      {"one file", [&](auto done) { api.postDataWithFile(path, {}, std::nullopt, nullptr, done); }},
      {"several files", [&](auto done) { api.postDataWithMultiFiles(path, {}, {}, nullptr, done); }},
  };
  const QByteArray refusal = R"({"errors":[{"code":"subject","message":"موضوع لازم است"}]})";
  for (const auto& [name, send] : posts) {
    SCOPED_TRACE(name);
    service.script("POST", path, fake::Reply::json(200, R"({"id":5})"));
    const ApiResponse saved = run(send);
    EXPECT_TRUE(isAccepted(saved));
    EXPECT_EQ(saved.statusText, QStringLiteral(R"({"id":5})"));
    EXPECT_EQ(saved.body, Json({{"id", 5}}));

    service.script("POST", path, fake::Reply::json(200, refusal));
    const ApiResponse refusedWith200 = run(send);
    // The HTTP status alone would pass this refusal as a save; the errors entry in the body is
    // what makes isAccepted say no. The status text is the whole JSON, since the message is picked
    // out only for a failing status.
    EXPECT_EQ(refusedWith200.statusCode, 200);
    EXPECT_FALSE(isAccepted(refusedWith200));
    EXPECT_EQ(refusedWith200.statusText, QString::fromUtf8(refusal));

    // The same body under 422 does give the bare message, which can be shown to the user as it is.
    service.script("POST", path, fake::Reply::json(422, refusal));
    const ApiResponse refused = run(send);
    EXPECT_FALSE(isAccepted(refused));
    EXPECT_EQ(refused.statusText, QStringLiteral("موضوع لازم است"));
  }
}

TEST_F(ApiFixture, ShowResponceHandsTheReplyToTheSnackBar) {
  auto& api = makeClient();
  service.script("POST", QStringLiteral("/s"), fake::Reply::json(200, R"({"message":"ذخیره شد"})"));
  // The trailing true asks the client to pass the reply on to the UI host, here a recorder; a 200
  // with a message arrives there as a strip that is not an error.
  run([&](auto done) { api.postData(QStringLiteral("/s"), Json::object(), nullptr, done, true); });
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks.first().text, QStringLiteral("ذخیره شد"));
  EXPECT_FALSE(ui.snacks.first().isError);
}

TEST(AcceptedReply, Status200WithoutAnErrorsEntry) {
  struct Case {
    int status;
    const char* body;  // JSON, or nullptr for none
    bool accepted;
  };
  // Accepted means exactly 200 and no errors entry other than null. An empty errors list still
  // counts as an entry, so it is refused, and 201 is refused although it is a success in HTTP.
  for (const Case& c : std::initializer_list<Case>{
           {200, R"({"message":"ثبت شد"})", true},
           {200, nullptr, true},
           {200, R"("ok")", true},
           {200, R"({"errors":null})", true},
           {200, R"({"errors":[{"code":"name","message":"نام لازم است"}]})", false},
           {200, R"({"errors":[]})", false},
           {201, R"({"message":"ثبت شد"})", false},
           {422, R"({"message":"ثبت شد"})", false},
           {1, nullptr, false},
       }) {
    ApiResponse r;
    r.statusCode = c.status;
    // With no body given, the response keeps the body it was constructed with.
    if (c.body) r.body = Json::parse(c.body);
    EXPECT_EQ(isAccepted(r), c.accepted) << c.status << " " << (c.body ? c.body : "none");
  }
}

// An upload whose reply never comes fails as unreachable once nothing has
// moved for a minute on the application's clock; both multipart posts.
TEST_F(ApiFixture, AStalledUploadFailsAfterAMinuteWithoutAByteMoved) {
  ManualClock clock;
  setAppClock(&clock);
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("logo.png"), "PNGDATA");
  auto& api = makeClient();
  fake::Reply held;
  held.hold = true;
  const std::function<void(ApiClient::Callback)> uploads[] = {
      [&](ApiClient::Callback done) {
        api.postDataWithFile(QStringLiteral("/api/v1/vendor/update-business-setup"), {}, path, nullptr, done);
      },
      [&](ApiClient::Callback done) {
        api.postDataWithMultiFiles({{QStringLiteral("ticket_id"), QStringLiteral("4")}}, {path}, nullptr, done);
      },
  };
  for (const auto& upload : uploads) {
    // Both uploads use one service, so the record is emptied for the wait below to see this
    // upload's request and not the earlier one.
    service.clearRecord();
    // An override answers whatever path is asked, which suits two uploads that post to different
    // routes.
    service.setOverride([held](const fake::RecordedRequest&) { return std::optional<fake::Reply>(held); });
    std::optional<ApiResponse> got;
    upload([&](const ApiResponse& r) { got = r; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return service.requests().size() == 1; }));
    // Lets the client take note of the last bytes sent before time moves. Progress noticed after
    // the advance would start the minute again, and the exact limit below would be missed.
    testing_support::pumpEvents();
    clock.advance(kUploadIdleMs - 1);
    testing_support::pumpEvents();
    EXPECT_FALSE(got.has_value());
    clock.advance(1);
    ASSERT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->statusCode, 1);
    EXPECT_EQ(got->statusText, kNoConnection);
    // Giving up must also remove the upload from the pending count.
    EXPECT_EQ(api.pendingRequests(), 0);
    // Lifts the override so that the next round starts from a service without one.
    service.setOverride({});
  }
  setAppClock(nullptr);
}

// The limit counts from the last byte moved, never from the start.
TEST(IdleLimitTest, ExpiresOnlyAfterTheLimitWithoutProgress) {
  ManualClock clock;
  setAppClock(&clock);
  QObject context;
  struct Case {
    std::vector<std::pair<std::int64_t, qint64>> steps;  // wait, then bytes sent so far
    std::int64_t tail;                                   // the wait after the last step
    bool expires;
  } cases[] = {
      {{}, 59'999, false},
      {{}, 60'000, true},
      {{{50'000, 10}, {50'000, 20}, {50'000, 30}}, 59'999, false},  // slow but moving
      {{{50'000, 10}, {50'000, 10}}, 10'000, true},                 // the same count is no progress
  };
  // In the third case 150,000 ms pass in all, yet each step raises the count, so only the 59,999
  // ms of the tail are measured. In the fourth the count stays at 10 in the second step, so 50,000
  // + 10,000 ms have gone since the last progress and the limit is reached.
  for (const Case& k : cases) {
    int expired = 0;
    IdleLimit limit(60'000, &context, [&expired] { ++expired; });
    for (const auto& [wait, sent] : k.steps) {
      // The wait comes before the report, so each count is judged at the end of its interval.
      // Steps of 50,000 ms stay below the limit, so the limit cannot run out before the first
      // report.
      clock.advance(wait);
      limit.moved(sent, 0);
    }
    clock.advance(k.tail);
    EXPECT_EQ(expired, k.expires ? 1 : 0) << k.steps.size() << " steps, tail " << k.tail;
    EXPECT_EQ(limit.expired(), k.expires);
    limit.stop();
    // Twice the limit passes after the stop; a limit that has already expired must not call back a
    // second time.
    clock.advance(120'000);
    EXPECT_LE(expired, 1);
  }
  // The clock is local to this test and no fixture puts it back, so the application has to let go
  // of it before it is destroyed.
  setAppClock(nullptr);
}
