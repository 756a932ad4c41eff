#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "platform/ui_host.h"
#include "view/base/controls/pop_up.h"
#include "view/base/dialogs/jalali_range_picker.h"
#include "view/base/dialogs/persian_date_picker.h"
#include "view/base/dialogs/snack_bars.h"
#include "view/base/dialogs/time_picker.h"

namespace mezalo {

class Navigator;

// The widgets behind the UI host for one window: its snack bars (queued,
// one on screen at a time), the validation notice, the loading flag that the
// page frames' bodies follow (counted: the overlay stays until the last open
// operation ends), named routes on the navigator, and confirmation through
// PopUp. Navigation asked for before the navigator exists waits for it.
class QtUiHost : public QObject, public UiHost {
  Q_OBJECT
public:
  explicit QtUiHost(QWidget* window, QObject* parent = nullptr);
  ~QtUiHost() override;

  // The host whose window holds `widget` (the installed host when none does).
  static QtUiHost* serving(QWidget* widget);

  void setNavigator(Navigator* navigator);
  // Removes the requests still waiting for the navigator that open `path`;
  // returns how many there were.
  int takePendingRoutes(const QString& path);

  void showSnackBar(const QString& text, bool isError) override;
  // A floating strip that stays `durationMs`; returns its id.
  int showSnackBarFor(const QString& text, bool isError, int durationMs);
  // CustomSnackBar::show's plain red strip, in the same queue.
  void showPlainSnackBar(const QString& text);
  // Takes a strip away, on screen or still waiting.
  void dismissSnackBar(int id);
  void showValidationNotice(const QString& message) override;
  void setLoading(bool on) override;
  bool isLoading() const override { return loading_.isOn(); }
  int openOperations() const { return loading_.open(); }
  void pushRoute(const QString& route) override;
  void replaceRoute(const QString& route) override;
  void replaceAllRoutes(const QString& route) override;
  void popRoute() override;
  // The Persian date picker over the window (PersianDatePicker).
  void pickDate(const DateRequest& request, std::function<void(std::optional<QDate>)> answer) override;
  // The Jalali range picker over the window (JalaliRangePicker).
  void pickDateRange(const DateRequest& request, std::function<void(std::optional<DayPair>)> answer) override;
  void confirm(const QString& text, std::function<void(bool)> answer) override;

  // ---- Time of day: the time picker over the window (the one open, if any).
  void askTimeOfDay(const TimeOfDay& start, std::function<void(std::optional<TimeOfDay>)> answer) override;
  TimePickerDialog* openTimePicker() const { return timePicker_; }

  struct Strip {
    int id = 0;
    QString text;
    SnackBar::Look look = SnackBar::Look::FloatingError;
    int durationMs = 0;
    bool isError() const { return look != SnackBar::Look::FloatingSuccess; }
  };
  // The strip on screen, then those waiting behind it.
  QList<Strip> snackBars() const;
  // The strip on screen (none between strips).
  SnackBar* currentSnackBar() const { return current_; }
  ValidationNotice* currentNotice() const { return notice_; }
  PopUp* openConfirm() const { return confirm_; }
  PersianDatePicker* openDatePicker() const { return datePicker_; }
  JalaliRangePicker* openRangePicker() const { return rangePicker_; }

Q_SIGNALS:
  void loadingChanged(bool on);
  // A strip came on screen.
  void snackBarShown(mezalo::SnackBar* bar);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int enqueue(const QString& text, SnackBar::Look look, int durationMs);
  void showNext();
  void navigate(int mode, const QString& route);

  QPointer<QWidget> window_;
  QPointer<Navigator> navigator_;
  QList<Strip> queue_;
  QPointer<SnackBar> current_;
  Strip currentStrip_;
  int nextStripId_ = 1;
  QPointer<ValidationNotice> notice_;
  QList<std::pair<int, QString>> pending_;
  QPointer<PopUp> confirm_;
  QPointer<PersianDatePicker> datePicker_;
  QPointer<JalaliRangePicker> rangePicker_;
  QPointer<TimePickerDialog> timePicker_;
  LoadingCount loading_;
};

}  // namespace mezalo
