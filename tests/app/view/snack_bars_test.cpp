#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "app/view/view_fixture.h"
#include "support/screenshots.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/dialogs/snack_bars.h"

namespace view_test {
namespace {

using mezalo::SnackBar;

using SnackBarsTest = ViewFixture;

QStringList texts(const QList<mezalo::QtUiHost::Strip>& strips) {
  QStringList out;
  for (const auto& s : strips) out << s.text;
  return out;
}

// A reply with two errors: red strips A then B, one at a time, each for 3 s
// on the application's clock, the next as soon as the last one goes.
TEST_F(SnackBarsTest, StripsQueueOneAfterAnotherForThreeSecondsEach) {
  showWindow();
  mezalo::ErrorSnackBar::showErrorSnackBar(QStringLiteral(R"({"errors":[{"message":"A"},{"message":"B"}]})"));
  mezalo::showCustomSnackBar(QStringLiteral("ذخیره شد"), false);
  EXPECT_EQ(texts(host->snackBars()), (QStringList{"A", "B", QStringLiteral("ذخیره شد")}));
  SnackBar* first = host->currentSnackBar();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(), QStringLiteral("A"));
  EXPECT_TRUE(first->isError());
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(window->findChildren<SnackBar*>().size(), 1);  // queued, not stacked

  clock.advance(2999);
  EXPECT_EQ(host->currentSnackBar(), first);
  clock.advance(1);
  ASSERT_NE(host->currentSnackBar(), nullptr);
  EXPECT_EQ(host->currentSnackBar()->text(), QStringLiteral("B"));
  clock.advance(3000);
  ASSERT_NE(host->currentSnackBar(), nullptr);
  EXPECT_EQ(host->currentSnackBar()->text(), QStringLiteral("ذخیره شد"));
  EXPECT_FALSE(host->currentSnackBar()->isError());
  EXPECT_EQ(host->currentSnackBar()->fill(), QColor(0x4C, 0xAF, 0x50));
  // A sideways swipe takes it away before its time.
  SnackBar* last = host->currentSnackBar();
  QTest::mousePress(last, Qt::LeftButton, {}, QPoint(10, 5));
  QTest::mouseRelease(last, Qt::LeftButton, {}, QPoint(last->width() - 10, 5));
  EXPECT_EQ(host->currentSnackBar(), nullptr);
  EXPECT_TRUE(host->snackBars().isEmpty());
  // Nothing for an empty message.
  mezalo::showCustomSnackBar(QString());
  EXPECT_TRUE(host->snackBars().isEmpty());
}

TEST_F(SnackBarsTest, TheStripKeepsToTheLeftOnDesktopWidths) {
  const struct {
    int width;
    int endsFromRight;
  } cases[] = {{1000, 700}, {950, 665}, {949, 10}, {800, 10}};
  showWindow();
  for (const auto& c : cases) {
    window->resize(c.width, 600);
    testing_support::pumpEvents();
    mezalo::showCustomSnackBar(QStringLiteral("پیام"));
    SnackBar* bar = host->currentSnackBar();
    ASSERT_NE(bar, nullptr);
    const QRect g = bar->geometry();
    EXPECT_EQ(g.left(), 10) << c.width;
    EXPECT_EQ(c.width - (g.x() + g.width()), c.endsFromRight) << c.width;
    EXPECT_EQ(600 - (g.y() + g.height()), 10) << c.width;
    bar->dismiss();
  }
  // The strip on screen follows a resize of its window.
  mezalo::showCustomSnackBar(QStringLiteral("پیام"));
  window->resize(1000, 600);
  EXPECT_EQ(host->currentSnackBar()->geometry().right() + 1, 300);
}

// A strip shown while a dialog stands over the window lies above the dialog,
// never under its dim: a window of its own at the window's foot, the same box
// as without the dialog. Two messages in a row both show, in turn; once the
// dialog has gone the next strip is the window's child again.
TEST_F(SnackBarsTest, StripsShownOverADialogStandAboveItInTurn) {
  showWindow();
  auto* content = new QLabel(QStringLiteral("کارت"));
  QPointer<QDialog> dialog = mezalo::openFormDialog(window.get(), content, QSize(400, 300), QStringLiteral("d"));
  testing_support::pumpEvents();
  ASSERT_TRUE(dialog && dialog->isVisible());
  mezalo::showCustomSnackBar(QStringLiteral("فایل ذخیره شد در اول"), false);
  mezalo::showCustomSnackBar(QStringLiteral("فایل ذخیره شد در دوم"), false);
  QStringList shown;
  for (int i = 0; i < 2; ++i) {
    SnackBar* bar = host->currentSnackBar();
    ASSERT_NE(bar, nullptr) << i;
    shown << bar->text();
    EXPECT_TRUE(bar->isWindow()) << "not a child under the dim";
    EXPECT_TRUE(bar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->parentWidget(), window.get());
    const QRect box = bar->boxInWindow();
    EXPECT_EQ(box, SnackBar::floatingGeometry(window->size(), box.height()));
    EXPECT_GE(box.height(), bar->label()->heightForWidth(box.width() - 32)) << "its text whole";
    if (testing_support::isScreenshotRun()) {
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("office"),
                                                  QStringLiteral("snack_bar_over_dialog_%1").arg(i)));
    }
    clock.advance(SnackBar::kFloatingMs);
  }
  EXPECT_EQ(shown, (QStringList{QStringLiteral("فایل ذخیره شد در اول"), QStringLiteral("فایل ذخیره شد در دوم")}));
  dialog->reject();
  flushDeletes();
  testing_support::pumpEvents();
  mezalo::showCustomSnackBar(QStringLiteral("پیام"));
  ASSERT_NE(host->currentSnackBar(), nullptr);
  EXPECT_FALSE(host->currentSnackBar()->isWindow());
}

TEST_F(SnackBarsTest, APagesPlainStripAndTheValidationNotice) {
  showWindow();
  // CustomSnackBar::show: red across the foot, shown even when empty, 4 s.
  mezalo::CustomSnackBar::show(window.get(), QString());
  SnackBar* plain = host->currentSnackBar();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->look(), SnackBar::Look::Plain);
  EXPECT_EQ(plain->geometry(), QRect(0, 700 - plain->height(), 1000, plain->height()));
  EXPECT_EQ(plain->padding(), QMargins(20, 10, 20, 10));
  clock.advance(3999);
  EXPECT_EQ(host->currentSnackBar(), plain);
  clock.advance(1);
  EXPECT_EQ(host->currentSnackBar(), nullptr);

  // The notice: "خطا" over the message at the top; in over 1 s, 3 s shown, out over 1 s.
  mezalo::showValidationNotice(QStringLiteral("مشخصات را صحیح وارد کنید"));
  QPointer<mezalo::ValidationNotice> notice = host->currentNotice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->title(), QStringLiteral("خطا"));
  EXPECT_EQ(notice->message(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  EXPECT_LT(notice->geometry().bottom(), 0);  // still above the window
  clock.advance(500);
  EXPECT_GT(notice->shown(), 0.5);  // easing out: more than half way at half time
  EXPECT_LT(notice->shown(), 1.0);
  clock.advance(500);
  EXPECT_EQ(notice->geometry().top(), 10);
  EXPECT_EQ(notice->geometry().left(), 10);
  EXPECT_EQ(notice->geometry().width(), 980);
  clock.advance(3000);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->shown(), 1.0);  // 3 s shown
  clock.advance(500);
  ASSERT_TRUE(notice);
  EXPECT_LT(notice->shown(), 1.0);  // leaving
  clock.advance(500);
  flushDeletes();
  EXPECT_FALSE(notice);
  // A click dismisses it.
  mezalo::showValidationNotice(QStringLiteral("نام خانوادگی صحیح وارد کنید"));
  notice = host->currentNotice();
  clock.advance(1000);
  QTest::mouseClick(notice, Qt::LeftButton);
  clock.advance(1000);
  flushDeletes();
  EXPECT_FALSE(notice);
}

}  // namespace
}  // namespace view_test
