/*
 * Arranges items in wrapping rows. One routine, place, both measures and positions: heightForWidth
 * runs it without applying to learn the height a width needs, and setGeometry runs it again to
 * move the items. Both therefore break rows at the same points. The layout owns its items and
 * deletes those still held when it is destroyed.
 */
#include "view/base/layout/flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace mezalo {

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing, bool centred)
    : QLayout(parent), hSpacing_(hSpacing), vSpacing_(vSpacing), centred_(centred) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

// An index out of range gives null, which is how Qt's walks over a layout know to stop.
QLayoutItem* FlowLayout::itemAt(int index) const { return items_.value(index); }

QLayoutItem* FlowLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  // One row of everything, as wide as it needs.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    width += item->sizeHint().width() + (width ? hSpacing_ : 0);
    height = std::max(height, item->sizeHint().height());
  }
  return {width, height};
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  place(rect, true);
}

int FlowLayout::place(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
  int y = area.y();
  int i = 0;
  while (i < items_.size()) {
    // Take one row.
    int rowWidth = 0;
    int rowHeight = 0;
    int end = i;
    while (end < items_.size()) {
      const QSize s = items_[end]->sizeHint();
      const int next = rowWidth + (end > i ? hSpacing_ : 0) + s.width();
      // A row's first item is taken even when too wide, so the outer loop always advances. In a
      // width of 100 with spacing 10, items of 40, 40 and 30 reach 40, 90 and 130, so the third
      // wraps.
      if (end > i && next > area.width()) break;
      rowWidth = next;
      rowHeight = std::max(rowHeight, s.height());
      ++end;
    }
    if (apply) {
      int x = centred_ ? (area.width() - rowWidth) / 2 : 0;
      for (int k = i; k < end; ++k) {
        const QSize s = items_[k]->sizeHint();
        // QRect's right() is one less than the true edge, hence the 1: in an area 100 wide from 0,
        // a first item of 40 lands at 60.
        const int left = rtl ? area.right() + 1 - x - s.width() : area.x() + x;
        items_[k]->setGeometry(QRect(QPoint(left, y), s));
        x += s.width() + hSpacing_;
      }
    }
    y += rowHeight + vSpacing_;
    i = end;
  }
  // The gap added below the last row is taken off again.
  const int used = y - area.y() - (items_.isEmpty() ? 0 : vSpacing_);
  const QMargins m = contentsMargins();
  return std::max(0, used) + m.top() + m.bottom();
}

}  // namespace mezalo
