// The data table over 200,000 orders with the orders list's seven columns
// (eye, number, date, customer, amount, status, actions), rows made by the
// backup generator and read as OrderModel, newest first as the list shows
// them. First the table's state alone (no window): reading the column
// values, typing a customer search one key at a time, sorting by amount
// then by date, paging forward. Then the widget on the offscreen platform:
// the same through DurvanTable, each step including the page of 20 rows of
// cells it builds, laid out and drawn; and a page of plain one-label cells,
// the table's own share.
//
// Counters: "records_MB" is what the records take (resident memory grown
// while reading them), "table_MB" the table's own indices and column values,
// "rss_growth_MB" the resident memory grown by building the table on them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <fstream>
#include <numeric>

#include "backup_generator.h"
#include "controllers/orders/order_rows.h"
#include "controllers/shell/theme_controller.h"
#include "history_size.h"
#include "view/base/theme/theme_applier.h"
#include "view/screens/order_lists/order_list_columns.h"
#include "widget_bench_main.h"

namespace {

using mezalo::ColumnValues;
using mezalo::DurvanTable;
using mezalo::DurvanTableState;
using mezalo::OrderModel;
using mezalo::TableRows;

// The columns searched and sorted (in orderListColumns()).
constexpr int kDate = 2, kCustomer = 3, kAmount = 4;

double residentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

struct Orders {
  std::shared_ptr<const std::vector<OrderModel>> list;
  std::shared_ptr<const TableRows<OrderModel>> newestFirst;
  double recordsMB = 0;
};

const Orders& orders() {
  static const Orders o = [] {
    Orders out;
    const double before = residentMB();
    auto list = std::make_shared<std::vector<OrderModel>>();
    list->reserve(bench_support::historySize());
    for (std::int64_t i = 0; i < bench_support::historySize(); ++i) {
      auto order = OrderModel::fromJson(bench_backup::orderRow(i, bench_backup::OrderMix::lists));
      if (!order) std::abort();
      list->push_back(std::move(*order));
    }
    out.recordsMB = residentMB() - before;
    std::vector<std::uint32_t> picks(bench_support::historySize());
    std::iota(picks.rbegin(), picks.rend(), 0u);
    out.list = list;
    out.newestFirst = std::make_shared<mezalo::PickedRows<OrderModel>>(list, std::move(picks));
    return out;
  }();
  return o;
}

std::vector<ColumnValues> readValues() {
  std::vector<ColumnValues> values;
  for (const auto& column : mezalo::orderListColumns()) values.push_back(column.value.read(*orders().newestFirst));
  return values;
}

DurvanTableState& coreState() {
  static DurvanTableState state = [] {
    DurvanTableState s({});
    s.setRows(orders().newestFirst->size(), readValues());
    return s;
  }();
  return state;
}

// What is typed: a customer's name, one key at a time.
const QString& typed() {
  static const QString name = QString::fromStdString(bench_backup::customerOf(1)->first);
  return name;
}

void BM_Core_ReadColumnValues(benchmark::State& state) {
  const auto& o = orders();
  for (auto _ : state) benchmark::DoNotOptimize(readValues());
  state.counters["records_MB"] = o.recordsMB;
  state.counters["table_MB"] = static_cast<double>(coreState().byteSize()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Core_ReadColumnValues)->Unit(benchmark::kMillisecond);

// One iteration is one key: the name is typed again and again from its first letter.
void BM_Core_TypeCustomerSearchKey(benchmark::State& state) {
  DurvanTableState& s = coreState();
  int length = 0;
  for (auto _ : state) {
    length = length % typed().size() + 1;
    s.setSearchText(kCustomer, typed().left(length));
    benchmark::DoNotOptimize(s.getShowables());
  }
  s.setSearchText(kCustomer, typed());
  state.counters["rows_left"] = static_cast<double>(s.shownRows().size());
  s.setSearchText(kCustomer, QString());
}
BENCHMARK(BM_Core_TypeCustomerSearchKey)->Unit(benchmark::kMillisecond);

// One iteration: a tap on the amount's sort mark, then one on the date's
// (each starts its column ascending); the time is of both sorts.
void BM_Core_SortByAmountThenDate(benchmark::State& state) {
  DurvanTableState& s = coreState();
  s.values(kAmount).ranks();  // worked out once per change of the rows
  s.values(kDate).ranks();
  for (auto _ : state) {
    s.tapSort(kAmount);
    benchmark::DoNotOptimize(s.getShowables());
    s.tapSort(kDate);
    benchmark::DoNotOptimize(s.getShowables());
  }
}
BENCHMARK(BM_Core_SortByAmountThenDate)->Unit(benchmark::kMillisecond);

// The first sort of a column after its rows changed: its ranks are worked out.
void BM_Core_FirstSortByDate(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    DurvanTableState s({});
    s.setRows(orders().newestFirst->size(), readValues());
    state.ResumeTiming();
    s.tapSort(kDate);
    benchmark::DoNotOptimize(s.getShowables());
  }
}
BENCHMARK(BM_Core_FirstSortByDate)->Unit(benchmark::kMillisecond)->Iterations(5);

// Paging forward with a sort in force: nothing is sorted again.
void BM_Core_PageForward(benchmark::State& state) {
  DurvanTableState& s = coreState();
  s.tapSort(kAmount);
  const int last = s.getShowables().lastPage;
  for (auto _ : state) {
    s.setPage(s.page() >= last ? 0 : s.page() + 1);
    benchmark::DoNotOptimize(s.getShowables());
  }
}
BENCHMARK(BM_Core_PageForward)->Unit(benchmark::kMicrosecond);

// ---- The widget -------------------------------------------------------------

struct Screen {
  QWidget window;
  DurvanTable* table = nullptr;
  double rssGrowthMB = 0;
};

void settle(QWidget& window) {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window.repaint();
}

Screen& screen() {
  static Screen* s = [] {
    orders();
    auto* out = new Screen;
    out->window.resize(1300, 900);
    (new QVBoxLayout(&out->window))->setContentsMargins(0, 0, 0, 0);
    const double before = residentMB();
    out->table = new DurvanTable(&out->window);
    out->window.layout()->addWidget(out->table);
    mezalo::DurvanTableArgs<OrderModel> args;
    args.rows = orders().newestFirst;
    args.columns = mezalo::orderListColumns();
    args.hoverText = [](const OrderModel& o) { return std::optional<QString>(mezalo::customerName(o)); };
    args.onRowTap = [](const OrderModel&) {};
    out->table->build(std::move(args));
    out->window.show();
    settle(out->window);
    out->rssGrowthMB = residentMB() - before;
    return out;
  }();
  return *s;
}

void BM_Widget_BuildOnAllOrders(benchmark::State& state) {
  Screen& s = screen();
  for (auto _ : state) {
    mezalo::DurvanTableArgs<OrderModel> args;
    args.rows = orders().newestFirst;
    args.columns = mezalo::orderListColumns();
    s.table->build(std::move(args));
    settle(s.window);
  }
  state.counters["rss_growth_MB"] = s.rssGrowthMB;
  state.counters["records_MB"] = orders().recordsMB;
}
BENCHMARK(BM_Widget_BuildOnAllOrders)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Widget_TypeCustomerSearchKey(benchmark::State& state) {
  Screen& s = screen();
  int length = 0;
  for (auto _ : state) {
    length = length % typed().size() + 1;
    s.table->searchTextChanged(kCustomer, typed().left(length));
    settle(s.window);
  }
  s.table->searchTextChanged(kCustomer, QString());
}
BENCHMARK(BM_Widget_TypeCustomerSearchKey)->Unit(benchmark::kMillisecond);

void BM_Widget_SortByAmountThenDate(benchmark::State& state) {
  Screen& s = screen();
  for (auto _ : state) {
    s.table->tapSort(kAmount);
    settle(s.window);
    s.table->tapSort(kDate);
    settle(s.window);
  }
}
BENCHMARK(BM_Widget_SortByAmountThenDate)->Unit(benchmark::kMillisecond);

// A page change as the pager makes it: the page's 20 rows of cells built, laid out and drawn.
void BM_Widget_ShowNextPage(benchmark::State& state) {
  Screen& s = screen();
  const int last = s.table->state().getShowables().lastPage;
  for (auto _ : state) {
    const int page = s.table->state().page();
    s.table->goToPage(page >= last ? 0 : page + 1);
    settle(s.window);
  }
}
BENCHMARK(BM_Widget_ShowNextPage)->Unit(benchmark::kMillisecond);

// The same with one plain label per cell: what the table itself costs, apart
// from the cells a screen builds.
void BM_Widget_ShowNextPagePlainCells(benchmark::State& state) {
  Screen& s = screen();
  mezalo::DurvanTableArgs<OrderModel> args;
  args.rows = orders().newestFirst;
  args.columns = mezalo::orderListColumns();
  for (auto& column : args.columns)
    column.cell = [](const OrderModel& o) { return new QLabel(QString::number(o.id.value_or(0))); };
  s.table->build(std::move(args));
  settle(s.window);
  const int last = s.table->state().getShowables().lastPage;
  for (auto _ : state) {
    const int page = s.table->state().page();
    s.table->goToPage(page >= last ? 0 : page + 1);
    settle(s.window);
  }
}
BENCHMARK(BM_Widget_ShowNextPagePlainCells)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
