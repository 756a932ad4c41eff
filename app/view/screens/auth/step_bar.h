#pragma once

#include <QStringList>
#include <QWidget>

namespace mezalo {

// The registration's steps: numbered circles with their labels below, joined
// by lines. The current step and those before it are blue with a white
// digit, later ones light grey with a black digit; a line is blue when it
// leads to a blue step; the current step's label is bold.
class StepBar : public QWidget {
  Q_OBJECT
public:
  static constexpr int kCircle = 28;
  static constexpr int kLabelPt = 12;

  // `current` counts from 0.
  StepBar(QStringList labels, int current, QWidget* parent = nullptr);

  int current() const { return current_; }
  QStringList labels() const { return labels_; }
  // Whether step `index` is drawn blue.
  bool isReached(int index) const { return index <= current_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QStringList labels_;
  int current_;
};

// The registration's three steps.
QStringList registrationSteps();

}  // namespace mezalo
