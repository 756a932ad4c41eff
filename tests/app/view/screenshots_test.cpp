// The screenshot run of the shared controls (app_view_screenshots, under
// Xvfb): a framed test page wide (the side bar beside the body) and narrow
// (the app bar) with a snack bar and the search drop-down open on Persian
// items, the covered body with its spinner, and the pop-up. Saved under
// build/screenshots/shell for a person to look at.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "app/view/view_fixture.h"
#include "support/screen_check.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/eye.h"
#include "view/base/controls/number_picker.h"
#include "view/base/controls/pop_up.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/theme/style_roles.h"

namespace view_test {
namespace {

using mezalo::Json;
using testing_support::checkedScreenshot;

// Builds one test page of shared controls and takes pictures of it in several states, with
// assertions around the pictures that the state is the one meant. SetUp skips outside the
// screenshot run and otherwise gives the window an empty layout; page() fills that layout and
// keeps the drop-down in a member so that a test can open it. The tests size the window, build the
// page and show it before the first picture, and they move the manual clock themselves where a
// panel or notice needs time to appear.
class ControlsScreenshots : public ViewFixture {
protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, so the base set-up and the test body do not run.
    // GoogleTest still calls TearDown, which then meets a fixture that was not set up.
    if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_view_screenshots)";
    ViewFixture::SetUp();
    (new QVBoxLayout(window.get()))->setContentsMargins(0, 0, 0, 0);
    window->setWindowTitle(QStringLiteral("مزالو"));
  }

  // A side bar stand-in: the page's menu entries on a card.
  static QWidget* sideBar() {
    // Made without a parent, like the body in page(); both are handed to the DurvanScaffold
    // constructor.
    auto* side = new QFrame;
    side->setObjectName(QStringLiteral("sideBarStandIn"));
    mezalo::setRole(side, "card");
    side->setFixedWidth(230);
    auto* column = new QVBoxLayout(side);
    for (const char* entry : {"داشبورد", "سفارش جدید", "لیست سفارش ها", "منو", "انبار", "حسابداری", "تنظیمات"}) {
      auto* label = new QLabel(QString::fromUtf8(entry), side);
      mezalo::setTextRole(label, "secondary");
      column->addWidget(label);
    }
    // Takes the spare height, so the entries stay together at the top instead of spreading down
    // the card.
    column->addStretch();
    return side;
  }

  // The test page: a title and the shared controls.
  mezalo::DurvanScaffold* page() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(14);
    auto* title = new QLabel(QStringLiteral("صفحه‌ی آزمایشی کنترل‌ها"), body);
    QFont f = title->font();
    // Set in pixels, not points, so the title's size does not depend on the screen's DPI.
    f.setPixelSize(22);
    f.setBold(true);
    // f is a copy of the label's font; the changes reach the label through this call.
    title->setFont(f);
    mezalo::setTextRole(title, "secondary");
    column->addWidget(title);
    mezalo::SearchDropdown::Options o;
    o.label = QStringLiteral("حساب بانکی");
    o.hint = QStringLiteral("نام حساب را جستجو کنید");
    o.kind = mezalo::SearchKind::other;
    o.items = {Json{{"name", "بانک ملت شعبه مرکزی"}}, Json{{"name", "صندوق فروشگاه"}},
               Json{{"name", "تنخواه آشپزخانه"}}, Json{{"name", "بانک ملی شعبه ونک"}}};
    dropdown = new mezalo::SearchDropdown(o, body);
    dropdown->setMaximumWidth(420);
    column->addWidget(dropdown);
    mezalo::CustomTextField::Options amount;
    amount.title = QStringLiteral("مبلغ");
    amount.hintText = QStringLiteral("مبلغ را وارد کنید");
    amount.isAmount = true;
    auto* amountField = new mezalo::CustomTextField(amount, body);
    amountField->setMaximumWidth(420);
    amountField->setText(QStringLiteral("1,250,000"));
    column->addWidget(amountField);
    auto* row = new QHBoxLayout;
    auto* switchLabel = new QLabel(QStringLiteral("چاپ خودکار"), body);
    mezalo::setTextRole(switchLabel, "secondary");
    row->addWidget(switchLabel);
    row->addWidget(new mezalo::DurvanSwitch(true, body));
    row->addWidget(new mezalo::DurvanSwitch(false, body));
    row->addSpacing(24);
    row->addWidget(new mezalo::NumberPicker(3, body));
    row->addSpacing(24);
    row->addWidget(new mezalo::Eye(body));
    row->addStretch();
    column->addLayout(row);
    mezalo::CustomButton::Options b;
    b.label = QStringLiteral("ثبت");
    b.width = 200;
    // With an alignment the button keeps its own size instead of filling the row, and it sits at
    // the start side, which is the right in a right-to-left layout.
    column->addWidget(new mezalo::CustomButton(b, body), 0, Qt::AlignLeading);
    column->addStretch();
    auto* scaffold = new mezalo::DurvanScaffold(body, sideBar(), window.get());
    // Needs the layout SetUp put on the window; without one, window->layout() is null.
    window->layout()->addWidget(scaffold);
    return scaffold;
  }

  // Null until page() has run; the widget itself belongs to the page's body.
  mezalo::SearchDropdown* dropdown = nullptr;
};

TEST_F(ControlsScreenshots, FramedPageWideAndNarrow) {
  // Above the 950 pixels from which the side bar stands beside the body.
  window->resize(1300, 800);
  mezalo::DurvanScaffold* framed = page();
  showWindow();
  EXPECT_TRUE(framed->sideBarBesideBody());
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("shell"), QStringLiteral("frame_1300_side_bar")));

  // Below 950, so the app bar takes over; the events must run before the new layout can be
  // checked.
  window->resize(800, 700);
  testing_support::pumpEvents();
  EXPECT_FALSE(framed->appBar()->isEmptyBar());
  dropdown->lineEdit()->setFocus();
  // The panel opens a fixed delay after the focus, and the clock stands still unless moved. The
  // assertion after it stops the test rather than save a picture without the list.
  clock.advance(mezalo::SearchDropdown::kFocusMs);
  ASSERT_TRUE(dropdown->isPanelShown());
  mezalo::showCustomSnackBar(QStringLiteral("سفارش با موفقیت ثبت شد"), false);
  EXPECT_TRUE(
      checkedScreenshot(window.get(), QStringLiteral("shell"), QStringLiteral("frame_800_app_bar_dropdown_snack")));

  // The validation notice at the top, fully in.
  mezalo::showValidationNotice(QStringLiteral("مشخصات را صحیح وارد کنید"));
  // Moves the clock on so that the picture does not catch the notice still coming in.
  clock.advance(1000);
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("shell"), QStringLiteral("frame_800_notice")));
}

TEST_F(ControlsScreenshots, CoveredBodyAndThePopUp) {
  window->resize(800, 700);
  mezalo::DurvanScaffold* framed = page();
  showWindow();
  {
    // Names no page: an open guard covers the framed body wherever it was made. The end of this
    // block releases it, so the pop-up opens over an uncovered page.
    mezalo::LoadingGuard busy;
    EXPECT_TRUE(framed->bodyContainer()->isLoading());
    EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("shell"), QStringLiteral("frame_800_covered")));
  }
  mezalo::PopUp* popUp = mezalo::PopUp::open(framed, [](mezalo::PopUp& p) { p.accept(); });
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popUp));
  const QPoint centre = window->geometry().center();
  // move() places the top left corner, so half the pop-up's size comes off the centre. With the
  // window at 0,0 and 800 by 700, the centre is 399,349 and a pop-up of 300 by 200 would go to
  // 249,249.
  popUp->move(centre - QPoint(popUp->width() / 2, popUp->height() / 2));
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("shell"), QStringLiteral("pop_up")));
  // Its action running: the box covered by its own spinner.
  mezalo::LoadingGuard busy;
  EXPECT_TRUE(checkedScreenshot(window.get(), QStringLiteral("shell"), QStringLiteral("pop_up_running")));
  // Released by hand before the scope ends, so the pop-up closes with no operation open.
  busy.release();
  popUp->reject();
}

}  // namespace
}  // namespace view_test
