/*
 * Lays out a page's frame and moves its one side bar between two places: a column beside the body
 * on wide windows, the drawer on narrow ones. arrange() chooses by the window's width and passes
 * the same limit to the app bar; it runs at construction, when the page is shown and on the
 * resizes WindowResizeWatch reports. The drawer's panel position and its dimming both follow one
 * animated value between 0 and 1.
 */
#include "view/base/frame/durvan_scaffold.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "controllers/shell/theme_controller.h"
#include "platform/ui_host.h"
#include "view/base/frame/custom_app_bar.h"
#include "view/base/layout/clock_animation.h"
#include "view/base/layout/loading.h"
#include "view/base/theme/active_theme.h"

namespace mezalo {

Drawer::Drawer(QWidget* parent) : QWidget(parent), panel_(new QWidget(this)), slide_(new ClockAnimation(this)) {
  setObjectName(QStringLiteral("drawer"));
  panel_->setObjectName(QStringLiteral("drawerPanel"));
  auto* layout = new QVBoxLayout(panel_);
  layout->setContentsMargins(0, 0, 0, 0);
  connect(slide_, &ClockAnimation::valueChanged, this, [this] {
    place();
    update();
  });
  connect(slide_, &ClockAnimation::finished, this, [this] {
    // The end of either slide arrives here; only a closed drawer is hidden, so that it stops
    // covering the page and taking its clicks.
    if (!open_) hide();
  });
  hide();
}

// The outgoing content is taken out of the layout but not deleted, and it stays the panel's child
// until the caller gives it another parent. Passing the same content again does nothing, which
// lets arrange() call this on each resize.
void Drawer::setContent(QWidget* content) {
  if (content_ == content) return;
  if (content_ && content_->parentWidget() == panel_) panel_->layout()->removeWidget(content_);
  content_ = content;
  if (content) {
    content->setParent(panel_);
    panel_->layout()->addWidget(content);
    content->show();
  }
}

void Drawer::open() {
  if (open_) return;
  open_ = true;
  setGeometry(parentWidget()->rect());
  show();
  raise();
  slide_->animateTo(1, kSlideMs, ClockAnimation::Curve::EaseOut);
}

// isOpen() turns false as the slide out starts; the drawer stays visible until the finished
// handler hides it.
void Drawer::close() {
  if (!open_) return;
  open_ = false;
  slide_->animateTo(0, kSlideMs, ClockAnimation::Curve::EaseOut);
}

void Drawer::place() {
  const int w = std::min(kWidth, width());
  // On a drawer 1000 wide with the value at 0.5, 152 of the panel's 304 pixels show: x is 848
  // right to left and -152 left to right.
  const int shown = static_cast<int>(w * slide_->value());
  // From beyond the start edge in to it.
  const int x = layoutDirection() == Qt::RightToLeft ? width() - shown : shown - w;
  panel_->setGeometry(x, 0, w, height());
}

void Drawer::resizeEvent(QResizeEvent* event) {
  place();
  QWidget::resizeEvent(event);
}

void Drawer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The dimming grows with the slide, up to an alpha of 138 out of 255, and is 69 halfway.
  p.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(138 * slide_->value())));
}

void Drawer::mousePressEvent(QMouseEvent* event) {
  // The press is accepted in either case, so it does not go on to the page underneath.
  if (!panel_->geometry().contains(event->position().toPoint())) close();
}

DurvanScaffold::DurvanScaffold(const Options& options, QWidget* parent)
    : QWidget(parent),
      background_(options.background),
      ownBackground_(options.background.isValid()),
      besideFrom_(options.sideBarBesideFrom) {
  setObjectName(QStringLiteral("durvanScaffold"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (options.appBar) {
    appBar_ = new CustomAppBar(this, this);
    column->addWidget(appBar_);
  }
  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("scaffoldRow"));
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->setSpacing(0);
  sideColumn_ = new QWidget(row);
  sideColumn_->setObjectName(QStringLiteral("sideBarColumn"));
  auto* sideLayout = new QVBoxLayout(sideColumn_);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  bodyHolder_ = new QWidget;
  bodyHolder_->setObjectName(QStringLiteral("bodyHolder"));
  auto* bodyLayout = new QVBoxLayout(bodyHolder_);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  QWidget* bodySide = bodyHolder_;
  if (options.loadingLayer) {
    container_ = new LoadingContainer(bodyHolder_, row);
    container_->setObjectName(QStringLiteral("bodyContainer"));
    bodySide = container_;
  } else {
    bodyHolder_->setParent(row);
  }
  // The side column comes first: at the start side, right to left.
  rowLayout->addWidget(sideColumn_);
  rowLayout->addWidget(bodySide, 1);
  column->addWidget(row, 1);
  // Kept out of the layouts because it lies over the whole page; resizeEvent sizes it. It must
  // exist before arrange() runs, which uses it.
  drawer_ = new Drawer(this);
  sideBar_ = options.sideBar;
  if (options.body) setBody(options.body);
  arrange();
}

DurvanScaffold::DurvanScaffold(QWidget* body, QWidget* sideBar, QWidget* parent)
    : DurvanScaffold(Options{body, sideBar, true, QColor()}, parent) {}

void DurvanScaffold::setLoading(bool on) { uiHost().setLoading(on); }
bool DurvanScaffold::isLoading() { return uiHost().isLoading(); }

// The page owns its body: the outgoing widget is deleted once control is back in the event loop,
// so a handler inside it may call this. Don't hand in the current body again.
void DurvanScaffold::setBody(QWidget* body) {
  if (body_) {
    bodyHolder_->layout()->removeWidget(body_);
    body_->deleteLater();
  }
  body_ = body;
  if (body_) bodyHolder_->layout()->addWidget(body_);
}

bool DurvanScaffold::sideBarBesideBody() const { return windowWidth() >= besideFrom_; }

void DurvanScaffold::openDrawer() {
  // While the side bar stands beside the body the drawer has no content, and the call does
  // nothing.
  if (drawer_->content()) drawer_->open();
}

void DurvanScaffold::arrange() {
  const bool beside = sideBarBesideBody();
  if (sideBar_) {
    if (beside && sideBar_->parentWidget() != sideColumn_) {
      // The drawer lets go first, while the side bar is still its panel's child, which setContent
      // checks before removing it from the layout.
      drawer_->setContent(nullptr);
      sideBar_->setParent(sideColumn_);
      sideColumn_->layout()->addWidget(sideBar_);
      // Changing a widget's parent hides it, so it has to be shown again.
      sideBar_->show();
    } else if (!beside) {
      drawer_->setContent(sideBar_);
    }
  }
  sideColumn_->setVisible(beside && sideBar_);
  if (beside && drawer_->isOpen()) drawer_->close();
  if (appBar_) appBar_->updateForWidth(windowWidth(), besideFrom_);
}

void DurvanScaffold::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ownBackground_ ? background_ : QColor(activeTheme().background));
}

void DurvanScaffold::resizeEvent(QResizeEvent* event) {
  drawer_->setGeometry(rect());
  QWidget::resizeEvent(event);
}

void DurvanScaffold::showEvent(QShowEvent* event) {
  // The window's width decides the layout: follow its resizes.
  windowWatch_.watchWindow();
  arrange();
  QWidget::showEvent(event);
}

WindowResizeWatch::WindowResizeWatch(QWidget* owner, std::function<void()> resized)
    : QObject(owner), owner_(owner), resized_(std::move(resized)) {}

void WindowResizeWatch::watchWindow() {
  QWidget* top = owner_->window();
  if (top == window_) return;
  if (window_) window_->removeEventFilter(this);
  window_ = top;
  if (top && top != owner_) top->installEventFilter(this);
}

// Asks for the window afresh instead of using window_, so it also works before the first
// watchWindow(), as when the page's constructor calls arrange().
int WindowResizeWatch::windowWidth() const {
  const QWidget* top = owner_->window();
  return top ? top->width() : owner_->width();
}

bool WindowResizeWatch::eventFilter(QObject* watched, QEvent* event) {
  // Qt has already given the window its new size when this event arrives, so the callback reads
  // the new width. The event is only observed and still reaches the window.
  if (watched == window_ && event->type() == QEvent::Resize && resized_) resized_();
  return QObject::eventFilter(watched, event);
}

}  // namespace mezalo
