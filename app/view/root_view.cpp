/*
 * Switches the window between three layers: a loading view, a failure page, and the pages with
 * their notices above them. start() and the failure page's retry lead to route(), which runs the
 * start-up steps and hands their result to finished(). A ready result goes on to rebuild(), which
 * opens the first page once; another result leads to a single automatic restart or to
 * showFailure(). The notices for storage, history and doubtful placements are driven by signals,
 * two of them connected through followStorage() and followDoubts() after construction.
 */
#include "view/root_view.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "controllers/auth/auth_controller.h"
#include "controllers/orders/placements_in_doubt.h"
#include "controllers/shell/localization_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/translate.h"
#include "registration.h"
#include "routes/route_helper.h"
#include "storage/backup_import/pending_import.h"
#include "storage/storage_space.h"
#include "view/base/dialogs/qt_ui_host.h"
#include "view/base/frame/navigator.h"
#include "view/base/layout/loading.h"
#include "view/base/theme/style_roles.h"
#include "view/base/theme/theme_applier.h"
#include "view/screens/splash/no_internet_screen.h"

namespace mezalo {

namespace {
const QString kSplashPath = QStringLiteral("/splash");
}  // namespace

RootView::RootView(QtUiHost& host, const Services& services, Hooks hooks, QWidget* parent)
    : QWidget(parent),
      host_(host),
      services_(services),
      hooks_(std::move(hooks)),
      sequence_(new StartupSequence(startupServices(), this)),
      layers_(new QStackedLayout(this)) {
  setObjectName(QStringLiteral("rootView"));
  loading_ = new Loading(this);
  failure_ = new NoInternetScreen(this);
  failure_->setObjectName(QStringLiteral("startupFailure"));
  // The pages sit in the navigator; each framed page covers its own body
  // while the loading flag is on (DurvanScaffold).
  // Above them, the lasting notice of a full disk.
  pagesHolder_ = new QWidget(this);
  pagesHolder_->setObjectName(QStringLiteral("pagesHolder"));
  auto* column = new QVBoxLayout(pagesHolder_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  storageNotice_ = new QLabel(storageNoticeText(), pagesHolder_);
  storageNotice_->setObjectName(QStringLiteral("storageNotice"));
  storageNotice_->setWordWrap(true);
  storageNotice_->setAlignment(Qt::AlignCenter);
  setRole(storageNotice_, "windowNotice");
  storageNotice_->hide();
  historyNotice_ = new QLabel(historyNoticeText(), pagesHolder_);
  historyNotice_->setObjectName(QStringLiteral("historyNotice"));
  historyNotice_->setWordWrap(true);
  historyNotice_->setAlignment(Qt::AlignCenter);
  setRole(historyNotice_, "windowNotice");
  historyNotice_->hide();
  // Below it, the placements the cashier decides on.
  doubtNotice_ = new QFrame(pagesHolder_);
  doubtNotice_->setObjectName(QStringLiteral("doubtNotice"));
  setRole(doubtNotice_, "doubtNotice");
  // showDoubts() casts this layout back to QVBoxLayout without a check, so the two must change
  // together.
  new QVBoxLayout(doubtNotice_);
  doubtNotice_->hide();
  navigator_ = new Navigator(pagesHolder_);
  connect(navigator_, &Navigator::currentChanged, this, &RootView::showHistoryNotice);
  column->addWidget(storageNotice_);
  column->addWidget(historyNotice_);
  column->addWidget(doubtNotice_);
  // The stretch gives the navigator all the height the notices leave; a hidden notice takes none.
  column->addWidget(navigator_, 1);
  layers_->addWidget(loading_);
  layers_->addWidget(failure_);
  layers_->addWidget(pagesHolder_);
  layers_->setCurrentWidget(loading_);
  connect(failure_, &NoInternetScreen::retryRequested, this, &RootView::retry);

  // The first frame looks these up, so they are made now.
  ThemeController& theme = services_.theme();
  LocalizationController& localization = services_.localization();
  connect(&theme, &ThemeController::changed, this, &RootView::rebuild);
  connect(&localization, &LocalizationController::changed, this, &RootView::applyLanguageDirection);
  applyLanguageDirection();
  // Applied before any start-up step runs, so the loading view already has colours and font.
  applyTheme(theme.currentTheme());
}

RootView::~RootView() = default;

QString RootView::storageNoticeText() {
  return QStringLiteral(
      "دیسک پر است: تا آزاد شدن جا چیزی ذخیره نمی‌شود، نه سفارش‌ها و درخواست‌های صف و نه داده‌های تازه از سرور. "
      "فضای دیسک را آزاد کنید.");
}

QString RootView::historyNoticeText() {
  return QStringLiteral(
      "تاریخچه‌ی رستوران کامل وارد نشده است: فهرست‌ها و گزارش‌ها بخشی از سفارش‌ها را ندارند. ورود آن در شروع بعدی "
      "برنامه از سر گرفته می‌شود.");
}

// Runs on each page change and reads the import record anew, so the notice comes or goes with the
// next navigation and not at the moment the record changes. On a route such as "/installation" the
// database is not read at all.
void RootView::showHistoryNotice(const QString& route) {
  // The installation page is the import itself; elsewhere the record says.
  const bool importing = route.startsWith(QStringLiteral("/installation"));
  historyNotice_->setVisible(!importing && PendingImport::read(services_.database()).has_value());
}

void RootView::followStorage(const StorageSpace& space) {
  // Dropping the old link lets this be called again with another object without two sources
  // driving one notice. On the first call there is no connection yet, and the disconnect has no
  // effect.
  disconnect(storageLink_);
  // Changed inside the write that failed or stored: shown from the event loop.
  storageLink_ =
      connect(&space, &StorageSpace::fullChanged, storageNotice_, &QWidget::setVisible, Qt::QueuedConnection);
  // The signal reports changes only, so a disk already full at this point has to be read directly.
  storageNotice_->setVisible(space.full());
}

QString RootView::sendAgainText() { return QStringLiteral("ارسال دوباره"); }
QString RootView::keepWaitingText() { return QStringLiteral("منتظر می‌مانم"); }

void RootView::followDoubts(PlacementsInDoubt& doubts) {
  disconnect(doubtsLink_);
  doubts_ = &doubts;
  // Changed inside the queue's handling of a frame: shown from the event loop.
  doubtsLink_ = connect(&doubts, &PlacementsInDoubt::changed, this, &RootView::showDoubts, Qt::QueuedConnection);
  showDoubts();
}

void RootView::showDoubts() {
  auto* rows = static_cast<QVBoxLayout*>(doubtNotice_->layout());
  // Rebuilds the rows from nothing each time. Deleting a layout item does not delete its widget,
  // so both are released; deleteLater() keeps the old row alive until control is back in the event
  // loop.
  while (QLayoutItem* item = rows->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  const std::vector<PlacementsInDoubt::Item> items =
      doubts_ ? doubts_->items() : std::vector<PlacementsInDoubt::Item>{};
  for (const PlacementsInDoubt::Item& item : items) {
    auto* row = new QWidget(doubtNotice_);
    row->setObjectName(QStringLiteral("doubt_%1").arg(item.orderId));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 6, 12, 6);
    auto* text = new QLabel(PlacementsInDoubt::text(item), row);
    text->setWordWrap(true);
    setRole(text, "doubtText");
    line->addWidget(text, 1);
    auto* again = new QPushButton(sendAgainText(), row);
    again->setObjectName(QStringLiteral("sendAgain"));
    setRole(again, "noticeButton");
    line->addWidget(again);
    // The button can outlive the list it was made from, so the handlers keep the request id by
    // value and a guarded pointer, and a click after the object is gone does nothing.
    QPointer<PlacementsInDoubt> doubts = doubts_;
    const std::int64_t id = item.requestId;
    connect(again, &QPushButton::clicked, this, [doubts, id] {
      if (doubts) doubts->sendAgain(id);
    });
    // An item already marked as waiting offers only the send-again button. With two items, one of
    // them waiting, the notice has two rows and three buttons in all.
    if (!item.waiting) {
      auto* wait = new QPushButton(keepWaitingText(), row);
      wait->setObjectName(QStringLiteral("keepWaiting"));
      setRole(wait, "noticeButton");
      line->addWidget(wait);
      connect(wait, &QPushButton::clicked, this, [doubts, id] {
        if (doubts) doubts->keepWaiting(id);
      });
    }
    rows->addWidget(row);
  }
  doubtNotice_->setVisible(!items.empty());
}

void RootView::start() {
  restartedForSplash_ = false;
  // Runs from the event loop, so start() returns before the first step begins.
  QTimer::singleShot(0, this, &RootView::route);
}

void RootView::retry() {
  // Ignored while the steps run and once the pages are open, since route() would cover them with
  // the loading view.
  if (running_ || firstPageShown_) return;
  restartedForSplash_ = false;
  route();
}

bool RootView::isShowingLoading() const { return layers_->currentWidget() == loading_; }
bool RootView::isShowingFailure() const { return layers_->currentWidget() == failure_; }

void RootView::route() {
  if (running_) return;
  running_ = true;
  layers_->setCurrentWidget(loading_);
  // The result may arrive after this view is destroyed; the guarded pointer then drops it.
  QPointer<RootView> self(this);
  auto done = [self](const StartupSequence::Result& result) {
    if (self) self->finished(result);
  };
  if (hooks_.startup)
    hooks_.startup(std::move(done));
  else
    sequence_->run(std::move(done));
}

void RootView::finished(const StartupSequence::Result& result) {
  // Cleared before anything else, because the restart below calls route(), which returns at once
  // while this is set.
  running_ = false;
  lastResult_ = result;
  if (result.outcome == StartupSequence::Outcome::Ready) {
    // The steps build the themes last; building them shows the frame.
    ThemeController& theme = services_.theme();
    // With the themes already built there is no build left to trigger rebuild(), so it is called
    // directly.
    if (theme.themesPending())
      theme.getTheme();
    else
      rebuild();
    return;
  }
  // A 401 to the configuration request cleared the login and asked for the
  // splash page, which starts over. Before the frame exists the root view is
  // that start: it runs the steps again, now without a login, and the frame
  // then opens on sign-in.
  const bool splashAsked = host_.takePendingRoutes(kSplashPath) > 0;
  // Allows one automatic restart for each start() or retry(). If the first run fails with a splash
  // request, the steps run again; if the second fails the same way, the flag is already set and
  // the failure page appears, so a repeated refusal cannot loop.
  if (splashAsked && !restartedForSplash_) {
    restartedForSplash_ = true;
    qCDebug(lcUi) << "start-up: the login was refused; starting again without it";
    route();
    return;
  }
  showFailure(result);
}

QString RootView::addressRefusedText() {
  return QStringLiteral(
      "نشانی سرویس در تنظیمات برنامه پذیرفته نیست: تا درست نشود، برنامه به هیچ سروری وصل نمی‌شود.");
}

void RootView::showFailure(const StartupSequence::Result& result) {
  // The settings are read once: running the steps again cannot help.
  failure_->retryButton()->setVisible(result.outcome != StartupSequence::Outcome::AddressRefused);
  // The order matters: a refused address is told apart first, then a failed configuration with and
  // without a connection, and the rest share one general message. Only the first and last cases
  // pass on the error text.
  if (result.outcome == StartupSequence::Outcome::AddressRefused) {
    failure_->setMessage(addressRefusedText(), result.error);
  } else if (result.outcome == StartupSequence::Outcome::ConfigFailed && !result.hasConnection) {
    failure_->setMessage(trKey(QStringLiteral("no_internet_connection")));
  } else if (result.outcome == StartupSequence::Outcome::ConfigFailed) {
    failure_->setMessage(trKey(QStringLiteral("config_not_loaded")));
  } else {
    failure_->setMessage(trKey(QStringLiteral("startup_failed")), result.error);
  }
  layers_->setCurrentWidget(failure_);
}

void RootView::rebuild() {
  const ThemeController& theme = services_.theme();
  applyTheme(theme.currentTheme());
  if (theme.themesPending()) {
    // A theme change while the failure page is up must not replace it with the loading view: no
    // steps would be running, and the retry button would be out of reach.
    if (!isShowingFailure()) layers_->setCurrentWidget(loading_);
    return;
  }
  layers_->setCurrentWidget(pagesHolder_);
  if (firstPageShown_) return;  // later rebuilds keep the page stack
  // Set before the first page is opened, so a nested call returns above and does not replace the
  // page stack a second time.
  firstPageShown_ = true;
  // The hook, when given, decides in place of the auth controller.
  const bool loggedIn = hooks_.isLoggedIn ? hooks_.isLoggedIn() : services_.auth().isLoggedIn();
  navigator_->replaceAll(StartupSequence::firstRoute(loggedIn, services_.database()));
  // Navigation asked for while loading follows the first page.
  host_.setNavigator(navigator_);
}

void RootView::applyLanguageDirection() {
  // Both calls are needed: a direction set on a widget itself no longer follows the application's,
  // so it has to be renewed here at each language change. "fa" gives right to left, "en" left to
  // right.
  const Qt::LayoutDirection dir =
      isRightToLeftLanguage(LocalizationController::locale().languageCode) ? Qt::RightToLeft : Qt::LeftToRight;
  QApplication::setLayoutDirection(dir);
  setLayoutDirection(dir);
}

}  // namespace mezalo
