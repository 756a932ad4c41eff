#pragma once

#include <QKeyEvent>
#include <QStringList>
#include <QWidget>

namespace mezalo {

// The Enter key of the data grids (made by a screen with the grid's
// columns): it takes the key and does nothing with it; no cell is edited,
// nothing opens and nothing is shown, whatever row is current.
class CustomEnterKeyAction {
public:
  explicit CustomEnterKeyAction(QStringList columns) : columns_(std::move(columns)) {}
  const QStringList& columns() const { return columns_; }

  void execute(QKeyEvent* event, QWidget* grid) const {
    Q_UNUSED(grid);
    if (event) event->accept();
  }

private:
  QStringList columns_;
};

}  // namespace mezalo
