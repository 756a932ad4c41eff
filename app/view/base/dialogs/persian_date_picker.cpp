/*
 * Puts Qt's calendar widget, switched to the Jalali calendar, into a frameless dialog that answers
 * with one day. The constructor reaches into the widget's inner spin box and table to adjust
 * digits and column widths, and limits it to the offered days. The selected day is held only by
 * the calendar widget: the title is rewritten when it changes, and open() reads it once the dialog
 * finishes. addPickerButtons() builds a confirm and cancel row but connects nothing, so each
 * caller wires the two buttons itself.
 */
#include "view/base/dialogs/persian_date_picker.h"

#include <tuple>

#include <QCalendar>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemDelegate>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "view/base/dialogs/select_year_month_single.h"
#include "view/base/layout/modal_barrier.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// The grid's cells as the calendar draws them, its day numbers in the digits
// the application writes everywhere (the range picker, the dates' buttons):
// the Persian locale's own would draw them as Persian digits. The weekday
// row keeps the locale's names.
class LatinDayNumbers final : public QItemDelegate {
public:
  using QItemDelegate::QItemDelegate;
  // Day cells carry an int and weekday cells a string, so the type of the data tells them apart.
  // The locale is changed on a copy because the option comes in const, and the base class then
  // formats the number with it.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem latin(option);
    if (index.data().typeId() == QMetaType::Int) latin.locale = QLocale::c();
    QItemDelegate::paint(painter, latin, index);
  }
};

}  // namespace

std::pair<QPushButton*, QPushButton*> addPickerButtons(QWidget* card, QVBoxLayout* column, const QString& cancelText,
                                                       const QString& prefix) {
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("تایید"), card);
  auto* cancel = new QPushButton(cancelText, card);
  // The prefix keeps the names of different pickers apart: "rangePicker" gives rangePickerOk and
  // rangePickerCancel.
  ok->setObjectName(prefix + QStringLiteral("Ok"));
  cancel->setObjectName(prefix + QStringLiteral("Cancel"));
  for (QPushButton* b : {ok, cancel}) {
    b->setFixedHeight(34);
    b->setMinimumWidth(90);
    b->setCursor(Qt::PointingHandCursor);
  }
  // As the default button it also answers the Enter key.
  ok->setDefault(true);
  buttons->addWidget(ok);
  // The stretch between the two buttons pushes them to opposite ends of the row.
  buttons->addStretch();
  buttons->addWidget(cancel);
  column->addLayout(buttons);
  // The order matters: callers unpack the pair with std::tie into ok_ and cancel_, and both have
  // the same type, so a swap would still compile.
  return {ok, cancel};
}

PersianDatePicker::PersianDatePicker(QDate initial, QDate first, QDate last, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("persianDatePicker"));
  setWindowTitle(QStringLiteral("انتخاب تاریخ"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setLayoutDirection(Qt::RightToLeft);
  const ThemeData t = activeTheme();

  auto* card = new RoundedBox(this);
  card->setObjectName(QStringLiteral("datePickerCard"));
  card->setFill(QColor(t.card));
  card->setRadius(10);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 12);
  column->setSpacing(10);

  title_ = new QLabel(card);
  title_->setObjectName(QStringLiteral("datePickerTitle"));
  QFont f = title_->font();
  f.setPointSize(15);
  f.setBold(true);
  title_->setFont(f);
  setTextRole(title_, "secondary");
  column->addWidget(title_);

  calendar_ = new QCalendarWidget(card);
  calendar_->setObjectName(QStringLiteral("datePickerGrid"));
  // The year's digits too (the year button shows its field's text); set
  // before the calendar's locale, which the field then keeps out of.
  if (auto* year = calendar_->findChild<QSpinBox*>()) year->setLocale(QLocale::c());
  // A view does not take ownership of its delegate, so the grid is made its parent and deletes it.
  if (auto* grid = calendar_->findChild<QTableView*>()) grid->setItemDelegate(new LatinDayNumbers(grid));
  // From here on the widget counts years and months in Jalali. The dates passed in and out stay
  // plain QDates, which belong to no calendar.
  calendar_->setCalendar(QCalendar(QCalendar::System::Jalali));
  calendar_->setLocale(QLocale(QLocale::Persian, QLocale::Iran));
  calendar_->setFirstDayOfWeek(Qt::Saturday);
  // The Iranian week ends on Friday alone.
  QTextCharFormat weekday = calendar_->weekdayTextFormat(Qt::Monday);
  // Qt gives Saturday the weekend look by default, and it is read here before the next line
  // overwrites it. Read later, Friday would get the plain weekday format. Sunday, also a weekend
  // day by default, is reset as well.
  QTextCharFormat friday = calendar_->weekdayTextFormat(Qt::Saturday);
  calendar_->setWeekdayTextFormat(Qt::Saturday, weekday);
  calendar_->setWeekdayTextFormat(Qt::Sunday, weekday);
  calendar_->setWeekdayTextFormat(Qt::Friday, friday);
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // One letter a day: the Persian short names are whole words.
  calendar_->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
  calendar_->setDateRange(first, last);
  // The grid's columns may be as narrow as a day number: by default a
  // column is at least the widest glyph of the font, far too wide here.
  if (auto* grid = calendar_->findChild<QTableView*>()) grid->horizontalHeader()->setMinimumSectionSize(32);
  // A start day outside the range moves to the nearer bound, and an invalid one becomes the first
  // day: with the 10th to the 20th offered, the 25th opens at the 20th. std::clamp requires that
  // first is not after last.
  const QDate start = initial.isValid() ? std::clamp(initial, first, last) : first;
  calendar_->setSelectedDate(start);
  // The page is given in the widget's own calendar, so the day is converted first: 20 March 2024
  // is 1 Farvardin 1403 and opens year 1403, month 1.
  calendar_->setCurrentPage(calendar_->calendar().partsFromDate(start).year,
                            calendar_->calendar().partsFromDate(start).month);
  calendar_->setMinimumSize(340, 260);
  column->addWidget(calendar_, 1);

  std::tie(ok_, cancel_) = addPickerButtons(card, column, QStringLiteral("انصراف"), QStringLiteral("datePicker"));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card);
  setFixedSize(sizeHint().expandedTo(QSize(380, 380)));
  keepRoundedShape(this, 10);

  // The day was selected before the signal below is connected, so the title is filled once by
  // hand.
  showSelected();
  connect(calendar_, &QCalendarWidget::selectionChanged, this, &PersianDatePicker::showSelected);
  // Qt sends activated on a double click or Enter on a day, which accepts without the confirm
  // button.
  connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QDate PersianDatePicker::selectedDate() const { return calendar_->selectedDate(); }

// Splits the selected day into Jalali parts and writes them as day, month name and year. The month
// counts from 1 and the list of names from 0. If the day cannot be converted the title is cleared,
// which also avoids an index of -1.
void PersianDatePicker::showSelected() {
  const QCalendar::YearMonthDay day = calendar_->calendar().partsFromDate(selectedDate());
  if (!day.isValid()) return title_->clear();
  title_->setText(QString::number(day.day) + QLatin1Char(' ') + SelectYearMonthSingle::monthNames().at(day.month - 1) +
                  QLatin1Char(' ') + QString::number(day.year));
}

PersianDatePicker* PersianDatePicker::open(QWidget* parent, QDate initial, QDate first, QDate last,
                                           std::function<void(std::optional<QDate>)> done) {
  auto* picker = new PersianDatePicker(initial, first, last, parent);
  picker->setAttribute(Qt::WA_DeleteOnClose);
  // The calendar has a selected day even when the user cancels, so only the result code tells a
  // pick from a cancel. The day is read before the deferred deletion removes the picker.
  connect(picker, &QDialog::finished, picker, [picker, done = std::move(done)](int result) {
    if (done) done(result == QDialog::Accepted ? std::optional<QDate>(picker->selectedDate()) : std::nullopt);
  });
  dimBehind(picker);
  // The class name is needed because the static open() hides the base class's function. It shows
  // the dialog and returns without waiting.
  picker->QDialog::open();
  return picker;
}

}  // namespace mezalo
