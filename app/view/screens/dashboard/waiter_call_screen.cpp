/*
 * Shows one tile per restaurant table and lets staff finish a waiter call in two steps. A click on
 * a calling tile arms it and reveals its confirm button; that button's signal carries the call id
 * through the grid to the page, which finishes the call and leaves after a pause. The grid refills
 * its tiles when orders or calls change and on a repeating timer, which keeps the elapsed times
 * moving. The set of tables is read once, when the page is built.
 */
#include "view/screens/dashboard/waiter_call_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "controllers/dashboard/dashboard_model.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/base/layout/flow_layout.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// Asked before the venue, the orders or the calls are read. When it is false the page still opens,
// with no tables and no calls.
bool venueRegistered() { return Registry::instance().isRegistered<RestaurantController>(); }

// The call colour: a small filled circle.
class CallDot : public QWidget {
public:
  explicit CallDot(QWidget* parent) : QWidget(parent) { setFixedSize(12, 12); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The same theme colour as a calling tile that is not armed, so the dot explains the tiles.
    p.setBrush(QColor(activeTheme().focus));
    p.drawEllipse(rect());
  }
};

}  // namespace

ConfirmFace::ConfirmFace(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setCursor(Qt::PointingHandCursor);
}

// The extra 8 and 4 pixels are the 4 px side and 2 px top and bottom margins that paintEvent()
// takes off again around the text.
QSize ConfirmFace::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()) + 8, metrics.height() + 4};
}

void ConfirmFace::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // An armed tile is filled with plain primary, so the button is drawn a little darker to stand
  // out from it, and darker still while pressed.
  p.setBrush(QColor(activeTheme().primary).darker(isDown() ? 120 : 108));
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
  p.setPen(Qt::white);
  p.setFont(font());
  p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
}

// ---- Tile --------------------------------------------------------------------

WaiterTileView::WaiterTileView(int side, QWidget* parent)
    : QWidget(parent), confirm_(new ConfirmFace(QStringLiteral("برای تایید کلیک کنید"), this)) {
  setFixedSize(side, side);
  setCursor(Qt::PointingHandCursor);
  confirm_->setObjectName(QStringLiteral("waiterConfirm"));
  QFont f = confirm_->font();
  f.setBold(true);
  f.setPixelSize(side >= 150 ? 14 : 11);
  confirm_->setFont(f);
  confirm_->hide();
  // The id is read at the moment of the click, so it belongs to the call the tile holds after its
  // latest refresh. Confirming does not disarm the tile; that happens when a later setTile()
  // brings no pending call.
  connect(confirm_, &QPushButton::clicked, this, [this] {
    if (armed_ && tile_.calling) Q_EMIT confirmRequested(tile_.callId);
  });
}

// Runs on every refresh of the grid. A tile that is still calling keeps its armed state, so a
// timer tick does not take the confirm button away from under the pointer. The new value must be
// stored before setArmed(), which reads `tile_.calling`.
void WaiterTileView::setTile(const WaiterTile& tile) {
  tile_ = tile;
  setObjectName(QStringLiteral("waiterTable%1").arg(tile.tableNumber));
  // A table with no pending call is never armed.
  if (!tile_.calling) setArmed(false);
  update();
}

void WaiterTileView::setArmed(bool armed) {
  armed_ = armed;
  // Both conditions count: arming a tile without a call does not bring up the button.
  confirm_->setVisible(armed_ && tile_.calling);
  update();
}

QColor WaiterTileView::fillColour() const {
  const ThemeData t = activeTheme();
  if (tile_.calling) return QColor(armed_ ? t.primary : t.focus);
  return QColor(t.card);
}

// Toggles only when the left button is released inside the tile, so dragging off it changes
// nothing. While armed, the confirm button takes clicks in the middle, and a click on the tile
// around it disarms it again.
void WaiterTileView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && tile_.calling)
    setArmed(!armed_);
  QWidget::mouseReleaseEvent(event);
}

void WaiterTileView::resizeEvent(QResizeEvent* event) {
  // The button fills the middle third: in a 150 px tile it spans 6 to 144 across and 50 to 100
  // down.
  confirm_->setGeometry(rect().adjusted(6, height() / 3, -6, -height() / 3));
  QWidget::resizeEvent(event);
}

void WaiterTileView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ThemeData t = activeTheme();
  p.setPen(Qt::NoPen);
  p.setBrush(fillColour());
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
  if (armed_ && tile_.calling) return;  // the button alone
  const QColor ink = tile_.calling ? QColor(Qt::white) : QColor(t.schemeSecondary);
  // Sizes are meant for a 150 px tile and shrink below that but never grow. At 85 px the scale is
  // about 0.57, so the 20 px number becomes 11 px, while the 11 px time would come to 6 and is
  // held at 8.
  const double scale = std::min(1.0, width() / 150.0);
  const auto line = [&](const QString& text, int px, bool bold, int y, int h) {
    QFont f = font();
    f.setPixelSize(std::max(8, static_cast<int>(px * scale)));
    f.setBold(bold);
    p.setFont(f);
    p.setPen(ink);
    const QRect box(4, y, width() - 8, h);
    p.drawText(box, Qt::AlignCenter, p.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
  };
  const int lineH = static_cast<int>(28 * scale);
  // Counts the lines that will be drawn so that the block can be centred. An 85 px calling tile
  // with a description has 3 rows of 15 px, so y starts at (85 - 45) / 2 = 20.
  const int rows = 1 + (tile_.description.isEmpty() ? 0 : 1) + (tile_.calling ? 1 : 0);
  int y = (height() - rows * lineH) / 2;
  line(QString::number(tile_.tableNumber), 20, true, y, lineH);
  y += lineH;
  if (!tile_.description.isEmpty()) {
    line(tile_.description, 14, true, y, lineH);
    y += lineH;
  }
  if (tile_.calling) line(tile_.elapsed, 11, false, y, lineH);
}

// ---- Grid --------------------------------------------------------------------

WaiterGrid::WaiterGrid(std::vector<RestTableModel> tables, int tileSide, const Services& services, QWidget* parent)
    : QWidget(parent), services_(services), tables_(std::move(tables)) {
  setObjectName(QStringLiteral("waiterGrid"));
  auto* flow = new FlowLayout(this, 10, 10, false);
  // `tiles_` is filled in the order of `tables_`; refresh() relies on this, matching tiles by
  // index and not by table number.
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    auto* tile = new WaiterTileView(tileSide, this);
    connect(tile, &WaiterTileView::confirmRequested, this, &WaiterGrid::confirmRequested);
    flow->addWidget(tile);
    tiles_.append(tile);
  }
  if (venueRegistered())
    DashboardOrders::onChange(services_.orders(), services_.waiterCalls(), this, [this] { refresh(); });
  // New tiles hold no table data yet, so they are filled at once instead of waiting for the first
  // change or tick.
  refresh();
  timer_ = appClock().callLater(kTickMs, this, [this] { tick(); });
}

// Cancels the tick still pending, so that it cannot call into a destroyed grid; 0 means there is
// none.
WaiterGrid::~WaiterGrid() {
  if (timer_ != 0) appClock().cancel(timer_);
}

// Returns the first tile with that number, or null when no tile has it.
WaiterTileView* WaiterGrid::tileOf(std::int64_t tableNumber) const {
  for (WaiterTileView* tile : tiles_)
    if (tile->tile().tableNumber == tableNumber) return tile;
  return nullptr;
}

void WaiterGrid::refresh() {
  const std::vector<PendingCall> calls =
      venueRegistered() ? reversedCalls(DashboardOrders::read(services_.orders(), services_.waiterCalls()))
                        : std::vector<PendingCall>();
  // The current time goes in with the calls, so a refresh can change the elapsed texts even when
  // no call has changed.
  const std::vector<WaiterTile> shown = waiterTiles(tables_, calls, appClock().nowMs());
  // Stops at the shorter of the two lists, so neither is read past its end.
  for (std::size_t i = 0; i < shown.size() && static_cast<qsizetype>(i) < tiles_.size(); ++i)
    tiles_[static_cast<qsizetype>(i)]->setTile(shown[i]);
}

void WaiterGrid::tick() {
  // Each timer call covers one tick, so the next is requested here. `timer_` has to take the new
  // id, as the destructor cancels only the one stored.
  timer_ = appClock().callLater(kTickMs, this, [this] { tick(); });
  refresh();
}

// ---- Page --------------------------------------------------------------------

WaiterCallScreen::WaiterCallScreen(const Services& services, QWidget* parent) : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("waiterCallScreen"));
  // A widget without a parent is its own window and has no useful width yet, so 1300 is assumed.
  // The result decides both the title and the tile size during construction.
  const int w = window() && window() != this ? window()->width() : 1300;
  auto* body = new QWidget;
  setRole(body, "transparent");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 16, 20, 16);
  column->setSpacing(12);
  if (!PlatformHelper::isMobileLike(w)) {
    auto* title = new QLabel(QStringLiteral("نیاز میز ها"), body);
    title->setObjectName(QStringLiteral("waiterTitle"));
    QFont f = title->font();
    f.setPixelSize(25);
    f.setBold(true);
    title->setFont(f);
    setTextRole(title, "secondary");
    column->addWidget(title);
  }
  auto* lineRow = new QHBoxLayout;
  auto* line = new QLabel(QStringLiteral("این میز ها به شما نیاز دارند ( برای تایید درخواست کلیک کنید )"), body);
  line->setObjectName(QStringLiteral("waiterLine"));
  setTextRole(line, "secondary");
  lineRow->addWidget(line);
  lineRow->addWidget(new CallDot(body));
  lineRow->addStretch(1);
  column->addLayout(lineRow);

  // The tables the restaurant has now: tables added later show when the page opens again.
  std::vector<RestTableModel> tables =
      venueRegistered() ? services_.restaurant().venue().restTables() : std::vector<RestTableModel>();
  // Desktop-like widths are tested first and get 150 px tiles, mobile-like ones get 85, and
  // whatever lies between gets 100.
  const int side = PlatformHelper::isDesktopLike(w) ? 150 : PlatformHelper::isMobileLike(w) ? 85 : 100;
  auto* scroll = new QScrollArea(body);
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the grid follow the viewport's width, so the tiles wrap into rows; with the horizontal
  // bar off, scrolling is vertical.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRole(scroll, "transparent");
  setRole(scroll->viewport(), "transparent");
  // Created without a parent because setWidget() hands its ownership to the scroll area.
  grid_ = new WaiterGrid(std::move(tables), side, services_);
  scroll->setWidget(grid_);
  column->addWidget(scroll, 1);
  connect(grid_, &WaiterGrid::confirmRequested, this, &WaiterCallScreen::confirmCall);

  sideBar_ = new SideBarPanel(SideBar::selectionForPage(PageId::WaiterCallScreen));
  frame_ = new DurvanScaffold(body, sideBar_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
}

void WaiterCallScreen::confirmCall(std::int64_t callId) {
  // The overlay covers the page from the start until 500 ms after the reload.
  auto busy = std::make_shared<LoadingGuard>();
  // A failure is logged and reported in a snack bar but does not return early: the pause and the
  // step back from the page follow either way.
  if (auto done = DashboardOrders::finishCall(services_.waiterCalls(), callId); !done) {
    qCWarning(lcOrders).noquote() << "the waiter call could not be finished:" << done.error().message;
    showCustomSnackBar(ErrorSnackBar::genericError(), true);
  }
  appClock().callLater(kPauseMs, this, [busy] {
    // Released explicitly before the route is popped, since the callback itself still holds a
    // reference to the guard at that point.
    busy->release();
    uiHost().popRoute();
  });
}

}  // namespace mezalo
