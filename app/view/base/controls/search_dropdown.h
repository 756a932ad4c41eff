#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "controllers/compose/search_choice.h"
#include "platform/clock.h"
#include "util/json.h"
#include "view/base/layout/rounded_box.h"

class QLineEdit;
class QListWidget;
class QLabel;

namespace mezalo {

class CustomTextField;

// The search field of the forms: a CustomTextField under which, while it has
// the focus, the items matching the typed text float in a panel 200 high
// (with no match: "دیتایی وجود ندارد", or no panel at all for people, whose
// field takes a new number: an empty panel would cover the rows below it).
// Picking a line hands the item to its controller at once (SearchChoice, by
// kind) and writes the item's text into the field 350 ms later. The panel is
// a child of the top-level window placed under the field (it never takes
// the focus). Its three timers (focus 350 ms, window change 400 ms, pick
// 350 ms) run on the application's clock with the control as context, so
// none runs after the control is gone; the panel and the window hook go
// with it.
class SearchDropdown : public QWidget {
  Q_OBJECT
public:
  static constexpr int kFocusMs = 350;
  static constexpr int kWindowChangeMs = 400;
  static constexpr int kPickMs = 350;
  static constexpr int kPanelHeight = 200;

  struct Options {
    QString label;
    QString hint;
    std::vector<Json> items;
    SearchKind kind = SearchKind::other;
    QString initialText;
    QColor fillColor;  // invalid: the card colour
    bool showLabel = true;
  };

  explicit SearchDropdown(const Options& options, QWidget* parent = nullptr);
  ~SearchDropdown() override;

  void setItems(std::vector<Json> items);
  CustomTextField* field() const { return field_; }
  QLineEdit* lineEdit() const;
  QString text() const;
  // Writes the field's text (the list follows it; changed() is not emitted).
  void setText(const QString& text);

  // The panel while it is shown, else none.
  QWidget* panel() const { return panel_; }
  bool isPanelShown() const { return panel_ != nullptr; }
  // The lines offered and the empty-list text of the panel.
  QListWidget* listView() const { return list_; }
  QLabel* emptyLabel() const { return empty_; }
  const std::vector<std::size_t>& filtered() const { return filtered_; }
  // Picks the line `row` of the panel, as a click on it does.
  void pick(int row);

Q_SIGNALS:
  // The text after a typed change, and after a settled pick (not for people).
  void changed(const QString& text);
  // A line was picked: its item, right after it was handed over.
  void picked(const mezalo::Json& item);
  // true when the panel appears, false when it is taken away.
  void overlayChanged(bool shown);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void refilter();
  // Whether the panel would show anything: a match, or the no-match text.
  bool offersSomething() const;
  void showPanel();
  void fillPanel();
  void hidePanel();
  void restart(Clock::TimerId& timer, int delayMs, std::function<void()> fn);
  void watchWindow();

  Options options_;
  CustomTextField* field_;
  std::vector<std::size_t> filtered_;
  QPointer<RoundedBox> panel_;
  QListWidget* list_ = nullptr;
  QLabel* empty_ = nullptr;
  QPointer<QWidget> window_;
  Clock::TimerId focusTimer_ = 0;
  Clock::TimerId windowTimer_ = 0;
  Clock::TimerId pickTimer_ = 0;
};

// The items of a drop-down of records (accounts, banks): each record as its
// JSON, in the given order.
template <class Record>
std::vector<Json> dropdownItems(const std::vector<Record>& records) {
  std::vector<Json> items;
  items.reserve(records.size());
  for (const Record& record : records) items.push_back(record.toJson());
  return items;
}

// The "id" of a picked item, a whole number or text holding one; none for
// anything else.
std::optional<std::int64_t> pickedItemId(const Json& item);

}  // namespace mezalo
