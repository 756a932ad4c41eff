#pragma once

#include <QAbstractButton>

#include "view/base/theme/app_icons.h"

namespace mezalo {

// The round "+" that stands for a page's add control on narrow windows: 48
// pixels, the primary colour with a light shadow, `label` as its tool tip
// and accessible name. Another icon makes the same round control (the tables
// page's round download).
class RoundAddButton : public QAbstractButton {
  Q_OBJECT
public:
  RoundAddButton(const QString& label, QWidget* parent, AppIcon icon = AppIcon::Add);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  AppIcon icon_;
};

}  // namespace mezalo
