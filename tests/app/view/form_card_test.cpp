// The form card's keyboard path and the one dialog opener: Enter moves from
// row to row and presses send in the last; Escape closes the dialog; a card's
// closeRequested accepts it.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "support/wait.h"
#include "view/base/custom_button.h"
#include "view/base/custom_text_field.h"
#include "view/base/form_card.h"

using namespace mezalo;
using testing_support::waitUntil;

namespace {

class TwoRowCard : public FormCard {
public:
  explicit TwoRowCard(QWidget* parent = nullptr) : FormCard(QStringLiteral("twoRows"), parent) {
    setTitle(QStringLiteral("افزودن"));
    name = addTextRow(QStringLiteral("نام"), QStringLiteral("نام را وارد کنید"), QStringLiteral("twoRowsName"));
    // Rows that are not typed in stand between the typed ones.
    date = addDateRow(QStringLiteral("twoRowsDate"));
    addSwitchRow(QStringLiteral("فعال"), true, QStringLiteral("twoRowsActive"));
    amount = addAmountRow(QStringLiteral("مبلغ"), QString(), QStringLiteral("twoRowsAmount"));
    addButtons(QStringLiteral("ثبت"), false);
  }
  CustomTextField* name;
  QPushButton* date;
  CustomTextField* amount;
  int sends = 0;

  void finish() { Q_EMIT closeRequested(); }

protected:
  void onSend() override { ++sends; }
  void onCancel() override {}
};

struct Window {
  Window() {
    widget.resize(900, 700);
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
  }
  QWidget widget;
};

}  // namespace

TEST(FormCard, EnterMovesToTheNextRowAndSendsFromTheLast) {
  Window window;
  auto* card = new TwoRowCard;
  QPointer<QDialog> dialog = openFormDialog(&window.widget, card, QSize(450, 400), QStringLiteral("twoRowsDialog"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
  EXPECT_EQ(dialog->objectName(), QStringLiteral("twoRowsDialog"));
  EXPECT_EQ(card->sendButton()->objectName(), QStringLiteral("twoRowsSend"));

  card->name->lineEdit()->setFocus();
  QTest::keyClicks(card->name->lineEdit(), QStringLiteral("tea"));
  QTest::keyClick(card->name->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(card->sends, 0) << "Enter in a row before the last moves on";
  EXPECT_TRUE(waitUntil([&] { return card->amount->lineEdit()->hasFocus(); }));

  QTest::keyClicks(card->amount->lineEdit(), QStringLiteral("1250000"));
  QTest::keyClick(card->amount->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(card->sends, 1);
  ASSERT_TRUE(dialog) << "Enter sends; it does not close";
  EXPECT_TRUE(dialog->isVisible());

  // A busy send button ignores Enter as it ignores a click.
  card->sendButton()->setLoading(true);
  QTest::keyClick(card->amount->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(card->sends, 1);
  dialog->reject();
}

TEST(FormCard, EscapeClosesAndCloseRequestedAccepts) {
  Window window;
  {
    auto* card = new TwoRowCard;
    QPointer<QDialog> dialog = openFormDialog(&window.widget, card, QSize(450, 400), QStringLiteral("a"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    card->name->lineEdit()->setFocus();
    QTest::keyClick(card->name->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(card->sends, 0);
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); })) << "closed and deleted";
  }
  {
    auto* card = new TwoRowCard;
    QPointer<QDialog> dialog = openFormDialog(&window.widget, card, QSize(450, 400), QStringLiteral("b"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    int result = -1;
    QObject::connect(dialog.data(), &QDialog::finished, [&](int r) { result = r; });
    card->finish();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
  }
}

TEST(FormCard, TheDialogStaysInsideASmallWindow) {
  Window window;
  window.widget.resize(500, 380);
  QTest::qWait(0);
  auto* card = new TwoRowCard;
  QPointer<QDialog> dialog = openFormDialog(&window.widget, card, QSize(450, 720), QStringLiteral("c"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
  EXPECT_LE(dialog->height(), window.widget.height() - 20);
  EXPECT_LE(dialog->width(), window.widget.width() - 20);
  dialog->reject();
}
