#pragma once

#include <QColor>
#include <QWidget>

namespace mezalo {

class ClockAnimation;

// The on/off switch of the application. It shows the status its owner gives
// it: a tap only asks for the opposite (changeRequested); the knob moves when
// the owner sets the new status, sliding over 200 ms. The track takes the
// primary colour and the knob turns white once the slide passes its middle.
// Right to left the knob rests at the right when off and at the left when on.
class DurvanSwitch : public QWidget {
  Q_OBJECT
public:
  static constexpr int kSlideMs = 200;
  struct Options {
    qreal trackWidth = 50;
    qreal trackHeight = 25;
    qreal knobDiameter = 27;
    QColor inactiveTrackColour;  // invalid: the theme's secondary header colour
  };

  explicit DurvanSwitch(bool status, QWidget* parent = nullptr);
  DurvanSwitch(bool status, const Options& options, QWidget* parent = nullptr);

  bool status() const { return status_; }
  // The owner's new status: slides to it when it differs, else nothing.
  void setStatus(bool status);
  // 0 off, 1 on, between while sliding.
  double position() const;
  QRectF knobRect() const;
  QColor trackColour() const;
  QColor knobColour() const;

  QSize sizeHint() const override;

Q_SIGNALS:
  // A tap: the status the user asks for (the opposite of the shown one).
  void changeRequested(bool status);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  Options options_;
  bool status_;
  ClockAnimation* slide_;
};

}  // namespace mezalo
