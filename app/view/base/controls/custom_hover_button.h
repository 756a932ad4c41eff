#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QVariantAnimation>

namespace mezalo {

// A small square icon button that widens to show its label while the
// pointer is over it.
class CustomHoverButton : public QAbstractButton {
  Q_OBJECT
public:
  struct Options {
    QIcon icon;
    QString label;
    QColor background;
    QColor hoverBackground;
    QColor foreground;       // the icon at rest
    QColor hoverForeground;  // the icon while hovered, and the label always
    int size = 40;           // the side of the square at rest
    int iconSize = 20;
    bool iconOnLeft = false;
    int hoverWidth = 150;
    int duration = 300;  // milliseconds of the widening
  };

  explicit CustomHoverButton(const Options& options, QWidget* parent = nullptr);

  bool hovered() const { return hovered_; }
  const Options& options() const { return options_; }
  // The current width of the box and opacity of the label (they animate).
  int boxWidth() const { return boxWidth_; }
  qreal labelOpacity() const { return labelOpacity_; }

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

private:
  void setHovered(bool on);

  Options options_;
  bool hovered_ = false;
  int boxWidth_;
  qreal labelOpacity_ = 0;
  QVariantAnimation width_;
  QVariantAnimation opacity_;
};

}  // namespace mezalo
