/*
 * Builds the year or month list and turns a tapped row into a value. The constructor fills the
 * rows, a click goes to choose(), and choose() first updates the shared ReportScope and then emits
 * chosen. open() wraps the widget in a dialog and hands its caller the value once the dialog has
 * finished.
 */
#include "view/base/dialogs/select_year_month_single.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "platform/registry.h"
#include "reports/report_scope.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

const QStringList& SelectYearMonthSingle::monthNames() {
  static const QStringList names{QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"),
                                 QStringLiteral("تیر"),     QStringLiteral("مرداد"),    QStringLiteral("شهریور"),
                                 QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
                                 QStringLiteral("دی"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
  return names;
}

SelectYearMonthSingle::SelectYearMonthSingle(Mode mode, int year, int month, QWidget* parent)
    : QWidget(parent), mode_(mode), year_(year), month_(month), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("selectYearMonthSingle"));
  const ThemeData t = activeTheme();
  auto* box = new RoundedBox(this);
  box->setFill(QColor(t.card));
  box->setRadius(10);
  auto* inner = new QVBoxLayout(box);
  inner->setContentsMargins(8, 8, 8, 8);
  list_->setParent(box);
  list_->setObjectName(QStringLiteral("yearMonthList"));
  list_->setFrameShape(QFrame::NoFrame);
  setRole(list_, "searchList");
  inner->addWidget(list_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);

  const bool years = mode_ == Mode::Year;
  // Both ends of the year range count: 1418 - 1402 + 1 gives 17 rows.
  const int rows = years ? kLastYear - kFirstYear + 1 : 12;
  for (int i = 0; i < rows; ++i) {
    auto* item = new QListWidgetItem(years ? QString::number(kFirstYear + i) : monthNames().at(i), list_);
    // Rows count from 0 while months count from 1, so month 7 is row 6; year 1405 is row 3. A year
    // or month outside the list matches no row and leaves highlighted_ at -1.
    const bool selected = years ? kFirstYear + i == year_ : i + 1 == month_;
    if (selected) highlighted_ = i;
    item->setForeground(QColor(selected ? t.primary : t.schemeSecondary));
    item->setSizeHint(QSize(0, 44));
  }
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(list_->row(item)); });
}

void SelectYearMonthSingle::choose(int row) {
  // A row outside the list is ignored: the report stays as it is and no signal goes out.
  if (row < 0 || row >= list_->count()) return;
  ReportScope& report = mezalo::find<ReportScope>();
  if (mode_ == Mode::Year) {
    year_ = kFirstYear + row;
    report.setSelectedYear(year_);
    Q_EMIT chosen(year_);
    return;
  }
  // The year in the result is the one passed to the constructor; the report's own year is not
  // touched in this mode.
  report.setSelectedMonth(row + 1);
  Q_EMIT chosen(QVariantMap{{QStringLiteral("year"), year_}, {QStringLiteral("month"), row + 1}});
}

QDialog* SelectYearMonthSingle::open(QWidget* parent, Mode mode, int year, int month,
                                     std::function<void(std::optional<QVariant>)> done) {
  auto* chooser = new SelectYearMonthSingle(mode, year, month);
  // The month list fits without scrolling: twelve rows of 44 plus the box's margins of 8 above and
  // below make 544.
  const QSize size = mode == Mode::Year ? QSize(600, 450) : QSize(280, 12 * 44 + 16);
  QDialog* dialog = openFormDialog(parent, chooser, size, QStringLiteral("yearMonthDialog"), 0);
  // Shared by the two connections below and empty until a row is tapped, so a dialog closed in
  // another way passes on an empty optional.
  auto result = std::make_shared<std::optional<QVariant>>();
  // The value must be stored before accept(), because accept() emits finished and the handler
  // below reads it there.
  connect(chooser, &SelectYearMonthSingle::chosen, dialog, [dialog, result](const QVariant& value) {
    *result = value;
    dialog->accept();
  });
  connect(dialog, &QDialog::finished, dialog, [result, done = std::move(done)] {
    if (done) done(*result);
  });
  return dialog;
}

}  // namespace mezalo
