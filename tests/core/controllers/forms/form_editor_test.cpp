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
#include "storage/database_helper.h"
#include "support/temp_paths.h"

namespace mezalo {
namespace {

// An editor whose post is held until the test answers it; every step of the
// protocol it sees is written to `steps`, every finished signal to `finished`.
class ScriptedEditor : public FormEditor {
public:
  ScriptedEditor() : FormEditor(FormId::Table) {
    QObject::connect(this, &FormEditor::sendFinished, [this](bool accepted) { finished.push_back(accepted); });
  }
  std::vector<bool> finished;
  FormRefusal refusal;
  bool overlay = false;
  int posts = 0;
  ReplyHandler pending;
  QStringList steps;
  // What the send writes and how it is found after a lost reply (built at
  // each press, as a form builds it).
  std::function<SentRecord()> record = [] { return SentRecord::repeatHarmless(); };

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
        .record = record(),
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
// send button busy; then the lists decide, as the form's record says. Where
// they show what was sent (a new row of its key, a row changed after the
// send, a deleted row gone) the send counts as saved (green, the form closes
// and leaves); where they do not, the notice says so and the button is
// offered again, and a press looks once more first. A form with nothing to
// look for keeps its own words, and offers the send again (a harmless
// repeat) or its other way (never a second send). The next send ends the
// notice.
class LostReplyTest : public FormEditorTest {
protected:
  void SetUp() override {
    FormEditorTest::SetUp();
    ASSERT_TRUE(db.initializeDatabase().has_value());
    table(3, 13, 0);
    FormEditor::setOutcomeCheck([this](std::function<void()> done) { checks.push_back(std::move(done)); });
  }
  void TearDown() override {
    FormEditor::setOutcomeCheck(nullptr);
    FormEditorTest::TearDown();
  }

public:
  // A dining table as the live channel stores it.
  void table(std::int64_t id, std::int64_t number, std::int64_t updateCode, int deleted = 0) {
    ASSERT_TRUE(db.insert("rest_tables", Json{{"id", id},
                                              {"table_number", number},
                                              {"is_active", 1},
                                              {"deleted", deleted},
                                              {"update_code", updateCode}})
                    .has_value());
  }
  // The lists read again: `stored` is what they brought.
  void listsRead(const std::function<void()>& stored) {
    ASSERT_EQ(checks.size(), 1u);
    if (stored) stored();
    auto done = std::move(checks.front());
    checks.clear();
    done();
  }

  testing_support::TempPaths paths;
  DatabaseHelper db{paths.root() + QStringLiteral("/forms.db")};
  std::vector<std::function<void()>> checks;
};

TEST_F(LostReplyTest, TheListsReadAgainDecideAsTheRecordSays) {
  const RecordKey number14{"rest_tables", {{"table_number", 14}}, QStringLiteral("فهرست میزها")};
  const RecordKey table3Passed{"rest_tables", {{"id", 3}, {"is_active", 0}}, QStringLiteral("فهرست میزها")};
  const RecordKey table3{"rest_tables", {{"id", 3}}, QStringLiteral("فهرست میزها")};
  struct Case {
    const char* name;
    std::function<SentRecord(DatabaseHelper&)> record;
    std::function<void(LostReplyTest&)> stored;  // what the service did before its reply was lost
    bool saved;
  } cases[] = {
      {"a new row of the key", [&](auto& d) { return SentRecord::created(d, number14); },
       [](auto& t) { t.table(314, 14, 90); }, true},
      {"none written", [&](auto& d) { return SentRecord::created(d, number14); }, {}, false},
      {"a row of the key held before the send is no proof",
       [&](auto& d) {
         EXPECT_TRUE(d.insert("rest_tables", Json{{"id", 2}, {"table_number", 14}, {"deleted", 0}}).has_value());
         return SentRecord::created(d, number14);
       },
       {},
       false},
      {"a deleted row of the key", [&](auto& d) { return SentRecord::created(d, number14); },
       [](auto& t) { t.table(314, 14, 90, 1); }, false},
      {"a change written after the send", [&](auto& d) { return SentRecord::changed(d, table3Passed); },
       [](auto& t) {
         ASSERT_TRUE(t.db.execute("UPDATE rest_tables SET is_active = 0, update_code = 91 WHERE id = 3"));
       },
       true},
      {"the values without a later write",
       [&](auto& d) {
         EXPECT_TRUE(d.execute("UPDATE rest_tables SET is_active = 0 WHERE id = 3"));
         return SentRecord::changed(d, table3Passed);
       },
       {},
       false},
      {"a row deleted", [&](auto& d) { return SentRecord::deleted(d, table3); },
       [](auto& t) { ASSERT_TRUE(t.db.execute("UPDATE rest_tables SET deleted = 1 WHERE id = 3")); }, true},
      {"a row still there", [&](auto& d) { return SentRecord::deleted(d, table3); }, {}, false},
      {"a key the schema does not hold",
       [](auto& d) {
         return SentRecord::created(d, RecordKey{"rest_tables", {{"no_such_column", 1}}, QStringLiteral("x")});
       },
       [](auto& t) { t.table(314, 14, 90); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db.execute("DELETE FROM rest_tables"));
    table(3, 13, 5);
    RecordingUiHost host;
    setUiHost(&host);
    ScriptedEditor editor;
    editor.record = [&] { return c.record(db); };
    QStringList notices;
    QObject::connect(&editor, &FormEditor::outcomeChanged, [&] { notices << editor.outcomeNotice(); });
    editor.send();
    const SentRecord& record = *editor.lastSent();
    editor.pending(lostReply());
    EXPECT_TRUE(host.snacks.isEmpty()) << "a lasting notice, not a snack bar";
    EXPECT_EQ(editor.outcome(), FormEditor::Outcome::Checking);
    EXPECT_EQ(editor.outcomeNotice(), record.checkingText());
    EXPECT_TRUE(editor.isSending()) << "not offered before the lists are read";
    EXPECT_TRUE(editor.offerLabel().isEmpty());
    editor.send();  // a press meanwhile sends nothing
    EXPECT_EQ(editor.posts, 1);
    EXPECT_TRUE(editor.finished.empty());

    listsRead([&] {
      if (c.stored) c.stored(*this);
    });
    EXPECT_FALSE(editor.isSending());
    EXPECT_EQ(editor.posts, 1) << "never sent again by itself";
    EXPECT_EQ(editor.finished, std::vector<bool>{c.saved});
    if (c.saved) {
      EXPECT_EQ(editor.outcome(), FormEditor::Outcome::Known);
      EXPECT_EQ(editor.steps, QStringList{QStringLiteral("accepted")});
      EXPECT_EQ(host.routes, QStringList{QStringLiteral("replaceAll:/list")});
      ASSERT_EQ(host.snacks.size(), 1);
      EXPECT_EQ(host.snacks[0].text, record.foundText());
      EXPECT_FALSE(host.snacks[0].isError);
      EXPECT_TRUE(editor.outcomeNotice().isEmpty());
      continue;
    }
    EXPECT_EQ(editor.outcome(), FormEditor::Outcome::NotFound);
    EXPECT_EQ(editor.outcomeNotice(), record.notFoundText());
    EXPECT_EQ(editor.offerLabel(), FormEditor::sendAgainLabel());
    EXPECT_TRUE(editor.steps.isEmpty());
    EXPECT_TRUE(host.routes.isEmpty());
    EXPECT_TRUE(host.snacks.isEmpty());
    // Sent again by hand: the notice ends with the press.
    editor.send();
    EXPECT_EQ(editor.posts, 2);
    EXPECT_EQ(editor.outcome(), FormEditor::Outcome::Known);
    EXPECT_TRUE(notices.last().isEmpty());
  }
  setUiHost(&ui);
}

// Not found when the lists were read, found by the live update that came
// after: the press on "ارسال دوباره" looks first and counts it saved.
TEST_F(LostReplyTest, APressOfferedAgainLooksFirst) {
  ScriptedEditor editor;
  editor.record = [this] {
    return SentRecord::created(db, {"rest_tables", {{"table_number", 14}}, QStringLiteral("فهرست میزها")});
  };
  editor.send();
  const QString found = editor.lastSent()->foundText();
  editor.pending(lostReply());
  listsRead({});
  ASSERT_EQ(editor.offerLabel(), FormEditor::sendAgainLabel());
  table(314, 14, 90);  // the service was slower than the exchange
  editor.send();
  EXPECT_EQ(editor.posts, 1);
  EXPECT_EQ(editor.finished, (std::vector<bool>{false, true}));
  EXPECT_EQ(editor.outcome(), FormEditor::Outcome::Known);
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks[0].text, found);
}

// Nothing to look for: the page's words stand at once; once the lists are
// read a harmless repeat is offered as "ارسال دوباره", and a send that must
// not go twice offers the page's other way instead.
TEST_F(LostReplyTest, WithNothingToLookForThePageSaysWhatItOffers) {
  const QString words = QStringLiteral("پیش از ارسال دوباره وارد شوید");
  int went = 0;
  for (const bool harmless : {true, false}) {
    SCOPED_TRACE(harmless);
    ScriptedEditor editor;
    editor.record = [&] {
      return harmless ? SentRecord::repeatHarmless(words)
                      : SentRecord::unlisted(words, SentRecord::Instead{QStringLiteral("ورود"), [&went] { ++went; }});
    };
    editor.send();
    editor.pending(lostReply());
    EXPECT_EQ(editor.outcome(), FormEditor::Outcome::Unlisted);
    EXPECT_EQ(editor.outcomeNotice(), words);
    EXPECT_TRUE(editor.offerLabel().isEmpty()) << "offered before the lists are read";
    listsRead({});
    EXPECT_EQ(editor.finished, std::vector<bool>{false});
    EXPECT_EQ(editor.outcomeNotice(), words);
    EXPECT_EQ(editor.offerLabel(), harmless ? FormEditor::sendAgainLabel() : QStringLiteral("ورود"));
    editor.send();
    EXPECT_EQ(editor.posts, harmless ? 2 : 1);
    EXPECT_EQ(went, harmless ? 0 : 1);
    EXPECT_EQ(editor.outcomeNotice().isEmpty(), harmless);
  }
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
