/*
 * Floats a filtered list under a text field and reports what the user types or picks. Each text
 * change rebuilds filtered_, which holds indexes into options_.items; the panel's rows follow it
 * one for one, so a row number leads back to its item. Focus and window events arrive in
 * eventFilter(), which shows, hides or re-places the panel through restartable timers. panel_,
 * list_ and empty_ are set and cleared together, and the panel is a child of the window, not of
 * this control.
 */
#include "view/base/controls/search_dropdown.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "view/base/controls/custom_image.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// One account of kind "bank": the bank's logo beside the name over the balance.
QWidget* accountRow(const SearchChoice::AccountLine& line, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("accountLine"));
  // Lets clicks through to the list underneath; otherwise the row widget would take them and
  // itemClicked would not fire.
  row->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QHBoxLayout(row);
  // The two lines take the row's height whole (the list gives the row 74 px
  // less its items' padding): each needs its font's whole line height.
  layout->setContentsMargins(8, 2, 8, 2);
  layout->addWidget(new CustomImage(line.logoUrl, 60, 60, row));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  auto* name = new QLabel(line.name, row);
  setTextRole(name, "secondary");
  auto* balance = new QLabel(line.balance, row);
  balance->setObjectName(QStringLiteral("accountBalance"));
  setTextRole(balance, line.positive ? "success" : "error");
  texts->addWidget(name);
  texts->addWidget(balance);
  layout->addLayout(texts, 1);
  return row;
}

}  // namespace

SearchDropdown::SearchDropdown(const Options& options, QWidget* parent) : QWidget(parent), options_(options) {
  setObjectName(QStringLiteral("searchDropdown"));
  CustomTextField::Options o;
  o.title = options_.label;
  o.hintText = options_.hint;
  o.showTitle = options_.showLabel;
  o.inputType = CustomTextField::InputType::Name;
  o.fillColor = options_.fillColor;
  field_ = new CustomTextField(o, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(field_);
  // Set before the signals are connected, so the initial text neither filters nor opens a panel;
  // filtered_ stays empty until the text changes, items are set or the field gets the focus.
  field_->lineEdit()->setText(options_.initialText);
  lineEdit()->installEventFilter(this);
  // Every change of the text refilters; only the user's own edits are reported.
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
    refilter();
    if (lineEdit()->hasFocus()) showPanel();
  });
  connect(lineEdit(), &QLineEdit::textEdited, this, &SearchDropdown::changed);
}

SearchDropdown::~SearchDropdown() {
  for (Clock::TimerId id : {focusTimer_, windowTimer_, pickTimer_})
    if (id) appClock().cancel(id);
  // The window owns the panel, so it would outlive this control if it were not deleted here. If
  // the window went first, both QPointers are already null.
  delete panel_.data();
  if (window_) window_->removeEventFilter(this);
}

QLineEdit* SearchDropdown::lineEdit() const { return field_->lineEdit(); }
QString SearchDropdown::text() const { return lineEdit()->text(); }
void SearchDropdown::setText(const QString& text) { lineEdit()->setText(text); }

void SearchDropdown::setItems(std::vector<Json> items) {
  options_.items = std::move(items);
  // filtered_ still holds indexes into the old items, so it must be rebuilt before the panel is
  // filled from it. An open panel left with nothing to offer is closed by showPanel().
  refilter();
  if (panel_) showPanel();
}

bool SearchDropdown::offersSomething() const {
  return !filtered_.empty() || !SearchChoice::emptyText(options_.kind).isEmpty();
}

void SearchDropdown::refilter() { filtered_ = SearchChoice::filter(options_.kind, options_.items, text()); }

// A new call replaces the pending one, so a burst of events runs fn once, after the last of them.
// The callback keeps a reference to `timer`, which must therefore be a member and not a local.
void SearchDropdown::restart(Clock::TimerId& timer, int delayMs, std::function<void()> fn) {
  if (timer) appClock().cancel(timer);
  timer = appClock().callLater(delayMs, this, [&timer, fn = std::move(fn)] {
    // Cleared before fn runs, so the id of a fired timer is not cancelled later and fn may start
    // the same timer again.
    timer = 0;
    fn();
  });
}

void SearchDropdown::watchWindow() {
  QWidget* top = window();
  // window() returns the control itself while it has no parent; there is then nothing to hook. The
  // check is repeated on focus changes and in showPanel(), because the control may have been moved
  // to another window.
  if (top == window_ || top == this) return;
  if (window_) window_->removeEventFilter(this);
  window_ = top;
  window_->installEventFilter(this);
}

bool SearchDropdown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    watchWindow();
    // Both focus events share one timer, and the focus is read when it fires, not taken from the
    // event: focus lost at 0 ms and regained at 100 ms leads to one run at 450 ms, which shows the
    // panel.
    restart(focusTimer_, kFocusMs, [this] {
      if (lineEdit()->hasFocus()) {
        refilter();
        showPanel();
      } else {
        hidePanel();
      }
    });
  } else if (watched == window_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
    restart(windowTimer_, kWindowChangeMs, [this] {
      if (!panel_) return;
      // The geometry is set only when a panel is created, so following the window means taking the
      // old one away and building another.
      hidePanel();
      if (lineEdit()->hasFocus()) showPanel();
    });
  }
  return QWidget::eventFilter(watched, event);
}

void SearchDropdown::showPanel() {
  watchWindow();
  if (!window_) return;
  // A panel with nothing in it would only cover the rows under the field and
  // take their clicks.
  if (!offersSomething()) {
    hidePanel();
    return;
  }
  if (!panel_) {
    panel_ = new RoundedBox(window_);
    panel_->setObjectName(QStringLiteral("searchPanel"));
    panel_->setFill(QColor(activeTheme().card));
    panel_->setBorder(QColor(activeTheme().secondaryHeader));
    panel_->setRadius(4);
    panel_->setLayoutDirection(layoutDirection());
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(2, 2, 2, 2);
    list_ = new QListWidget(panel_);
    list_->setObjectName(QStringLiteral("searchList"));
    // Keeps the focus in the field when the list is clicked; losing it would start the timer that
    // hides the panel.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(options_.kind != SearchKind::bank);
    setRole(list_, "searchList");
    empty_ = new QLabel(panel_);
    empty_->setObjectName(QStringLiteral("searchEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    setTextRole(empty_, "secondary");
    layout->addWidget(list_);
    layout->addWidget(empty_);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pick(list_->row(item)); });
    // Placed once, under the field; renewed after a change of the window.
    const QPoint at = mapTo(window_, QPoint(0, height()));
    panel_->setGeometry(at.x(), at.y(), width(), kPanelHeight);
    fillPanel();
    panel_->show();
    panel_->raise();
    Q_EMIT overlayChanged(true);
    return;
  }
  // An open panel keeps its place and is only refilled, so overlayChanged(true) is emitted once
  // per appearance.
  fillPanel();
}

void SearchDropdown::fillPanel() {
  list_->clear();
  // Rows must stay in the order of filtered_, because pick() uses the row number as an index into
  // it.
  for (std::size_t index : filtered_) {
    const Json& item = options_.items[index];
    auto* line = new QListWidgetItem(list_);
    if (options_.kind == SearchKind::bank) {
      const SearchChoice::AccountLine account = SearchChoice::accountLine(item);
      line->setText(account.name);
      // The item keeps the name as its text, but accountRow() draws it; transparent ink avoids a
      // second copy behind the row widget.
      line->setForeground(Qt::transparent);
      line->setSizeHint(QSize(0, 74));
      list_->setItemWidget(line, accountRow(account, list_));
    } else {
      line->setText(SearchChoice::lineText(options_.kind, item));
    }
  }
  const bool none = filtered_.empty();
  empty_->setText(SearchChoice::emptyText(options_.kind));
  // Without a match the panel says there is nothing (kind "user" shows no
  // panel then: see showPanel).
  empty_->setVisible(none);
  list_->setVisible(!none);
}

void SearchDropdown::hidePanel() {
  if (!panel_) return;
  // Later: the panel's own click may be what took it away.
  panel_->hide();
  panel_->deleteLater();
  // Cleared now rather than at the deferred deletion, so a showPanel() right after this builds a
  // new panel instead of refilling the one going away.
  panel_ = nullptr;
  list_ = nullptr;
  empty_ = nullptr;
  Q_EMIT overlayChanged(false);
}

void SearchDropdown::pick(int row) {
  if (row < 0 || row >= static_cast<int>(filtered_.size())) return;
  // A copy, because a slot of picked() may call setItems() and replace the list; the timer below
  // needs the item later too.
  const Json item = options_.items[filtered_[static_cast<std::size_t>(row)]];
  SearchChoice::handOver(options_.kind, item);
  const QPointer<SearchDropdown> alive(this);
  Q_EMIT picked(item);
  if (!alive) return;  // its owner rebuilt on the pick
  lineEdit()->clearFocus();
  hidePanel();
  restart(pickTimer_, kPickMs, [this, item] {
    const QString settled = SearchChoice::fieldTextAfterPick(options_.kind, item);
    setText(settled);
    // setText() does not emit textEdited, so changed() has to be emitted by hand for the kinds
    // that report a pick.
    if (SearchChoice::reportsPick(options_.kind)) Q_EMIT changed(settled);
  });
}

// A record with id 7 gives 7 and a text id goes through parseWhole(); a fraction such as 7.5, a
// null or a missing id gives none.
std::optional<std::int64_t> pickedItemId(const Json& item) {
  if (!item.is_object() || !item.contains("id")) return std::nullopt;
  const Json& id = item.at("id");
  if (id.is_number_integer()) return id.get<std::int64_t>();
  if (id.is_string()) return parseWhole(id.get_ref<const std::string&>());
  return std::nullopt;
}

}  // namespace mezalo
