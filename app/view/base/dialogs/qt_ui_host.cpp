/*
 * Carries out the application's requests for message strips, notices, loading state, navigation
 * and dialogs on one window. Living hosts register in a shared list, through which a widget finds
 * the host of its window. Strips wait in queue_ and show one at a time, the end of one starting
 * the next, while routes wait in pending_ until setNavigator() supplies a navigator. Dialog
 * requests return at once and answer through a callback when the dialog finishes.
 */
#include "view/base/dialogs/qt_ui_host.h"

#include <QEvent>
#include <QWidget>

#include "view/base/controls/pop_up.h"
#include "view/base/dialogs/persian_date_picker.h"
#include "view/base/frame/navigator.h"
#include "view/base/layout/loading.h"

namespace mezalo {

namespace {
// Kept as plain ints in pending_, so that a waiting request remembers how it is to be carried out.
enum NavMode { kPush, kReplace, kReplaceAll, kPop };

// Hosts add themselves on construction and remove themselves on destruction, so the list holds no
// pointer to a destroyed one.
QList<QtUiHost*>& liveHosts() {
  static QList<QtUiHost*> hosts;
  return hosts;
}
}  // namespace

QtUiHost::QtUiHost(QWidget* window, QObject* parent) : QObject(parent), window_(window) {
  liveHosts().append(this);
  // The filter lets eventFilter() see the window's resizes.
  if (window_) window_->installEventFilter(this);
}

QtUiHost::~QtUiHost() {
  // Leaves the list first, so serving() cannot find a host that is being torn down.
  liveHosts().removeOne(this);
  // The global host is cleared only if it is this one; another that has been set stays in place.
  if (&uiHost() == this) setUiHost(nullptr);
  // Operations still open end with the window they covered.
  if (loading_.isOn()) LoadingFlag::instance().set(false);
  // Dialogs and strips still open go with the host, at once.
  delete confirm_.data();
  delete datePicker_.data();
  delete current_.data();
  delete notice_.data();
  delete timePicker_.data();
}

// Tries each host's window against the widget: the same window, an ancestor, or a window further
// up the parent chain. A dialog opened over another dialog is thus found by walking up two steps.
QtUiHost* QtUiHost::serving(QWidget* widget) {
  QWidget* window = widget ? widget->window() : nullptr;
  for (QtUiHost* host : liveHosts()) {
    if (!host->window_) continue;
    if (host->window_ == window || host->window_->isAncestorOf(widget)) return host;
    // A dialog over the host's window.
    for (QWidget* w = window; w; w = w->parentWidget())
      if (w == host->window_) return host;
  }
  // Used when no host matches, also for a null widget. The result is null if the global host is of
  // another type.
  return dynamic_cast<QtUiHost*>(&uiHost());
}

void QtUiHost::setNavigator(Navigator* navigator) {
  navigator_ = navigator;
  // The list is emptied before the replay because navigate() appends to pending_ when there is no
  // navigator. Passing null therefore puts the waiting routes back in the same order instead of
  // changing the list under the loop.
  const auto waiting = std::exchange(pending_, {});
  for (const auto& [mode, route] : waiting) navigate(mode, route);
}

// Drops the waiting requests whose parsed path equals the given one, whatever else the route
// holds, and returns how many went.
int QtUiHost::takePendingRoutes(const QString& path) {
  return static_cast<int>(pending_.removeIf(
      [&path](const std::pair<int, QString>& p) { return RouteHelper::parseRoute(p.second).path == path; }));
}

void QtUiHost::showSnackBar(const QString& text, bool isError) {
  if (text.isEmpty()) return;
  enqueue(text, isError ? SnackBar::Look::FloatingError : SnackBar::Look::FloatingSuccess, SnackBar::kFloatingMs);
}

int QtUiHost::showSnackBarFor(const QString& text, bool isError, int durationMs) {
  // Returns 0 when nothing was queued, as enqueue() does without a window.
  if (text.isEmpty()) return 0;
  return enqueue(text, isError ? SnackBar::Look::FloatingError : SnackBar::Look::FloatingSuccess, durationMs);
}

void QtUiHost::showPlainSnackBar(const QString& text) { enqueue(text, SnackBar::Look::Plain, SnackBar::kPlainMs); }

int QtUiHost::enqueue(const QString& text, SnackBar::Look look, int durationMs) {
  if (!window_) return 0;
  const int id = nextStripId_++;
  queue_.append({id, text, look, durationMs});
  // With a strip on screen the new one just waits; its turn comes when the dismissal calls
  // showNext().
  if (!current_) showNext();
  return id;
}

void QtUiHost::dismissSnackBar(int id) {
  // currentStrip_ keeps the last strip's data after it has gone, so current_ is checked too.
  // Dismissing the visible strip brings up the next, a waiting one is simply removed, and an
  // unknown id does nothing.
  if (current_ && currentStrip_.id == id) {
    current_->dismiss();
    return;
  }
  queue_.removeIf([id](const Strip& s) { return s.id == id; });
}

// Lists the strip on screen first, then the waiting ones in the order they will show.
QList<QtUiHost::Strip> QtUiHost::snackBars() const {
  QList<Strip> out;
  if (current_) out.append(currentStrip_);
  out.append(queue_);
  return out;
}

void QtUiHost::showNext() {
  if (queue_.isEmpty() || !window_) return;
  currentStrip_ = queue_.takeFirst();
  auto* bar = new SnackBar(currentStrip_.text, currentStrip_.look, window_);
  bar->setDuration(currentStrip_.durationMs);
  current_ = bar;
  // Connected before start() so that no dismissal is missed. The comparison clears current_ only
  // if it still points to this strip, and the chain stops when the queue is empty.
  connect(bar, &SnackBar::dismissed, this, [this, bar] {
    if (current_ == bar) current_ = nullptr;
    showNext();
  });
  bar->start();
  Q_EMIT snackBarShown(bar);
}

void QtUiHost::showValidationNotice(const QString& message) {
  if (message.isEmpty() || !window_) return;
  // A new notice takes the place of the one on screen.
  if (notice_) delete notice_.data();
  notice_ = new ValidationNotice(message, window_);
  notice_->start();
}

bool QtUiHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) {
    if (current_) current_->place();
  }
  // The event is only observed; the base class's result lets the window handle its resize as
  // usual.
  return QObject::eventFilter(watched, event);
}

void QtUiHost::setLoading(bool on) {
  // The shared flag and the signal are touched only when change() returns true, and both take the
  // state from loading_, not from the argument.
  if (!loading_.change(on)) return;
  LoadingFlag::instance().set(loading_.isOn());
  Q_EMIT loadingChanged(loading_.isOn());
}

void QtUiHost::pushRoute(const QString& route) { navigate(kPush, route); }
void QtUiHost::replaceRoute(const QString& route) { navigate(kReplace, route); }
void QtUiHost::replaceAllRoutes(const QString& route) { navigate(kReplaceAll, route); }
void QtUiHost::popRoute() { navigate(kPop, {}); }

// Without a navigator the request is stored with its mode, so a push followed by a pop is later
// replayed in that order. A pop arrives with an empty route, which is not used.
void QtUiHost::navigate(int mode, const QString& route) {
  if (!navigator_) {
    pending_.append({mode, route});
    return;
  }
  switch (mode) {
    case kPush:
      navigator_->push(route);
      break;
    case kReplace:
      navigator_->replace(route);
      break;
    case kReplaceAll:
      navigator_->replaceAll(route);
      break;
    default:
      navigator_->pop();
      break;
  }
}

void QtUiHost::pickDate(const DateRequest& request, std::function<void(std::optional<QDate>)> answer) {
  // The picker is remembered so that the destructor can delete it if it is still open.
  datePicker_ = PersianDatePicker::open(window_, request.initial, request.first, request.last, std::move(answer));
}

void QtUiHost::pickDateRange(const DateRequest& request, std::function<void(std::optional<DayPair>)> answer) {
  rangePicker_ = JalaliRangePicker::open(window_, request.initial, request.first, request.last, std::move(answer));
}

void QtUiHost::confirm(const QString& text, std::function<void(bool)> answer) {
  // "بله" closes at once; the answer follows the close.
  auto* popUp = PopUp::open(
      window_, [](PopUp& p) { p.accept(); }, text);
  confirm_ = popUp;
  // Closing without acceptance answers false, so the caller hears of a refusal too.
  connect(popUp, &QDialog::finished, this, [answer = std::move(answer)](int result) {
    if (answer) answer(result == QDialog::Accepted);
  });
}

// Rejecting the open picker emits its finished signal at once, so the earlier caller gets its
// empty answer before the new picker is created.
void QtUiHost::askTimeOfDay(const TimeOfDay& start, std::function<void(std::optional<TimeOfDay>)> answer) {
  // One picker at a time: a new request takes the place of an open one,
  // which counts as cancelled.
  if (timePicker_) timePicker_->reject();
  auto* picker = new TimePickerDialog(start, window_);
  timePicker_ = picker;
  if (window_) {
    // A dialog is placed in screen coordinates, hence the mapping. With the centre at (500, 400),
    // a picker of 300 by 200 goes to (350, 300).
    const QPoint centre = window_->mapToGlobal(window_->rect().center());
    picker->move(centre.x() - picker->width() / 2, centre.y() - picker->height() / 2);
  }
  // The host is the connection's context, so no answer is given through it once the host is gone.
  connect(picker, &QDialog::finished, this, [picker, answer = std::move(answer)](int result) {
    if (!answer) return;
    if (result == QDialog::Accepted)
      answer(picker->time());
    else
      answer(std::nullopt);
  });
  picker->open();
}

}  // namespace mezalo
