/*
 * Exercises sign-in, sign-out and remember-me through the real controller, repo and API client
 * against an in-process fake service. The fixture installs process-wide settings, preferences,
 * credentials, UI host and registrations before each test, and the objects are built at their
 * first lookup. A sign-in is asynchronous: the helper starts it and runs the wait loop until the
 * callback has answered. Tests then compare the places where a login leaves traces: request
 * headers, the current restaurant id, preferences, the credential store and the database tables.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <memory>
#include <optional>

#include "api/api_checker.h"
#include "controllers/auth/auth_controller.h"
#include "fake_service/fake_restaurant.h"
#include "platform/app_settings.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/translate.h"
#include "platform/ui_host.h"
#include "storage/database_helper.h"
#include "support/temp_paths.h"
#include "support/wait.h"

using namespace mezalo;

namespace {

const QString kNoConnection = QStringLiteral("ارتباط با سرور برقرار نشد");
const QString kPhone = QStringLiteral("+989121234567");
const QString kPassword = QStringLiteral("narenj1234");

class AuthFixture : public ::testing::Test {
protected:
  // Order matters: the service has to be running before its address is read, and the preferences
  // have to be installed before the AuthRepo factory asks for them. If start() gives 0, the fatal
  // assertion leaves here and GoogleTest skips the test body, but TearDown still runs.
  void SetUp() override {
    // Any key but the connection error translates to itself, so a test that meets other translated
    // text sees the raw key.
    setTranslationLookup([](const QString& key) {
      return key == QStringLiteral("connection_to_api_server_failed") ? kNoConnection : key;
    });
    ASSERT_NE(service.start(), 0);
    fake::installAuthRoutes(service, restaurant);
    auto settings = ServiceSettings::defaults();
    settings.apiBase = service.baseUrl();
    setServiceSettings(settings);
    prefs = makeFilePreferences(paths.paths().configDir() + QStringLiteral("/preferences.ini"));
    setAppPreferences(prefs.get());
    setCredentialStore(&secrets);
    setUiHost(&ui);
    setCurrentRestId(0);
    DatabaseHelper::resetInstance();
    Registry::instance().clear();
    Registry::instance().lazyPut<ApiClient>();
    // The factories chain at the first lookup: finding AuthController finds AuthRepo, which finds
    // ApiClient. A test can therefore still change the service settings, as long as it does so
    // before its first auth() or api() call.
    Registry::instance().lazyPut<AuthRepo>(
        [] { return std::make_unique<AuthRepo>(find<ApiClient>(), appPreferences(), DatabaseHelper::instance()); });
    Registry::instance().lazyPut<AuthController>([] { return std::make_unique<AuthController>(find<AuthRepo>()); });
  }
  // The registry goes first, while the preferences and database that AuthRepo was built with still
  // exist. The global pointers are then cleared because the fixture members they point to are
  // destroyed right after this.
  void TearDown() override {
    Registry::instance().clear();
    DatabaseHelper::resetInstance();
    setUiHost(nullptr);
    setCredentialStore(nullptr);
    setAppPreferences(nullptr);
    setCurrentRestId(0);
  }

  AuthController& auth() { return find<AuthController>(); }
  ApiClient& api() { return find<ApiClient>(); }

  // Returns the login's answer as if the call were synchronous. The default restId "0" names no
  // restaurant; the id 7 that the tests expect comes from the reply.
  ResponseModel signIn(const QString& phone = kPhone, const QString& password = kPassword,
                       const QString& restId = "0") {
    std::optional<ResponseModel> got;
    auth().login(phone, password, restId, [&](const ResponseModel& r) { got = r; });
    // Loading has to be on as soon as login() returns and off once the callback has run, on
    // failures as well as successes, since every test signs in through this helper or not at all.
    EXPECT_TRUE(auth().isLoading());
    EXPECT_TRUE(testing_support::waitUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(auth().isLoading());
    return got.value_or(ResponseModel{false, QStringLiteral("no answer")});
  }

  // Gives -1 when the query fails or returns no row, so a broken query can't pass for an empty
  // table where 0 is expected. The table name is spliced into the SQL, so pass only fixed names.
  std::int64_t rowCount(const char* table) {
    auto rows = DatabaseHelper::instance().query(std::string("SELECT COUNT(*) AS n FROM ") + table);
    return rows && !rows->empty() ? (*rows)[0]["n"].get<std::int64_t>() : -1;
  }

  // A file that can't be opened reads as empty, the same as one with no content.
  QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Members are destroyed in reverse order, so the paths go last, after the preferences whose file
  // lies under them.
  testing_support::TempPaths paths;
  fake::FakeService service;
  fake::FakeRestaurant restaurant;
  std::unique_ptr<Preferences> prefs;
  MemoryCredentialStore secrets;
  RecordingUiHost ui;
};

}  // namespace

TEST_F(AuthFixture, SignInStoresTheLoginAndSetsTheRestaurantHeaders) {
  // Set before signing in because the X-localization header checked below is taken from it.
  prefs->setValue(QStringLiteral("language_code"), QStringLiteral("en"));
  int live = 0;
  QObject::connect(&auth(), &AuthController::liveChannelRequested, [&] { ++live; });
  const ResponseModel r = signIn();
  EXPECT_TRUE(r.isSuccess);
  EXPECT_EQ(r.message, QStringLiteral("1"));  // phone verified; the token is not in the message
  EXPECT_EQ(live, 1);

  // The request carried "0", so 7 can only come from the reply. It has to arrive in the current
  // id, the preference and both restaurant headers alike.
  EXPECT_EQ(currentRestId(), 7);
  EXPECT_EQ(prefs->string(QStringLiteral("rest_id")), QStringLiteral("7"));
  EXPECT_EQ(api().header("restId"), "7");
  EXPECT_EQ(api().header("Restaurant-Id"), "7");
  EXPECT_EQ(api().header("X-localization"), "en");
  EXPECT_EQ(api().header("Authorization"), "Bearer " + restaurant.token.toUtf8());
  // The credential store holds the bare token; the "Bearer " prefix belongs to the header alone.
  EXPECT_EQ(secrets.secrets.value(QStringLiteral("login_token")), restaurant.token);
  EXPECT_TRUE(auth().isLoggedIn());

  EXPECT_EQ(rowCount("apps_sessions"), 1);
  EXPECT_EQ(rowCount("vendors"), 1);
  // The signed-in account is a live row, so the people's controller finds it.
  auto accounts = DatabaseHelper::instance().query("SELECT id FROM vendors WHERE deleted = 0");
  ASSERT_TRUE(accounts);
  EXPECT_EQ(accounts->size(), 1U);
  EXPECT_EQ(rowCount("data_settings"), 2);
  EXPECT_EQ(rowCount("business_settings"), 3);
  EXPECT_EQ(rowCount("currencies"), 1);
  EXPECT_EQ(DatabaseHelper::instance().getRestId().value_or(0), 7);
  auto session = DatabaseHelper::instance().queryFirst("SELECT session_id FROM apps_sessions");
  // Two layers are tested: the outer one says whether the query worked, the inner one whether it
  // found a row. Hence the double dereference below.
  ASSERT_TRUE(session && *session);
  EXPECT_TRUE((**session)["session_id"].is_null());

  // The request the form sent.
  const auto login = service.requestsTo(QStringLiteral("/api/v1/auth/vendor/login"));
  ASSERT_EQ(login.size(), 1);
  // Comparing the raw text also pins the key order and that rest_id travels as a string, not a
  // number.
  EXPECT_EQ(login.first().body,
            R"({"phone":"+989121234567","password":"narenj1234","rest_id":"0","role":"vendor","get_type":"download"})");
  EXPECT_FALSE(login.first().hasHeader("Authorization"));

  // A vendor endpoint now passes the stand-in's header checks.
  EXPECT_FALSE(restaurant
                   .checkVendorHeaders([&] {
                     // Nothing is sent here: the client's main headers are copied into a hand-made
                     // request, and an empty optional from the check means no objection.
                     fake::RecordedRequest req;
                     for (const auto& [k, v] : api().mainHeaders()) req.headers.append({k, v});
                     return req;
                   }())
                   .has_value());
}

TEST_F(AuthFixture, SignInOutcomesByStatus) {
  struct Case {
    const char* name;
    int loginStatus;
    QString downloadUrl;
    QString phone;
    QString password;
    bool success;
    QString message;
    // Separate from success because an unknown number is a successful answer, "signUp", that must
    // leave no token, session row or restaurant id.
    bool stored;
  };
  const QList<Case> cases = {
      {"426 counts as 200", 426, {}, kPhone, kPassword, true, QStringLiteral("1"), true},
      {"backup address", 200, QStringLiteral("https://service.example/backup/7.json"), kPhone, kPassword, true,
       QStringLiteral(R"({"is_phone_verified":1,"download_url":"https://service.example/backup/7.json"})"), true},
      {"unknown number signs up",
       200,
       {},
       QStringLiteral("+989350000000"),
       kPassword,
       true,
       QStringLiteral("signUp"),
       false},
      {"wrong password",
       200,
       {},
       kPhone,
       QStringLiteral("wrong-pass"),
       false,
       QStringLiteral("رمز عبور اشتباه است"),
       false},
  };
  // SetUp runs once for the whole table, so each pass wipes what a stored login leaves behind.
  // Without that, the last two cases, which expect nothing stored, would find the token, row and
  // id of the cases before them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restaurant.loginStatus = c.loginStatus;
    restaurant.downloadUrl = c.downloadUrl;
    secrets.secrets.clear();
    prefs->remove(QStringLiteral("rest_id"));
    setCurrentRestId(0);
    DatabaseHelper::instance().execute("DELETE FROM apps_sessions");
    const ResponseModel r = signIn(c.phone, c.password);
    EXPECT_EQ(r.isSuccess, c.success);
    EXPECT_EQ(r.message, c.message);
    EXPECT_FALSE(r.message.contains(restaurant.token));
    EXPECT_EQ(secrets.secrets.contains(QStringLiteral("login_token")), c.stored);
    EXPECT_EQ(rowCount("apps_sessions"), c.stored ? 1 : 0);
    EXPECT_EQ(currentRestId(), c.stored ? 7 : 0);
    // Ends the pass with fresh objects for the next one, which looks up the controller again
    // without registering anything, so SetUp's factories have to survive this call.
    Registry::instance().reset();
  }
}

TEST_F(AuthFixture, AnUnreachableServiceFailsWithTheTranslatedText) {
  // Listening briefly yields a free local port; once closed, nobody answers there. The port must
  // be read before close(), as a server that isn't listening reports 0.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  auto settings = ServiceSettings::defaults();
  settings.apiBase = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
  probe.close();
  setServiceSettings(settings);
  const ResponseModel r = signIn();
  EXPECT_FALSE(r.isSuccess);
  // The text is translated once, at its first use in the process: an earlier
  // test of this program may have taken it under another translation table.
  EXPECT_EQ(r.message, ApiClient::noInternetMessage());
  EXPECT_TRUE(r.message == kNoConnection || r.message == QStringLiteral("connection_to_api_server_failed"))
      << r.message.toStdString();
  EXPECT_FALSE(auth().isLoggedIn());
}

TEST_F(AuthFixture, ALoginThatCannotBeStoredFailsTheSignIn) {
  // A malformed currency list makes the rows unstorable: nothing at all is kept.
  service.script("POST", QStringLiteral("/api/v1/auth/vendor/login"), [&] {
    // Starts from a good reply and spoils one field, so the failure has to come from storing the
    // rows and not from the status or the token.
    Json reply = restaurant.loginReply(restaurant.accounts.first());
    reply["currency"] = Json::array({"not a row"});
    return fake::Reply::json(200, QByteArray::fromStdString(encodeCompact(reply)));
  }());
  const ResponseModel r = signIn();
  EXPECT_FALSE(r.isSuccess);
  EXPECT_FALSE(r.message.isEmpty());
  EXPECT_EQ(rowCount("apps_sessions"), 0);
  EXPECT_EQ(rowCount("vendors"), 0);
  // The id and the preference are checked along with the tables: a login whose rows fail must not
  // leave a restaurant selected.
  EXPECT_EQ(currentRestId(), 0);
  EXPECT_FALSE(auth().isLoggedIn());
  EXPECT_FALSE(prefs->contains(QStringLiteral("rest_id")));

  // A reply without a token is refused too, and the flag is off again.
  service.script("POST", QStringLiteral("/api/v1/auth/vendor/login"),
                 fake::Reply::json(200, R"({"session":{"rest_id":7}})"));
  EXPECT_FALSE(signIn().isSuccess);
  EXPECT_FALSE(auth().isLoggedIn());
}

TEST_F(AuthFixture, WithNoCredentialStoreTheLoginLastsForThisRunOnly) {
  // With the store refusing, the token lives in memory only: the header is set and the user counts
  // as logged in, but the preferences file must not become the fallback.
  secrets.failing = true;
  const ResponseModel r = signIn();
  EXPECT_TRUE(r.isSuccess);
  EXPECT_TRUE(auth().isLoggedIn());
  EXPECT_EQ(api().header("Authorization"), "Bearer " + restaurant.token.toUtf8());
  // Flushes pending writes so that the file read next is up to date.
  prefs->sync();
  EXPECT_FALSE(
      fileBytes(paths.paths().configDir() + QStringLiteral("/preferences.ini")).contains(restaurant.token.toUtf8()));
  // The password is not remembered anywhere.
  auth().saveUserNumberAndPassword(QStringLiteral("9121234567"), kPassword, QStringLiteral("+98"));
  // The number is kept in the preferences and survives the failing store; the password has no such
  // second place and reads back empty.
  EXPECT_EQ(auth().getUserPassword(), QString());
  EXPECT_EQ(auth().getUserNumber(), QStringLiteral("9121234567"));
}

TEST_F(AuthFixture, RememberMeKeepsSecretsOutOfThePreferencesAndTheDatabase) {
  EXPECT_EQ(auth().getUserNumber(), QString());
  EXPECT_EQ(auth().getUserCountryCode(), QString());
  EXPECT_EQ(auth().getUserPassword(), QString());
  int changed = 0;
  QObject::connect(&auth(), &AuthController::changed, [&] { ++changed; });
  auth().toggleRememberMe();
  EXPECT_TRUE(auth().isActiveRememberMe());
  EXPECT_EQ(changed, 1);

  ASSERT_TRUE(signIn().isSuccess);
  auth().saveUserNumberAndPassword(QStringLiteral("9121234567"), kPassword, QStringLiteral("+98"));
  EXPECT_EQ(auth().getUserNumber(), QStringLiteral("9121234567"));
  EXPECT_EQ(auth().getUserCountryCode(), QStringLiteral("+98"));
  EXPECT_EQ(auth().getUserPassword(), kPassword);

  prefs->sync();
  const QByteArray prefsFile = fileBytes(paths.paths().configDir() + QStringLiteral("/preferences.ini"));
  // Finding the number proves the file was written and read, which gives the two absence checks
  // below their meaning.
  EXPECT_TRUE(prefsFile.contains("9121234567"));
  EXPECT_FALSE(prefsFile.contains(restaurant.token.toUtf8()));
  EXPECT_FALSE(prefsFile.contains(kPassword.toUtf8()));
  // The database file and its write-ahead log.
  const QString dbPath = DatabaseHelper::instance().filePath();
  // SQLite may hold recent commits in the -wal file until a checkpoint, so searching the main file
  // alone could miss a leaked secret.
  for (const QString& file : QStringList{dbPath, dbPath + QStringLiteral("-wal")}) {
    const QByteArray bytes = fileBytes(file);
    EXPECT_FALSE(bytes.contains(restaurant.token.toUtf8())) << file.toStdString();
    EXPECT_FALSE(bytes.contains(kPassword.toUtf8())) << file.toStdString();
  }

  EXPECT_TRUE(auth().clearUserNumberAndPassword());
  EXPECT_EQ(auth().getUserNumber(), QString());
  EXPECT_EQ(auth().getUserCountryCode(), QString());
  EXPECT_EQ(auth().getUserPassword(), QString());
}

TEST_F(AuthFixture, ClearSharedDataDropsTheTokenAndResetsTheHeaders) {
  prefs->setValue(QStringLiteral("language_code"), QStringLiteral("en"));
  prefs->setValue(QStringLiteral("user_address"), QStringLiteral("x"));
  ASSERT_TRUE(signIn().isSuccess);
  EXPECT_TRUE(auth().clearSharedData());
  EXPECT_FALSE(auth().isLoggedIn());
  EXPECT_FALSE(secrets.secrets.contains(QStringLiteral("login_token")));
  // Back to "fa" although language_code was "en" at sign-in: the headers return to defaults, not
  // to the earlier choice.
  EXPECT_EQ(api().header("X-localization"), "fa");
  EXPECT_EQ(api().header("restId"), "0");
  EXPECT_TRUE(api().header("Authorization").isEmpty());
  EXPECT_EQ(prefs->value(QStringLiteral("cart_list")).toStringList(), QStringList());
  EXPECT_FALSE(prefs->contains(QStringLiteral("user_address")));
  // The restaurant, the tables and the remembered number stay for sign-out to clear.
  EXPECT_EQ(currentRestId(), 7);
  EXPECT_EQ(rowCount("apps_sessions"), 1);
}

TEST_F(AuthFixture, AWrongTokenIsAnsweredWith401WhichCheckApiReportsAndTheAuthControllerSignsOut) {
  ASSERT_TRUE(signIn().isSuccess);
  // Changes the token on the service's side only, so the one the client still sends is now wrong.
  restaurant.token = QStringLiteral("rotated-elsewhere");
  const ApiResponse r = ApiClient::await(
      [&](ApiClient::Callback done) { api().getData(QStringLiteral("/api/v1/config"), nullptr, done); });
  EXPECT_EQ(r.statusCode, 401);
  EXPECT_EQ(r.statusText, QStringLiteral("Unauthenticated."));
  // The API layer only reports the 401; the registration wires it to the sign-out.
  int reported = 0;
  ApiChecker::setExpiredLoginHandler([&] {
    ++reported;
    auth().signOutExpiredLogin();
  });
  ApiChecker::checkApi(r);
  EXPECT_EQ(reported, 1);
  EXPECT_FALSE(auth().isLoggedIn());
  ASSERT_EQ(ui.routes.size(), 1);
  // The restaurant id outlives the sign-out, so the splash route still carries 7.
  EXPECT_EQ(ui.routes.first(), QStringLiteral("replaceAll:/splash?data=null&link=null&rest_id=7"));

  ApiResponse other;
  other.statusCode = 500;
  other.statusText = QStringLiteral("خطای سرور");
  ApiChecker::checkApi(other);
  // A 422 is neither reported nor shown: the snack count below stays at the one from the 500.
  ApiResponse unprocessable;
  unprocessable.statusCode = 422;
  ApiChecker::checkApi(unprocessable);
  EXPECT_EQ(reported, 1) << "only a 401 is an expired login";
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks.first().text, QStringLiteral("خطای سرور"));
  EXPECT_TRUE(ui.snacks.first().isError);
  // The handler captures a local counter by reference, so it must be removed before this test
  // returns.
  ApiChecker::setExpiredLoginHandler({});
}

// The same address answers 401 to a wrong token in the test above, but 200 when no token is sent.
TEST_F(AuthFixture, TheConfigurationIsServedWithoutSigningIn) {
  const ApiResponse r = ApiClient::await(
      [&](ApiClient::Callback done) { api().getData(QStringLiteral("/api/v1/config"), nullptr, done); });
  EXPECT_EQ(r.statusCode, 200);
  EXPECT_EQ(r.body["country"], "IR");
  EXPECT_EQ(r.body["customer_verification"], true);
}

TEST_F(AuthFixture, ARestaurantMismatchSignsOutThroughTheController) {
  ASSERT_TRUE(signIn().isSuccess);
  int social = 0;
  QObject::connect(&auth(), &AuthController::socialLogoutRequested, [&] { ++social; });
  // The sign-in left 7 in the client's headers, so a current id of 8 creates the mismatch.
  setCurrentRestId(8);
  const ApiResponse r = ApiClient::await([&](ApiClient::Callback done) {
    api().postData(QStringLiteral("/api/v1/vendor/orders"), Json::object(), nullptr, done);
  });
  EXPECT_EQ(r.statusCode, 401);
  // No request reached the service, so the 401 was made by the client itself, and the sign-out
  // came without ApiChecker.
  EXPECT_TRUE(service.requestsTo(QStringLiteral("/api/v1/vendor/orders")).isEmpty());
  EXPECT_FALSE(auth().isLoggedIn());
  EXPECT_EQ(social, 1);
  EXPECT_EQ(prefs->value(QStringLiteral("cart_list")).toStringList(), QStringList());
}
