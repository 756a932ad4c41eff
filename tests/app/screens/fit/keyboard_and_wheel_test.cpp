// The counter by keyboard and wheel: the mouse wheel over a drop-down, a spin
// box or a slider the cashier has not focused scrolls the page and changes no
// value (on the order screen, the order details and in the payment dialog);
// Tab goes through the order screen's fields in reading order; Enter saves
// the order or sends the payment; Escape closes a dialog.
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>

#include "app/screens/order_details/order_details_fixture.h"
#include "app/screens/order_details/pay_add_fixture.h"
#include "app/screens/orders/order_screen_fixture.h"
#include "support/type_keys.h"
#include "support/wheel.h"
#include "view/base/controls/pop_up.h"
#include "view/screens/orders/order_panels.h"

namespace keyboard_wheel_test {
namespace {

using mezalo::Json;
using namespace order_screen_test;
using testing_support::turnWheel;

// ---- The wheel -----------------------------------------------------------------

class OrderScreenWheel : public order_screen_test::OrderScreenFixture {};

TEST_F(OrderScreenWheel, AnUnfocusedDropDownScrollsThePageAndKeepsItsChoice) {
  venueWith({{1, "کنار پنجره"}, {2, nullptr}});
  mezalo::OrderScreen* page = openOrder(0, 0, 500, 700);  // one scrolling column
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isNarrow());
  auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("orderNarrowScroll"));
  ASSERT_NE(scroll, nullptr);
  QScrollBar* bar = scroll->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  mezalo::OrderChoices* choices = page->choices();
  scroll->ensureWidgetVisible(choices->paymentBox());
  settle();
  for (QComboBox* box : {choices->paymentBox(), choices->statusBox(), choices->typeBox()}) {
    SCOPED_TRACE(box->objectName().toStdString());
    const int index = box->currentIndex();
    bar->setValue(bar->maximum() / 2);
    const int offset = bar->value();
    turnWheel(box, -1);
    turnWheel(box, 1);
    turnWheel(box, 1);
    EXPECT_EQ(box->currentIndex(), index);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_NE(bar->value(), offset) << "the page scrolls instead";
  }
  // What the cart holds did not move either.
  ASSERT_TRUE(page->entry().cart().paymentAccount().has_value());
  EXPECT_EQ(page->entry().cart().paymentAccount()->id, 4);
  EXPECT_EQ(page->entry().cart().orderStatus(), "confirmed");

  // Once the cashier has focused it, the wheel is the drop-down's.
  QComboBox* status = choices->statusBox();
  status->setFocus();
  const int before = status->currentIndex();
  turnWheel(status, -1);
  EXPECT_NE(status->currentIndex(), before);
}

// The rule is the application's: any spin box or slider, on any page.
TEST_F(OrderScreenWheel, SpinBoxesAndSlidersFollowTheSameRule) {
  auto* scroll = new QScrollArea(window.get());
  auto* content = new QWidget;
  auto* spin = new QSpinBox(content);
  spin->setRange(0, 10);
  spin->setValue(5);
  spin->move(10, 300);
  auto* slider = new QSlider(Qt::Horizontal, content);
  slider->setRange(0, 10);
  slider->setValue(5);
  slider->move(10, 350);
  content->setMinimumSize(300, 1200);
  scroll->setWidget(content);
  scroll->resize(300, 200);
  window->resize(300, 200);
  showWindow();
  scroll->ensureWidgetVisible(spin);
  for (QWidget* control : {static_cast<QWidget*>(spin), static_cast<QWidget*>(slider)}) {
    const int offset = scroll->verticalScrollBar()->value();
    turnWheel(control, -1);
    EXPECT_EQ(spin->value(), 5);
    EXPECT_EQ(slider->value(), 5);
    EXPECT_GT(scroll->verticalScrollBar()->value(), offset);
  }
  spin->setFocus();
  turnWheel(spin, 1);
  EXPECT_EQ(spin->value(), 6);
}

class DetailsWheel : public view_test::OrderDetailsFixture {};

TEST_F(DetailsWheel, TheStatusDropDownKeepsTheOrdersStatus) {
  grant({"pos", "orders"});
  loadAccounts();
  insertRow("orders", order(851, {{"created_at", minutesAgo(5)}}));
  for (int i = 0; i < 8; ++i) fullLine(851, 60 + i, "پیتزا مخصوص", 120000, 1 + i);
  reloadOrders();
  window->resize(500, 700);
  mezalo::OrderDetailsScreen* page = openDetails(851);
  ASSERT_NE(page, nullptr);
  settle();
  QComboBox* status = page->statusBox();
  ASSERT_NE(status, nullptr);
  auto* scroll = qobject_cast<QScrollArea*>(page->findChild<QWidget*>(QStringLiteral("orderDetailsBody")));
  ASSERT_NE(scroll, nullptr);
  scroll->ensureWidgetVisible(status);
  settle();
  const int offset = scroll->verticalScrollBar()->value();
  turnWheel(status, 1);
  turnWheel(status, 1);
  settle();
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0) << "no status was sent";
  EXPECT_EQ(stored(851)["order_status"], "pending");
  EXPECT_NE(scroll->verticalScrollBar()->value(), offset);
}

class PayAddWheelAndKeys : public pay_add_test::PayAddFixture {};

TEST_F(PayAddWheelAndKeys, TheWheelScrollsTheDialogOverItsFields) {
  mezalo::PayAdd* d = open(1000, 600);
  for (int i = 0; i < 3; ++i) click(d->addPayerButton());
  QScrollBar* bar = d->scrollArea()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  const QString account = accountEdit(0)->text();
  const QString amount = amountEdit(0)->text();
  turnWheel(d->card(0)->accountField(), -1);
  turnWheel(accountEdit(0), -1);
  EXPECT_GT(bar->value(), 0);
  EXPECT_EQ(accountEdit(0)->text(), account);
  EXPECT_EQ(amountEdit(0)->text(), amount);
}

// ---- Keys ------------------------------------------------------------------------

TEST_F(PayAddWheelAndKeys, EnterSendsAndEscapeCloses) {
  mezalo::PayAdd* d = open();
  click(d->addPayerButton());
  ASSERT_EQ(sendText(), QStringLiteral("ثبت"));
  // Escape with a payer added: asked first; "بله" closes, nothing sent.
  amountEdit(0)->setFocus();
  QTest::keyClick(amountEdit(0), Qt::Key_Escape);
  testing_support::pumpEvents(3);
  ASSERT_NE(host->openConfirm(), nullptr);
  EXPECT_TRUE(dialog && dialog->isVisible()) << "open while asked";
  click(host->openConfirm()->yesButton());
  testing_support::pumpEvents(3);
  EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
  EXPECT_EQ(queued(), 0);
  flushDeletes();

  d = open();
  click(d->addPayerButton());
  int result = -1;
  QObject::connect(frame(), &QDialog::finished, frame(), [&result](int r) { result = r; });
  amountEdit(0)->setFocus();
  QTest::keyClick(amountEdit(0), Qt::Key_Return);
  testing_support::pumpEvents(3);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(queued(), 1);
  EXPECT_EQ(storedOrder()["payment_status"], "paid");
}

class OrderScreenKeys : public order_screen_test::OrderScreenFixture {
protected:
  // The fields Tab reaches from `start`, in order, among `of` (once round).
  QList<QWidget*> tabbing(QWidget* start, const QList<QWidget*>& of) {
    QList<QWidget*> seen;
    start->setFocus();
    testing_support::pumpEvents(2);
    for (int i = 0; i < 200 && seen.size() < of.size(); ++i) {
      QWidget* now = QApplication::focusWidget();
      if (of.contains(now) && !seen.contains(now)) seen << now;
      QTest::keyClick(now ? now : window.get(), Qt::Key_Tab);
    }
    return seen;
  }
};

TEST_F(OrderScreenKeys, TabGoesThroughTheFieldsInReadingOrder) {
  venueWith({{1, "کنار پنجره"}});
  for (const int width : {1366, 500}) {
    SCOPED_TRACE(width);
    mezalo::OrderScreen* page = openOrder(0, 0, width, 768);
    ASSERT_NE(page, nullptr);
    page->entry().setActiveTab(mezalo::OrderEntry::noteTab);
    settle();
    // The customer, the three drop-downs, the note, the discount and save
    // (the narrow column has save and the note above the totals and the
    // drop-downs at its foot).
    const QList<QWidget*> fields = page->keyboardFields();
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(tabbing(fields.front(), fields), fields);
    const auto at = [&](int i) { return fields[i]; };
    mezalo::OrderChoices* c = page->choices();
    if (width == 1366)
      EXPECT_EQ(at(1), c->paymentBox());
    else
      EXPECT_EQ(at(6), c->typeBox());
    // Right to left: in the wide layout the drop-downs are read from the right.
    if (width == 1366) {
      EXPECT_GT(c->paymentBox()->mapTo(window.get(), QPoint()).x(), c->statusBox()->mapTo(window.get(), QPoint()).x());
      EXPECT_GT(c->statusBox()->mapTo(window.get(), QPoint()).x(), c->typeBox()->mapTo(window.get(), QPoint()).x());
    }
  }
}

TEST_F(OrderScreenKeys, EnterSavesTheOrderButNotFromTheNote) {
  venueWith({{1, "کنار پنجره"}});
  mezalo::OrderScreen* page = openOrder(0, 0, 1366, 768);
  ASSERT_NE(page, nullptr);
  click(tileOf(page, kTea));
  // In the note, Enter is a new line.
  page->entry().setActiveTab(mezalo::OrderEntry::noteTab);
  settle();
  QPlainTextEdit* note = page->noteField()->editor();
  note->setFocus();
  testing_support::typeKeys(note, QStringLiteral("بدون شکر"));
  QTest::keyClick(note, Qt::Key_Return);
  testing_support::pumpEvents(2);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/order?order_id=0&table=0"));
  EXPECT_EQ(page->entry().cart().note(), QStringLiteral("بدون شکر\n"));
  // Typed Persian starts at the right, as the page reads.
  QTextCursor start(note->document());
  EXPECT_GT(note->cursorRect(start).x(), note->viewport()->width() / 2);

  // In the discount field, Enter saves (the print question, then the hub).
  QLineEdit* discount = page->totals()->field(mezalo::OrderTotalsPanel::Discount)->lineEdit();
  discount->setFocus();
  QTest::keyClick(discount, Qt::Key_Return);
  testing_support::pumpEvents(3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
}

}  // namespace
}  // namespace keyboard_wheel_test
