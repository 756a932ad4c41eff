/*
 * Draws the hub's tables as a wrapping grid of tiles and keeps their elapsed times moving.
 * setOpenOrders() matches the open orders to the tables and stores the result; showTimes() then
 * hands it to the tiles with a fresh time text, and a tile repaints when either has changed. A
 * self-renewing timer repeats the second step alone, so ticks do not look at the orders. A tap is
 * decided by what the tile holds at that moment.
 */
#include "view/screens/order_lists/hub_tables_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/ui_host.h"
#include "registration.h"
#include "routes/route_helper.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/layout/flow_layout.h"
#include "view/base/theme/active_theme.h"
#include "view/screens/order_lists/order_row_actions.h"

namespace mezalo::hub {

// ---- Tile --------------------------------------------------------------------

TableTileView::TableTileView(int side, QWidget* parent) : QWidget(parent) {
  setFixedSize(side, side);
  setCursor(Qt::PointingHandCursor);
}

void TableTileView::setTile(const HubTile& tile, const QString& elapsed) {
  // An empty object name marks a tile that was never set. Without that test, a first value equal
  // to the defaults would be skipped and leave the tile unnamed.
  if (tile == tile_ && elapsed == elapsed_ && !objectName().isEmpty()) return;
  tile_ = tile;
  elapsed_ = elapsed;
  setObjectName(QStringLiteral("hubTable%1").arg(tile.tableNumber));
  update();
}

QColor TableTileView::fillColour() const {
  const ThemeData t = activeTheme();
  return QColor(tile_.busy ? t.canvas : t.card);
}

void TableTileView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT tapped();
  QWidget::mouseReleaseEvent(event);
}

void TableTileView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(fillColour());
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 15, 15);
  p.setPen(tile_.busy ? QColor(Qt::white) : QColor(activeTheme().schemeSecondary));
  // The lines at their sizes for a tile of 150, scaled to the tile and
  // shrunk further when a line is wider than the tile.
  const double scale = width() / 150.0;
  struct Line {
    QString text;
    int px;
    bool bold;
  };
  std::vector<Line> lines{{QString::number(tile_.tableNumber), 20, true}};
  if (!tile_.description.isEmpty()) lines.push_back({tile_.description, 14, true});
  if (tile_.busy) lines.push_back({elapsed_, 10, false});
  // Worked for a tile of 85: the scale is about 0.567, a line is 16 high and the fonts are 11, 8
  // and 6 px. Three lines take 48, so the first starts at y = (85 - 48) / 2 = 18.
  const int lineH = static_cast<int>(std::lround(28 * scale));
  int y = (height() - static_cast<int>(lines.size()) * lineH) / 2;
  for (const Line& line : lines) {
    QFont f = font();
    f.setPixelSize(std::max(6, static_cast<int>(std::lround(line.px * scale))));
    f.setBold(line.bold);
    const QRect box(6, y, width() - 12, lineH);
    p.setFont(fittedFont(f, line.text, box.width()));
    p.drawText(box, Qt::AlignCenter, line.text);
    y += lineH;
  }
}

// ---- Grid --------------------------------------------------------------------

TabelsWidget::TabelsWidget(const Services& services, std::vector<RestTableModel> tables, int tileSide, QWidget* parent)
    : QWidget(parent), services_(services), tables_(std::move(tables)) {
  setObjectName(QStringLiteral("hubTables"));
  auto* flow = new FlowLayout(this, 10, 10, false);
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    auto* tile = new TableTileView(tileSide, this);
    connect(tile, &TableTileView::tapped, this, [this, tile] { tap(tile); });
    flow->addWidget(tile);
    tiles_.append(tile);
  }
  // With no open orders yet, this still gives the tiles their table numbers and names before the
  // first paint.
  setOpenOrders({});
  timer_ = appClock().callLater(kTickMs, this, [this] { tick(); });
}

TabelsWidget::~TabelsWidget() {
  if (timer_ != 0) appClock().cancel(timer_);
}

TableTileView* TabelsWidget::tileOf(std::int64_t tableNumber) const {
  for (TableTileView* tile : tiles_)
    if (tile->tile().tableNumber == tableNumber) return tile;
  return nullptr;
}

void TabelsWidget::setOpenOrders(std::span<const OrderModel> open) {
  shown_ = hubTiles(tables_, open);
  showTimes();
}

// Tiles are matched by position, so shown_ has to keep the order of tables_. One reading of the
// clock serves all tiles.
void TabelsWidget::showTimes() {
  const std::int64_t now = appClock().nowMs();
  for (std::size_t i = 0; i < shown_.size() && static_cast<qsizetype>(i) < tiles_.size(); ++i)
    tiles_[static_cast<qsizetype>(i)]->setTile(shown_[i], hubTileElapsed(shown_[i], now));
}

void TabelsWidget::tick() {
  // Cancelling first keeps a single chain of timers: a tick called by hand replaces the pending
  // one and does not start a second.
  if (timer_ != 0) appClock().cancel(timer_);
  timer_ = appClock().callLater(kTickMs, this, [this] { tick(); });
  ++ticks_;
  showTimes();
}

void TabelsWidget::tap(const TableTileView* view) {
  const HubTile& tile = view->tile();
  if (tile.busy)
    OrderRowActions::openDetails(services_.orders(), tile.orderId);
  else
    uiHost().pushRoute(RouteHelper::getOrderRoute(0, tile.tableNumber));
}

}  // namespace mezalo::hub
