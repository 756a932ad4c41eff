/*
 * Draws the opening hours as one scrolling strip per day and runs the dialog that adds an
 * interval. The constructor makes the fixed frame of rows once; rebuild refills the strips from
 * hours_, first directly and then whenever the venue signals a change. The buttons do not touch
 * the strips themselves: they call hours_ or open the dialog, and the cards change when that
 * signal arrives. The dialog works on the same hours_ object, so the times picked in it are shared
 * with this panel.
 */
#include "view/screens/settings/restaurant_time.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "controllers/restaurant/restaurant_controller.h"
#include "platform/clock.h"
#include "util/bidi_text.h"
#include "util/short_time.h"
#include "view/base/controls/custom_button.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/layout/clear_layout.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// Height of an interval card in pixels. The scroll area around it is 64 + 18 = 82 high, which
// leaves room under the cards for the horizontal scroll bar.
constexpr int kCardHeight = 64;

QLabel* label(const QString& text, const char* textRole = "primary") {
  auto* l = new QLabel(text);
  setTextRole(l, textRole);
  return l;
}

QPushButton* iconButton(AppIcon icon, const QColor& colour, const QString& name) {
  auto* b = new QPushButton;
  b->setObjectName(name);
  b->setIcon(AppIcons::icon(icon, 22, colour));
  b->setIconSize(QSize(22, 22));
  b->setFixedSize(36, 36);
  b->setCursor(Qt::PointingHandCursor);
  setRole(b, "transparent");
  return b;
}

}  // namespace

RestaurantTime::RestaurantTime(RestaurantController& restaurant, QWidget* parent)
    : QWidget(parent), restaurant_(restaurant), hours_(restaurant.venue()) {
  setObjectName(QStringLiteral("restaurantTime"));
  setRole(this, "card");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(8);
  auto* heading = label(QStringLiteral("زمانبندی رستوران (برای منوی آنلاین) "));
  heading->setWordWrap(true);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  column->addWidget(heading);
  for (int day = 0; day < OpeningHours::kDays; ++day) {
    if (day > 0) {
      auto* line = new QWidget;
      line->setFixedHeight(1);
      setRole(line, "divider");
      column->addWidget(line);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* name = label(OpeningHours::dayNames()[day] + QLatin1Char(':'));
    // The scroll area beside it takes the stretch, so the name's full width is set as its minimum
    // and a long strip cannot squeeze it.
    name->setMinimumWidth(name->sizeHint().width());
    row->addWidget(name);
    auto* strip = new QWidget;
    setRole(strip, "transparent");
    strips_[std::size_t(day)] = new QHBoxLayout(strip);
    strips_[std::size_t(day)]->setContentsMargins(0, 0, 0, 0);
    strips_[std::size_t(day)]->setSpacing(8);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("restaurantTimeStrip%1").arg(day));
    scroll->setWidget(strip);
    // The strip follows the viewport's width and grows past it when its cards need more, which is
    // when the horizontal bar appears.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFixedHeight(kCardHeight + 18);
    setRole(scroll, "transparent");
    scroll->viewport()->setAutoFillBackground(false);
    row->addWidget(scroll, 1);
    column->addLayout(row);
  }
  connect(&restaurant_.venue(), &RestaurantVenue::changed, this, &RestaurantTime::rebuild);
  // The signal tells of later changes only, so the first filling is done by hand.
  rebuild();
}

// rebuild makes a new add button each time and no member holds it, so it is looked up by its
// object name. Ask again after a change instead of keeping the pointer.
QPushButton* RestaurantTime::addButton(int day) const {
  return findChild<QPushButton*>(QStringLiteral("restaurantTimeAdd%1").arg(day));
}

// Walks the strip's layout, so the cards come in the order rebuild placed them. The add button
// fails the name test and the closing stretch has no widget: with two intervals the layout holds
// four items and two are returned. The day indexes the array directly and must lie from 0 to kDays
// - 1.
QList<QWidget*> RestaurantTime::cards(int day) const {
  QList<QWidget*> out;
  QHBoxLayout* strip = strips_[std::size_t(day)];
  for (int i = 0; i < strip->count(); ++i) {
    QWidget* w = strip->itemAt(i)->widget();
    if (w && w->objectName().startsWith(QStringLiteral("restaurantTimeCard"))) out << w;
  }
  return out;
}

void RestaurantTime::rebuild() {
  const QColor primary(activeTheme().primary);
  for (int day = 0; day < OpeningHours::kDays; ++day) {
    QHBoxLayout* strip = strips_[std::size_t(day)];
    // Emptied first, otherwise each change would append another set of cards behind the old one.
    clearLayout(strip);
    for (const RestaurantScheduleModel& interval : hours_.intervalsOf(day)) {
      auto* card = new QWidget;
      card->setObjectName(QStringLiteral("restaurantTimeCard%1").arg(interval.id.value_or(0)));
      setRole(card, "card");
      card->setFixedHeight(kCardHeight);
      auto* row = new QHBoxLayout(card);
      row->setContentsMargins(10, 4, 4, 4);
      auto* times = new QVBoxLayout;
      times->setSpacing(2);
      // A missing time is parsed as an empty string. The result is wrapped as a left-to-right run
      // to keep its order inside the right-to-left label.
      const auto text = [](const std::optional<std::string>& stored) {
        return leftToRightRun(
            shortTimeText(RestaurantVenue::_parseTimeString(QString::fromStdString(stored.value_or("")))));
      };
      times->addWidget(label(QStringLiteral("زمان شروع ") + text(interval.opening_time), "secondary"));
      times->addWidget(label(QStringLiteral("زمان پایان ") + text(interval.closing_time), "secondary"));
      row->addLayout(times);
      auto* remove = iconButton(AppIcon::Delete, QColor(Qt::red), QStringLiteral("restaurantTimeDelete"));
      // Copied by value for the click, which comes long after the loop's interval has gone. A
      // missing id becomes 0, the same number the card's name carries.
      const std::int64_t id = interval.id.value_or(0);
      connect(remove, &QPushButton::clicked, this, [this, id] { hours_.removeInterval(id); });
      row->addWidget(remove);
      strip->addWidget(card);
    }
    auto* add = iconButton(AppIcon::Add, primary, QStringLiteral("restaurantTimeAdd%1").arg(day));
    add->setToolTip(QStringLiteral("افزودن زمان"));
    connect(add, &QPushButton::clicked, this, [this, day] { openAddDialog(day); });
    strip->addWidget(add);
    // Takes the spare width, so the cards and the add button stay together at the start of the
    // strip.
    strip->addStretch(1);
  }
}

// fitToRows comes after openFormDialog because it sets the height of the dialog the card has been
// put in.
QDialog* RestaurantTime::openAddDialog(int day) {
  auto* card = new AddTimeDialog(hours_, restaurant_.venue(), day);
  QDialog* dialog = openFormDialog(this, card, QSize(420, 330), QStringLiteral("addTimeDialog"));
  // As high as its rows and both buttons ("لغو" included), not a fixed 330.
  card->fitToRows();
  return dialog;
}

// Holds hours by reference, so the opening hours must outlive the dialog. The venue is used for
// its change signal and is not stored.
AddTimeDialog::AddTimeDialog(OpeningHours& hours, RestaurantVenue& venue, int day, QWidget* parent)
    : FormCard(QStringLiteral("addTimeCard"), parent), hours_(hours), day_(day) {
  setTitle(QStringLiteral("زمان شروع را انتخاب کنید"));
  titleLabel()->setWordWrap(true);
  start_ = addChooserRow(QStringLiteral("زمان شروع"), QStringLiteral("addTimeStart"));
  end_ = addChooserRow(QStringLiteral("زمان پایان"), QStringLiteral("addTimeEnd"));
  // The flag tells which time is picked: false the start, true the end. The button's text is left
  // to refresh.
  connect(start_, &QPushButton::clicked, this, [this] { hours_.pickDialogTime(false); });
  connect(end_, &QPushButton::clicked, this, [this] { hours_.pickDialogTime(true); });
  addButtons(QStringLiteral("ذخیره"), true, QStringLiteral("لغو"));
  cancelButton()->setObjectName(QStringLiteral("addTimeCancel"));
  sendButton()->setObjectName(QStringLiteral("addTimeSave"));
  connect(&venue, &RestaurantVenue::changed, this, &AddTimeDialog::refresh);
  refresh();
}

QPushButton* AddTimeDialog::saveButton() const { return sendButton(); }

void AddTimeDialog::onSend() {
  // Start and end are not passed, since hours_ already holds them from the two pickers.
  hours_.addInterval(day_, appClock().nowMs());
  Q_EMIT closeRequested();
}

void AddTimeDialog::refresh() {
  start_->setText(OpeningHours::dialogTimeText(hours_.dialogStart()));
  end_->setText(OpeningHours::dialogTimeText(hours_.dialogEnd()));
}

}  // namespace mezalo
