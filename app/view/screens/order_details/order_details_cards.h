#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

#include "controllers/orders/order_details_view.h"
#include "view/base/layout/rounded_box.h"

class QLabel;

namespace mezalo {

class CustomImage;

// The head card of the order details: six bold labels, each above its value,
// in one row (wide windows) or two rows of three.
class DetailsHeadCard : public RoundedBox {
  Q_OBJECT
public:
  DetailsHeadCard(const std::array<HeadCell, 6>& cells, bool twoRows, QWidget* parent = nullptr);
  // "label=value" per column, in order.
  QStringList texts() const;

private:
  std::array<HeadCell, 6> cells_;
};

// One line of the order: the item's picture, its name line, unit price,
// quantity and add-ons, and the line total at the far end (under the texts
// when `compact`, for narrow windows).
class OrderLineEntry : public RoundedBox {
  Q_OBJECT
public:
  static constexpr int kPictureSide = 130;
  OrderLineEntry(const LineEntryTexts& texts, bool compact, QWidget* parent = nullptr);
  const LineEntryTexts& texts() const { return texts_; }
  CustomImage* picture() const { return picture_; }

private:
  LineEntryTexts texts_;
  CustomImage* picture_;
};

// The lines card: one entry per line, as tall as its entries (the page scrolls).
class OrderLinesCard : public QWidget {
  Q_OBJECT
public:
  OrderLinesCard(const std::vector<LineEntryTexts>& lines, bool compact, QWidget* parent = nullptr);
  const QList<OrderLineEntry*>& entries() const { return entries_; }

private:
  QList<OrderLineEntry*> entries_;
};

// The price card: the note and the nine rows of the breakdown. Wide: the
// note card beside the amounts card (one part to two), both 300 high; narrow:
// one list with mid-grey dividers.
class OrderPriceCard : public QWidget {
  Q_OBJECT
public:
  static constexpr int kWideHeight = 300;
  OrderPriceCard(const PriceBreakdown& prices, bool wide, QWidget* parent = nullptr);
  const PriceBreakdown& prices() const { return prices_; }
  // The note's label and every row's "label|amount" as drawn.
  QStringList texts() const;

private:
  PriceBreakdown prices_;
  QList<QLabel*> labels_;
  QList<QLabel*> amounts_;
};

}  // namespace mezalo
