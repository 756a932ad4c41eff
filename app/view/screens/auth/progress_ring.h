#pragma once

#include <QWidget>

namespace mezalo {

// A circular progress timer: a ring that fills in the primary colour over a
// light grey track as `value` runs to `maximum`, with the whole value (white,
// bold) in the middle. Stroke 10, round caps.
class ProgressRing : public QWidget {
  Q_OBJECT
public:
  static constexpr int kSide = 30;
  static constexpr int kStroke = 10;

  explicit ProgressRing(int maximum, QWidget* parent = nullptr);

  void setValue(int value);
  int value() const { return value_; }
  int maximum() const { return maximum_; }
  QString text() const { return QString::number(value_); }

  QSize sizeHint() const override { return {kSide, kSide}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int maximum_;
  int value_ = 0;
};

}  // namespace mezalo
