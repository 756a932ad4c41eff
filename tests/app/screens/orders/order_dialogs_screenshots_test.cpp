// The screenshot run of the order screen's dialogs (app_orders_screenshots,
// under Xvfb): the variation dialog with an option group, a multi group and a
// tray in a wide window (1300 px) and a narrow one (500 px), its notice of a
// refused confirmation, and the club discount list with the chosen card in
// green. Saved under build/screenshots/orders for a person to look at.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "order_dialogs_fixture.h"
#include "support/screen_check.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/number_picker.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/orders/select_variation_dialog.h"
#include "view/screens/orders/wallet_list.h"

namespace order_view_test {
namespace {

using testing_support::checkedScreenshot;

class OrderDialogsScreenshots : public OrderDialogsFixture {
protected:
  void SetUp() override {
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_orders_screenshots)";
    OrderDialogsFixture::SetUp();
    sampleMenu();
    window->setWindowTitle(QStringLiteral("مزالو"));
    // A stand-in of the order screen behind the dialogs.
    auto* column = new QVBoxLayout(window.get());
    auto* title = new QLabel(QStringLiteral("سفارش جدید"), window.get());
    QFont f = title->font();
    f.setPixelSize(22);
    f.setBold(true);
    title->setFont(f);
    mezalo::setTextRole(title, "secondary");
    column->addWidget(title);
    column->addStretch();
  }
  void TearDown() override {
    if (testing_support::isScreenshotRun()) {
      for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
      flushDeletes();
    }
    OrderDialogsFixture::TearDown();
  }

  void showAt(int width, int height) {
    window->setGeometry(0, 0, width, height);
    showWindow();
  }

  SelectVariationDialog* openVariations() {
    std::vector<Variations> groups = burgerGroups();
    QDialog* dialog = SelectVariationDialog::openDialog(window.get(), products, groups, std::nullopt,
                                                        [](VariationChooser::Choice) {});
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto* d = dialog->findChild<SelectVariationDialog*>();
    d->optionBox(1, 0)->click();
    d->optionBox(1, 2)->click();
    d->trayPicker(3, 0)->plusButton()->click();
    d->trayPicker(3, 0)->plusButton()->click();
    d->trayPicker(3, 1)->plusButton()->click();
    return d;
  }
  // The tray and the button at the end of the column.
  static void scrollToEnd(SelectVariationDialog* d) {
    auto* scroll = d->findChild<QScrollArea*>();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  }
};

TEST_F(OrderDialogsScreenshots, VariationDialogWide) {
  showAt(1300, 800);
  SelectVariationDialog* d = openVariations();
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("orders"), QStringLiteral("variation_dialog_wide")));
  scrollToEnd(d);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("orders"), QStringLiteral("variation_dialog_wide_end")));
}

TEST_F(OrderDialogsScreenshots, VariationDialogNarrow) {
  showAt(500, 800);
  SelectVariationDialog* d = openVariations();
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("orders"), QStringLiteral("variation_dialog_narrow")));
  scrollToEnd(d);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("orders"), QStringLiteral("variation_dialog_narrow_end")));
}

TEST_F(OrderDialogsScreenshots, VariationDialogRefused) {
  showAt(1300, 800);
  SelectVariationDialog* d = openVariations();
  d->optionBox(0, 0)->click();  // the mandatory size cleared
  d->confirmButton()->click();
  clock.advance(mezalo::ValidationNotice::kSlideMs);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("orders"), QStringLiteral("variation_dialog_refused")));
}

TEST_F(OrderDialogsScreenshots, ClubList) {
  const auto wallet = [this](std::int64_t id, std::int64_t type, double amount, const char* description) {
    Json row{{"id", id}, {"user_id", 9}, {"type", type}, {"amount", amount}, {"status", 1}};
    row["description"] = description ? Json(description) : Json();
    insert("crm_wallet", row);
  };
  wallet(11, 0, 12.5, "تخفیف تولد مشتری");
  wallet(12, 1, 25000.9, nullptr);
  wallet(13, 0, 5.0, "مشتری وفادار: پنج درصد روی همه سفارش ها");
  reloadClub();
  venue.club().setWallet(12);
  showAt(1300, 800);
  QDialog* dialog = WalletList::openDialog(window.get(), venue.club(), 9);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("orders"), QStringLiteral("club_list")));
}

}  // namespace
}  // namespace order_view_test
