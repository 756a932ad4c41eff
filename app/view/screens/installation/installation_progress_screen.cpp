/*
 * Shows the progress of the first run's installation and decides where its end leads. An
 * InstallationProcess does the work; on each change refresh reads its progress, text and stage and
 * sets the widgets from them. A finished import opens the application. A failed download offers a
 * retry or going on without the backup, a failed import a retry or signing out.
 */
#include "view/screens/installation/installation_progress_screen.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "controllers/auth/splash_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/translate.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "routes/route_helper.h"
#include "storage/database_helper.h"
#include "sync/live_channel.h"
#include "sync/update_type_storage.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {
// Progress from 0 to 1 is shown in thousandths, so 0.256 becomes the bar value 256.
constexpr int kBarSteps = 1000;
const char* const kDoneGreen = "#43a047";
}  // namespace

InstallationProgressScreen::InstallationProgressScreen(const Services& services, QString downloadUrl, QWidget* parent)
    : QWidget(parent),
      services_(services),
      downloadUrl_(std::move(downloadUrl)),
      process_(new InstallationProcess(updateTypeStorage(services.database()), this)) {
  setObjectName(QStringLiteral("installationScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(48, 24, 48, 24);
  layout->addStretch();

  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("installationProgress"));
  bar_->setRange(0, kBarSteps);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  bar_->setFixedHeight(10);
  layout->addWidget(bar_);
  layout->addSpacing(16);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("installationStatus"));
  status_->setAlignment(Qt::AlignCenter);
  status_->setWordWrap(true);
  QFont f = status_->font();
  f.setPointSize(16);
  status_->setFont(f);
  layout->addWidget(status_);
  layout->addSpacing(12);

  check_ = new QLabel(this);
  check_->setObjectName(QStringLiteral("installationCheck"));
  check_->setPixmap(PaintedIcons::check(48, QColor(QString::fromLatin1(kDoneGreen))));
  check_->setFixedSize(48, 48);
  layout->addWidget(check_, 0, Qt::AlignHCenter);

  // One holder for the three buttons: hiding it hides them all, and refresh then only has to
  // choose which one stands beside the retry.
  failureButtons_ = new QWidget(this);
  auto* buttons = new QHBoxLayout(failureButtons_);
  buttons->addStretch();
  retry_ = new QPushButton(trKey(QStringLiteral("retry")), failureButtons_);
  retry_->setObjectName(QStringLiteral("installationRetry"));
  continue_ = new QPushButton(trKey(QStringLiteral("continue")), failureButtons_);
  continue_->setObjectName(QStringLiteral("installationContinue"));
  signOut_ = new QPushButton(trKey(QStringLiteral("sign_out")), failureButtons_);
  signOut_->setObjectName(QStringLiteral("installationSignOut"));
  buttons->addWidget(retry_);
  buttons->addWidget(continue_);
  buttons->addWidget(signOut_);
  buttons->addStretch();
  layout->addWidget(failureButtons_);
  layout->addStretch();

  connect(process_, &InstallationProcess::changed, this, &InstallationProgressScreen::refresh);
  connect(process_, &InstallationProcess::finished, this, [this](bool imported) {
    // The last stage is drawn first. After a failure that is all that happens here, and the page
    // waits for one of its buttons.
    refresh();
    if (imported) openApplication();
  });
  connect(retry_, &QPushButton::clicked, this, [this] { process_->start(QUrl(downloadUrl_)); });
  // Going on without the backup: the live channel brings the rows instead.
  connect(continue_, &QPushButton::clicked, this, &InstallationProgressScreen::openApplication);
  connect(signOut_, &QPushButton::clicked, this, &InstallationProgressScreen::signOut);
  // Sets the first state by hand, so that the check and the failure buttons follow the stage
  // before any change is reported.
  refresh();

  // Started once the page is in place, not while the page stack builds it.
  QMetaObject::invokeMethod(
      this, [this] { process_->start(QUrl(downloadUrl_)); }, Qt::QueuedConnection);
}

InstallationProgressScreen::~InstallationProgressScreen() = default;

// A maximum of 0 is how refresh marks an unknown size; with a known one it is kBarSteps.
bool InstallationProgressScreen::isIndeterminate() const { return bar_->maximum() == 0; }

void InstallationProgressScreen::refresh() {
  const double progress = process_->progress();
  // NaN needs its own test: it compares false with everything, so the first condition alone would
  // let it through to the rounding below.
  if (progress < 0 || std::isnan(progress)) {
    bar_->setRange(0, 0);  // the size is unknown: a moving bar, no value
  } else {
    bar_->setRange(0, kBarSteps);
    // Capped at 1 because QProgressBar ignores a value outside its range: 1.2 gives 1000, and
    // 0.3337 gives 334.
    bar_->setValue(static_cast<int>(std::lround(std::min(progress, 1.0) * kBarSteps)));
  }
  const QString text = process_->statusText();
  status_->setText(text);
  // The check follows the text and not the stage: it shows only while the status is exactly
  // kFinishedText.
  check_->setVisible(text == QString::fromUtf8(InstallationProcess::kFinishedText));

  const InstallationProcess::Stage stage = process_->stage();
  const bool downloadFailed = stage == InstallationProcess::Stage::DownloadFailed;
  const bool importFailed = stage == InstallationProcess::Stage::ImportFailed;
  failureButtons_->setVisible(downloadFailed || importFailed);
  // The retry needs no line here, as it shows whenever its holder does. Only a failed download can
  // be passed over.
  continue_->setVisible(downloadFailed);
  signOut_->setVisible(importFailed);
  // The null role takes the error look off again once a retry has left the failed stage.
  setTextRole(status_, downloadFailed || importFailed ? "error" : nullptr);
}

// Reached after a finished import and from the continue button. People who cannot be loaded are
// only logged and do not keep the application from opening. Replacing the routes comes last, as it
// takes this page away.
void InstallationProgressScreen::openApplication() {
  services_.live().initSocket();
  if (auto loaded = services_.users().init(); !loaded)
    qCDebug(lcUi).noquote() << "first run: the people could not be loaded:" << loaded.error().message;
  uiHost().replaceAllRoutes(RouteHelper::getInitialRoute(currentRestId(), false, true));
}

void InstallationProgressScreen::signOut() {
  // The backup holds every row of the restaurant: it goes with the login.
  QFile::remove(InstallationProcess::backupPath());
  // Disabled until the reply, so that a second press cannot start another logout.
  signOut_->setEnabled(false);
  QPointer<InstallationProgressScreen> self(this);
  services_.splash().logout([self](const SplashController::LogoutResult& result) {
    // The reply may come after the page is gone. The button is touched only if the page still
    // exists, while a failed logout is reported either way, with a general text when the result
    // has no message.
    if (self) self->signOut_->setEnabled(true);
    if (!result.signedOut)
      showCustomSnackBar(result.message.isEmpty() ? QStringLiteral("خطایی پیش آمده") : result.message, true);
  });
}

}  // namespace mezalo
