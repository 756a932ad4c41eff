#include <QEnterEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/view/view_fixture.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/eye.h"
#include "view/base/controls/number_picker.h"
#include "view/base/controls/pop_up.h"
#include "view/base/layout/loading.h"
#include "view/base/layout/spinner.h"
#include "view/base/tables/management_list_page.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/painted_icons.h"

namespace view_test {
namespace {

using mezalo::DurvanSwitch;
using mezalo::PopUp;

using SmallControlsTest = ViewFixture;

TEST_F(SmallControlsTest, TheSwitchShowsWhatItsOwnerSays) {
  auto* off = new DurvanSwitch(false, window.get());
  auto* on = new DurvanSwitch(true, window.get());
  showWindow();
  const QColor primary(mezalo::lightTheme().primary);

  // Started on: drawn on at once; right to left its knob is at the left end.
  EXPECT_EQ(on->position(), 1.0);
  EXPECT_EQ(on->knobRect().left(), 0);
  EXPECT_EQ(on->trackColour(), primary);
  EXPECT_EQ(on->knobColour(), QColor(Qt::white));
  EXPECT_EQ(off->knobRect().right(), off->width());
  EXPECT_EQ(off->size(), QSize(50, 30));

  // A tap asks for the opposite; an owner that ignores it leaves the knob.
  QSignalSpy asked(off, &DurvanSwitch::changeRequested);
  QTest::mouseClick(off, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0][0].toBool());
  clock.advance(500);
  EXPECT_EQ(off->position(), 0.0);
  EXPECT_FALSE(off->status());

  // Rebuilt on: it slides over 200 ms, the colours flipping past the middle.
  off->setStatus(true);
  clock.advance(96);
  EXPECT_GT(off->position(), 0.4);
  EXPECT_LT(off->position(), 0.5);
  EXPECT_NE(off->trackColour(), primary);
  EXPECT_EQ(off->knobColour(), QColor(mezalo::lightTheme().hint));
  clock.advance(16);
  EXPECT_GE(off->position(), 0.5);
  EXPECT_EQ(off->trackColour(), primary);
  EXPECT_EQ(off->knobColour(), QColor(Qt::white));
  clock.advance(88);
  EXPECT_EQ(off->position(), 1.0);
  EXPECT_EQ(off->knobRect().left(), 0);
  // The same status again changes nothing; left to right the ends swap.
  off->setStatus(true);
  EXPECT_EQ(off->position(), 1.0);
  off->setLayoutDirection(Qt::LeftToRight);
  EXPECT_EQ(off->knobRect().right(), off->width());
}

TEST_F(SmallControlsTest, PopUpYesRunsTheActionOnceUnderItsOwnLoadingLayer) {
  showWindow();
  int runs = 0;
  PopUp::Done finish;
  QPointer<PopUp> popUp = PopUp::confirmAndRun(window.get(), [&](PopUp::Done done) {
    ++runs;
    finish = std::move(done);
  });
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popUp.data()));
  EXPECT_EQ(popUp->titleLabel()->text(), QStringLiteral("آیا مطمئنید؟"));
  EXPECT_EQ(popUp->yesButton()->text(), QStringLiteral("بله"));
  EXPECT_EQ(popUp->noButton()->text(), QStringLiteral("خیر"));
  EXPECT_EQ(popUp->size(), QSize(300, 120));
  // The page behind steps back while it is open.
  auto* dim = window->findChild<QWidget*>(QStringLiteral("modalBarrier"));
  ASSERT_NE(dim, nullptr);
  EXPECT_TRUE(dim->isVisible());
  EXPECT_EQ(dim->geometry(), window->rect());
  // "بله" at the start side: right to left, to the right of "خیر".
  EXPECT_GT(popUp->yesButton()->mapTo(popUp, QPoint()).x(), popUp->noButton()->mapTo(popUp, QPoint()).x());

  clickThroughWindow(popUp->yesButton());
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(host->isLoading());
  EXPECT_TRUE(popUp->container()->isLoading());
  EXPECT_TRUE(popUp->container()->overlay()->findChild<mezalo::Spinner*>()->isVisible());
  clickThroughWindow(popUp->yesButton());  // a second press while it runs
  QTest::mouseClick(popUp->yesButton(), Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(popUp);
  EXPECT_TRUE(popUp->isVisible());

  finish();
  EXPECT_FALSE(host->isLoading());
  flushDeletes();
  EXPECT_FALSE(popUp);  // closed by the action's end, and gone
  EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("modalBarrier")), nullptr);

  // "خیر": closes, runs nothing.
  popUp = PopUp::confirmAndRun(window.get(), [&](PopUp::Done) { ++runs; });
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popUp.data()));
  clickThroughWindow(popUp->noButton());
  flushDeletes();
  EXPECT_FALSE(popUp);
  EXPECT_EQ(runs, 1);

  // Work that fails without calling back still ends the loading and closes.
  popUp = PopUp::confirmAndRun(window.get(), [](PopUp::Done) {});
  QTest::mouseClick(popUp->yesButton(), Qt::LeftButton);
  EXPECT_FALSE(host->isLoading());
  flushDeletes();
  EXPECT_FALSE(popUp);
}

TEST_F(SmallControlsTest, TheHostsConfirmationAnswersAfterClosing) {
  showWindow();
  std::optional<bool> answer;
  host->confirm(QStringLiteral("این مورد حذف شود؟"), [&](bool yes) {
    EXPECT_FALSE(host->openConfirm() && host->openConfirm()->isVisible());
    answer = yes;
  });
  ASSERT_NE(host->openConfirm(), nullptr);
  EXPECT_EQ(host->openConfirm()->findChild<QLabel*>(QStringLiteral("confirmText"))->text(),
            QStringLiteral("این مورد حذف شود؟"));
  QTest::mouseClick(host->openConfirm()->noButton(), Qt::LeftButton);
  EXPECT_EQ(answer, std::optional<bool>(false));
  answer.reset();
  host->confirm(QString(), [&](bool yes) { answer = yes; });
  QTest::mouseClick(host->openConfirm()->yesButton(), Qt::LeftButton);
  EXPECT_EQ(answer, std::optional<bool>(true));
}

TEST_F(SmallControlsTest, TheNumberPickerNeverGoesBelowZeroAndTakesDigitsOnly) {
  auto* picker = new mezalo::NumberPicker(0, window.get());
  showWindow();
  QList<int> reported;
  QObject::connect(picker, &mezalo::NumberPicker::changed, [&](int n) { reported << n; });
  QTest::mouseClick(picker->minusButton(), Qt::LeftButton);
  EXPECT_TRUE(reported.isEmpty());
  EXPECT_EQ(picker->field()->text(), QStringLiteral("0"));
  QTest::mouseClick(picker->plusButton(), Qt::LeftButton);
  EXPECT_EQ(reported, QList<int>{1});
  EXPECT_EQ(picker->field()->text(), QStringLiteral("1"));
  // Plus at the start side (the right).
  EXPECT_GT(picker->plusButton()->x(), picker->minusButton()->x());

  reported.clear();
  picker->field()->setFocus();
  picker->field()->selectAll();
  QTest::keyClicks(picker->field(), QStringLiteral("12"));
  EXPECT_EQ(reported.last(), 12);
  picker->field()->selectAll();
  QTest::keyClick(picker->field(), Qt::Key_Backspace);
  EXPECT_EQ(reported.last(), 0);
  reported.clear();
  QTest::keyClicks(picker->field(), QStringLiteral("-a3"));
  EXPECT_EQ(picker->field()->text(), QStringLiteral("3"));
  EXPECT_EQ(reported, QList<int>{3});
  // What was typed is the count the buttons go on from.
  QTest::mouseClick(picker->plusButton(), Qt::LeftButton);
  EXPECT_EQ(reported.last(), 4);
}

TEST_F(SmallControlsTest, TheEyeIsOutlinedWhileThePointerIsOverIt) {
  auto* eye = new mezalo::Eye(window.get());
  eye->move(600, 500);
  showWindow();
  QTest::mouseMove(window.get(), QPoint(5, 5));  // the pointer elsewhere
  const mezalo::ThemeData t = mezalo::lightTheme();
  EXPECT_FALSE(eye->isHovered());
  EXPECT_EQ(eye->iconColour(), QColor(t.primary));
  const QImage plain = eye->grab().toImage();
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(eye, &enter);
  EXPECT_TRUE(eye->isHovered());
  EXPECT_EQ(eye->iconColour(), QColor(t.schemeSecondary));
  const QImage hovered = eye->grab().toImage();
  // The border shows at the middle of its top edge, in the primary colour.
  const QColor edge = hovered.pixelColor(hovered.width() / 2, 0);
  EXPECT_NE(edge, plain.pixelColor(plain.width() / 2, 0));
  EXPECT_GT(edge.red(), 200);
  EXPECT_LT(edge.blue(), 100);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(eye, &leave);
  EXPECT_FALSE(eye->isHovered());
}

// A table cell's text cut to its lines shows whole on hover; a text that
// fits has no tool tip. The ink is the secondary colour unless set.
TEST_F(SmallControlsTest, CutTextShowsWholeOnHoverInItsInk) {
  const QString longText =
      QStringLiteral("انتقال وجه از حساب جاری ملت به صندوق کافه برای خرید روزانه و پرداخت قبض های ماه");
  auto* cut = new mezalo::ElidedText(longText, 2, window.get());
  auto* fits = new mezalo::ElidedText(QStringLiteral("فروش روز"), 2, window.get());
  cut->setGeometry(0, 0, 120, 60);
  fits->setGeometry(0, 80, 120, 60);
  showWindow();
  EXPECT_EQ(cut->shownLines().size(), 2);
  EXPECT_TRUE(cut->isCut());
  EXPECT_EQ(cut->toolTip(), longText);
  EXPECT_FALSE(fits->isCut());
  EXPECT_TRUE(fits->toolTip().isEmpty());
  // Wide enough, the same text is whole and the tool tip goes.
  cut->resize(2000, 60);
  EXPECT_FALSE(cut->isCut());
  EXPECT_TRUE(cut->toolTip().isEmpty());
  EXPECT_EQ(fits->ink(), QColor(mezalo::activeTheme().schemeSecondary));
  cut->setInk(QColor(Qt::red));
  EXPECT_EQ(cut->ink(), QColor(Qt::red));
}

// The drawn bank: its size, the ink on the building, transparent corners.
TEST(PaintedBank, DrawsTheBuildingInItsInkOnATile) {
  const QImage bank = mezalo::PaintedIcons::bank(200, QColor(Qt::blue)).toImage();
  ASSERT_EQ(bank.size(), QSize(200, 200));
  EXPECT_EQ(bank.pixelColor(2, 2).alpha(), 0);
  EXPECT_EQ(bank.pixelColor(50, 145), QColor(Qt::blue));  // the steps
  const QColor tile = bank.pixelColor(100, 90);           // between roof and columns: the pale tile
  EXPECT_GT(tile.alpha(), 0);
  EXPECT_LT(tile.alpha(), 80);
}

}  // namespace
}  // namespace view_test
