#pragma once

#include <QFont>
#include <QWidget>

namespace mezalo {

// A circular progress timer: a ring that fills in the primary colour over a
// light grey track as `value` runs to `maximum`, with the whole value (bold)
// in the middle. Stroke 10, round caps. The ring is as large as its widest
// value needs: every value from 0 to `maximum` is written inside the hole,
// clear of the stroke.
class ProgressRing : public QWidget {
  Q_OBJECT
public:
  static constexpr int kStroke = 10;
  static constexpr int kValuePixels = 12;  // the value's font size
  static constexpr int kMinimumSide = 30;

  explicit ProgressRing(int maximum, QWidget* parent = nullptr);

  void setValue(int value);
  int value() const { return value_; }
  int maximum() const { return maximum_; }
  QString text() const { return QString::number(value_); }

  // The ring's width and height, and the circle inside the stroke, in the
  // widget's coordinates.
  int side() const { return side_; }
  QRectF hole() const;

  QSize sizeHint() const override { return {side_, side_}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  QFont valueFont() const;
  // The side that holds the widest value inside the hole.
  void fitToValues();

  int maximum_;
  int value_ = 0;
  int side_ = kMinimumSide;
};

}  // namespace mezalo
