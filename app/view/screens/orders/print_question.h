#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace mezalo {

class RoundedBox;

// The save button's question while automatic printing is on: over the
// dimmed window, a 400 × 120 card (corners of 10) titled "یک گزینه انتخاب
// کنبد" with "ذخیره با چاپ" and "ذخیره بدون چاپ" side by side. A button
// closes it with its answer; a click beside the card or Escape closes it
// without one. The answer comes once, after the question has closed.
class PrintQuestion : public QWidget {
  Q_OBJECT
public:
  static constexpr QSize kCardSize{400, 120};

  using Answer = std::function<void(std::optional<bool> withPrinting)>;
  // Opens over `page`'s window.
  static PrintQuestion* ask(QWidget* page, Answer answer);

  QWidget* card() const;
  QLabel* titleLabel() const { return title_; }
  QAbstractButton* withPrintingButton() const { return with_; }
  QAbstractButton* withoutPrintingButton() const { return without_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  PrintQuestion(QWidget* window, Answer answer);
  void finish(std::optional<bool> answer);
  void place();

  Answer answer_;
  RoundedBox* card_;
  QLabel* title_;
  QAbstractButton* with_;
  QAbstractButton* without_;
  bool done_ = false;
};

}  // namespace mezalo
