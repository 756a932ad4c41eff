#pragma once

#include <QAbstractButton>

namespace mezalo {

// The round "+" that stands for a page's add control on narrow windows: 48
// pixels, the primary colour with a light shadow, `label` as its tool tip
// and accessible name.
class RoundAddButton : public QAbstractButton {
  Q_OBJECT
public:
  RoundAddButton(const QString& label, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace mezalo
