/*
 * Checks how a reply body becomes coloured strips and how overlapping work keeps the busy flag on,
 * with a recording host in place of a window. The fixture installs that host globally, which is
 * how the free functions and the guards reach it without being handed one. Message capture is
 * global as well, so each case opens its own capture and closes it before the next.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "platform/ui_host.h"

using mezalo::LoadingGuard;
using mezalo::RecordingUiHost;
using mezalo::ErrorSnackBar::showErrorSnackBar;

namespace {

// The debug lines written while it lives.
class DebugLines {
public:
  DebugLines() {
    lines().clear();
    // qInstallMessageHandler takes a plain function pointer, so the lambda can capture nothing;
    // that is why the lines live in a static list, which each new object empties first.
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { lines() << m; });
  }
  ~DebugLines() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList l;
    return l;
  }

private:
  QtMessageHandler previous_;
};

class UiHostTest : public ::testing::Test {
protected:
  void SetUp() override { mezalo::setUiHost(&ui); }
  // The global pointer is cleared before the ui member is destroyed, so it never points to a dead
  // host.
  void TearDown() override { mezalo::setUiHost(nullptr); }

  // The strips a body shows, as "red:" / "green:" and the text.
  QStringList shown(const QString& body) {
    // Emptied first, so the result holds only the strips of this body.
    ui.snacks.clear();
    showErrorSnackBar(body);
    QStringList out;
    for (const auto& s : ui.snacks) out << (s.isError ? QStringLiteral("red:") : QStringLiteral("green:")) + s.text;
    return out;
  }

  RecordingUiHost ui;
};

TEST_F(UiHostTest, ErrorBodiesBecomeOneStripPerMessage) {
  const QString generic = QStringLiteral("red:خطایی پیش آمده");
  const struct {
    const char* body;
    QStringList strips;
    // A non-empty errors list wins over message, while a null one lets message through. An error
    // without a text gives no strip. One malformed entry spoils the whole body:
    // [{"message":"A"},5] shows the generic strip and not "A".
    bool logged;
  } cases[] = {
      {R"({"errors":[{"code":"a","message":"A"},{"code":"b","message":"B"}]})", {"red:A", "red:B"}, false},
      {R"({"errors":[]})", {generic}, false},
      {R"({"errors":[{"code":"a"}]})", {}, false},
      {R"({"errors":[{"code":"a","message":null}]})", {}, false},
      {R"({"message":"ذخیره شد"})", {QStringLiteral("green:ذخیره شد")}, false},
      {R"({"errors":[{"message":"A"}],"message":"ذخیره شد"})", {"red:A"}, false},
      {R"({"errors":null,"message":"M"})", {"green:M"}, false},
      {"{}", {}, false},
      {"null", {}, false},
      {R"({"message":null})", {}, false},
      // Step 5: nothing of a broken body shows but the generic strip.
      {"", {generic}, true},
      {"<html><body>502 Bad Gateway</body></html>", {generic}, true},
      {"[1,2]", {generic}, true},
      {"42", {generic}, true},
      {R"("text")", {generic}, true},
      {R"({"errors":"wrong"})", {generic}, true},
      {R"({"errors":{"message":"A"}})", {generic}, true},
      {R"({"errors":[{"message":"A"},5]})", {generic}, true},
      {R"({"errors":[{"message":7}]})", {generic}, true},
      {R"({"message":12})", {generic}, true},
  };
  for (const auto& c : cases) {
    DebugLines debug;
    const QString body = QString::fromUtf8(c.body);
    EXPECT_EQ(shown(body), c.strips) << c.body;
    const bool logged = !DebugLines::lines().isEmpty() &&
                        DebugLines::lines().last().startsWith(QStringLiteral("error in error snackbar : "));
    EXPECT_EQ(logged, c.logged) << c.body;
    if (logged) {
      // The raw body ends the debug line, so what the user is not shown can still be found there.
      EXPECT_TRUE(DebugLines::lines().last().endsWith(QLatin1Char(' ') + body)) << c.body;
    }
  }
}

TEST_F(UiHostTest, EmptyMessagesShowNothing) {
  mezalo::showCustomSnackBar(QString());
  mezalo::showValidationNotice(QString());
  EXPECT_TRUE(ui.snacks.isEmpty());
  EXPECT_TRUE(ui.notices.isEmpty());
  mezalo::showValidationNotice(QStringLiteral("مشخصات را صحیح وارد کنید"));
  EXPECT_EQ(ui.notices, QStringList{QStringLiteral("مشخصات را صحیح وارد کنید")});
}

TEST_F(UiHostTest, TheLoadingFlagIsCountedSoOverlappingOperationsKeepIt) {
  // on, on, off: still on; off again: gone; a further off changes nothing.
  ui.setLoading(true);
  ui.setLoading(true);
  ui.setLoading(false);
  EXPECT_TRUE(ui.isLoading());
  ui.setLoading(false);
  EXPECT_FALSE(ui.isLoading());
  ui.setLoading(false);
  EXPECT_FALSE(ui.isLoading());
  ui.setLoading(true);
  EXPECT_TRUE(ui.isLoading());
  ui.setLoading(false);
  EXPECT_FALSE(ui.isLoading());

  // Guards: each ends its own part once, on release or when dropped, also
  // when the callback holding it never runs.
  {
    LoadingGuard first;
    auto second = std::make_shared<LoadingGuard>();
    std::function<void()> neverRuns = [second] {};
    second.reset();
    // Dropping the local pointer ends nothing, since the callback holds its own share of the
    // guard: two are open.
    EXPECT_EQ(ui.openOperations(), 2);
    first.release();
    // A second release must not take away a part that belongs to another guard.
    first.release();
    EXPECT_EQ(ui.openOperations(), 1);
    // The guard moved from is destroyed at the end of this statement and must end nothing, so the
    // count rises from 1 to 2.
    LoadingGuard moved = std::move(*std::make_unique<LoadingGuard>());
    EXPECT_EQ(ui.openOperations(), 2);
    neverRuns = nullptr;  // the work failed before its reply: its part ends
    EXPECT_EQ(ui.openOperations(), 1);
  }
  // Leaving the block ends the part of the moved guard; the first one was already released and
  // adds nothing.
  EXPECT_EQ(ui.openOperations(), 0);
  EXPECT_FALSE(ui.isLoading());
}

}  // namespace
