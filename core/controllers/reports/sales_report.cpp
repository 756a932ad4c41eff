/*
 * Keeps the figures of the sales tables, for menu items and for categories, in step with the
 * shared report filter, the stored orders and the menu. The period controls write their choice
 * into the order controller's filter; recompute() then has that controller refresh both reports,
 * and layRows() joins the figures to the menu by id. A menu change only lays the rows again, while
 * a stored change of orders queues one recompute for a later turn of the event loop. Readers get
 * finished row sets through shared pointers, and changed() tells them when to fetch again.
 */
#include "controllers/reports/sales_report.h"

#include <QTimer>

#include "controllers/menu/menu_lists.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

QString salesNameOf(const std::optional<std::string>& name) {
  return QString::fromStdString(name.value_or(std::string()));
}

}  // namespace

SalesReport::SalesReport(OrderController& orders, ProductController& products, PictureBases pictures,
                         TablePageController* places, QObject* parent)
    : QObject(parent),
      orders_(orders),
      products_(products),
      pictures_(std::move(pictures)),
      places_{places ? ListPlace(*places, ListKind::SalesByItem) : ListPlace(ListKind::SalesByItem),
              places ? ListPlace(*places, ListKind::SalesByCategory) : ListPlace(ListKind::SalesByCategory)} {
  // Both tabs have their rows from the start, with whatever figures the order controller already
  // holds; no pass over the orders is made until open() or another trigger.
  layRows();
  // A change of the menu changes the rows, not the figures.
  connect(&products_, &ProductController::changed, this, [this] {
    layRows();
    Q_EMIT changed();
  });
  connect(&orders_, &OrderController::ordersChanged, this, &SalesReport::ordersStored);
}

const std::vector<std::pair<int, QString>>& SalesReport::tabs() {
  static const std::vector<std::pair<int, QString>> list{{Items, QStringLiteral("غذا ها")},
                                                         {Categories, QStringLiteral("دسته بندی ها")}};
  return list;
}

void SalesReport::setTab(int tab) {
  if ((tab != Items && tab != Categories) || tab == tab_) return;
  tab_ = tab;
  Q_EMIT changed();
}

std::vector<QString> SalesReport::periodLabels() {
  std::vector<QString> out;
  for (const auto& [key, label] : ReportScope::orderNumberTypeLabels()) out.push_back(QString::fromStdString(label));
  return out;
}

// Looked up in the shared filter at each call, so a period set elsewhere on that filter shows here
// too.
int SalesReport::periodIndex() const {
  const auto& labels = ReportScope::orderNumberTypeLabels();
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i].first == orders_.reportScope().orderNumberType()) return static_cast<int>(i);
  return -1;
}

JalaliDate SalesReport::selectedDay() const {
  return {orders_.reportScope().selectedYear(), orders_.reportScope().selectedMonth(),
          orders_.reportScope().selectedDay()};
}

QString SalesReport::dayText() const { return QString::fromStdString(jalaliText(selectedDay())); }

DbResult<void> SalesReport::open(JalaliDate today) {
  // The filter takes the day's three parts and the whole date separately. selectedDay() reads the
  // parts, so they must be set along with the date; pickDay() later writes the parts only.
  orders_.reportScope().setSelectedDay(today.day);
  orders_.reportScope().setSelectedMonth(today.month);
  orders_.reportScope().setSelectedYear(today.year);
  orders_.reportScope().setSelectedDate(today);
  return recompute();
}

DbResult<void> SalesReport::choosePeriod(int index) {
  const auto& labels = ReportScope::orderNumberTypeLabels();
  // An index of -1 or past the last label counts as success: the filter stays, nothing is computed
  // and changed() is not emitted.
  if (index < 0 || static_cast<std::size_t>(index) >= labels.size()) return {};
  orders_.reportScope().setOrderNumberType(labels[static_cast<std::size_t>(index)].first);
  return recompute();
}

DbResult<void> SalesReport::pickDay(JalaliDate day) {
  orders_.reportScope().setSelectedYear(day.year);
  orders_.reportScope().setSelectedMonth(day.month);
  orders_.reportScope().setSelectedDay(day.day);
  // Tested after the day is stored, so a day picked during a range is already in place when
  // choosePeriod() leaves the range.
  if (orders_.reportScope().orderNumberType() == kPeriodDateRange) {
    Q_EMIT changed();  // the control shows the new day; the figures stay
    return {};
  }
  return recompute();
}

DbResult<void> SalesReport::pickRange(const std::optional<DayRange>& range) {
  if (!range) return {};
  // Held until the function returns, so it spans the pass and the listeners of changed(). A
  // cancelled picker has returned before it.
  const LoadingGuard busy;
  const auto [first, second] = DateRangeSelection::jalaliOf(*range);
  orders_.reportScope().setOrderNumberType(kPeriodDateRange);
  orders_.reportScope().setFirstSelectedDate(first);
  orders_.reportScope().setSecondSelectedDate(second);
  return recompute();
}

DbResult<void> SalesReport::recompute() {
  // Cleared before the work: a timer still queued by ordersStored() then finds nothing to do, as
  // this pass covers its change. An order change arriving after this point can queue a new pass.
  recomputePending_ = false;
  ++computations_;
  auto done = orders_.getSalesReports();
  // Done on failure as well: the rows show what the reports then hold, and the error goes back to
  // the caller.
  layRows();
  Q_EMIT changed();
  return done;
}

void SalesReport::ordersStored(const OrderSetChange& change) {
  if (change.empty() || recomputePending_) return;
  // Many stores in one turn of the event loop (a live update) make one pass.
  recomputePending_ = true;
  // Five stores in one turn give one pass: the first sets the flag and the other four return at
  // the test above. With `this` as context, the call is dropped if the report is destroyed first.
  QTimer::singleShot(0, this, [this] {
    if (!recomputePending_) return;
    // A timer has no caller to hand the error to, so it is logged.
    if (auto done = recompute(); !done)
      qCWarning(lcOrders).noquote() << "the sales report could not be computed:" << done.error().message;
  });
}

// The menu decides the rows and the reports only fill them: an item without sales shows 0, and a
// figure whose id is not in the menu gets no row.
void SalesReport::layRows() {
  const OrderMonthReport& items = orders_.orderMonthReport();
  const CategoryReport& categories = orders_.categoryReport();
  std::vector<SalesReportRow> itemRows;
  itemRows.reserve(products_.allProducts().size());
  for (const ProductModel& p : products_.allProducts()) {
    SalesReportRow row;
    row.id = p.id.value_or(0);
    row.name = salesNameOf(p.name);
    // Deleted items are marked and not skipped, so their sales in the period stay visible.
    if (p.deleted.value_or(0) != 0) row.name += QStringLiteral(" (حذف شده)");
    row.picture = pictureAddress(pictures_.items, p.image);
    row.quantity = items.allSells.value(row.id).value_or(0);
    row.amount = items.amounts.value(row.id).value_or(Money());
    itemRows.push_back(std::move(row));
  }
  std::vector<SalesReportRow> categoryRows;
  categoryRows.reserve(products_.categories().size());
  for (const CategoryModel& c : products_.categories()) {
    SalesReportRow row;
    row.id = c.id.value_or(0);
    row.name = salesNameOf(c.name);
    row.picture = pictureAddress(pictures_.categories, c.image);
    row.quantity = categories.bestSelling.value(row.id).value_or(0);
    row.amount = categories.amounts.value(row.id).value_or(Money());
    categoryRows.push_back(std::move(row));
  }
  // The pointers are replaced, the old sets are not edited: a table still holding an earlier set
  // goes on reading it whole.
  rows_[Items] = tableRowsOf(std::move(itemRows));
  rows_[Categories] = tableRowsOf(std::move(categoryRows));
}

std::shared_ptr<const TableRows<SalesReportRow>> SalesReport::rows(int tab) const {
  // A value other than Categories reads the items, which keeps the index inside the array.
  return rows_[tab == Categories ? Categories : Items];
}

ColumnValue<SalesReportRow> SalesReport::nameValue() {
  return ColumnValue<SalesReportRow>::text([](const SalesReportRow& r) { return r.name; });
}

ColumnValue<SalesReportRow> SalesReport::quantityValue() {
  return ColumnValue<SalesReportRow>::number([](const SalesReportRow& r) { return static_cast<double>(r.quantity); });
}

ColumnValue<SalesReportRow> SalesReport::amountValue() {
  return ColumnValue<SalesReportRow>::money([](const SalesReportRow& r) { return shownAmount(r.amount); });
}

QString SalesReport::amountText(const SalesReportRow& row) { return PriceHelper::getPrice(row.amount); }

}  // namespace mezalo
