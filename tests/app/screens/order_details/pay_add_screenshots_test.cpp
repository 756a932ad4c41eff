// The screenshot run of the bill payment dialog (app_pay_add_screenshots,
// under Xvfb): two payers who split the counter's order by units, each with
// an account, and the second payer's account list open, over a window of
// 1300 and of 500 pixels. Saved under build/screenshots/order_details for a
// person to look at.
#include <QScrollArea>
#include <QScrollBar>

#include "pay_add_fixture.h"
#include "support/screen_check.h"
#include "view/base/theme/style_roles.h"

namespace pay_add_test {
namespace {

using testing_support::checkedScreenshot;

class PayAddScreenshots : public PayAddFixture {
protected:
  void SetUp() override {
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_pay_add_screenshots)";
    PayAddFixture::SetUp();
    if (HasFatalFailure()) return;
    window->setWindowTitle(QStringLiteral("مزالو"));
    auto* page = new QLabel(QStringLiteral("جزئیات سفارش 9001"), window.get());
    QFont f = page->font();
    f.setPixelSize(22);
    f.setBold(true);
    page->setFont(f);
    page->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    page->setContentsMargins(24, 16, 24, 0);
    setTextRole(page, "secondary");
    window->layout()->addWidget(page);
  }

  void fillAndShoot(int width, const QString& name) {
    PayAdd* d = open(width, 800);
    window->move(0, 0);
    click(d->addPayerButton());
    click(d->addPayerButton());
    chooseUnit(0, 0);
    chooseUnit(0, 1);
    chooseUnit(1, 1);
    chooseUnit(1, 1);
    pickAccount(1, QStringLiteral("صندوق سالن"));
    pickAccount(0, QStringLiteral("ملی ونک"));
    // The second card's units and account field at the top of the view.
    testing_support::pumpEvents(5);
    QWidget* field = d->card(1)->accountField();
    d->scrollArea()->verticalScrollBar()->setValue(field->mapTo(d->scrollArea()->widget(), QPoint(0, 0)).y() - 180);
    testing_support::pumpEvents(5);
    openAccountList(1);
    EXPECT_FALSE(d->canScroll());
    EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("order_details"), name));
  }
};

TEST_F(PayAddScreenshots, TwoPayersWide) { fillAndShoot(1300, QStringLiteral("pay_add_wide")); }

TEST_F(PayAddScreenshots, TwoPayersNarrow) { fillAndShoot(500, QStringLiteral("pay_add_narrow")); }

}  // namespace
}  // namespace pay_add_test
