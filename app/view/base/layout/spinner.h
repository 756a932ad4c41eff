#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace mezalo {

// A circular progress indicator: an arc that turns while the widget is shown.
class Spinner : public QWidget {
  Q_OBJECT
public:
  explicit Spinner(QColor colour, int stroke, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {48, 48}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  QColor colour_;
  int stroke_;
  int angle_ = 0;
  QTimer turn_;
};

}  // namespace mezalo
