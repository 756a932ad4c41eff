// What the counter reads and keeps whatever the history: its held orders
// with their lines at a start, and automatic printing turned on. Measured in
// the virtual machine's steps over the two histories of one shape, the same
// 45 open orders and the same day at both sizes.
#include <gtest/gtest.h>

#include "controllers/orders/order_working_set.h"
#include "core/queries/query_histories.h"
#include "platform/clock.h"
#include "printing/print_helper.h"

namespace held_reads_test {

using namespace query_test;

// 12:00Z on the histories' last day, 15:30 in the restaurant's zone: the day's orders are held.
constexpr std::int64_t kNow = 1'741'608'000'000;

TEST(HeldReads, TheHeldOrdersAndTheirLinesAreReadInStepsThatDoNotGrowWithTheHistory) {
  ASSERT_EQ(histories().size(), 2u);
  ManualClock clock(kNow);
  setAppClock(&clock);
  std::vector<std::uint64_t> steps;
  std::vector<std::size_t> held;
  for (History* h : histories()) {
    OrderWorkingSet set(h->db);
    const Cost cost = costOf(h->db, [&] { ASSERT_TRUE(set.load()); });
    steps.push_back(cost.steps);
    held.push_back(set.orders().size());
    SCOPED_TRACE(cost.listing());
  }
  setAppClock(nullptr);
  // The day's orders and the open ones, the same at both sizes.
  EXPECT_EQ(held[0], held[1]);
  EXPECT_GT(held[0], 45u);
  EXPECT_LE(double(steps[1]), kMostGrowth * double(steps[0])) << steps[0] << " and " << steps[1] << " steps";
}

TEST(HeldReads, TurningAutomaticPrintingOnReadsAndKeepsTheSameWhateverTheHistory) {
  ASSERT_EQ(histories().size(), 2u);
  ManualClock clock(kNow);
  setAppClock(&clock);
  std::vector<std::uint64_t> steps;
  for (History* h : histories()) {
    const Cost cost = costOf(h->db, [&] { ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, h->db)); });
    steps.push_back(cost.steps);
    // Nothing is kept per order of the history: every confirmed order counts
    // as printed without its id being held.
    EXPECT_TRUE(PrintHelper::autoPrintState().printedIds().empty());
    EXPECT_TRUE(PrintHelper::countsAsPrinted(h->db, testing_support::kListHistoryTop - h->orders + 1).value_or(false));
    ASSERT_TRUE(PrintHelper::setAutoPrintStatus(false, h->db));
  }
  setAppClock(nullptr);
  EXPECT_LE(double(steps[1]), kMostGrowth * double(steps[0])) << steps[0] << " and " << steps[1] << " steps";
}

}  // namespace held_reads_test
