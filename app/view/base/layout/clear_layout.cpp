/*
 * Takes items from the front until none is left; a nested layout is its own item, emptied before
 * its delete.
 */
#include "view/base/layout/clear_layout.h"

#include <QWidget>

namespace mezalo {

void clearLayout(QLayout* layout) {
  if (!layout) return;
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    if (QLayout* inner = item->layout()) clearLayout(inner);
    delete item;
  }
}

}  // namespace mezalo
