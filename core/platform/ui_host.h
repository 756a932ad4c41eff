#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "util/text_forms.h"

namespace mezalo {

// Everything core code asks of the screen: snack bars, the validation
// notice, the page frame's loading overlay, navigation by route, and
// confirmation pop-ups. The application implements it with widgets; tests
// record it.
class UiHost {
public:
  virtual ~UiHost() = default;

  // A floating message for 3 seconds, red when `isError`, green otherwise.
  // Messages shown while one is on screen wait and follow in order.
  virtual void showSnackBar(const QString& text, bool isError) = 0;

  // The forms' notice for incomplete input: "خطا" over `message` at the top
  // of the window for 3 seconds.
  virtual void showValidationNotice(const QString& message) = 0;

  // The page frame's loading flag, counted: each "on" opens one operation and
  // its "off" closes it; the overlay stays while any is open. An "off" with
  // none open changes nothing. Prefer LoadingGuard, which never forgets the off.
  virtual void setLoading(bool on) = 0;
  virtual bool isLoading() const = 0;

  // Navigation by route (path with query). A request made before the
  // navigator exists is kept and carried out once it does.
  virtual void pushRoute(const QString& route) = 0;         // on top of the current page
  virtual void replaceRoute(const QString& route) = 0;      // in place of the current page
  virtual void replaceAllRoutes(const QString& route) = 0;  // the whole stack becomes this page
  virtual void popRoute() = 0;

  // The Persian date picker: a Jalali month grid opened at `initial` that
  // offers the days from `first` to `last`. `answer` gets the picked day
  // (Gregorian), or none when the picker was closed without one.
  struct DateRequest {
    QDate initial;
    QDate first;
    QDate last;
    // The forms' range, 1402/1/1 to 1450/9/1, opened at `initial`.
    static DateRequest formDays(QDate initial);
  };
  virtual void pickDate(const DateRequest& request, std::function<void(std::optional<QDate>)> answer) = 0;

  // The Jalali range picker over the same days: `answer` gets the first and
  // the last day of the picked range (both included, first <= last), or none
  // when the picker was closed without one.
  using DayPair = std::pair<QDate, QDate>;
  virtual void pickDateRange(const DateRequest& request, std::function<void(std::optional<DayPair>)> answer) = 0;

  // "آیا مطمئنید؟" with "بله" / "خیر"; the dialog closes at the press and
  // the answer arrives afterwards.
  virtual void confirm(const QString& text, std::function<void(bool)> answer) = 0;

  // ---- Time of day --------------------------------------------------------
  // Asks for a time of day in the time picker, which starts at `start`.
  // `answer` gets the chosen time once the picker closes, or none when it
  // was cancelled; it may run later, after this call has returned.
  virtual void askTimeOfDay(const TimeOfDay& start, std::function<void(std::optional<TimeOfDay>)> answer) = 0;
};

UiHost& uiHost();
// Installs a host; nullptr restores the silent one. The caller keeps ownership.
void setUiHost(UiHost* host);

// One open operation of the loading flag: on while the guard lives, off when
// it is released or destroyed (so a failure path that drops it still ends
// its part). For asynchronous work keep it in the callback, e.g.
//   auto busy = std::make_shared<LoadingGuard>();
//   repo.post(body, this, [busy](const ApiResponse& r) { busy->release(); ... });
// A callback that never runs (its context gone) still releases it.
class LoadingGuard {
public:
  LoadingGuard();
  ~LoadingGuard();
  LoadingGuard(LoadingGuard&& other) noexcept;
  LoadingGuard& operator=(LoadingGuard&& other) noexcept;
  LoadingGuard(const LoadingGuard&) = delete;
  LoadingGuard& operator=(const LoadingGuard&) = delete;

  // Ends this operation now; later calls do nothing.
  void release();
  bool isHeld() const { return held_; }

private:
  bool held_ = true;
};

// The count behind the loading flag: `on` opens one operation, `off` closes
// one (none open: nothing). Returns true when the flag's value changed.
class LoadingCount {
public:
  bool change(bool on);
  bool isOn() const { return open_ > 0; }
  int open() const { return open_; }

private:
  int open_ = 0;
};

// A host that records what was asked of it (tests, and the silent default).
class RecordingUiHost : public UiHost {
public:
  struct Snack {
    QString text;
    bool isError;
  };
  QList<Snack> snacks;
  QList<QString> notices;
  QList<QString> routes;       // "push:/x", "replace:/x", "replaceAll:/x", "pop"
  QList<bool> loadingHistory;  // every call, as made
  bool nextConfirmAnswer = true;

  void showSnackBar(const QString& text, bool isError) override { snacks.append({text, isError}); }
  void showValidationNotice(const QString& message) override { notices.append(message); }
  void setLoading(bool on) override {
    count_.change(on);
    loadingHistory.append(on);
  }
  bool isLoading() const override { return count_.isOn(); }
  int openOperations() const { return count_.open(); }
  void pushRoute(const QString& r) override { routes.append(QStringLiteral("push:") + r); }
  void replaceRoute(const QString& r) override { routes.append(QStringLiteral("replace:") + r); }
  void replaceAllRoutes(const QString& r) override { routes.append(QStringLiteral("replaceAll:") + r); }
  void popRoute() override { routes.append(QStringLiteral("pop")); }
  // Date requests as asked; each is answered at once with `nextDate` (none: cancelled).
  QList<DateRequest> dateRequests;
  std::optional<QDate> nextDate;
  void pickDate(const DateRequest& request, std::function<void(std::optional<QDate>)> answer) override {
    dateRequests.append(request);
    if (answer) answer(nextDate);
  }
  // Range requests as asked; each is answered at once with `nextRange` (none: cancelled).
  QList<DateRequest> rangeRequests;
  std::optional<DayPair> nextRange;
  void pickDateRange(const DateRequest& request, std::function<void(std::optional<DayPair>)> answer) override {
    rangeRequests.append(request);
    if (answer) answer(nextRange);
  }
  void confirm(const QString&, std::function<void(bool)> answer) override { answer(nextConfirmAnswer); }

  // ---- Time of day: each request's start, and the scripted answer (none:
  // the picker is cancelled), given at once.
  QList<TimeOfDay> timeRequests;
  std::optional<TimeOfDay> nextTimeAnswer;
  void askTimeOfDay(const TimeOfDay& start, std::function<void(std::optional<TimeOfDay>)> answer) override {
    timeRequests.append(start);
    if (answer) answer(nextTimeAnswer);
  }

private:
  LoadingCount count_;
};

// Shows `text` in a snack bar; nothing when it is empty.
void showCustomSnackBar(const QString& text, bool isError = true);

// Shows the validation notice titled "خطا"; nothing when `message` is empty.
void showValidationNotice(const QString& message);

// Turns the body of a service reply into snack bars:
//  1. JSON null: nothing.
//  2. A non-null "errors": it must be a list of objects; one red strip per
//     element's "message" (an element without one shows nothing), or one
//     "خطایی پیش آمده" for an empty list. The reply's own "message" is not
//     looked at then.
//  3. Otherwise a non-null "message": one green strip.
//  4. Otherwise nothing.
//  5. A body that breaks these rules (no JSON, no object, "errors" no list,
//     an element no object, a message no text) shows only "خطایی پیش آمده"
//     and logs "error in error snackbar : <why> <body>". The whole body is
//     checked before anything shows, so a broken body never shows half its
//     messages.
namespace ErrorSnackBar {
void showErrorSnackBar(const QString& text);
// The generic failure text.
QString genericError();
}  // namespace ErrorSnackBar

}  // namespace mezalo
