// Automatic printing: the 3-second poll over the confirmed orders, on a
// manual clock, with a dispatch that records what it is asked to print.
#include <gtest/gtest.h>

#include "core/storage/db_fixture.h"
#include "platform/clock.h"
#include "platform/ui_host.h"
#include "printing/print_helper.h"
#include "printing/receipt_dispatch.h"
#include "util/json.h"

using namespace mezalo;

namespace {

// Records each print as (order id, kind); answers at once, or holds the
// answers until release(), and reports the kinds listed in `failing` as
// incomplete.
class ScriptedDispatch : public ReceiptDispatch {
public:
  std::vector<std::pair<std::int64_t, int>> prints;
  // Runs parallel to prints: entry i is the number of lines handed over with print i.
  std::vector<std::size_t> lineCounts;
  bool hold = false;
  std::set<int> failing;
  std::vector<std::function<void()>> held;

  // Goes through printOrder, so a call made this way is recorded as well. The outcome is dropped,
  // and here the callback may be empty, which is why it is tested before the call.
  void generateThermalPDF(const OrderModel& o, std::span<const OrderDetailModel> l, ReceiptKind k,
                          std::function<void()> done) override {
    printOrder(o, l, k, [done](PrintOutcome) {
      if (done) done();
    });
  }
  void printOrder(const OrderModel& order, std::span<const OrderDetailModel> lines, ReceiptKind kind,
                  std::function<void(PrintOutcome)> done) override {
    // Recorded before any answer is given, so a test sees a held print at once.
    prints.emplace_back(order.id.value_or(0), static_cast<int>(kind));
    lineCounts.push_back(lines.size());
    PrintOutcome outcome;
    // One missed document is what makes the outcome incomplete; with an empty list the print
    // counts as done.
    if (failing.contains(static_cast<int>(kind)))
      outcome.missed.push_back(
          {MissedDocument::Document::CustomerReceipt, MissedDocument::Reason::Refused, QStringLiteral("counter"), {}});
    // The answer owns the callback and a copy of the outcome, because while hold is set it runs
    // after this method has returned.
    auto answer = [done = std::move(done), outcome] { done(outcome); };
    if (hold)
      held.push_back(std::move(answer));
    else
      answer();
  }
  void release() {
    // The answers are moved out before they run, since one of them may lead to another print that
    // adds to held during the loop. Such a new one waits for the next release().
    auto all = std::move(held);
    held.clear();
    for (auto& a : all) a();
  }
};

// A null update code stands for an order the service has not confirmed yet. The order number is id
// % 1000, so order 1057 has number 57, which lets a test tell the two apart.
Json orderRow(std::int64_t id, Json updateCode, Json timestamp = Json()) {
  return Json{{"id", id},
              {"order_amount", 10000},
              {"order_number", id % 1000},
              {"payment_status", "unpaid"},
              {"order_status", "pending"},
              {"order_type", "take_away"},
              {"timestamp", timestamp},
              {"update_code", updateCode}};
}

// The food details are stored as compact JSON text inside the row, not as a nested object. A
// negative quantity marks a line that was detached from its order.
Json lineRow(std::int64_t id, std::int64_t orderId, std::int64_t quantity = 1) {
  return Json{{"id", id},
              {"order_id", orderId},
              {"food_id", 3},
              {"quantity", quantity},
              {"price", 5000},
              {"food_details",
               encodeCompact(Json{{"id", 3}, {"name", "چای"}, {"price", 5000}, {"discount", 0}, {"avg_rating", 0}})}};
}

// The clock, the UI host and the dispatch are reached through process-wide pointers to members of
// this fixture. A test writes rows to the database and moves the clock; the poll then reads the
// rows and calls the dispatch, which records the call. Nothing waits for real time.
class AutoPrintTest : public dbtest::DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    setAppClock(&clock);
    setUiHost(&ui);
    setReceiptDispatch(&dispatch);
    // Customer receipts and category tickets on, kitchen tickets off.
    PrintHelper::setAutoPrinters(
        {{PrintingType::customer, true}, {PrintingType::restaurant, false}, {PrintingType::category, true}});
    // The tick counter is shared by the whole process and is not reset between tests, so ticks()
    // counts from this value.
    ticksBefore = PrintHelper::autoPrintState().ticks();
  }
  int ticks() const { return PrintHelper::autoPrintState().ticks() - ticksBefore; }
  // Polling is switched off first, while the clock, the dispatch and the database are still there.
  // The pointers are then cleared before the members they point to are destroyed.
  void TearDown() override {
    (void)PrintHelper::setAutoPrintStatus(false, db());
    setReceiptDispatch(nullptr);
    setUiHost(nullptr);
    setAppClock(nullptr);
    PrintHelper::setAutoPrinters(AutoPrinter::defaults());
    DbTest::TearDown();
  }

  // A confirmed order with one line.
  void confirmed(std::int64_t id, std::int64_t code, Json timestamp = Json()) {
    // The line gets ten times the order's id, which keeps line ids distinct between orders. Both
    // rows are in place before the next tick can look for them.
    ASSERT_TRUE(db().insert("orders", orderRow(id, code, timestamp)));
    ASSERT_TRUE(db().insert("order_details", lineRow(id * 10, id)));
  }
  // Moves the clock by exactly one poll interval, so an armed timer fires once.
  void tick() { clock.advance(PrintHelper::kPollMs); }

  using Prints = std::vector<std::pair<std::int64_t, int>>;
  ManualClock clock;
  RecordingUiHost ui;
  ScriptedDispatch dispatch;
  int ticksBefore = 0;
};

TEST_F(AutoPrintTest, OnlyOrdersConfirmedAfterSwitchingOnPrintOncePerKindOn) {
  for (std::int64_t id = 1; id <= 10; ++id) confirmed(id, id);
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db()));
  tick();
  EXPECT_TRUE(dispatch.prints.empty()) << "orders confirmed before switching on count as printed";

  confirmed(11, 12);
  tick();
  // The second number is the ReceiptKind. With customer receipts and category tickets switched on,
  // an order gives kinds 0 and 4.
  EXPECT_EQ(dispatch.prints, (Prints{{11, 0}, {11, 4}}));
  EXPECT_EQ(dispatch.lineCounts, (std::vector<std::size_t>{1, 1}));
  // A later change of the same order does not print it again.
  ASSERT_TRUE(db().execute("UPDATE orders SET update_code = 20 WHERE id = 11"));
  tick();
  tick();
  EXPECT_EQ(dispatch.prints.size(), 2u);
  // One tick before order 11, one that prints it and two after its change. The count shows that
  // the poll did run while nothing was printed.
  EXPECT_EQ(ticks(), 4);
  EXPECT_TRUE(ui.snacks.isEmpty());
}

TEST_F(AutoPrintTest, AnOrderSavedWithoutPrintingIsNeverPrintedEvenAfterSwitchingOffAndOn) {
  const std::int64_t localId = 1'717'000'000'123;
  PrintHelper::addToDontPrint(localId);
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db()));
  // Still unconfirmed when the switch goes off and on: the mark stays.
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(false, db()));
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db()));
  EXPECT_TRUE(PrintHelper::autoPrintState().dontPrintIds().contains(localId));
  // The service renumbers it; its timestamp keeps the local id.
  confirmed(500, 3, localId);
  // The mark holds the local id, while the row now has id 500. Only the timestamp still links
  // them, so the poll has to compare that as well.
  tick();
  tick();
  EXPECT_TRUE(dispatch.prints.empty());
}

TEST_F(AutoPrintTest, AnEditedOrderSavedWithPrintingPrintsAgainWhenItsNewRowArrives) {
  // Confirmed before the switch goes on, so it counts as printed until removePrintedId() takes
  // that away.
  confirmed(7, 4);
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db()));
  // Saved again with printing: the local row waits for the service.
  PrintHelper::removePrintedId(7);
  // Without an update code the order is unconfirmed, and the tick leaves it alone although it no
  // longer counts as printed.
  ASSERT_TRUE(db().execute("UPDATE orders SET update_code = NULL WHERE id = 7"));
  tick();
  EXPECT_TRUE(dispatch.prints.empty());
  ASSERT_TRUE(db().execute("UPDATE orders SET update_code = 9 WHERE id = 7"));
  tick();
  tick();
  EXPECT_EQ(dispatch.prints, (Prints{{7, 0}, {7, 4}}));
}

TEST_F(AutoPrintTest, AnOrderConfirmedBeforeItsLinesPrintsOnceTheyAreThere) {
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db()));
  ASSERT_TRUE(db().insert("orders", orderRow(30, 5)));
  ASSERT_TRUE(db().insert("order_details", lineRow(300, 30, -1)));  // a line detached by an edit
  tick();
  EXPECT_TRUE(dispatch.prints.empty());
  // value_or(true) makes a failed query fail this expectation too, instead of passing as "not
  // printed".
  EXPECT_FALSE(PrintHelper::countsAsPrinted(db(), 30).value_or(true));
  // The order row is not touched again, so the poll must come back to an order it has already
  // passed over. The detached line is not handed over: each print gets one line.
  ASSERT_TRUE(db().insert("order_details", lineRow(301, 30)));
  tick();
  EXPECT_EQ(dispatch.prints, (Prints{{30, 0}, {30, 4}}));
  EXPECT_EQ(dispatch.lineCounts, (std::vector<std::size_t>{1, 1}));
}

// A print that takes longer than the poll: no tick starts while one runs,
// and switching on again keeps one poll.
TEST_F(AutoPrintTest, NoTickStartsWhileOneRunsAndSwitchingOnTwiceKeepsOnePoll) {
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db()));
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db()));
  EXPECT_EQ(clock.pendingTimers(), 1u);
  dispatch.hold = true;
  confirmed(40, 8);
  tick();
  EXPECT_EQ(dispatch.prints.size(), 2u) << "both kinds are asked for; the tick waits for their end";
  EXPECT_TRUE(PrintHelper::autoPrintState().ticking());
  EXPECT_EQ(clock.pendingTimers(), 0u) << "the next tick is armed when this one ends";
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db()));  // on again while a tick runs
  EXPECT_EQ(clock.pendingTimers(), 0u);
  // More than three intervals pass, yet the count stays at 1 because no timer is armed during a
  // running tick.
  clock.advance(10000);
  EXPECT_EQ(ticks(), 1);

  // Cleared before release(), so that later prints would be answered at once.
  dispatch.hold = false;
  dispatch.release();
  EXPECT_FALSE(PrintHelper::autoPrintState().ticking());
  EXPECT_EQ(clock.pendingTimers(), 1u);
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(ticks(), 4) << "ticks 3 seconds apart";
  EXPECT_EQ(dispatch.prints, (Prints{{40, 0}, {40, 4}}));

  // Off: no tick is armed, none runs.
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(false, db()));
  EXPECT_EQ(clock.pendingTimers(), 0u);
  confirmed(41, 9);
  tick();
  EXPECT_EQ(dispatch.prints.size(), 2u);
}

TEST_F(AutoPrintTest, AFailedPrintIsNamedAndNotRetried) {
  dispatch.failing = {4};
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db()));
  confirmed(1057, 3);
  tick();
  tick();
  EXPECT_EQ(dispatch.prints, (Prints{{1057, 0}, {1057, 4}}));
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_TRUE(ui.snacks[0].isError);
  // The message names the order number 57, not the id 1057.
  EXPECT_EQ(ui.snacks[0].text, PrintHelper::autoPrintFailedText(QStringLiteral("57")));
}

TEST_F(AutoPrintTest, TheStoredSwitchesChooseTheKinds) {
  ASSERT_TRUE(db().saveLocalConfig("print_helper",
                                   R"([{"type":0,"status":true},{"type":1,"status":false},{"type":2,"status":true}])"));
  // Emptied first, so the switches that take effect can only be those init() reads from the stored
  // configuration.
  PrintHelper::setAutoPrinters({});
  ASSERT_TRUE(PrintHelper::init(db()));
  ASSERT_TRUE(PrintHelper::setAutoPrintStatus(true, db()));
  confirmed(60, 2);
  tick();
  EXPECT_EQ(dispatch.prints, (Prints{{60, 0}, {60, 4}}));

  // Changed while the poll is running, and it holds from the next tick on. Order 60 does not get
  // the newly enabled kind 1 afterwards: an order counts as printed as a whole, not per kind.
  PrintHelper::setAutoPrinters(AutoPrinter::defaults());
  confirmed(61, 3);
  tick();
  EXPECT_EQ(dispatch.prints, (Prints{{60, 0}, {60, 4}, {61, 0}, {61, 1}, {61, 4}}));
}

}  // namespace
