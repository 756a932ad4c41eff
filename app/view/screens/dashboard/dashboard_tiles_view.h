#pragma once

// The dashboard's tiles: a dining table, a counter and a best seller.

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include "controllers/dashboard/dashboard_tiles.h"
#include "view/base/theme/app_icons.h"

namespace mezalo {

struct Services;

class CustomImage;

// A dining table: red while calling, yellow with an open order, grey when
// free; its number, description and how long; a tap does what the tile says.
class DashboardTableTile : public QAbstractButton {
  Q_OBJECT
public:
  // A tap opens the order or the waiter calls through `services`.
  DashboardTableTile(const DashboardTile& tile, int side, const Services& services, QWidget* parent = nullptr);
  const DashboardTile& tile() const { return tile_; }
  QColor fillColour() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  DashboardTile tile_;
};

// A counter: a bordered box with a picture, a label and the number at its
// far end, filled with its own colour while the pointer is over it.
class CounterTile : public QWidget {
  Q_OBJECT
public:
  CounterTile(AppIcon icon, const QString& label, int value, const QColor& colour, QWidget* parent = nullptr);
  QString label() const { return label_; }
  int value() const { return value_; }
  bool isHovered() const { return hovered_; }
  QColor fillColour() const;
  QSize sizeHint() const override { return {260, 64}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  AppIcon icon_;
  QString label_;
  int value_;
  QColor colour_;
  bool hovered_ = false;
};

// A best-selling menu item: its picture with the name and quantity below,
// or over the picture on a dark veil while the pointer is over it; a box
// and "Product not found" when the item is no longer on the menu.
class BestSellerTile : public QWidget {
  Q_OBJECT
public:
  explicit BestSellerTile(const BestSeller& seller, QWidget* parent = nullptr);
  const BestSeller& seller() const { return seller_; }
  bool isHovered() const { return hovered_; }
  QString shownName() const;
  CustomImage* picture() const { return picture_; }
  QSize sizeHint() const override { return {120, 170}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  BestSeller seller_;
  CustomImage* picture_ = nullptr;
  QWidget* veil_ = nullptr;
  bool hovered_ = false;
};

}  // namespace mezalo
