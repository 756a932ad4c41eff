#pragma once

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "platform/ui_host.h"

class QPushButton;

namespace mezalo {

class LoadingContainer;
class Navigator;

// A floating message at the foot of the window: white text on red (errors)
// or green, dismissed after three seconds or by a horizontal swipe.
class SnackBar : public QLabel {
  Q_OBJECT
public:
  static constexpr int kDurationMs = 3000;
  SnackBar(const QString& text, bool isError, QWidget* parent);
  bool isError() const { return isError_; }
  QTimer& dismissTimer() { return timer_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  bool isError_;
  QColor fill_;
  QTimer timer_;
  int pressX_ = 0;
};

// "آیا مطمئنید؟" with "بله" and "خیر".
class ConfirmDialog : public QDialog {
  Q_OBJECT
public:
  ConfirmDialog(const QString& text, QWidget* parent);
  QPushButton* yesButton() const { return yes_; }
  QPushButton* noButton() const { return no_; }

private:
  QPushButton* yes_;
  QPushButton* no_;
};

// The widgets behind the UI host: snack bars over `window`, the loading
// overlay of the page frame, named routes on the navigator and confirmation
// pop-ups. Navigation asked for before the navigator exists waits for it.
class QtUiHost : public QObject, public UiHost {
  Q_OBJECT
public:
  explicit QtUiHost(QWidget* window, QObject* parent = nullptr);
  ~QtUiHost() override;

  void setNavigator(Navigator* navigator);
  // Removes the requests still waiting for the navigator that open `path`;
  // returns how many there were.
  int takePendingRoutes(const QString& path);
  void setLoadingContainer(LoadingContainer* container);

  void showSnackBar(const QString& text, bool isError) override;
  void setLoading(bool on) override;
  bool isLoading() const override { return loading_; }
  void pushRoute(const QString& route) override;
  void replaceRoute(const QString& route) override;
  void replaceAllRoutes(const QString& route) override;
  void popRoute() override;
  void confirm(const QString& text, std::function<void(bool)> answer) override;

  QList<SnackBar*> snackBars() const;
  ConfirmDialog* openConfirm() const { return confirm_; }

Q_SIGNALS:
  void loadingChanged(bool on);

private:
  void layoutSnackBars();
  void navigate(int mode, const QString& route);

  QPointer<QWidget> window_;
  QPointer<Navigator> navigator_;
  QPointer<LoadingContainer> container_;
  QList<QPointer<SnackBar>> snacks_;
  QList<std::pair<int, QString>> pending_;
  QPointer<ConfirmDialog> confirm_;
  QList<QPointer<ConfirmDialog>> dialogs_;
  bool loading_ = false;
};

}  // namespace mezalo
