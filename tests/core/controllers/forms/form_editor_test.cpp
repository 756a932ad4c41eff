// The send protocol every form editor follows: presses while a send runs,
// the check, the one reply policy, what an accepted reply does and when.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "api/api_response.h"
#include "controllers/forms/form_editor.h"
#include "platform/ui_host.h"

namespace mezalo {
namespace {

// An editor whose post is held until the test answers it; every step of the
// protocol it sees is written to `steps`, every finished signal to `finished`.
class ScriptedEditor : public FormEditor {
public:
  ScriptedEditor() {
    QObject::connect(this, &FormEditor::sendFinished, [this](bool accepted) { finished.push_back(accepted); });
  }
  std::vector<bool> finished;
  FormRefusal refusal;
  bool overlay = false;
  int posts = 0;
  ReplyHandler pending;
  QStringList steps;
  // After a lost reply: what the lists show (none: no list to look in).
  std::function<bool()> found;
  QString unknownText;

  void send() {
    runSend({
        .check = [this] { return refusal; },
        .post =
            [this](ReplyHandler done) {
              ++posts;
              pending = std::move(done);
            },
        .accepted = [this] { steps << QStringLiteral("accepted"); },
        .leave = [] { uiHost().replaceAllRoutes(QStringLiteral("/list")); },
        .overlay = overlay,
        .found = found,
        .unknownText = unknownText,
    });
  }
};

ApiResponse reply(int status, const QString& text) {
  ApiResponse r;
  r.statusCode = status;
  r.bodyString = text;
  auto decoded = decodeJson(text.toStdString());
  r.body = decoded ? *decoded : Json(text.toStdString());
  return r;
}

ApiResponse refusedWithMessage(int status, const QString& message) {
  ApiResponse r;
  r.statusCode = status;
  r.statusText = message;
  r.body = Json{{"message", message.toStdString()}};
  return r;
}

class FormEditorTest : public ::testing::Test {
protected:
  void SetUp() override { setUiHost(&ui); }
  void TearDown() override { setUiHost(nullptr); }
  RecordingUiHost ui;
};

TEST_F(FormEditorTest, ARefusedCheckPostsNothingShowsWhereItSaysAndFinishesRefused) {
  for (const auto& refusal :
       {FormRefusal::notice(QStringLiteral("نام")), FormRefusal::snackBar(QStringLiteral("واحد"))}) {
    RecordingUiHost host;
    setUiHost(&host);
    ScriptedEditor editor;
    editor.refusal = refusal;
    editor.send();
    EXPECT_EQ(editor.posts, 0);
    EXPECT_FALSE(editor.isSending());
    EXPECT_EQ(editor.finished, std::vector<bool>{false});
    if (refusal.shown == FormRefusal::Shown::Notice) {
      EXPECT_EQ(host.notices, QStringList{refusal.message});
      EXPECT_TRUE(host.snacks.isEmpty());
    } else {
      ASSERT_EQ(host.snacks.size(), 1);
      EXPECT_EQ(host.snacks[0].text, refusal.message);
      EXPECT_TRUE(host.snacks[0].isError);
      EXPECT_TRUE(host.notices.isEmpty());
    }
  }
}

TEST_F(FormEditorTest, PressesWhileASendRunsAreIgnoredAndTheAcceptedReplyEndsInOrder) {
  ScriptedEditor editor;
  editor.overlay = true;
  QObject::connect(&editor, &FormEditor::changed, [&] {
    editor.steps << (editor.isSending() ? QStringLiteral("changed:sending") : QStringLiteral("changed:idle"));
  });
  QObject::connect(&editor, &FormEditor::sendFinished, [&](bool accepted) {
    editor.steps << QStringLiteral("finished:%1").arg(accepted ? 1 : 0);
    EXPECT_TRUE(ui.routes.isEmpty());  // the route comes after the finished signal
  });
  editor.send();
  editor.send();
  editor.send();
  EXPECT_EQ(editor.posts, 1);
  EXPECT_TRUE(editor.isSending());
  EXPECT_TRUE(ui.isLoading());

  editor.pending(reply(200, QStringLiteral(R"({"message":"ثبت شد"})")));
  EXPECT_FALSE(editor.isSending());
  EXPECT_FALSE(ui.isLoading());
  EXPECT_EQ(editor.steps, (QStringList{QStringLiteral("changed:sending"), QStringLiteral("accepted"),
                                       QStringLiteral("changed:idle"), QStringLiteral("finished:1")}));
  EXPECT_EQ(ui.routes, QStringList{QStringLiteral("replaceAll:/list")});
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks[0].text, QStringLiteral("ثبت شد"));
  EXPECT_FALSE(ui.snacks[0].isError);

  editor.send();  // free again
  EXPECT_EQ(editor.posts, 2);
}

// The one reply policy, for every way a send can be refused: the form keeps
// what was typed, stays where it is and can be sent again.
TEST_F(FormEditorTest, EveryRefusedReplyIsShownRedAndKeepsTheForm) {
  ApiResponse unreachable;
  unreachable.statusCode = 1;
  unreachable.statusText = QStringLiteral("اتصال برقرار نشد");
  unreachable.delivery = ApiResponse::Delivery::NotSent;
  const struct {
    const char* name;
    ApiResponse reply;
    QStringList shown;
  } cases[] = {
      {"200 with errors",
       reply(200, QStringLiteral(R"({"errors":[{"message":"الف"},{"message":"ب"}]})")),
       {QStringLiteral("الف"), QStringLiteral("ب")}},
      {"422 with a message",
       refusedWithMessage(422, QStringLiteral("مبلغ نامعتبر است")),
       {QStringLiteral("مبلغ نامعتبر است")}},
      {"500 without a body", reply(500, QStringLiteral("<html>")), {ErrorSnackBar::genericError()}},
      {"unreachable", unreachable, {QStringLiteral("اتصال برقرار نشد")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingUiHost host;
    setUiHost(&host);
    ScriptedEditor editor;
    editor.send();
    editor.pending(c.reply);
    QStringList shown;
    for (const auto& snack : host.snacks) {
      EXPECT_TRUE(snack.isError) << snack.text.toStdString();
      shown << snack.text;
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(editor.steps.isEmpty());  // nothing of an accepted reply ran
    EXPECT_TRUE(host.routes.isEmpty());
    EXPECT_EQ(editor.finished, std::vector<bool>{false});
    editor.send();
    EXPECT_EQ(editor.posts, 2);
  }
}

TEST_F(FormEditorTest, AReplyAfterTheFormIsGoneIsStillShown) {
  auto editor = std::make_unique<ScriptedEditor>();
  editor->send();
  auto pending = editor->pending;
  editor.reset();
  pending(refusedWithMessage(422, QStringLiteral("تکراری")));
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks[0].text, QStringLiteral("تکراری"));
  EXPECT_TRUE(ui.routes.isEmpty());
}

ApiResponse lostReply() {
  ApiResponse lost;
  lost.statusCode = 1;
  lost.delivery = ApiResponse::Delivery::Unknown;
  lost.failure = QStringLiteral("closed");
  lost.statusText = QStringLiteral("ارتباط با سرور برقرار نشد");
  return lost;
}

// A reply lost on the way (the connection closed after the body left): the
// service may have saved it. The form never sends again by itself: a notice
// stands on it (no snack bar that fades) while the lists are read again, the
// send button busy; then the lists decide. Where they show the record the
// send counts as saved (green, the form closes and leaves); where they do
// not, the notice says so and the button is offered again. A form without a
// list keeps its own words. The next send ends the notice.
TEST_F(FormEditorTest, ALostReplyStandsOnTheFormUntilTheListsReadAgainDecide) {
  struct Case {
    const char* name;
    std::optional<bool> inLists;  // none: no list to look in
    FormEditor::Outcome after;
    bool saved;
  } cases[] = {
      {"shown in the lists", true, FormEditor::Outcome::Known, true},
      {"not in the lists", false, FormEditor::Outcome::NotFound, false},
      {"no list", std::nullopt, FormEditor::Outcome::Unchecked, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingUiHost host;
    setUiHost(&host);
    std::vector<std::function<void()>> checks;
    FormEditor::setOutcomeCheck([&](std::function<void()> done) { checks.push_back(std::move(done)); });
    ScriptedEditor editor;
    bool inLists = false;
    if (c.inLists) editor.found = [&inLists] { return inLists; };
    editor.unknownText = QStringLiteral("پیش از ارسال دوباره وارد شوید");
    QStringList notices;
    QObject::connect(&editor, &FormEditor::outcomeChanged, [&] { notices << editor.outcomeNotice(); });
    editor.send();
    editor.pending(lostReply());
    EXPECT_TRUE(host.snacks.isEmpty()) << "a lasting notice, not a snack bar";
    ASSERT_EQ(checks.size(), 1u);
    if (c.inLists) {
      EXPECT_EQ(editor.outcome(), FormEditor::Outcome::Checking);
      EXPECT_EQ(editor.outcomeNotice(), FormEditor::checkingText());
      EXPECT_TRUE(editor.isSending()) << "not offered before the lists are read";
    } else {
      EXPECT_EQ(editor.outcomeNotice(), QStringLiteral("پیش از ارسال دوباره وارد شوید"));
    }
    editor.send();  // a press meanwhile sends nothing
    EXPECT_EQ(editor.posts, 1);
    EXPECT_TRUE(editor.finished.empty());

    inLists = c.inLists.value_or(false);
    checks[0]();
    EXPECT_FALSE(editor.isSending());
    EXPECT_EQ(editor.outcome(), c.after);
    EXPECT_EQ(editor.finished, std::vector<bool>{c.saved});
    EXPECT_EQ(editor.posts, 1) << "never sent again by itself";
    if (c.saved) {
      EXPECT_EQ(editor.steps, QStringList{QStringLiteral("accepted")});
      EXPECT_EQ(host.routes, QStringList{QStringLiteral("replaceAll:/list")});
      ASSERT_EQ(host.snacks.size(), 1);
      EXPECT_EQ(host.snacks[0].text, FormEditor::foundSavedText());
      EXPECT_FALSE(host.snacks[0].isError);
      EXPECT_TRUE(editor.outcomeNotice().isEmpty());
      continue;
    }
    EXPECT_TRUE(editor.steps.isEmpty());
    EXPECT_TRUE(host.routes.isEmpty());
    EXPECT_TRUE(host.snacks.isEmpty());
    EXPECT_EQ(editor.outcomeNotice(),
              c.inLists ? FormEditor::notFoundText() : QStringLiteral("پیش از ارسال دوباره وارد شوید"));
    // Sent again by hand: the notice ends with the press.
    editor.send();
    EXPECT_EQ(editor.posts, 2);
    EXPECT_EQ(editor.outcome(), FormEditor::Outcome::Known);
    EXPECT_TRUE(notices.last().isEmpty());
    FormEditor::setOutcomeCheck(nullptr);
  }
  FormEditor::setOutcomeCheck(nullptr);
  setUiHost(&ui);
}

// Refused before it left: the plain failure, no check, no notice; a lost
// reply whose form has gone meanwhile is said in a snack bar.
TEST_F(FormEditorTest, ARequestThatNeverLeftIsAFailureAndAGoneFormsLossASnackBar) {
  int checks = 0;
  FormEditor::setOutcomeCheck([&](std::function<void()> done) {
    ++checks;
    done();
  });
  ScriptedEditor editor;
  editor.send();
  ApiResponse refused = lostReply();
  refused.delivery = ApiResponse::Delivery::NotSent;
  editor.pending(refused);
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks.last().text, QStringLiteral("ارتباط با سرور برقرار نشد"));
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(editor.outcome(), FormEditor::Outcome::Known);
  EXPECT_EQ(editor.finished, std::vector<bool>{false});

  auto gone = std::make_unique<ScriptedEditor>();
  gone->send();
  auto pending = gone->pending;
  gone.reset();
  pending(lostReply());
  ASSERT_EQ(ui.snacks.size(), 2);
  EXPECT_EQ(ui.snacks[1].text, FormEditor::unknownOutcomeMessage());
  EXPECT_TRUE(ui.snacks[1].isError);
  FormEditor::setOutcomeCheck(nullptr);
}

}  // namespace
}  // namespace mezalo
