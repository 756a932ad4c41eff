#include "view/base/qt_ui_host.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/shell/theme_controller.h"
#include "view/base/loading.h"
#include "view/base/navigator.h"

namespace mezalo {

namespace {
enum NavMode { kPush, kReplace, kReplaceAll, kPop };
}

SnackBar::SnackBar(const QString& text, bool isError, QWidget* parent) : QLabel(text, parent), isError_(isError) {
  setObjectName(isError ? QStringLiteral("snackBarError") : QStringLiteral("snackBarSuccess"));
  setWordWrap(true);
  setAlignment(Qt::AlignCenter);
  setLayoutDirection(Qt::RightToLeft);
  fill_ = QColor(isError ? lightTheme().schemeError : lightTheme().canvas);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, Qt::white);
  setPalette(p);
  setMargin(12);
  timer_.setSingleShot(true);
  timer_.setInterval(kDurationMs);
  connect(&timer_, &QTimer::timeout, this, &QObject::deleteLater);
  timer_.start();
}

void SnackBar::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill_);
    painter.drawRoundedRect(rect(), 8, 8);
  }
  QLabel::paintEvent(event);
}

void SnackBar::mousePressEvent(QMouseEvent* event) { pressX_ = static_cast<int>(event->position().x()); }

void SnackBar::mouseReleaseEvent(QMouseEvent* event) {
  if (std::abs(static_cast<int>(event->position().x()) - pressX_) > width() / 4) deleteLater();
}

ConfirmDialog::ConfirmDialog(const QString& text, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("confirmDialog"));
  setWindowTitle(QStringLiteral("آیا مطمئنید؟"));
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("آیا مطمئنید؟"), this);
  title->setObjectName(QStringLiteral("confirmTitle"));
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  if (!text.isEmpty()) {
    auto* body = new QLabel(text, this);
    body->setObjectName(QStringLiteral("confirmText"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignCenter);
    layout->addWidget(body);
  }
  auto* buttons = new QHBoxLayout;
  yes_ = new QPushButton(QStringLiteral("بله"), this);
  no_ = new QPushButton(QStringLiteral("خیر"), this);
  yes_->setObjectName(QStringLiteral("confirmYes"));
  no_->setObjectName(QStringLiteral("confirmNo"));
  buttons->addWidget(yes_);
  buttons->addWidget(no_);
  layout->addLayout(buttons);
  connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
  connect(no_, &QPushButton::clicked, this, &QDialog::reject);
}

QtUiHost::QtUiHost(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

QtUiHost::~QtUiHost() {
  if (&uiHost() == this) setUiHost(nullptr);
  // Dialogs still open or waiting for deletion go with the host, at once.
  for (const QPointer<ConfirmDialog>& d : std::exchange(dialogs_, {})) delete d.data();
}

void QtUiHost::setNavigator(Navigator* navigator) {
  navigator_ = navigator;
  const auto waiting = std::exchange(pending_, {});
  for (const auto& [mode, route] : waiting) navigate(mode, route);
}

int QtUiHost::takePendingRoutes(const QString& path) {
  return static_cast<int>(pending_.removeIf(
      [&path](const std::pair<int, QString>& p) { return RouteHelper::parseRoute(p.second).path == path; }));
}

void QtUiHost::setLoadingContainer(LoadingContainer* container) {
  container_ = container;
  if (container_) container_->setLoading(loading_);
}

void QtUiHost::showSnackBar(const QString& text, bool isError) {
  if (text.isEmpty() || !window_) return;
  auto* snack = new SnackBar(text, isError, window_);
  snacks_.append(snack);
  // Re-stack once the bar is fully gone (its pointer is cleared by then).
  connect(snack, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { layoutSnackBars(); }); });
  snack->show();
  layoutSnackBars();
}

QList<SnackBar*> QtUiHost::snackBars() const {
  QList<SnackBar*> out;
  for (const auto& s : snacks_)
    if (!s.isNull()) out.append(s.data());
  return out;
}

void QtUiHost::layoutSnackBars() {
  snacks_.removeIf([](const QPointer<SnackBar>& s) { return s.isNull(); });
  if (!window_) return;
  const int w = window_->width();
  // At desktop-like widths the bar keeps to the left part of the window.
  const int rightMargin = PlatformHelper::isDesktopLike(w) ? w * 70 / 100 : 16;
  const int barWidth = std::max(120, w - rightMargin - 16);
  int bottom = window_->height() - 16;
  for (qsizetype i = snacks_.size() - 1; i >= 0; --i) {
    SnackBar* s = snacks_[i];
    s->setFixedWidth(barWidth);
    s->adjustSize();
    bottom -= s->height();
    s->move(16, bottom);
    s->raise();
    bottom -= 8;
  }
}

void QtUiHost::setLoading(bool on) {
  if (loading_ == on) return;
  loading_ = on;
  if (container_) container_->setLoading(on);
  Q_EMIT loadingChanged(on);
}

void QtUiHost::pushRoute(const QString& route) { navigate(kPush, route); }
void QtUiHost::replaceRoute(const QString& route) { navigate(kReplace, route); }
void QtUiHost::replaceAllRoutes(const QString& route) { navigate(kReplaceAll, route); }
void QtUiHost::popRoute() { navigate(kPop, {}); }

void QtUiHost::navigate(int mode, const QString& route) {
  if (!navigator_) {
    pending_.append({mode, route});
    return;
  }
  switch (mode) {
    case kPush:
      navigator_->push(route);
      break;
    case kReplace:
      navigator_->replace(route);
      break;
    case kReplaceAll:
      navigator_->replaceAll(route);
      break;
    default:
      navigator_->pop();
      break;
  }
}

void QtUiHost::confirm(const QString& text, std::function<void(bool)> answer) {
  auto* dialog = new ConfirmDialog(text, window_);
  confirm_ = dialog;
  dialogs_.removeIf([](const QPointer<ConfirmDialog>& d) { return d.isNull(); });
  dialogs_.append(dialog);
  connect(dialog, &QDialog::finished, this, [dialog, answer = std::move(answer)](int result) {
    dialog->deleteLater();
    if (answer) answer(result == QDialog::Accepted);
  });
  dialog->open();
}

}  // namespace mezalo
