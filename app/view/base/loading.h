#pragma once

#include <QWidget>

namespace mezalo {

class Spinner;

// The whole-page loading view: the card colour, a spinner and " در حال بارگذاری".
class Loading : public QWidget {
  Q_OBJECT
public:
  explicit Loading(QWidget* parent = nullptr);
};

// The page frame's overlay: black at 70 % with a white spinner; while shown
// it takes every click and key meant for the page under it.
class LoadingOverlay : public QWidget {
  Q_OBJECT
public:
  // `covered` is the content under the overlay.
  LoadingOverlay(QWidget* covered, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* covered_;
};

// Wraps a page's content and covers it while the loading flag is on.
class LoadingContainer : public QWidget {
  Q_OBJECT
public:
  explicit LoadingContainer(QWidget* child, QWidget* parent = nullptr);
  void setLoading(bool on);
  bool isLoading() const;
  QWidget* child() const { return child_; }
  LoadingOverlay* overlay() const { return overlay_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QWidget* child_;
  LoadingOverlay* overlay_;
};

}  // namespace mezalo
