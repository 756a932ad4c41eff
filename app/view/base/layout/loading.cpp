/*
 * Shows that work is under way, as a plain view or as an overlay that blocks the content below it.
 * A shared flag signals its changes to the containers that follow it, and each shows or hides its
 * own overlay. While visible, the overlay takes the input that lands on it and filters the
 * application's events for input aimed at the covered widget. The overlay is not in the
 * container's layout, so the container sizes it by hand.
 */
#include "view/base/layout/loading.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "view/base/layout/spinner.h"

namespace mezalo {

Loading::Loading(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("loadingView"));
  setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  auto* spinner = new Spinner(palette().color(QPalette::Highlight), 4, this);
  layout->addWidget(spinner, 0, Qt::AlignHCenter);
  auto* text = new QLabel(QStringLiteral(" در حال بارگذاری"), this);
  text->setObjectName(QStringLiteral("loadingText"));
  text->setLayoutDirection(Qt::RightToLeft);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text, 0, Qt::AlignHCenter);
  layout->addStretch();
}

LoadingOverlay::LoadingOverlay(QWidget* covered, QWidget* parent) : QWidget(parent), covered_(covered) {
  setObjectName(QStringLiteral("loadingOverlay"));
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new Spinner(Qt::white, 4, this), 0, Qt::AlignCenter);
  // Hidden explicitly, since a child would otherwise appear together with its parent.
  hide();
}

void LoadingOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 178));
}

bool LoadingOverlay::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // An ignored mouse or key event would climb to the parent widget, so it is accepted here.
      e->accept();
      return true;  // nothing reaches the page underneath
    default:
      return QWidget::event(e);
  }
}

void LoadingOverlay::showEvent(QShowEvent* e) {
  // The filter sits on the application object, so it sees events for every widget; it stays
  // installed only while the overlay is shown.
  qApp->installEventFilter(this);
  QWidget::showEvent(e);
}

void LoadingOverlay::hideEvent(QHideEvent* e) {
  qApp->removeEventFilter(this);
  QWidget::hideEvent(e);
}

bool LoadingOverlay::eventFilter(QObject* watched, QEvent* e) {
  // Input that would still reach the covered content (keys to a field that
  // had focus, shortcuts, events sent straight to a widget) is swallowed.
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride: {
      auto* w = qobject_cast<QWidget*>(watched);
      // Only the covered widget and its descendants lose input; events for other widgets, the
      // overlay among them, go on to their receivers.
      if (w && (w == covered_ || covered_->isAncestorOf(w))) return true;
      return false;
    }
    default:
      return false;
  }
}

LoadingFlag& LoadingFlag::instance() {
  static LoadingFlag flag;
  return flag;
}

void LoadingFlag::set(bool on) {
  // A repeated value sends no signal, so followers hear only real changes.
  if (on_ == on) return;
  on_ = on;
  Q_EMIT changed(on);
}

LoadingContainer::LoadingContainer(QWidget* child, QWidget* parent, Follow follow) : QWidget(parent), child_(child) {
  setObjectName(QStringLiteral("loadingContainer"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child_);
  overlay_ = new LoadingOverlay(child_, this);
  if (follow == Follow::SharedFlag) {
    connect(&LoadingFlag::instance(), &LoadingFlag::changed, this, &LoadingContainer::setLoading);
    // The signal tells only of later changes, so the present state is read once here.
    setLoading(LoadingFlag::instance().isOn());
  }
}

void LoadingContainer::setLoading(bool on) {
  if (on) {
    overlay_->setGeometry(rect());
    overlay_->show();
    // Raised so that it lies above any sibling added or raised since the last time.
    overlay_->raise();
  } else {
    overlay_->hide();
  }
}

// Asks isHidden, not isVisible, so a container covered before its own window is shown already
// counts as loading.
bool LoadingContainer::isLoading() const { return !overlay_->isHidden(); }

void LoadingContainer::resizeEvent(QResizeEvent* event) {
  overlay_->setGeometry(QRect(QPoint(0, 0), event->size()));
  QWidget::resizeEvent(event);
}

}  // namespace mezalo
