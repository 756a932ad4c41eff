// The lasting notice of a placement in doubt, in the whole application: a
// placement whose connection closed before the service had it is never
// posted again by itself; past its wait the notice names the order (number,
// time, total) over the pages, keeping waiting asks again after another
// wait without a post, and sending again posts that same order once more.
// The newer order goes on meanwhile.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/screens/startup/startup_fixture.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/placements_in_doubt.h"
#include "core/reliability/counter_orders.h"
#include "fake_service/live_channel.h"
#include "fake_service/queue_routes.h"
#include "support/screen_check.h"
#include "sync/live_channel.h"
#include "sync/request_queue.h"
#include "util/price_helper.h"

namespace startup_test {
namespace {

const QString kPlacePath = QStringLiteral("/api/v1/vendor/pos/place-order");

class DoubtNoticeTest : public StartupFixture {
protected:
  // A new order of `lines` lines saved at the counter; its local id.
  std::int64_t placeNew(std::int64_t lines, std::int64_t amount) {
    auto& orders = mezalo::find<mezalo::OrderController>();
    const std::int64_t id = *orders.newOrderId();
    std::vector<mezalo::Json> rows;
    mezalo::Json cart;
    reliability_test::counterCartOf(id, lines, &rows, &cart);
    auto placed = orders.placeOrder(reliability_test::counterOrderRow(id, lines, amount), cart, rows);
    EXPECT_TRUE(placed) << (placed ? std::string() : placed.error().message.toStdString());
    return id;
  }

  // The local ids of the placements the service was sent, in order.
  std::vector<std::int64_t> placementsPosted() const {
    std::vector<std::int64_t> ids;
    for (const auto& r : service.requestsTo(kPlacePath)) {
      const mezalo::Json body = mezalo::Json::parse(r.body.toStdString(), nullptr, false);
      if (body.is_object()) ids.push_back(body.value("order_id", std::int64_t(0)));
    }
    return ids;
  }

  // Moves the clock on a second at a time until `done` (at most `seconds`).
  template <class Pred>
  bool runClock(Pred done, int seconds) {
    for (int s = 0; s < seconds; ++s) {
      if (done()) return true;
      clock.advance(1000);
      settle(3);
    }
    return done();
  }

  QWidget& notice() { return *root().doubtNotice(); }
  QPushButton* button(const char* name) { return notice().findChild<QPushButton*>(QString::fromLatin1(name)); }
  QString noticeText() {
    const auto labels = notice().findChildren<QLabel*>();
    return labels.isEmpty() ? QString() : labels.front()->text();
  }

  // At the three widths the notice must read whole, the window is drawn.
  void shots(const QString& name) {
    for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(500, 768)}) {
      session->window()->resize(size);
      testing_support::pumpEvents(5);
      const std::vector<testing_support::FitProblem> problems = testing_support::fitProblems(&notice());
      EXPECT_TRUE(problems.empty()) << name.toStdString() << " at " << size.width() << ": "
                                    << testing_support::describeFit(problems).toStdString();
      const QString file = QStringLiteral("%1_%2.png").arg(name).arg(size.width());
      EXPECT_TRUE(
          session->window()->grab().save(testing_support::screenshotDir(QStringLiteral("startup")).filePath(file)));
    }
  }

  // The stand-in's queue routes and live channel outlive the session (the
  // fixture's TearDown ends it): its last requests still reach them.
  fake::QueueRoutes queue{service};
  fake::LiveChannel live{service, queue};
};

TEST_F(DoubtNoticeTest, NamesTheOrderAndSendsItAgainOnlyAtTheCashiersWord) {
  storeLogin(true, restaurant.token);
  startSession();
  ASSERT_TRUE(waitForStartup());
  ASSERT_FALSE(root().isShowingFailure()) << root().lastResult()->error.toStdString();
  ASSERT_TRUE(run([&] { return mezalo::find<mezalo::SocketController>().hasChannel(); }));
  session->window()->show();
  EXPECT_TRUE(notice().isHidden());

  // The first placement's connection closes before the service has it.
  fake::Reply closed;
  closed.closeUnanswered = true;
  service.script("POST", kPlacePath, closed);
  const std::int64_t first = placeNew(3, 2'500'000);
  ASSERT_TRUE(run([&] { return placementsPosted().size() == 1; }, 20000));
  // A newer order goes on while the first is held, and nobody is asked yet.
  const std::int64_t second = placeNew(1, 1'000);
  ASSERT_TRUE(run([&] { return queue.acceptedOrders() == 1; }, 20000));
  EXPECT_TRUE(notice().isHidden()) << "asked before the wait ended";

  // Past the wait (the request's time limit, then the grace): the notice.
  auto& doubts = mezalo::find<mezalo::PlacementsInDoubt>();
  ASSERT_TRUE(runClock([&] { return notice().isVisible(); }, 120));
  ASSERT_EQ(doubts.items().size(), 1u);
  const mezalo::PlacementsInDoubt::Item item = doubts.items().front();
  EXPECT_EQ(item.orderId, first);
  EXPECT_EQ(item.total, mezalo::Money::whole(2'500'000));
  EXPECT_FALSE(item.payment);
  EXPECT_EQ(noticeText(), mezalo::PlacementsInDoubt::text(item));
  EXPECT_TRUE(noticeText().contains(item.number) && noticeText().contains(item.time) &&
              noticeText().contains(mezalo::PriceHelper::format(item.total)))
      << noticeText().toStdString();
  ASSERT_NE(button("sendAgain"), nullptr);
  ASSERT_NE(button("keepWaiting"), nullptr);
  EXPECT_EQ(button("sendAgain")->text(), mezalo::RootView::sendAgainText());
  EXPECT_EQ(button("keepWaiting")->text(), mezalo::RootView::keepWaitingText());
  shots(QStringLiteral("doubt_notice_asked"));
  session->window()->resize(1366, 768);

  // Keep waiting: no post; the notice says so, without its button, and the
  // cashier is asked again after another wait.
  QTest::mouseClick(button("keepWaiting"), Qt::LeftButton);
  ASSERT_TRUE(run([&] { return button("keepWaiting") == nullptr; }, 10000));
  EXPECT_TRUE(notice().isVisible());
  EXPECT_TRUE(doubts.items().front().waiting);
  EXPECT_EQ(noticeText(), mezalo::PlacementsInDoubt::text(doubts.items().front()));
  shots(QStringLiteral("doubt_notice_waiting"));
  session->window()->resize(1366, 768);
  ASSERT_TRUE(runClock([&] { return button("keepWaiting") != nullptr; }, 120));
  EXPECT_EQ(placementsPosted(), (std::vector<std::int64_t>{first, second})) << "keeping waiting posts nothing";

  // Send again: that same order posted once more; the service stores it
  // (after the newer one) and the notice goes once it is settled.
  QTest::mouseClick(button("sendAgain"), Qt::LeftButton);
  ASSERT_TRUE(run([&] { return queue.acceptedOrders() == 2; }, 30000));
  ASSERT_TRUE(runClock([&] { return notice().isHidden(); }, 60));
  EXPECT_EQ(placementsPosted(), (std::vector<std::int64_t>{first, second, first}));
  ASSERT_EQ(queue.rows("orders").size(), 2u);
  EXPECT_EQ(queue.rows("orders")[1].value("timestamp", std::int64_t(0)), first);
  EXPECT_EQ(queue.rows("orders")[1].value("order_amount", std::int64_t(0)), 2'500'000);
  EXPECT_TRUE(doubts.items().empty());
  EXPECT_TRUE(runClock([&] { return rows("requests") == 0; }, 30));
}

}  // namespace
}  // namespace startup_test
