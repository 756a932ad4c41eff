#pragma once

#include <QList>
#include <QWidget>
#include <span>
#include <vector>

#include "controllers/orders/order_hub.h"
#include "platform/clock.h"
#include "records/venue/rest_table_model.h"
#include "registration.h"

namespace mezalo::hub {

// One table of the hub's grid: green with the time since its open order was
// made while busy, the card colour when free; the number, the description
// and the time centred, drawn smaller when they do not fit.
class TableTileView : public QWidget {
  Q_OBJECT
public:
  TableTileView(int side, QWidget* parent = nullptr);
  void setTile(const HubTile& tile, const QString& elapsed);
  const HubTile& tile() const { return tile_; }
  const QString& elapsed() const { return elapsed_; }
  QColor fillColour() const;

Q_SIGNALS:
  void tapped();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  HubTile tile_;
  QString elapsed_;
};

// The hub's grid (TabelsWidget): one tile per table of the list the page
// took when it was made, in reading order, wrapping. Its time lines advance
// once a second on the application's clock while it lives; a tick touches
// only the tiles. A tap on a busy tile opens its order's details; on a free
// one it starts a new order for that table on top of the hub.
class TabelsWidget : public QWidget {
  Q_OBJECT
public:
  static constexpr int kTickMs = 1000;

  TabelsWidget(const Services& services, std::vector<RestTableModel> tables, int tileSide, QWidget* parent = nullptr);
  ~TabelsWidget() override;

  // The open orders, highest id first (hubOpenOrders).
  void setOpenOrders(std::span<const OrderModel> open);
  const QList<TableTileView*>& tiles() const { return tiles_; }
  TableTileView* tileOf(std::int64_t tableNumber) const;
  // Ticks so far (each one refreshed the time lines only).
  int ticks() const { return ticks_; }
  // One tick now, as the timer does (the benchmark's step).
  void tick();

private:
  void showTimes();
  void tap(const TableTileView* view);

  Services services_;
  std::vector<RestTableModel> tables_;
  std::vector<HubTile> shown_;
  QList<TableTileView*> tiles_;
  Clock::TimerId timer_ = 0;
  int ticks_ = 0;
};

}  // namespace mezalo::hub
