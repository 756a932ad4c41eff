#pragma once

#include <QList>
#include <QWidget>
#include <vector>

#include "controllers/dashboard/dashboard_tiles.h"
#include "platform/clock.h"
#include "records/venue/rest_table_model.h"
#include "registration.h"

#include <QPushButton>

namespace mezalo {

// The armed tile's one button: its text in white bold on the primary colour,
// wrapped to the tile.
class ConfirmFace : public QPushButton {
  Q_OBJECT
public:
  ConfirmFace(const QString& text, QWidget* parent);
  // What its own painting needs: the text on one line and 4 px a side.
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
};

class DurvanScaffold;
class SideBarPanel;

// One table of the waiter-call grid: red while the table calls, orange once
// armed by a first tap, grey when free. Armed, it shows one button that
// confirms the call; a tap beside the button disarms it; a free table's
// tile ignores taps, and a tile whose table stops calling is disarmed.
class WaiterTileView : public QWidget {
  Q_OBJECT
public:
  WaiterTileView(int side, QWidget* parent = nullptr);
  void setTile(const WaiterTile& tile);
  const WaiterTile& tile() const { return tile_; }
  bool isArmed() const { return armed_; }
  QPushButton* confirmButton() const { return confirm_; }
  QColor fillColour() const;

Q_SIGNALS:
  // The armed tile's button: finish the shown call.
  void confirmRequested(std::int64_t callId);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void setArmed(bool armed);

  WaiterTile tile_;
  bool armed_ = false;
  ConfirmFace* confirm_;
};

// The grid: one tile per table of the list the page kept, waiting times
// advancing once a second (on the application's clock) for as long as the
// grid lives. Tiles keep their place, and so their armed state, across
// refreshes.
class WaiterGrid : public QWidget {
  Q_OBJECT
public:
  static constexpr int kTickMs = 1000;

  WaiterGrid(std::vector<RestTableModel> tables, int tileSide, const Services& services, QWidget* parent = nullptr);
  ~WaiterGrid() override;
  QList<WaiterTileView*> tiles() const { return tiles_; }
  WaiterTileView* tileOf(std::int64_t tableNumber) const;
  // Takes the pending calls afresh and the time now.
  void refresh();

Q_SIGNALS:
  void confirmRequested(std::int64_t callId);

private:
  void tick();

  Services services_;
  std::vector<RestTableModel> tables_;
  QList<WaiterTileView*> tiles_;
  Clock::TimerId timer_ = 0;
};

// "/callingWaiter": the tables whose guests called a waiter, in the page
// frame with the side bar (the orders group's table tracking selected).
// Confirming an armed tile finishes its call under the loading overlay,
// holds the overlay 500 ms more, then takes one step back (the page stays
// when it is the only one).
class WaiterCallScreen : public QWidget {
  Q_OBJECT
public:
  static constexpr int kPauseMs = 500;

  explicit WaiterCallScreen(const Services& services, QWidget* parent = nullptr);
  DurvanScaffold* frame() const { return frame_; }
  SideBarPanel* sideBar() const { return sideBar_; }
  WaiterGrid* grid() const { return grid_; }

  // Finishes a call as the armed tile's button does.
  void confirmCall(std::int64_t callId);

private:
  Services services_;
  DurvanScaffold* frame_;
  SideBarPanel* sideBar_;
  WaiterGrid* grid_;
};

}  // namespace mezalo
