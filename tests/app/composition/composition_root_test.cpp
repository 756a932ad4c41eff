// The application as the host starts it: the composition root with the
// production implementation of every seam, over the platform's folders (in
// the test mode of QStandardPaths, under a throwaway home), against the
// stand-in service. Run inside a private D-Bus session with an unlocked
// Secret Service (tests/tools/with_keyring.sh), so the OS credential store is
// the real one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "app/sign_in_on_page.h"
#include "composition_root.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_entry.h"
#include "controllers/shell/localization_controller.h"
#include "fake_service/fake_restaurant.h"
#include "fake_service/fake_service.h"
#include "fake_service/queue_routes.h"
#include "platform/app_settings.h"
#include "platform/connectivity.h"
#include "platform/credential_store.h"
#include "platform/desktop_file_opener.h"
#include "platform/desktop_url_opener.h"
#include "platform/file_dialog.h"
#include "platform/file_opener.h"
#include "platform/keychain_credential_store.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "platform/qt_file_dialog.h"
#include "platform/qt_printer_service.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/tray_notifier.h"
#include "platform/ui_host.h"
#include "printing/document_renderer.h"
#include "printing/pdf_renderer.h"
#include "printing/printer_dispatch.h"
#include "printing/printer_service.h"
#include "printing/receipt_dispatch.h"
#include "routes/route_helper.h"
#include "storage/database_helper.h"
#include "support/stopped_process.h"
#include "support/wait.h"
#include "sync/live_channel.h"
#include "sync/request_store.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/dialogs/qt_ui_host.h"
#include "view/base/frame/navigator.h"
#include "view/main_window.h"
#include "view/root_view.h"
#include "view/screens/auth/sign_in_screen.h"
#include "view/screens/auth/sign_in_widget.h"

namespace {

// The OS credential store answers inside a private Secret Service session.
// ctest runs this program inside one (tests/tools/with_keyring.sh); started
// by hand outside one, the program starts itself again inside it. Where no
// session can be had, the tests skip (under CI=true they fail).
class KeyringSession : public ::testing::Environment {
public:
  void SetUp() override {
    if (mezalo::KeychainCredentialStore().isAvailable() || qEnvironmentVariableIsSet("MEZALO_KEYRING_WRAPPED")) return;
    const QString wrapper = QStringLiteral(MEZALO_TEST_SOURCE_DIR "/tests/tools/with_keyring.sh");
    if (!QFileInfo::exists(wrapper)) return;
    qputenv("MEZALO_KEYRING_WRAPPED", "1");
    std::vector<std::string> args{"bash", wrapper.toStdString(), QCoreApplication::applicationFilePath().toStdString()};
    const QStringList own = QCoreApplication::arguments();
    for (qsizetype i = 1; i < own.size(); ++i) args.push_back(own[i].toStdString());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    ::execvp("bash", argv.data());
  }
};
const auto* const keyringSession = ::testing::AddGlobalTestEnvironment(new KeyringSession);

bool keyringAnswers() {
  static const bool answers = mezalo::KeychainCredentialStore().isAvailable();
  return answers;
}

using testing_support::waitUntil;

class ComposedApplication : public ::testing::Test {
protected:
  void SetUp() override {
    if (!keyringAnswers()) {
      if (qEnvironmentVariable("CI") == QStringLiteral("true")) FAIL() << "no Secret Service answers";
      GTEST_SKIP() << "no Secret Service answers: run under tests/tools/with_keyring.sh";
    }
    // Each test starts with the application's folders empty (a new machine).
    for (const QString& dir :
         {mezalo::appPaths().dataDir(), mezalo::appPaths().configDir(), mezalo::appPaths().cacheDir()})
      QDir(dir).removeRecursively();
    fake::installAuthRoutes(service, restaurant);
    ASSERT_NE(service.start(), 0);
    ASSERT_NE(service.startSocket(), 0);
    // As a user points the application at a service: through the environment.
    qputenv("MEZALO_API_URL", service.baseUrl().toString().toUtf8());
    qputenv("MEZALO_SOCKET_URL", service.socketUrl().toString().toUtf8());
    qputenv("MEZALO_SERVER_KEY", "87654321");
    mezalo::setServiceSettings(mezalo::ServiceSettings::load());
  }

  void TearDown() override {
    root.reset();
    testing_support::pumpEvents();
    KeychainCleanup();
  }

  static void KeychainCleanup() {
    mezalo::KeychainCredentialStore store;
    (void)store.remove(QStringLiteral("login_token"));
  }

  // One run of the application, as the host makes it.
  void startApplication() {
    mezalo::CompositionRoot::Options options;
    options.session.showWindow = false;
    root = std::make_unique<mezalo::CompositionRoot>(options);
    auto started = root->start();
    ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
    ASSERT_TRUE(waitUntil([&] { return !rootView().isRunning() && !rootView().isShowingLoading(); }, 20000));
  }
  void closeApplication() {
    root.reset();
    testing_support::pumpEvents();
  }

  // Signs in on the sign-in page, as a cashier does; ends on the dashboard.
  void signInOnThePage() {
    ASSERT_EQ(nav().currentRoute(), QStringLiteral("/sign-in"));
    auto* page = qobject_cast<mezalo::SignInScreen*>(nav().currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testing_support::submitSignIn(*page));
    ASSERT_TRUE(waitUntil([&] { return nav().currentRoute() == dashboard(); }, 30000))
        << nav().currentRoute().toStdString();
  }

  mezalo::RootView& rootView() { return *root->session().window()->rootView(); }
  mezalo::Navigator& nav() { return *rootView().navigator(); }
  QString dashboard() const { return mezalo::RouteHelper::getInitialRoute(restaurant.restId, false, true); }

  fake::FakeService service;
  fake::FakeRestaurant restaurant;
  std::unique_ptr<mezalo::CompositionRoot> root;
};

TEST_F(ComposedApplication, EverySeamHoldsItsProductionImplementation) {
  startApplication();
  ASSERT_TRUE(root->keepsLogin()) << "no Secret Service answered: run under tests/tools/with_keyring.sh";
  EXPECT_NE(dynamic_cast<mezalo::KeychainCredentialStore*>(&mezalo::credentialStore()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::QtPrinterService*>(&mezalo::printerService()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::PdfRenderer*>(&mezalo::renderer()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::DesktopFileOpener*>(&mezalo::fileOpener()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::DesktopUrlOpener*>(&mezalo::urlOpener()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::PrinterDispatch*>(&mezalo::receiptDispatch()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::QtFileDialog*>(&mezalo::fileDialog()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::TrayNotifier*>(&mezalo::appNotifier()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::QtUiHost*>(&mezalo::uiHost()), nullptr);
  ASSERT_NE(mezalo::installedAppConnectivity(), nullptr);
  EXPECT_EQ(dynamic_cast<mezalo::FakeConnectivityMonitor*>(mezalo::installedAppConnectivity()), nullptr);

  // Menu names come from the local table.
  ASSERT_TRUE(mezalo::DatabaseHelper::instance().insert("translations",
                                                        mezalo::Json{{"id", 1},
                                                                     {"translationable_type", "App\\Models\\Food"},
                                                                     {"translationable_id", 7},
                                                                     {"locale", "fa"},
                                                                     {"key", "name"},
                                                                     {"value", "پیتزا مخصوص"}}));
  auto& names = mezalo::find<mezalo::LocalizationController>();
  ASSERT_TRUE(names.getTranslate());
  EXPECT_EQ(names.translate(7, mezalo::Json{{"name", "pizza"}}, QStringLiteral("food")), QStringLiteral("پیتزا مخصوص"));
  // A menu item's category falls back to the menu's category name.
  ASSERT_TRUE(mezalo::DatabaseHelper::instance().insert(
      "categories", mezalo::Json{{"id", 3}, {"name", "نوشیدنی"}, {"deleted", 0}, {"status", 1}}));
  ASSERT_TRUE(mezalo::find<mezalo::ProductController>().init());
  EXPECT_EQ(names.translate(3, mezalo::Json{{"category_id", 3}}, QStringLiteral("catagory")),
            QStringLiteral("نوشیدنی"));
}

TEST_F(ComposedApplication, StartedByTheHostThePlugInSeamsWaitForTheirRegistration) {
  mezalo::CompositionRoot::Options options;
  options.session.showWindow = false;
  options.hosted = true;
  options.arguments = {QStringLiteral("a"), QStringLiteral("b c")};
  root = std::make_unique<mezalo::CompositionRoot>(options);
  EXPECT_EQ(root->arguments(), (QStringList{QStringLiteral("a"), QStringLiteral("b c")}));
  EXPECT_TRUE(root->keepsLogin());
  // The inert defaults, until the host's plug-ins bind the seams.
  EXPECT_NE(dynamic_cast<mezalo::FakePrinterService*>(&mezalo::printerService()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::RecordingNotifier*>(&mezalo::appNotifier()), nullptr);
  EXPECT_EQ(mezalo::installedAppConnectivity(), nullptr);
  // The module's own seams are bound at once.
  EXPECT_NE(dynamic_cast<mezalo::DesktopFileOpener*>(&mezalo::fileOpener()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::DesktopUrlOpener*>(&mezalo::urlOpener()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::PrinterDispatch*>(&mezalo::receiptDispatch()), nullptr);

  root->installConnectivity();
  root->installNotifier();
  root->installPrinters();
  mezalo::PrinterService* printers = &mezalo::printerService();
  EXPECT_NE(dynamic_cast<mezalo::QtPrinterService*>(printers), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::TrayNotifier*>(&mezalo::appNotifier()), nullptr);
  ASSERT_NE(mezalo::installedAppConnectivity(), nullptr);
  EXPECT_EQ(dynamic_cast<mezalo::FakeConnectivityMonitor*>(mezalo::installedAppConnectivity()), nullptr);
  root->installPrinters();  // bound once
  EXPECT_EQ(&mezalo::printerService(), printers);

  // The session starts as without a host, and the shut-down unbinds them.
  auto started = root->start();
  ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
  // Qt's own texts (a file dialog's, a standard button's) in the application's
  // language, Persian at a first start.
  EXPECT_EQ(mezalo::LocalizationController::locale().languageCode, QStringLiteral("fa"));
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
  // The credential store answered: the login lasts across runs.
  EXPECT_FALSE(mezalo::loginKeptForThisRunOnly());
  closeApplication();
  EXPECT_NE(dynamic_cast<mezalo::FakePrinterService*>(&mezalo::printerService()), nullptr);
  // The shut-down takes Qt's translation away with the rest.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  EXPECT_EQ(mezalo::installedAppConnectivity(), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::InertFileOpener*>(&mezalo::fileOpener()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::InertUrlOpener*>(&mezalo::urlOpener()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::RecordingReceiptDispatch*>(&mezalo::receiptDispatch()), nullptr);
  EXPECT_NE(dynamic_cast<mezalo::InertFileDialog*>(&mezalo::fileDialog()), nullptr);
}

TEST_F(ComposedApplication, TheLoginIsKeptInTheOsStoreAcrossStartsUntilSignOut) {
  startApplication();
  ASSERT_NO_FATAL_FAILURE(signInOnThePage());
  ASSERT_TRUE(waitUntil([&] { return service.socketConnections() >= 1; }, 20000));

  // The token is in the OS store, not in the preferences file nor the database.
  mezalo::KeychainCredentialStore os;
  EXPECT_EQ(os.read(QStringLiteral("login_token")).value_or(QString()), restaurant.token);
  closeApplication();
  int scanned = 0;
  for (const QString& dir :
       {mezalo::appPaths().dataDir(), mezalo::appPaths().configDir(), mezalo::appPaths().cacheDir()}) {
    QDirIterator files(dir, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile f(files.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      ++scanned;
      EXPECT_FALSE(f.readAll().contains(restaurant.token.toUtf8())) << f.fileName().toStdString();
    }
  }
  EXPECT_GE(scanned, 2) << "the database and the preferences file";

  // Started again: the dashboard, without asking, with the live channel up.
  const int connections = service.socketConnections();
  startApplication();
  EXPECT_EQ(nav().currentRoute(), dashboard());
  EXPECT_TRUE(waitUntil([&] { return service.socketConnections() > connections; }, 20000));
  EXPECT_TRUE(waitUntil([&] { return mezalo::find<mezalo::SocketController>().hasChannel(); }, 20000));

  // Sign-out: the next start asks again, and the store holds no token.
  bool signedOut = false;
  mezalo::find<mezalo::SplashController>().logout(
      [&](const mezalo::SplashController::LogoutResult& r) { signedOut = r.signedOut; });
  ASSERT_TRUE(waitUntil([&] { return signedOut; }, 30000));
  EXPECT_TRUE(os.read(QStringLiteral("login_token")).value_or(QStringLiteral("x")).isEmpty());
  closeApplication();
  startApplication();
  EXPECT_EQ(nav().currentRoute(), QStringLiteral("/sign-in"));
}

// A Secret Service that is there but never answers (stopped, as one whose
// prompt was dismissed is left): the start's probe gives up within the
// store's few seconds, and the sign-in page says at once that the login lasts
// this run; the sign-in waits on the store no more and keeps the login for the
// run; the next start says it again. (Waits for the store's real time limit
// at each start.)
TEST_F(ComposedApplication, AStoreThatNeverAnswersIsMissingAndTheSignInPageSaysSoAtEveryStart) {
  const pid_t secrets = testing_support::secretServiceProcess();
  if (secrets <= 0) GTEST_SKIP() << "the Secret Service's process is not known: run under tests/tools/with_keyring.sh";
  testing_support::StoppedProcess stopped(secrets);
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    startApplication();
    EXPECT_FALSE(root->keepsLogin());
    ASSERT_EQ(nav().currentRoute(), QStringLiteral("/sign-in"));
    auto* page = qobject_cast<mezalo::SignInScreen*>(nav().currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->loginNotice(), nullptr);
    EXPECT_EQ(page->loginNotice()->text(), mezalo::loginNotKeptNotice());
    if (start == 1) {
      ASSERT_NO_FATAL_FAILURE(signInOnThePage());
      // Kept for this run: the live channel signs in with it.
      EXPECT_EQ(mezalo::credentialStore().read(QStringLiteral("login_token")).value_or(QString()), restaurant.token);
      EXPECT_TRUE(waitUntil([&] { return service.socketConnections() >= 1; }, 20000));
    }
    closeApplication();
  }
}

TEST_F(ComposedApplication, OrdersQueuedWhenTheApplicationClosedAreSentAfterTheNextStartOnce) {
  fake::QueueRoutes queue(service);
  startApplication();
  ASSERT_NO_FATAL_FAILURE(signInOnThePage());
  // An order saved at the counter, and the application closed before the
  // queue's next turn could send it.
  const std::int64_t localId = 1'765'000'000'000;
  const mezalo::Json row{{"id", localId},
                         {"order_amount", 45000},
                         {"restaurant_discount_amount", 0},
                         {"total_tax_amount", 0},
                         {"payment_status", "unpaid"},
                         {"order_status", "confirmed"},
                         {"order_type", "indoor"},
                         {"restaurant_id", restaurant.restId},
                         {"table_number", 3},
                         {"created_at", 0}};
  ASSERT_TRUE(mezalo::find<mezalo::OrderController>().placeOrder(row, mezalo::Json::array(), {}));
  closeApplication();
  const QString place = QStringLiteral("/api/v1/vendor/pos/place-order");
  ASSERT_TRUE(service.requestsTo(place).isEmpty());

  // The next start holds the login again and the queue sends the order, once.
  startApplication();
  ASSERT_EQ(nav().currentRoute(), dashboard());
  ASSERT_TRUE(waitUntil([&] { return queue.acceptedOrders() == 1; }, 20000));
  ASSERT_TRUE(waitUntil(
      [&] { return mezalo::RequestStore(mezalo::DatabaseHelper::instance()).pendingRequestCount().value_or(-1) == 0; },
      20000));
  EXPECT_EQ(service.requestsTo(place).size(), 1);
  EXPECT_EQ(service.requestsTo(place).first().header("Authorization"),
            QByteArray("Bearer ") + restaurant.token.toUtf8());
}

}  // namespace
