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

// The one loading flag as the widgets see it: the UI host sets it from its
// count of open operations, and every LoadingContainer that follows it
// covers its content while it is on.
class LoadingFlag : public QObject {
  Q_OBJECT
public:
  static LoadingFlag& instance();
  bool isOn() const { return on_; }
  void set(bool on);

Q_SIGNALS:
  void changed(bool on);

private:
  bool on_ = false;
};

// Wraps content (a page frame's body, a pop-up's box) and covers it while
// the loading flag is on. What lies outside it (the app bar, the drawer,
// dialogs) stays usable. A container made while the flag is on starts
// covered.
class LoadingContainer : public QWidget {
  Q_OBJECT
public:
  enum class Follow { SharedFlag, Manual };
  explicit LoadingContainer(QWidget* child, QWidget* parent = nullptr, Follow follow = Follow::SharedFlag);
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
