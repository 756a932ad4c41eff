// The screenshot run of the split-payment editor (app_money_screenshots,
// under Xvfb): the stock purchase form's configuration at 1300 pixels (two
// blocks a row) and at 500 (one a row), with an account block, a cheque
// block and the kind pop-up open, and the Persian date picker over it. Saved
// under build/screenshots/money for a person to look at.
#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "payment_parts_fixture.h"
#include "support/screen_check.h"
#include "view/base/dialogs/qt_ui_host.h"
#include "view/base/theme/style_roles.h"

namespace money_view_test {
namespace {

using testing_support::checkedScreenshot;

class PaymentPartsScreenshots : public PaymentPartsFixture {
protected:
  void SetUp() override {
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_money_screenshots)";
    PaymentPartsFixture::SetUp();
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
  }
  void TearDown() override {
    if (testing_support::isScreenshotRun()) {
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
      flushDeletes();
    }
    PaymentPartsFixture::TearDown();
  }

  // The purchase form's editor in a scrolling page under a title, with a
  // bank part filled in and a cheque part, and the pop-up open.
  TestHost* purchaseForm() {
    auto* title = new QLabel(QStringLiteral("خرید انبار"), window.get());
    QFont f = title->font();
    f.setPixelSize(22);
    f.setBold(true);
    title->setFont(f);
    setTextRole(title, "secondary");
    title->setContentsMargins(24, 12, 24, 0);
    window->layout()->addWidget(title);
    scroll = new QScrollArea(window.get());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    window->layout()->addWidget(scroll);
    auto* form = new TestHost(PaymentPartsSettings::stockPurchase(), QStringLiteral("آرد"), nullptr);
    form->layout()->setContentsMargins(24, 8, 24, 16);
    scroll->setWidget(form);
    return form;
  }

  void fill(TestHost* form) {
    type(form->total, QStringLiteral("1250000"));
    addByClicks(form->editor, QStringLiteral("بانک"));
    PaymentPartBlock* bank = form->editor->block(0);
    pickAccount(bank, QStringLiteral("ملت مرکزی"));
    clear(bank->amountField());
    type(bank->amountField(), QStringLiteral("750000"));
    clear(bank->feeField());
    type(bank->feeField(), QStringLiteral("12000"));
    type(bank->referenceField(), QStringLiteral("458812"));
    bank->descriptionField()->setText(QStringLiteral("پرداخت اول خرید آرد"));
    addByClicks(form->editor, QStringLiteral("چک"));  // takes the rest, 500,000
    PaymentPartBlock* cheque = form->editor->block(1);
    pickAccount(cheque, QStringLiteral("ملی ونک"));
    cheque->chequeField(PaymentParts::ChequeField::SerialNumber)->setText(QStringLiteral("1234567890123456"));
    cheque->chequeField(PaymentParts::ChequeField::OrderTo)->setText(QStringLiteral("شرکت آرد زرین"));
    cheque->chequeField(PaymentParts::ChequeField::SocialId)->setText(QStringLiteral("10101234567"));
    cheque->chequeField(PaymentParts::ChequeField::Number)->setText(QStringLiteral("778812"));
    form->editor->kindButton()->click();  // the pop-up open over the blocks' page
    testing_support::pumpEvents(10);
  }

  QScrollArea* scroll = nullptr;
};

TEST_F(PaymentPartsScreenshots, PurchaseWide) {
  TestHost* form = purchaseForm();
  show(1300, 880);
  fill(form);
  EXPECT_EQ(form->editor->columns(), 2);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("money"), QStringLiteral("payment_parts_1300")));
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("money"), QStringLiteral("payment_parts_1300_end")));
}

TEST_F(PaymentPartsScreenshots, PurchaseNarrow) {
  TestHost* form = purchaseForm();
  show(500, 880);
  fill(form);
  EXPECT_EQ(form->editor->columns(), 1);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("money"), QStringLiteral("payment_parts_500")));
  scroll->ensureWidgetVisible(form->editor->block(1), 0, 0);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("money"), QStringLiteral("payment_parts_500_cheque")));
}

TEST_F(PaymentPartsScreenshots, DatePicker) {
  TestHost* form = purchaseForm();
  show(1300, 880);
  fill(form);
  form->editor->kindButton()->click();  // the pop-up closed again
  form->editor->block(1)->dateButton()->click();
  ASSERT_NE(host->openDatePicker(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host->openDatePicker()));
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("money"), QStringLiteral("date_picker")));
}

}  // namespace
}  // namespace money_view_test
