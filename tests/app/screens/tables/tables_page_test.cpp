// The dining tables page driven as a user drives it against the stand-in:
// the QR picture of a row and the A4 sheet of all, the awaited status
// switch, the table dialog's requests and a refused new table kept.
#include <QDir>
#include <QFile>
#include <QImage>

#include "app/screens/staff/staff_fixture.h"
#include "printing/document_sources.h"
#include "support/screenshots.h"
#include "util/bidi_text.h"
#include "view/base/frame/side_bar.h"

namespace staff_view_test {
namespace {

using mezalo::TabelsList;
using mezalo::TableAdd;

// Opens the tables page and finds its rows by table number. The staff fixture supplies the tables
// 3 and 7, the recorders for opened files and rendered documents, and the clock.
class TablesPageView : public StaffFixture {
protected:
  TabelsList* open(int width = 1300, int height = 800) {
    return openPage<TabelsList>(QStringLiteral("/tabels"), width, height);
  }
  // The text column at `column` of the row whose number is `number`.
  mezalo::TableRowCard* row(TabelsList* page, const char* number) {
    // Column 1 holds the table number, which need not be the id: table 9 further down has id 5.
    // Tests look a row up again after a live update instead of keeping the card.
    return rowWith(page, QString::fromLatin1(number), 1);
  }
  QString cachePath(const char* name) const {
    return paths.paths().cacheDir() + QLatin1Char('/') + QLatin1String(name);
  }
};

TEST_F(TablesPageView, TheRowsAndTheQrPictureOfATable) {
  auto* page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("مدیریت میز ها"));
  EXPECT_EQ(columnTexts(page, 1), (QStringList{QStringLiteral("3"), QStringLiteral("7")}));
  EXPECT_EQ(columnTexts(page, 2), (QStringList{QStringLiteral("کنار پنجره"), QStringLiteral("ندارد")}));
  EXPECT_EQ(columnTexts(page, 3), (QStringList{QStringLiteral("4"), QStringLiteral("0")}));

  // The picture is written to the cache under the table's number and then opened, so the recorded
  // path and the file on disk can both be checked.
  click(inRow<QToolButton>(row(page, "7"), "tableQr"));
  const QString path = cachePath("table_7.png");
  EXPECT_EQ(opener.opened, QStringList{path});
  const QImage image(path);
  // A QImage that could not be loaded has size 0 by 0, so this also proves that the file exists
  // and can be read.
  EXPECT_EQ(image.size(), QSize(512, 512));
  // On its own white ground, white to the edges (the quiet zone).
  EXPECT_FALSE(image.hasAlphaChannel());
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(511, 511), QColor(Qt::white));
  ASSERT_FALSE(host->snackBars().isEmpty());
  // The shown text is compared as it stands and then once more without its direction marks, which
  // leaves the plain sentence and the path in native separators.
  EXPECT_EQ(host->snackBars().last().text, mezalo::savedFileText(path));
  EXPECT_EQ(mezalo::withoutDirectionMarks(host->snackBars().last().text),
            QStringLiteral("فایل ذخیره شد در ") + QDir::toNativeSeparators(path));
  EXPECT_FALSE(host->snackBars().last().isError());

  // "کل کیوآرکد ها " hands every loaded table to the sheet and opens it.
  click(page->allCodesButton());
  // One document for all tables together, not one for each.
  ASSERT_EQ(renderer.documents.size(), 1u);
  EXPECT_EQ(opener.opened.size(), 2);
  EXPECT_TRUE(opener.opened.last().endsWith(QStringLiteral("/a4QrCode.pdf")));
  // Right after the picture's strip the sheet's follows it, neither lost.
  QStringList strips;
  for (const auto& strip : host->snackBars()) strips << strip.text;
  ASSERT_GE(strips.size(), 2);
  // Only the last two strips are compared, in order, so others before them do not matter; the size
  // check above keeps the start index from going negative.
  EXPECT_EQ(strips.mid(strips.size() - 2),
            (QStringList{mezalo::savedFileText(path), mezalo::savedFileText(opener.opened.last())}));
  // Each strip floats for kFloatingMs before the next takes its place, so n strips need n - 1
  // steps to reach the last: with two strips the clock moves once.
  for (int i = 0; i < strips.size() - 1; ++i) clock.advance(mezalo::SnackBar::kFloatingMs);
  ASSERT_NE(host->currentSnackBar(), nullptr);
  EXPECT_EQ(host->currentSnackBar()->text(), mezalo::savedFileText(opener.opened.last()));
}

class TablesWithoutProfile : public TablesPageView {
protected:
  // Set in the constructor because the test framework builds the fixture before it calls SetUp,
  // where the value has to be known.
  TablesWithoutProfile() { withProfile = false; }
};

TEST_F(TablesWithoutProfile, NeitherPictureNorSheetIsMade) {
  // Below 500 the controls are round; the download one still makes the sheet.
  auto* page = open(480, 800);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->showsRoundAdd());
  // On the narrow page the title is not merely hidden; there is no label at all.
  EXPECT_EQ(page->titleLabel(), nullptr);
  click(inRow<QToolButton>(row(page, "3"), "tableQr"));
  click(page->allCodesButton());
  EXPECT_FALSE(QFile::exists(cachePath("table_3.png")));
  EXPECT_FALSE(QFile::exists(cachePath("a4QrCode.pdf")));
  EXPECT_TRUE(opener.opened.isEmpty());
  EXPECT_TRUE(renderer.documents.empty());
  const auto strips = host->snackBars();
  // Two clicks give two strips, one for the picture and one for the sheet, both errors with the
  // same text; the second is not merged into the first.
  ASSERT_EQ(strips.size(), 2);
  for (const auto& strip : strips) {
    EXPECT_EQ(strip.text, QString::fromUtf8(mezalo::A4QrCode::kNoProfileText));
    EXPECT_TRUE(strip.isError());
  }
}

TEST_F(TablesPageView, TheStatusSwitchIsAwaitedAndFollowsThePushedRow) {
  auto* page = open();
  ASSERT_NE(page, nullptr);
  auto* toggle = inRow<mezalo::DurvanSwitch>(row(page, "3"), "listSwitch");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->status());
  // Two taps before the reply: one post.
  QTest::mouseClick(toggle, Qt::LeftButton);
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_TRUE(host->isLoading());
  ASSERT_TRUE(waitForPosts("table/status", 1));
  ASSERT_TRUE(testing_support::waitUntil([&] { return !host->isLoading(); }));
  // Comparing the whole list checks the number of posts along with the body. Table 3 was on, so
  // the tap asks for "0", and both values travel as strings.
  EXPECT_EQ(sentBodies("table/status"), QList<QByteArray>{R"({"id":"3","status":"0"})"});
  liveUpdate();
  // The update may rebuild the page and its rows, so both pointers are fetched again before the
  // switch is read.
  page = qobject_cast<TabelsList*>(nav->currentPage());
  toggle = inRow<mezalo::DurvanSwitch>(row(page, "3"), "listSwitch");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->status());

  // A table without is_active is switched on; a refusal shows and the switch goes back.
  both("rest_tables", Json{{"id", 5}, {"rest_id", 12}, {"table_number", 9}, {"deleted", 0}});
  // Brings the added table into the controller. Its row has no is_active, which the page has to
  // show as off.
  ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().venue().getBusinessSetting().has_value());
  settle();
  service.script("POST", vendorPath("table/status"),
                 fake::Reply::json(422, R"({"errors":[{"code":"status","message":"میز در حال استفاده است"}]})"));
  toggle = inRow<mezalo::DurvanSwitch>(row(page, "9"), "listSwitch");
  ASSERT_NE(toggle, nullptr);
  click(toggle);
  // Counted from the start of the test, so 2 is the post of table 3 and this one.
  ASSERT_TRUE(waitForPosts("table/status", 2));
  ASSERT_TRUE(testing_support::waitUntil([&] { return !host->isLoading(); }));
  settle();
  // The id 5 is sent and not the number 9. The switch was off, so the tap asks for "1", and after
  // the refusal it must be off again.
  EXPECT_EQ(sentBodies("table/status").last(), QByteArray(R"({"id":"5","status":"1"})"));
  EXPECT_FALSE(toggle->status());
  ASSERT_FALSE(host->snackBars().isEmpty());
  EXPECT_TRUE(host->snackBars().last().isError());
}

TEST_F(TablesPageView, TheTableDialogPostsAndKeepsARefusedNewTable) {
  auto* page = open();
  ASSERT_NE(page, nullptr);
  click(page->addButton());
  auto* form = dialog<TableAdd>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->titleLabel()->text(), QStringLiteral(" افزودن میز جدید"));
  type(form->numberField(), QStringLiteral("7"));
  click(form->sendButton());
  // The capacity is still empty, so the form shows its notice and posts nothing; the first post
  // counted below is that of the next press.
  EXPECT_EQ(noticeShown(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  // Digits only.
  type(form->capacityField(), QStringLiteral("x4"));
  EXPECT_EQ(form->capacityField()->text(), QStringLiteral("4"));

  // The refusal is scripted for one post. The fake service itself takes a second table 7, which is
  // why the same form goes through on the next press.
  service.script("POST", vendorPath("table/store"),
                 fake::Reply::json(422, R"({"errors":[{"code":"table_number","message":"شماره میز تکراری است"}]})"));
  click(form->sendButton());
  ASSERT_TRUE(waitForPosts("table/store", 1));
  ASSERT_TRUE(testing_support::waitUntil([&] { return !form->editor().isSending(); }));
  settle();
  EXPECT_TRUE(dialogOpen("tableAddDialog"));
  EXPECT_EQ(form->numberField()->text(), QStringLiteral("7"));
  EXPECT_FALSE(form->sendButton()->isLoading());
  click(form->sendButton());
  ASSERT_TRUE(waitForPosts("table/store", 2));
  // The empty description is sent as an empty text and not left out.
  EXPECT_EQ(sentBodies("table/store").last(),
            QByteArray(R"({"table_number":"7","table_description":"","capacity":"4"})"));
  EXPECT_FALSE(dialogOpen("tableAddDialog"));

  page = qobject_cast<TabelsList*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  click(inRow<mezalo::CustomHoverButton>(row(page, "3"), "listEdit"));
  // The same dialog class serves for editing; the title and the filled fields tell the two uses
  // apart.
  form = dialog<TableAdd>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->titleLabel()->text(), QStringLiteral("بروزرسانی میز "));
  EXPECT_EQ(form->descriptionField()->text(), QStringLiteral("کنار پنجره"));
  type(form->capacityField(), QStringLiteral("6"));
  click(form->sendButton());
  ASSERT_TRUE(waitForPosts("table/update", 1));
  EXPECT_TRUE(waitClosed("tableAddDialog"));
  // An update sends the untouched fields too and adds id and status at the end. The capacity is
  // "6" and not "46": typing replaced the old value.
  EXPECT_EQ(
      sentBodies("table/update").front(),
      QByteArray(R"({"table_number":"3","table_description":"کنار پنجره","capacity":"6","id":"3","status":"1"})"));

  page = qobject_cast<TabelsList*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  click(inRow<mezalo::CustomHoverButton>(row(page, "3"), "listDelete"));
  // A QPointer, because the pop-up may be deleted once it is answered; the wait below accepts
  // either a null pointer or a hidden pop-up.
  QPointer<mezalo::PopUp> ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  click(ask->yesButton());
  ASSERT_TRUE(waitForPosts("table/delete", 1));
  ASSERT_TRUE(testing_support::waitUntil([&] { return !ask || !ask->isVisible(); }));
  EXPECT_EQ(sentBodies("table/delete").front(), QByteArray(R"({"id":"3"})"));
  // Brings both changes at once: the added table 7 joins the first one, and table 3 is gone.
  liveUpdate();
  page = qobject_cast<TabelsList*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  // The stored new table is back; the deleted one is gone.
  EXPECT_EQ(columnTexts(page, 1), (QStringList{QStringLiteral("7"), QStringLiteral("7")}));
}

TEST_F(TablesPageView, WholeAtEveryWidth) {
  const struct {
    int width;
    int height;
  } sizes[] = {{1366, 768}, {1024, 768}, {500, 800}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.width);
    auto* page = open(s.width, s.height);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    click(page->addButton());
    ASSERT_NE(dialog<TableAdd>(), nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    QTest::keyClick(dialog<TableAdd>(), Qt::Key_Escape);
    // The closed dialog has to be gone before the next width, so that the lookup there finds the
    // newly opened one.
    flushDeletes();
  }
  // Beside the open side bar at 1024 every column stands inside the window,
  // the edit and delete column included, with nothing to scroll sideways.
  mezalo::SideBarShared::instance().setExpanded(true);
  auto* page = open(1024, 768);
  ASSERT_NE(page, nullptr);
  settle();
  auto* card = row(page, "7");
  ASSERT_NE(card, nullptr);
  const int columns = int(page->tableColumns().size());
  for (int column = 0; column < columns; ++column) {
    QWidget* cell = card->cell(column);
    if (!cell) continue;
    // Mapped to window coordinates, because a cell's own position is relative to its parent and
    // would not show that it runs past the window's edge.
    const QRect box(cell->mapTo(window.get(), QPoint()), cell->size());
    EXPECT_GE(box.left(), 0) << column;
    EXPECT_LE(box.right(), window->width()) << column;
  }
  EXPECT_TRUE(testing_support::isWhole(window.get()));
  if (testing_support::isScreenshotRun()) {
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("office"),
                                                QStringLiteral("tables_1024_side_bar_open")));
  }
  // The side bar state is shared by the whole process, so it is folded again for the tests that
  // follow.
  mezalo::SideBarShared::instance().setExpanded(false);
}

}  // namespace
}  // namespace staff_view_test
