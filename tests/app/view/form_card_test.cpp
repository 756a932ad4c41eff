// The form card's keyboard path and the one dialog opener: Enter moves from
// row to row and presses send in the last; Escape closes the dialog; a card's
// closeRequested accepts it; closing with unsaved changes asks first.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "api/api_response.h"
#include "platform/ui_host.h"
#include "support/wait.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/dialogs/form_card.h"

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
    auto* active = new DurvanSwitch(true, this);
    active->setObjectName(QStringLiteral("twoRowsActive"));
    addSectionRow(active);
    amount = addAmountRow(QStringLiteral("مبلغ"), QString(), QStringLiteral("twoRowsAmount"));
    close = addCloseButton(QStringLiteral("twoRowsClose"));
    addButtons(QStringLiteral("ثبت"), false);
  }
  QToolButton* close;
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

namespace {

// The confirmation as asked, answered with `answer`.
class AskingHost : public RecordingUiHost {
public:
  void confirm(const QString& text, std::function<void(bool)> reply) override {
    asked << text;
    RecordingUiHost::confirm(text, std::move(reply));
  }
  QStringList asked;
};

struct InstalledHost {
  InstalledHost() { setUiHost(&host); }
  ~InstalledHost() { setUiHost(nullptr); }
  AskingHost host;
};

enum class CloseBy { Escape, CloseIcon, TapBeside };

void closeBy(CloseBy how, TwoRowCard* card, QWidget* window) {
  switch (how) {
    case CloseBy::Escape:
      QTest::keyClick(card->amount->lineEdit(), Qt::Key_Escape);
      return;
    case CloseBy::CloseIcon:
      QTest::mouseClick(card->close, Qt::LeftButton);
      return;
    case CloseBy::TapBeside:
      // The dim over the window, at its corner (the dialog stands in the middle).
      if (auto* dim = window->findChild<QWidget*>(QStringLiteral("modalBarrier")))
        QTest::mouseClick(dim, Qt::LeftButton, {}, QPoint(5, 5));
      return;
  }
}

}  // namespace

// Escape, the close icon and a tap beside close at once a card left as it
// opened; once a row holds something typed or picked they ask first: "خیر"
// keeps the dialog with what was typed, "بله" closes it without a save.
TEST(FormCard, ClosingWithUnsavedChangesAsksFirst) {
  Window window;
  InstalledHost ui;
  const struct {
    CloseBy how;
    const char* name;
  } ways[] = {{CloseBy::Escape, "Escape"}, {CloseBy::CloseIcon, "close icon"}, {CloseBy::TapBeside, "tap beside"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const auto open = [&](TwoRowCard*& card) {
      card = new TwoRowCard;
      QPointer<QDialog> dialog =
          openFormDialog(&window.widget, card, QSize(450, 400), QStringLiteral("d"), 10, TapBeside::Closes);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
      card->name->lineEdit()->setFocus();
      return dialog;
    };
    TwoRowCard* card = nullptr;
    QPointer<QDialog> dialog = open(card);
    EXPECT_FALSE(card->hasUnsavedChanges());
    closeBy(way.how, card, &window.widget);
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); })) << "nothing typed: closed at once";
    EXPECT_TRUE(ui.host.asked.isEmpty());

    dialog = open(card);
    QTest::keyClicks(card->name->lineEdit(), QStringLiteral("tea"));
    card->date->setText(QStringLiteral("1403/7/1"));
    ASSERT_TRUE(card->hasUnsavedChanges());
    ui.host.nextConfirmAnswer = false;
    int result = -1;
    QObject::connect(dialog.data(), &QDialog::finished, [&](int r) { result = r; });
    closeBy(way.how, card, &window.widget);
    QTest::qWait(0);
    ASSERT_EQ(ui.host.asked, QStringList{FormCard::unsavedChangesText()});
    ASSERT_TRUE(dialog) << "\"خیر\" keeps the dialog";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(card->name->text(), QStringLiteral("tea"));

    ui.host.nextConfirmAnswer = true;
    closeBy(way.how, card, &window.widget);
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(result, QDialog::Rejected) << "closed without a save";
    EXPECT_EQ(ui.host.asked.size(), 2);
    ui.host.asked.clear();
  }
}

// What counts as a change: text typed back to what it was does not, a
// switch flipped or a value button's new text does; after a save
// (closeRequested) the card closes without asking.
TEST(FormCard, OnlyAChangedValueCountsAndASaveNeverAsks) {
  Window window;
  InstalledHost ui;
  auto* card = new TwoRowCard;
  QPointer<QDialog> dialog = openFormDialog(&window.widget, card, QSize(450, 400), QStringLiteral("e"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
  card->name->lineEdit()->setFocus();
  QTest::keyClicks(card->name->lineEdit(), QStringLiteral("ab"));
  EXPECT_TRUE(card->hasUnsavedChanges());
  QTest::keyClick(card->name->lineEdit(), Qt::Key_Backspace);
  QTest::keyClick(card->name->lineEdit(), Qt::Key_Backspace);
  EXPECT_FALSE(card->hasUnsavedChanges());
  auto* active = card->findChild<DurvanSwitch*>(QStringLiteral("twoRowsActive"));
  ASSERT_NE(active, nullptr);
  active->setStatus(false);
  EXPECT_TRUE(card->hasUnsavedChanges());
  active->setStatus(true);
  card->markSaved();
  card->amount->lineEdit()->setText(QStringLiteral("1,250,000"));
  EXPECT_TRUE(card->hasUnsavedChanges());
  card->finish();
  EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
  EXPECT_TRUE(ui.host.asked.isEmpty());
}

namespace {

// A form whose post the test answers, and a card that follows it.
class HeldEditor : public FormEditor {
public:
  HeldEditor() : FormEditor(FormId::Table) {}
  void send() {
    runSend({.post =
                 [this](ReplyHandler done) {
                   ++posts;
                   pending = std::move(done);
                 },
             .record = SentRecord::repeatHarmless(QStringLiteral("دوباره بفرستید"))});
  }
  ReplyHandler pending;
  int posts = 0;
};

class FollowingCard : public FormCard {
public:
  FollowingCard() : FormCard(QStringLiteral("following"), nullptr) {
    name = addTextRow(QStringLiteral("نام"), QString(), QStringLiteral("followingName"));
    addButtons(QStringLiteral("ثبت"), false);
    follow(editor);
  }
  HeldEditor editor;
  CustomTextField* name;

protected:
  void onSend() override { editor.send(); }
  void onCancel() override {}
};

}  // namespace

// The card follows its editor, the same for every form: busy while a send
// runs (a press then is ignored), a lost reply's notice above the send
// button and the send offered again in the editor's words, and after an
// accepted send the dialog closed with nothing left to ask about.
TEST(FormCard, FollowsItsEditorsSend) {
  Window window;
  InstalledHost ui;
  auto* card = new FollowingCard;
  QPointer<QDialog> dialog = openFormDialog(&window.widget, card, QSize(450, 400), QStringLiteral("f"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
  card->name->lineEdit()->setFocus();
  QTest::keyClicks(card->name->lineEdit(), QStringLiteral("tea"));
  QTest::mouseClick(card->sendButton(), Qt::LeftButton);
  EXPECT_TRUE(card->sendButton()->isLoading());
  QTest::mouseClick(card->sendButton(), Qt::LeftButton);
  QTest::keyClick(card->name->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(card->editor.posts, 1) << "presses while it sends are ignored";

  ApiResponse lost;
  lost.statusCode = 1;
  lost.delivery = ApiResponse::Delivery::Unknown;
  card->editor.pending(lost);
  EXPECT_FALSE(card->sendButton()->isLoading());
  ASSERT_NE(card->outcomeNoticeLabel(), nullptr);
  EXPECT_TRUE(card->outcomeNoticeLabel()->isVisible());
  EXPECT_EQ(card->outcomeNoticeLabel()->text(), QStringLiteral("دوباره بفرستید"));
  EXPECT_EQ(card->sendButton()->label(), FormEditor::sendAgainLabel());
  EXPECT_TRUE(dialog && dialog->isVisible()) << "a lost reply keeps the form";

  QTest::mouseClick(card->sendButton(), Qt::LeftButton);
  EXPECT_EQ(card->editor.posts, 2);
  EXPECT_FALSE(card->outcomeNoticeLabel()->isVisible()) << "the next send ends the notice";
  ApiResponse accepted;
  accepted.statusCode = 200;
  accepted.body = Json{{"message", "ثبت شد"}};
  card->editor.pending(accepted);
  EXPECT_EQ(card->sendButton()->label(), QStringLiteral("ثبت"));
  EXPECT_FALSE(card->hasUnsavedChanges()) << "what was saved is no unsaved change";
  EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
  EXPECT_TRUE(ui.host.asked.isEmpty());
}
