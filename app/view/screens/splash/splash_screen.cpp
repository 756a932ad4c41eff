/*
 * Decodes the route's two optional arguments, then drives the page from load to next route.
 * begin() runs from the event loop, subscribes to connectivity, prepares the shared data and
 * starts route(), which loads the configuration, waits and hands over to chooseNext().
 * Connectivity changes and the retry button enter the same route(), and routing_ lets one step
 * through at a time. Which of the two stacked views is visible follows the controller's
 * hasConnection() each time it signals a change.
 */
#include "view/screens/splash/splash_screen.h"

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "controllers/auth/auth_controller.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/shell/localization_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/translate.h"
#include "platform/ui_host.h"
#include "util/json.h"
#include "view/base/dialogs/qt_ui_host.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/painted_icons.h"
#include "view/screens/splash/no_internet_screen.h"

namespace mezalo {

namespace {

constexpr std::int64_t kRoutingWaitMs = 1000;
// The offline notice stays until the link is back (6000 seconds).
constexpr int kOfflineNoticeMs = 6000 * 1000;

// Blanks are turned back into "+" before decoding, so "ab c" is read as "ab+c". Decoding is
// strict: one invalid character rejects the whole value instead of being skipped. JSON that is not
// an object, such as a list or a number, also gives nullopt.
std::optional<Json> decodeArgument(const QString& value) {
  if (value.isEmpty() || value == QStringLiteral("null")) return std::nullopt;
  QString text = value;
  text.replace(QLatin1Char(' '), QLatin1Char('+'));
  const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok) return std::nullopt;
  const QByteArray& bytes = decoded.decoded;
  auto json = decodeJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!json || !json->is_object()) return std::nullopt;
  return *json;
}

// An argument that decodeArgument rejects is dropped silently; one that is a JSON object but does
// not fit Body is logged first. Either way the page opens without it.
template <class Body>
std::optional<Body> readArgument(const ParsedRoute& route, const QString& key) {
  auto json = decodeArgument(route.text(key));
  if (!json) return std::nullopt;
  auto body = Body::fromJson(*json);
  if (!body) {
    qCDebug(lcUi).noquote() << "splash: unreadable" << key << "argument:" << body.error().message;
    return std::nullopt;
  }
  return *body;
}

}  // namespace

SplashScreen::SplashScreen(SplashController& splash, std::optional<NotificationBody> notification,
                           std::optional<DeepLinkBody> link, QWidget* parent)
    : QWidget(parent), splash_(splash), notification_(std::move(notification)), link_(std::move(link)) {
  setObjectName(QStringLiteral("splashScreen"));
  views_ = new QStackedLayout(this);

  logo_ = new QWidget(this);
  logo_->setObjectName(QStringLiteral("splashLogo"));
  auto* column = new QVBoxLayout(logo_);
  column->addStretch();
  auto* mark = new QLabel(logo_);
  mark->setPixmap(PaintedIcons::logo(100, QColor(activeTheme().schemePrimary)));
  column->addWidget(mark, 0, Qt::AlignHCenter);
  column->addSpacing(20);
  auto* name = new QLabel(trKey(QStringLiteral("app_name")), logo_);
  name->setObjectName(QStringLiteral("splashName"));
  name->setAlignment(Qt::AlignCenter);
  name->setMinimumWidth(150);  // a longer name widens it, never cut
  QFont f = name->font();
  f.setPixelSize(34);
  f.setBold(true);
  name->setFont(f);
  column->addWidget(name, 0, Qt::AlignHCenter);
  column->addStretch();
  views_->addWidget(logo_);

  noInternet_ = new NoInternetScreen(this);
  views_->addWidget(noInternet_);
  views_->setCurrentWidget(logo_);

  connect(&splash_, &SplashController::changed, this, &SplashScreen::rebuild);
  connect(noInternet_, &NoInternetScreen::retryRequested, this, &SplashScreen::retry);
  // Started once the page is in place, not while the page stack builds it.
  QMetaObject::invokeMethod(this, &SplashScreen::begin, Qt::QueuedConnection);
}

// The timer may still be pending when the page goes; 0 means none is set.
SplashScreen::~SplashScreen() {
  if (wait_) appClock().cancel(wait_);
}

SplashScreen* SplashScreen::fromRoute(SplashController& splash, const ParsedRoute& route, QWidget* parent) {
  return new SplashScreen(splash, readArgument<NotificationBody>(route, QStringLiteral("data")),
                          readArgument<DeepLinkBody>(route, QStringLiteral("link")), parent);
}

bool SplashScreen::isShowingNoInternet() const { return views_->currentWidget() == noInternet_; }

// The subscription comes before the first reading, and that reading uses up firstEvent_, so it
// neither shows a snack bar nor routes. The explicit route() at the end makes the first load
// happen whatever the link state is.
void SplashScreen::begin() {
  ConnectivityMonitor& links = appConnectivity();
  connect(&links, &ConnectivityMonitor::changed, this, &SplashScreen::onConnectivity);
  // The state at subscription is the stream's first result: remembered, not announced.
  onConnectivity(links.current());
  splash_.initSharedData();
  route();
}

void SplashScreen::onConnectivity(const QList<LinkKind>& kinds) {
  if (lastLinks_ && *lastLinks_ == kinds) return;  // only changes pass
  lastLinks_ = kinds;
  if (firstEvent_) {
    firstEvent_ = false;
    return;
  }
  // A wired link counts: this is a desktop counter.
  const bool online = countsAsConnected(kinds);
  // A change from one connected list to another also lands here, so it is announced and routes
  // again unless a step is running.
  if (online) {
    if (auto* host = dynamic_cast<QtUiHost*>(&uiHost()); host && offlineNotice_) host->dismissSnackBar(offlineNotice_);
    offlineNotice_ = 0;
    showCustomSnackBar(trKey(QStringLiteral("connected")), false);
    route();
  } else {
    // The notice stays until the link is back.
    if (auto* host = dynamic_cast<QtUiHost*>(&uiHost()))
      offlineNotice_ = host->showSnackBarFor(trKey(QStringLiteral("no_connection")), true, kOfflineNoticeMs);
    else
      showCustomSnackBar(trKey(QStringLiteral("no_connection")), true);
  }
}

// routing_ stays set from here until the load fails or the wait ends, so a call during the
// one-second wait returns at once and does not raise routingSteps_. The restaurant id is read
// before loading, and that same value chooses the next page.
void SplashScreen::route() {
  if (routing_) return;
  routing_ = true;
  ++routingSteps_;
  const std::int64_t restId = currentRestId();
  QPointer<SplashScreen> self(this);
  // The answer can arrive after the page is deleted; the guarded pointer is then null and nothing
  // is touched.
  splash_.getConfigData(this, [self, restId](mezalo::Result<bool> loaded) {
    if (!self) return;
    // Two failures end the step: an error, which is logged, and a plain false, which is not.
    if (!loaded || !*loaded) {
      if (!loaded) qCDebug(lcUi).noquote() << "splash: the configuration could not be read:" << loaded.error();
      self->routing_ = false;  // the view shows what the failure left
      return;
    }
    self->wait_ = appClock().callLater(kRoutingWaitMs, self, [self, restId] {
      if (!self) return;
      // Both members are cleared before chooseNext, which may replace this page; the destructor
      // then finds no timer to cancel.
      self->wait_ = 0;
      self->routing_ = false;
      self->chooseNext(restId);
    });
  });
}

// With no next route the splash page simply stays.
void SplashScreen::chooseNext(std::int64_t restId) {
  if (auto next = splash_.nextRoute(restId, notification_, link_)) uiHost().replaceRoute(*next);
}

void SplashScreen::rebuild() {
  views_->setCurrentWidget(splash_.hasConnection() ? logo_ : static_cast<QWidget*>(noInternet_));
}

// The logo is shown at once, before the load answers; a later signal from the controller may
// switch back through rebuild().
void SplashScreen::retry() {
  if (!countsAsConnected(appConnectivity().current())) return;  // still offline: nothing happens
  views_->setCurrentWidget(logo_);
  route();
}

}  // namespace mezalo
