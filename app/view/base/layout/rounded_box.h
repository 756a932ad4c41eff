#pragma once

#include <QColor>
#include <QFrame>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace mezalo {

// A frame that paints its own rounded background and border: the box of a
// text field, a tile. Its look is data (fill, border, radius), so nothing
// needs a style sheet of its own.
class RoundedBox : public QFrame {
  Q_OBJECT
public:
  explicit RoundedBox(QWidget* parent = nullptr) : QFrame(parent) {}

  void setFill(const QColor& fill);
  void setBorder(const QColor& color, qreal width = 1);  // an invalid colour: no border
  void setRadius(qreal radius);
  QColor fill() const { return fill_; }
  QColor borderColor() const { return border_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QColor fill_;
  QColor border_;
  qreal borderWidth_ = 1;
  qreal radius_ = 10;
};

// The frame of a payment's card (a bill's payer, a payment part): the page's
// colour inside a thin border, so the card-coloured boxes of its fields stand
// out. Returns the card's column.
QVBoxLayout* framePaymentCard(RoundedBox* card);
// A card's number, white in a circle of the primary colour (named
// `circleName`), added to `row`; returns the number's label.
QLabel* addNumberCircle(QBoxLayout* row, QWidget* parent, const QString& number, const QString& circleName = {});

// Keeps a frameless window's shape to a rounded rectangle of `radius`, so
// only its rounded card shows, also where windows cannot be see-through (no
// compositor): its corners take no paint and no click.
void keepRoundedShape(QWidget* window, qreal radius);

}  // namespace mezalo
