// The sales reports computed over orders held in memory: N orders
// ("--history=N", 200,000 when not given) over three Jalali years and 3N
// order lines over 120 menu items.
#include <benchmark/benchmark.h>

#include <random>

#include "history_size.h"
#include "reports/order_reports.h"

namespace {

using namespace mezalo;

struct History {
  std::vector<ReportOrder> orders;
  std::vector<ReportLine> lines;
  std::unordered_map<std::int64_t, std::int64_t> categoryOfFood;
};

const History& history() {
  static const History h = [] {
    History out;
    const auto orderCount = static_cast<std::size_t>(bench_support::historySize());
    const std::size_t lineCount = 3 * orderCount;
    std::mt19937_64 rng(42);
    const std::int64_t start = Timestamp::parse("2023-03-21T00:00:00Z")->msecsSinceEpoch();
    const std::int64_t span = 3LL * 365 * 24 * 3600 * 1000;
    const char* statuses[] = {"delivered", "delivered", "delivered", "pending", "canceled"};
    out.orders.reserve(orderCount);
    for (std::size_t i = 0; i < orderCount; ++i) {
      const std::int64_t ms = start + static_cast<std::int64_t>(rng() % span);
      const auto created = Timestamp::fromUtcMicros(ms * 1000);
      out.orders.push_back(makeReportOrder(static_cast<std::int64_t>(i + 1), statuses[rng() % 5],
                                           rng() % 4 == 0 ? "unpaid" : "paid", rng() % 50 == 0, created));
    }
    out.lines.reserve(lineCount);
    for (std::size_t i = 0; i < lineCount; ++i) {
      out.lines.push_back({static_cast<std::int64_t>(rng() % orderCount + 1),
                           static_cast<std::int64_t>(rng() % 120 + 1), static_cast<std::int64_t>(rng() % 4 + 1),
                           Money::whole(static_cast<std::int64_t>(rng() % 500 + 1) * 1000)});
    }
    for (std::int64_t food = 1; food <= 120; ++food) out.categoryOfFood.emplace(food, food % 12);
    return out;
  }();
  return h;
}

ReportFilter yearFilter() {
  ReportFilter f;
  f.periodKind = kPeriodYear;
  f.year = 1403;
  return f;
}

// The year report, with its best-selling and all-items lists.
void BM_YearReport(benchmark::State& state) {
  const History& h = history();
  const ReportFilter f = yearFilter();
  for (auto _ : state) benchmark::DoNotOptimize(computeOrderMonthReport(h.orders, h.lines, f));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(h.orders.size() + h.lines.size()));
}
BENCHMARK(BM_YearReport)->Unit(benchmark::kMillisecond);

// A single day: few orders count, so the cost is the scan itself.
void BM_DayReport(benchmark::State& state) {
  const History& h = history();
  ReportFilter f = yearFilter();
  f.periodKind = kPeriodDay;
  f.month = 5;
  f.day = 10;
  for (auto _ : state) benchmark::DoNotOptimize(computeOrderMonthReport(h.orders, h.lines, f));
}
BENCHMARK(BM_DayReport)->Unit(benchmark::kMillisecond);

void BM_CategoryReport(benchmark::State& state) {
  const History& h = history();
  const ReportFilter f = yearFilter();
  for (auto _ : state) benchmark::DoNotOptimize(computeCategoryReport(h.orders, h.lines, h.categoryOfFood, f));
}
BENCHMARK(BM_CategoryReport)->Unit(benchmark::kMillisecond);

// Turning loaded orders into report rows: one local-time and Jalali
// conversion per order, done once per load, through one map of the zone's
// offsets held for the pass (made in the timed part). Alike with TZ set and
// unset: the system's zone is asked once per day of the span, not once per
// order.
void BM_PrepareReportOrders(benchmark::State& state) {
  const History& h = history();
  std::vector<Timestamp> times;
  times.reserve(h.orders.size());
  for (std::size_t i = 0; i < h.orders.size(); ++i)
    times.push_back(Timestamp::fromUtcMicros(1'700'000'000'000'000 + static_cast<std::int64_t>(i) * 60'000'000));
  const auto dayOf = [](const Timestamp& t) { return QDate(t.year(), t.month(), t.day()); };
  for (auto _ : state) {
    const LocalTimeMap local(dayOf(times.front()).addDays(-1), dayOf(times.back()).addDays(1));
    std::vector<ReportOrder> out;
    out.reserve(times.size());
    for (std::size_t i = 0; i < times.size(); ++i)
      out.push_back(makeReportOrder(static_cast<std::int64_t>(i), "delivered", "paid", false, times[i], local));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_PrepareReportOrders)->Unit(benchmark::kMillisecond);

// The same converting each order through the system's zone, as before.
void BM_PrepareReportOrdersEachThroughTheSystemZone(benchmark::State& state) {
  const History& h = history();
  std::vector<Timestamp> times;
  times.reserve(h.orders.size());
  for (std::size_t i = 0; i < h.orders.size(); ++i)
    times.push_back(Timestamp::fromUtcMicros(1'700'000'000'000'000 + static_cast<std::int64_t>(i) * 60'000'000));
  for (auto _ : state) {
    std::vector<ReportOrder> out;
    out.reserve(times.size());
    for (std::size_t i = 0; i < times.size(); ++i)
      out.push_back(makeReportOrder(static_cast<std::int64_t>(i), "delivered", "paid", false, times[i]));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_PrepareReportOrdersEachThroughTheSystemZone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench_support::takeHistoryArgument(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
