#pragma once

#include <QWidget>

namespace mezalo {

// The eye of the view action in list rows: the icon in the primary colour in
// a box with corners of 15; while the pointer is over it the box gains a
// border of 1 in the primary colour and the icon takes the secondary
// colour. It takes no taps: the row's tappable area around it does.
class Eye : public QWidget {
  Q_OBJECT
public:
  static constexpr int kIconSize = 24;
  static constexpr int kSpace = 5;

  explicit Eye(QWidget* parent = nullptr);
  bool isHovered() const { return hovered_; }
  QColor iconColour() const;
  QSize sizeHint() const override { return {kIconSize + 2 * kSpace, kIconSize + 2 * kSpace}; }

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  bool hovered_ = false;
};

}  // namespace mezalo
