// The bill payment dialog driven by clicks and typing: splitting by units and
// sending through the order controller to the stand-in service, typed
// amounts, payers coming and going, refusals and a failing local write.
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "pay_add_fixture.h"
#include "registration.h"
#include "support/drawn_order.h"
#include "support/screenshots.h"
#include "sync/live_channel.h"
#include "sync/request_queue.h"

namespace pay_add_test {
namespace {

class PayAddTest : public PayAddFixture {};

TEST_F(PayAddTest, SplitByUnitsPickAccountsAndSend) {
  PayAdd* d = open();
  EXPECT_EQ(d->titleLabel()->text(), QStringLiteral("روش پرداخت را انتخاب کنید"));
  EXPECT_EQ(d->remainingLabel()->text(), QStringLiteral("هزینه ی باقی مانده: 36,065 تومان"));
  EXPECT_EQ(d->countLabel()->text(), QStringLiteral("0"));
  EXPECT_EQ(sendText(), BillSplit::remainingNotice());

  // The first payer takes the whole amount and the default account, with no unit panel.
  click(d->addPayerButton());
  ASSERT_EQ(d->cardCount(), 1);
  EXPECT_EQ(d->card(0)->unitPanel(), nullptr);
  EXPECT_EQ(amountEdit(0)->text(), QStringLiteral("36,065"));
  EXPECT_EQ(accountEdit(0)->text(), QStringLiteral("ملت مرکزی"));
  EXPECT_EQ(sendText(), QStringLiteral("ثبت"));
  EXPECT_TRUE(d->sendButton()->iconLabel()->isVisibleTo(d));

  // A second payer starts at 0; both cards offer the three units, kebab twice.
  click(d->addPayerButton());
  ASSERT_EQ(d->cardCount(), 2);
  EXPECT_EQ(d->countLabel()->text(), QStringLiteral("2"));
  EXPECT_EQ(amountEdit(1)->text(), QStringLiteral("0"));
  ASSERT_NE(d->card(0)->unitPanel(), nullptr);
  const QStringList fresh{QStringLiteral("کباب (انتخاب شده با 0 نفر)"), QStringLiteral("کباب (انتخاب شده با 0 نفر)"),
                          QStringLiteral("سالاد (انتخاب شده با 0 نفر)")};
  EXPECT_EQ(unitLines(0), fresh);
  EXPECT_EQ(unitLines(1), fresh);

  chooseUnit(0, 0);  // payer 1: the first kebab
  chooseUnit(0, 1);  // then the salad (the second line of what is left)
  chooseUnit(1, 1);  // payer 2: the second kebab
  EXPECT_EQ(unitLines(1),
            (QStringList{QStringLiteral("کباب (انتخاب شده با 1 نفر)"), QStringLiteral("سالاد (انتخاب شده با 1 نفر)")}));
  chooseUnit(1, 1);  // and the salad too
  ASSERT_EQ(d->card(0)->unitNames().size(), 2);
  EXPECT_EQ(d->card(0)->unitNames()[0]->text(), QStringLiteral("کباب"));
  EXPECT_EQ(d->card(0)->unitNames()[1]->text(), QStringLiteral("سالاد"));
  EXPECT_EQ(d->split().chosenUnits(0), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(d->split().chosenUnits(1), (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(amountEdit(0)->text(), QStringLiteral("18,033"));
  EXPECT_EQ(amountEdit(1)->text(), QStringLiteral("18,032"));
  EXPECT_FALSE(d->card(0)->amountField()->isEnabled());
  EXPECT_EQ(d->remainingLabel()->text(), QStringLiteral("هزینه ی باقی مانده: 0 تومان"));
  EXPECT_EQ(sendText(), QStringLiteral("ثبت"));

  // A third payer sees the salad chosen by two; going again changes nothing.
  click(d->addPayerButton());
  EXPECT_EQ(unitLines(2).last(), QStringLiteral("سالاد (انتخاب شده با 2 نفر)"));
  EXPECT_EQ(amountEdit(2)->text(), QStringLiteral("0"));
  click(d->removePayerButton());
  ASSERT_EQ(d->cardCount(), 2);

  // Each field keeps its own payer's account.
  pickAccount(1, QStringLiteral("صندوق سالن"));
  EXPECT_EQ(accountEdit(1)->text(), QStringLiteral("صندوق سالن"));
  EXPECT_EQ(d->split().payer(1).bankId, 5);
  EXPECT_EQ(d->split().payer(0).bankId, 4);
  pickAccount(0, QStringLiteral("ملی ونک"));
  EXPECT_EQ(d->split().payer(0).bankId, 8);
  EXPECT_EQ(d->split().payer(1).bankId, 5);

  int result = -1;
  QObject::connect(frame(), &QDialog::finished, frame(), [&result](int r) { result = r; });
  click(d->sendButton());
  EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
  EXPECT_EQ(result, QDialog::Accepted);

  // Delivered and paid, with one request carrying the payers' maps.
  EXPECT_EQ(storedOrder()["order_status"], "delivered");
  EXPECT_EQ(storedOrder()["payment_status"], "paid");
  auto rows = db().query("SELECT * FROM requests");
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0]["name"], "order_status_update");
  const Json body = Json::parse((*rows)[0]["data"].get<std::string>())[0];
  EXPECT_EQ(body["status"], "delivered");
  EXPECT_EQ(body["order_id"], kOrderId);
  EXPECT_EQ(body["remaining"], 0);
  EXPECT_EQ(body["cycle_ids"],
            R"([{"type":0,"bankId":8,"bankName":"ملی ونک","bankNameId":"9","amount":18033.0,"fee":null,)"
            R"("referenceNumber":null},{"type":0,"bankId":5,"bankName":"صندوق سالن","bankNameId":"0",)"
            R"("amount":18032.0,"fee":null,"referenceNumber":null}])");

  // The queue posts it once to the stand-in service. Each pass lets a few
  // real milliseconds go before the manual clock moves, so the client's own
  // time limit never passes while the stand-in's reply is on its way.
  auto& socket = find<SocketController>();
  socket.initSocket();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket.hasChannel(); }));
  find<SyncDataController>().init();
  ASSERT_TRUE(testing_support::waitUntil(
      [&] {
        QEventLoop wait;
        QTimer::singleShot(5, &wait, &QEventLoop::quit);
        wait.exec();
        clock.advance(250);
        return queued() == 0;
      },
      60000));
  const auto posted = service.requestsTo(QStringLiteral("/api/v1/vendor/pos/order-status"));
  ASSERT_EQ(posted.size(), 1);
  const Json sent = Json::parse(posted[0].body.toStdString());
  EXPECT_EQ(sent["cycle_ids"], body["cycle_ids"]);
  EXPECT_EQ(sent["status"], "delivered");
}

TEST_F(PayAddTest, UnitsNobodyChoseKeepTheSendRefused) {
  PayAdd* d = open();
  click(d->addPayerButton());
  click(d->addPayerButton());
  chooseUnit(0, 0);
  chooseUnit(1, 1);  // the second kebab: the first is taken by payer 1 only
  EXPECT_EQ(d->split().chosenUnits(1), (std::vector<std::size_t>{1}));
  EXPECT_EQ(d->remainingLabel()->text(), QStringLiteral("هزینه ی باقی مانده: 8,144 تومان"));
  EXPECT_EQ(sendText(), QStringLiteral("باقی مانده صفر نیست"));
  EXPECT_FALSE(d->sendButton()->iconLabel()->isVisibleTo(d));
  click(d->sendButton());
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(queued(), 0);
  EXPECT_TRUE(host->snackBars().isEmpty());

  // Taking the units off again returns to typed amounts, each payer keeping
  // the amount it had last.
  click(d->card(0)->unitRemoveButtons().front());
  EXPECT_FALSE(d->card(0)->amountField()->isEnabled());  // payer 2 still has a unit
  EXPECT_EQ(amountEdit(0)->text(), QStringLiteral("0"));
  click(d->card(1)->unitRemoveButtons().front());
  EXPECT_TRUE(d->card(0)->amountField()->isEnabled());
  EXPECT_EQ(amountEdit(0)->text(), QStringLiteral("0"));
  EXPECT_EQ(amountEdit(1)->text(), QStringLiteral("13,960"));
  EXPECT_EQ(d->remainingLabel()->text(), QStringLiteral("هزینه ی باقی مانده: 22,105 تومان"));
}

TEST_F(PayAddTest, TypedAmounts) {
  PayAdd* d = open();
  click(d->addPayerButton());
  click(d->addPayerButton());
  retype(amountEdit(0), QStringLiteral("12500"));
  EXPECT_EQ(amountEdit(0)->text(), QStringLiteral("12,500"));
  EXPECT_EQ(d->split().payer(0).amount, mezalo::Money::whole(12500));
  EXPECT_EQ(d->remainingLabel()->text(), QStringLiteral("هزینه ی باقی مانده: 23,565 تومان"));
  EXPECT_EQ(sendText(), BillSplit::remainingNotice());
  retype(amountEdit(1), QStringLiteral("23565"));
  EXPECT_EQ(sendText(), QStringLiteral("ثبت"));
  // More than the order: refused, nothing sent; the remainder below zero
  // keeps its minus at the left of its digits.
  type(amountEdit(1), QStringLiteral("0"));
  EXPECT_EQ(d->split().remaining(), mezalo::Money::whole(36065 - 12500 - 235650));
  EXPECT_TRUE(testing_support::drawnAsWritten(d->remainingLabel()->text(), QStringLiteral("-212,085"),
                                              d->remainingLabel()->font()));
  if (testing_support::isScreenshotRun()) {
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("counter_fixes"),
                                                QStringLiteral("pay_add_overpaid")));
  }
  EXPECT_EQ(sendText(), BillSplit::remainingNotice());
  click(d->sendButton());
  EXPECT_EQ(queued(), 0);
  // The text typed stays in its card when another payer goes.
  click(d->card(0)->deleteButton());
  ASSERT_EQ(d->cardCount(), 1);
  EXPECT_EQ(amountEdit(0)->text(), QStringLiteral("235,650"));
}

TEST_F(PayAddTest, TypedAmountsInRial) {
  PriceHelper::setCurrency(Currency::rial);
  PayAdd* d = open();
  EXPECT_EQ(d->remainingLabel()->text(), QStringLiteral("هزینه ی باقی مانده: 360,650 ریال"));
  click(d->addPayerButton());
  EXPECT_EQ(amountEdit(0)->text(), QStringLiteral("360,650"));
  retype(amountEdit(0), QStringLiteral("300000"));
  EXPECT_EQ(d->split().payer(0).amount, mezalo::Money::whole(30000));
  EXPECT_EQ(d->remainingLabel()->text(), QStringLiteral("هزینه ی باقی مانده: 60,650 ریال"));
  retype(amountEdit(0), QStringLiteral("360650"));
  EXPECT_EQ(d->split().payer(0).amount, mezalo::Money::whole(36065));
  EXPECT_EQ(d->split().remaining(), mezalo::Money::whole(0));
  EXPECT_EQ(sendText(), QStringLiteral("ثبت"));
}

TEST_F(PayAddTest, PayersKeepTheirOwnAmountsAccountsAndUnits) {
  PayAdd* d = open();
  for (int i = 0; i < 3; ++i) click(d->addPayerButton());
  retype(amountEdit(0), QStringLiteral("10000"));
  retype(amountEdit(1), QStringLiteral("20000"));
  retype(amountEdit(2), QStringLiteral("6065"));
  pickAccount(2, QStringLiteral("صندوق سالن"));
  pickAccount(1, QStringLiteral("ملی ونک"));

  // Deleting the middle payer: the others keep their amounts and accounts in their own cards.
  click(d->card(1)->deleteButton());
  ASSERT_EQ(d->cardCount(), 2);
  EXPECT_EQ(d->card(1)->numberLabel()->text(), QStringLiteral("2"));
  EXPECT_EQ(amountEdit(0)->text(), QStringLiteral("10,000"));
  EXPECT_EQ(accountEdit(0)->text(), QStringLiteral("ملت مرکزی"));
  EXPECT_EQ(amountEdit(1)->text(), QStringLiteral("6,065"));
  EXPECT_EQ(accountEdit(1)->text(), QStringLiteral("صندوق سالن"));
  EXPECT_EQ(d->split().payer(1).bankId, 5);

  // Typing in an account field without a pick clears that payer's account;
  // sending is then refused with a red snack bar.
  retype(amountEdit(1), QStringLiteral("26065"));
  type(accountEdit(0), QStringLiteral("x"));
  EXPECT_EQ(d->split().payer(0).bankId, std::nullopt);
  EXPECT_EQ(d->split().payer(1).bankId, 5);
  EXPECT_EQ(sendText(), QStringLiteral("ثبت"));
  click(d->sendButton());
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(queued(), 0);
  ASSERT_FALSE(host->snackBars().isEmpty());
  EXPECT_EQ(host->snackBars().last().text, BillSplit::accountNotice());
  EXPECT_TRUE(host->snackBars().last().isError());

  // Units chosen while there were several payers stay when the others go.
  chooseUnit(0, 2);
  chooseUnit(1, 0);
  click(d->removePayerButton());
  ASSERT_EQ(d->cardCount(), 1);
  EXPECT_EQ(d->card(0)->unitPanel(), nullptr);
  EXPECT_FALSE(d->card(0)->amountField()->isEnabled());
  EXPECT_EQ(amountEdit(0)->text(), QStringLiteral("8,144"));
  EXPECT_EQ(d->remainingLabel()->text(), QStringLiteral("هزینه ی باقی مانده: 27,921 تومان"));
}

TEST_F(PayAddTest, NoScrollingWhileAnAccountListIsOpen) {
  PayAdd* d = open(1000, 600);
  for (int i = 0; i < 3; ++i) click(d->addPayerButton());
  EXPECT_TRUE(d->canScroll());
  QScrollBar* bar = d->scrollArea()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  openAccountList(0);
  EXPECT_FALSE(d->canScroll());
  EXPECT_FALSE(bar->isEnabled());
  const int before = bar->value();
  QWidget* viewport = d->scrollArea()->viewport();
  QWheelEvent wheel(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  EXPECT_EQ(bar->value(), before);
  // The list goes with the focus; scrolling comes back.
  amountEdit(1)->setFocus();
  clock.advance(SearchDropdown::kFocusMs);
  testing_support::pumpEvents(3);
  EXPECT_FALSE(d->card(0)->accountField()->isPanelShown());
  EXPECT_TRUE(d->canScroll());
  EXPECT_TRUE(bar->isEnabled());
}

TEST_F(PayAddTest, AFailingLocalWriteKeepsTheDialogOpen) {
  ASSERT_TRUE(
      db().execute("CREATE TRIGGER refuse_orders BEFORE INSERT ON orders BEGIN SELECT RAISE(ABORT, 'refused'); END")
          .has_value());
  PayAdd* d = open();
  click(d->addPayerButton());
  click(d->sendButton());
  ASSERT_FALSE(dialog.isNull());
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(d->completed());
  EXPECT_EQ(queued(), 0);
  EXPECT_EQ(storedOrder()["order_status"], "pending");
  ASSERT_FALSE(host->snackBars().isEmpty());
  EXPECT_EQ(host->snackBars().last().text, QStringLiteral("ثبت پرداخت انجام نشد"));
  EXPECT_TRUE(host->snackBars().last().isError());
}

TEST_F(PayAddTest, OpenPayAddTellsWhetherTheOrderWasCompleted) {
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QApplication::setActiveWindow(window.get());
  std::vector<std::string> calls;
  const PayAddOperation recording = [&](const std::string& status, std::int64_t id, const std::optional<Json>& payers,
                                        const std::optional<std::int64_t>& remaining) -> DbResult<void> {
    calls.push_back(status + " " + std::to_string(id) + " " + encodeCompact(payers.value_or(Json())) + " " +
                    std::to_string(remaining.value_or(-1)));
    return {};
  };
  std::vector<bool> closed;
  const auto onClosed = [&closed](bool completed) { closed.push_back(completed); };
  // Closed without sending: false, nothing called.
  QPointer<PayAdd> shown = openPayAdd(window.get(), mezalo::services(), order, lines, recording, onClosed);
  ASSERT_FALSE(shown.isNull());
  Q_EMIT shown->closeRequested();
  flushDeletes();
  EXPECT_TRUE(shown.isNull());
  EXPECT_EQ(closed, std::vector<bool>{false});
  EXPECT_TRUE(calls.empty());

  // One payer, sent: true.
  shown = openPayAdd(window.get(), mezalo::services(), order, lines, recording, onClosed);
  ASSERT_FALSE(shown.isNull());
  shown->addPayerButton()->click();
  shown->sendButton()->click();
  flushDeletes();
  EXPECT_TRUE(shown.isNull());
  EXPECT_EQ(closed, (std::vector<bool>{false, true}));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], R"(delivered 9001 [{"type":0,"bankId":4,"bankName":"ملت مرکزی","bankNameId":"7",)"
                      R"("amount":36065.0,"fee":null,"referenceNumber":null}] 0)");
}

}  // namespace
}  // namespace pay_add_test
