// The send protocol every form editor follows: presses while a send runs,
// the check, the one reply policy, what an accepted reply does and when.

#include <gtest/gtest.h>

#include <memory>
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

// A reply lost on the way (the connection closed after the body left): the
// service may have saved it. The form says the outcome is not known, never
// sends again by itself, reads the lists again, and only then offers the send
// button, with what was typed kept. A send that never left is only a failure.
TEST_F(FormEditorTest, ALostReplyIsNeverSentAgainAndTheListsAreReadBeforeTheFormIsOffered) {
  std::vector<std::function<void()>> checks;
  FormEditor::setOutcomeCheck([&](std::function<void()> done) { checks.push_back(std::move(done)); });
  ScriptedEditor editor;
  editor.send();
  ApiResponse lost;
  lost.statusCode = 1;
  lost.delivery = ApiResponse::Delivery::Unknown;
  lost.failure = QStringLiteral("closed");
  lost.statusText = QStringLiteral("ارتباط با سرور برقرار نشد");
  editor.pending(lost);
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks[0].text, FormEditor::unknownOutcomeMessage());
  EXPECT_TRUE(ui.snacks[0].isError);
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_TRUE(editor.isSending()) << "not offered before the lists are read";
  EXPECT_TRUE(editor.finished.empty());
  editor.send();  // a press meanwhile sends nothing
  EXPECT_EQ(editor.posts, 1);
  checks[0]();
  EXPECT_FALSE(editor.isSending());
  EXPECT_EQ(editor.finished, std::vector<bool>{false});
  EXPECT_EQ(editor.posts, 1) << "never sent again by itself";
  EXPECT_TRUE(editor.steps.isEmpty());

  // Refused before it left: the plain failure, no check.
  editor.send();
  ApiResponse refused = lost;
  refused.delivery = ApiResponse::Delivery::NotSent;
  editor.pending(refused);
  EXPECT_EQ(ui.snacks.last().text, QStringLiteral("ارتباط با سرور برقرار نشد"));
  EXPECT_EQ(checks.size(), 1u);
  EXPECT_FALSE(editor.isSending());
  FormEditor::setOutcomeCheck(nullptr);
}

}  // namespace
}  // namespace mezalo
