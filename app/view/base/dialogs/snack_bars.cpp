/*
 * Shows the two passing messages of a window: the strip at its foot and the validation notice that
 * slides in from the top. Both are built hidden under their window and do nothing until start(),
 * which places them, shows them and sets a timer on the application's clock. The timer or the
 * user's mouse leads to dismiss(), which works once, emits dismissed and has the widget delete
 * itself. Code that keeps a pointer to either must therefore expect it to vanish.
 */
#include "view/base/dialogs/snack_bars.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include "controllers/shell/theme_controller.h"
#include "view/base/dialogs/qt_ui_host.h"
#include "view/base/layout/clock_animation.h"
#include "view/base/layout/modal_barrier.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {
const QColor kRed(0xF4, 0x43, 0x36);
const QColor kGreen(0x4C, 0xAF, 0x50);

// Whether a dialog stands over `window` now (its dim darkens the window).
bool dialogOver(const QWidget* window) {
  // Hidden dialogs do not count, nor do dialogs that stand over another window.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(top);
    if (dialog && dialog->isVisible() && windowBehind(dialog) == window) return true;
  }
  return false;
}
}  // namespace

// The look fixes the colour, the margins and the default time. setDuration() can replace the time,
// but only before start(), which reads it once.
SnackBar::SnackBar(const QString& text, Look look, QWidget* window)
    : QWidget(window),
      look_(look),
      durationMs_(look == Look::Plain ? kPlainMs : kFloatingMs),
      label_(new QLabel(text, this)) {
  setObjectName(look == Look::FloatingError     ? QStringLiteral("snackBarError")
                : look == Look::FloatingSuccess ? QStringLiteral("snackBarSuccess")
                                                : QStringLiteral("snackBarPlain"));
  fill_ = look == Look::FloatingSuccess ? kGreen : kRed;
  setLayoutDirection(Qt::RightToLeft);
  label_->setObjectName(QStringLiteral("snackBarText"));
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
  setTextRole(label_, "onPrimary");
  const TextStyle medium = styles::robotoMedium();
  QFont f = label_->font();
  f.setPixelSize(medium.size);
  f.setWeight(QFont::Weight(medium.weight));
  label_->setFont(f);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->setContentsMargins(look == Look::Plain ? QMargins(20, 10, 20, 10) : QMargins(16, 14, 16, 14));
  // A dialog that opens while the strip is shown must not dim it.
  // Queued: the change arrives inside the window system's event, and placing
  // may turn the strip's own window into a child again.
  connect(
      qApp, &QGuiApplication::focusWindowChanged, this,
      [this] {
        // A strip that is not on screen yet is left alone; start() places it.
        if (isVisible()) place();
      },
      Qt::QueuedConnection);
}

QString SnackBar::text() const { return label_->text(); }
QMargins SnackBar::padding() const { return layout()->contentsMargins(); }

// The right margin decides the width. A window 400 wide that is not desktop-like gives 400 - 10 -
// 10 = 380; one 1000 wide that is desktop-like has a right margin of 700 and gives 290. The width
// never falls below 1, however narrow the window.
QRect SnackBar::floatingGeometry(QSize windowSize, int height) {
  const int w = windowSize.width();
  const int right = PlatformHelper::isDesktopLike(w) ? w * 70 / 100 : kMargin;
  const int width = std::max(1, w - kMargin - right);
  return {kMargin, windowSize.height() - kMargin - height, width, height};
}

// Can be called again at any time: it compares the form the strip has now with the form it needs,
// changes it only when they differ, and then works out the box afresh from the window's current
// size.
void SnackBar::place() {
  QWidget* window = parentWidget();
  if (!window) return;
  // Over an open dialog the strip is a window of its own above it (a child
  // of the window would lie under the dialog's dim); otherwise a child of
  // the window, at its foot.
  const bool above = dialogOver(window);
  if (above != isWindow()) {
    // setParent() hides a widget, so whether it was visible has to be read before the call and
    // restored after it.
    const bool wasShown = isVisible();
    const Qt::WindowFlags ownWindow =
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    setParent(window, above ? ownWindow : Qt::WindowFlags(Qt::Widget));
    setAttribute(Qt::WA_ShowWithoutActivating, above);
    // Showing a window of its own may move the activation; the window that was active gets it back
    // below. The QPointer covers that window being destroyed meanwhile.
    const QPointer<QWidget> active = QApplication::activeWindow();
    if (wasShown) show();
    if (above && active && active != this && QApplication::activeWindow() != active) active->activateWindow();
  }
  // The width comes first, because the height of the wrapped text depends on it. The 0 passed as
  // height does not matter here, as only the width of the result is used.
  const int width = look_ == Look::Plain ? window->width() : floatingGeometry(window->size(), 0).width();
  const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
  QRect box = look_ == Look::Plain ? QRect(0, window->height() - height, width, height)
                                   : floatingGeometry(window->size(), height);
  // The geometry of a top-level window is in screen coordinates, that of a child in its parent's,
  // so only the separate window needs the mapping.
  if (above) box.moveTopLeft(window->mapToGlobal(box.topLeft()));
  setGeometry(box);
  raise();
}

// Undoes the mapping of place(): a strip with its own window is mapped back from the screen, while
// a child's geometry is already in window coordinates.
QRect SnackBar::boxInWindow() const {
  QWidget* window = parentWidget();
  if (!isWindow() || !window) return geometry();
  return {window->mapFromGlobal(geometry().topLeft()), geometry().size()};
}

void SnackBar::start() {
  // A strip never takes the keyboard from the window the user types in.
  const QPointer<QWidget> active = QApplication::activeWindow();
  // Placed before it is shown, so that it first appears in the right form and position.
  place();
  show();
  raise();
  if (isWindow() && active && active != this && QApplication::activeWindow() != active) active->activateWindow();
  appClock().callLater(durationMs(), this, [this] { dismiss(); });
}

void SnackBar::dismiss() {
  // Both the timer and a swipe end here, possibly for the same strip; the flag lets dismissed go
  // out only once.
  if (gone_) return;
  gone_ = true;
  hide();
  Q_EMIT dismissed();
  // Deferred, because the call may come from the strip's own mouse handler, which still has to
  // return.
  deleteLater();
}

void SnackBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill_);
  const qreal radius = look_ == Look::Plain ? 0 : 5;
  painter.drawRoundedRect(rect(), radius, radius);
}

void SnackBar::mousePressEvent(QMouseEvent* event) { pressX_ = static_cast<int>(event->position().x()); }

void SnackBar::mouseReleaseEvent(QMouseEvent* event) {
  // Only the sideways distance between press and release counts, in either direction. On a strip
  // 380 wide the limit is 95 pixels: 95 keeps it, 96 dismisses it.
  if (std::abs(static_cast<int>(event->position().x()) - pressX_) > width() / 4) dismiss();
}

// Creates no strip itself but leaves that to the host, so it keeps its turn in the queue. Without
// a widget or a host nothing is shown.
void CustomSnackBar::show(QWidget* context, const QString& message) {
  if (!context) return;
  if (QtUiHost* host = QtUiHost::serving(context)) host->showPlainSnackBar(message);
}

ValidationNotice::ValidationNotice(const QString& message, QWidget* window)
    : QWidget(window), slide_(new ClockAnimation(this)) {
  setObjectName(QStringLiteral("validationNotice"));
  setLayoutDirection(Qt::RightToLeft);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(4);
  title_ = new QLabel(QStringLiteral("خطا"), this);
  title_->setObjectName(QStringLiteral("noticeTitle"));
  QFont tf = title_->font();
  tf.setPixelSize(16);
  tf.setWeight(QFont::ExtraBold);
  title_->setFont(tf);
  message_ = new QLabel(message, this);
  message_->setObjectName(QStringLiteral("noticeMessage"));
  message_->setWordWrap(true);
  QFont mf = message_->font();
  mf.setPixelSize(14);
  mf.setWeight(QFont::Light);
  message_->setFont(mf);
  for (QLabel* l : {title_, message_}) {
    l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    setTextRole(l, "secondary");
  }
  column->addWidget(title_);
  column->addWidget(message_);
  // Every step of the slide places the notice anew, so it also takes up a window width that
  // changed since the last step.
  connect(slide_, &ClockAnimation::valueChanged, this, [this] { place(); });
}

QString ValidationNotice::title() const { return title_->text(); }
QString ValidationNotice::message() const { return message_->text(); }
double ValidationNotice::shown() const { return slide_->value(); }

void ValidationNotice::place() {
  QWidget* window = parentWidget();
  if (!window) return;
  const int width = std::max(1, window->width() - 2 * kSide);
  // The layout's height for this width leaves room for a wrapped message; the size hint serves
  // when no such height is given.
  const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
  // From just above the window down to 10 pixels below its top edge.
  const int top = static_cast<int>(-height + (height + kSide) * slide_->value());
  // With a height of 60 the top edge is at -60 for a value of 0, at -25 for 0.5 and at 10 for 1.
  setGeometry(kSide, top, width, height);
}

void ValidationNotice::start() {
  place();
  show();
  raise();
  slide_->animateTo(1, kSlideMs, ClockAnimation::Curve::EaseOut);
  // The clock runs from the start of the slide, so its 1000 ms are added to the 3000 ms of rest:
  // the notice begins to leave after 4000 ms.
  stay_ = appClock().callLater(kSlideMs + kStayMs, this, [this] { dismiss(); });
}

// Emits dismissed as the notice starts to leave, while it is still visible for the slide out.
// Further clicks during that slide are ignored.
void ValidationNotice::dismiss() {
  if (leaving_) return;
  leaving_ = true;
  appClock().cancel(stay_);
  Q_EMIT dismissed();
  // Connected only now, since the end of the slide in must not delete the notice.
  connect(slide_, &ClockAnimation::finished, this, &QObject::deleteLater);
  slide_->animateTo(0, kSlideMs, ClockAnimation::Curve::EaseOut);
}

void ValidationNotice::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // Grey at 20 % over a softened copy of what lies behind is the look; the
  // grey is laid over the card colour so the text stays readable on any page.
  QColor card(activeTheme().card);
  card.setAlphaF(0.92f);
  p.setBrush(card);
  p.drawRoundedRect(rect(), 15, 15);
  QColor grey(Qt::gray);
  grey.setAlphaF(0.2f);
  p.setBrush(grey);
  p.drawRoundedRect(rect(), 15, 15);
}

void ValidationNotice::mouseReleaseEvent(QMouseEvent*) { dismiss(); }

}  // namespace mezalo
