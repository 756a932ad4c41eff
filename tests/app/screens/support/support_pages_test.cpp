// The support pages driven as a user drives them against the stand-in
// service, which stores tickets, replies and attachments and brings them back
// on the live channel.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "app/view/pages_fixture.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/shell/table_page_controller.h"
#include "controllers/shell/theme_controller.h"
#include "fake_service/multipart.h"
#include "fake_service/restaurant_routes.h"
#include "platform/app_settings.h"
#include "platform/file_dialog.h"
#include "platform/url_opener.h"
#include "support/fit_check.h"
#include "support/legibility.h"
#include "support/screenshots.h"
#include "support/type_keys.h"
#include "view/base/controls/custom_button.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/tables/durvan_table.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/theme/theme_applier.h"
#include "view/screens/support/support_pages.h"

namespace support_view_test {
namespace {

using mezalo::Json;
using mezalo::NewTicketScreen;
using mezalo::TicketPage;
using mezalo::TicketsScreen;

// Builds one row of the tickets table. The day is id % 9 + 1, so it stays between 1 and 9 and fits
// after the "0": id 12 gives 2024-05-04, and ids nine apart share a day. The status is Json rather
// than a number so that a null status can be stored too. Creator and client are both 11, the id
// that also marks a reply as the user's own.
Json ticketRow(std::int64_t id, Json status, const char* subject, const char* message = "") {
  return Json{{"ticket_id", id},
              {"ticket_subject", subject},
              {"ticket_message", message},
              {"ticket_status", status},
              {"ticket_created", "2024-05-0" + std::to_string(id % 9 + 1) + " 10:00:00"},
              {"ticket_creatorid", 11},
              {"ticket_clientid", 11}};
}

// Fixture for the ticket list, the new ticket form and the conversation. It adds the restaurant
// routes to the fake service and puts a scripted file dialog and a recording url opener behind the
// application's global hooks, so a test decides which files are picked and reads which addresses
// were opened.
class SupportPagesTest : public view_test::PagesFixture {
protected:
  // The base runs first because the routes below need its service and data. An ASSERT that fails
  // in the base returns only from the base, hence the check before going on with a half-built
  // fixture.
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    fake::installRestaurantRoutes(service, &data);
    // The hooks keep bare pointers to members of this fixture, so each test must take them out
    // again in TearDown, before the members are destroyed.
    mezalo::setFileDialog(&files);
    mezalo::setUrlOpener(&opener);
    // The base address of the file store ends in a slash; an attachment's directory and file name
    // follow it, giving for example .../storage/files/tickets/12/c.png.
    mezalo::SupportTickets::setFilesStorageUrl(QUrl(QStringLiteral("https://files.example/storage/files/")));
  }
  // Undoes the three global settings while the fakes still exist, then lets the base take down the
  // rest. A hook left set would point at a destroyed member in the next test.
  void TearDown() override {
    mezalo::SupportTickets::setFilesStorageUrl({});
    mezalo::setFileDialog(nullptr);
    mezalo::setUrlOpener(nullptr);
    PagesFixture::TearDown();
  }

  mezalo::RestaurantSupport& support() { return mezalo::find<mezalo::RestaurantController>().support(); }
  // Reads tickets and attachments into the controller, which a test does after inserting rows and
  // before opening a page. The ASSERTs end only this helper: a failed read is recorded as a
  // failure, but the calling test still runs on.
  void reload() {
    ASSERT_TRUE(support().getTickets().has_value());
    ASSERT_TRUE(support().getAttachment().has_value());
    settle();
  }
  // A file of the temporary folder, written.
  QString file(const QString& name) {
    // The content is derived from the name, so a.png holds "bytes of a.png". Writing the same name
    // twice in one test replaces the first file.
    const QString path = paths.root() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("bytes of " + name.toUtf8());
    return path;
  }
  // Texts of one column, top to bottom, so comparing with a list checks the order as well as the
  // content. In this list column 0 is the id, 1 the subject and 2 the status. A page without a
  // table gives an empty list.
  QStringList columnTexts(TicketsScreen* page, int column) {
    QStringList out;
    if (!page->table()) return out;
    for (mezalo::TableRowCard* card : page->table()->rowCards()) {
      auto* text = qobject_cast<mezalo::ElidedText*>(card->cell(column));
      out << (text ? text->text() : QStringLiteral("<none>"));
    }
    return out;
  }
  QStringList snackTexts() {
    QStringList out;
    for (const auto& s : host->snackBars()) out << s.text;
    return out;
  }

  // Members rather than locals of a test: the hooks refer to them from SetUp to TearDown, and
  // their records, requests and opened, start empty for each test.
  mezalo::ScriptedFileDialog files;
  mezalo::RecordingUrlOpener opener;
};

}  // namespace

TEST_F(SupportPagesTest, TabsListTheirStatusesAndKeepTheirPages) {
  // One ticket for each status from 1 to 4 and one with none. Status 2 belongs to the closed tab,
  // 1, 3 and 4 to the open one, and the null status of ticket 5 to neither.
  insertRow("tickets", ticketRow(1, 1, "چاپگر آشپزخانه"));
  insertRow("tickets", ticketRow(2, 2, "فاکتور ماه قبل"));
  insertRow("tickets", ticketRow(3, 3, "کندی سامانه"));
  insertRow("tickets", ticketRow(4, 4, "پیامک"));
  insertRow("tickets", ticketRow(5, Json(), "بدون وضعیت"));
  reload();

  // Expected rows for each route. Only status 1 has a text in the open tab; tickets 3 and 4 are
  // listed with an empty status cell. Type 5 is no known tab and must give an empty list instead
  // of falling back to another one.
  const struct {
    const char* route;
    QStringList ids;
    QStringList statuses;
  } cases[] = {
      {"/tickets?type=0", {"1", "3", "4"}, {"تیکت های باز", "", ""}},
      {"/tickets?type=1", {"2"}, {"بسته شده"}},
      {"/tickets?type=5", {}, {}},
  };
  for (const auto& c : cases) {
    auto* page = openPage<TicketsScreen>(QString::fromUtf8(c.route));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(columnTexts(page, 0), c.ids) << c.route;
    EXPECT_EQ(columnTexts(page, 2), c.statuses) << c.route;
    // The empty label has to be visible exactly when no rows are expected, so it is also checked
    // to stay away from a filled list.
    EXPECT_EQ(page->emptyLabel()->isVisible(), c.ids.isEmpty()) << c.route;
  }
  // Type 5 selects no tab.
  auto* none = openPage<TicketsScreen>(QStringLiteral("/tickets?type=5"));
  for (auto* tab : none->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^ticketsTab\\d$"))))
    EXPECT_FALSE(tab->isChecked());
  EXPECT_EQ(none->emptyLabel()->text(), QStringLiteral("تیکتی وجود ندارد"));

  // A live update closing ticket 1 moves it to the other tab.
  data.putRow("tickets", ticketRow(1, 2, "چاپگر آشپزخانه"));
  // The changed row is so far only in the fake service. The page is opened before the update is
  // delivered, and the same page object is read afterwards, so it must drop ticket 1 without being
  // reopened.
  auto* open = openPage<TicketsScreen>(QStringLiteral("/tickets?type=0"));
  liveUpdate();
  EXPECT_EQ(columnTexts(open, 0), (QStringList{"3", "4"}));
  auto* closed = openPage<TicketsScreen>(QStringLiteral("/tickets?type=1"));
  EXPECT_EQ(columnTexts(closed, 0), (QStringList{"1", "2"}));

  // Searching "عنوان" finds a subject by a part of it (not its creation time).
  closed->table()->searchTextChanged(1, QStringLiteral("فاکتور"));
  settle();
  // Both closed tickets were listed before the search. Only the subject of ticket 2 contains the
  // word, so ticket 1 must go.
  EXPECT_EQ(columnTexts(closed, 0), QStringList{"2"});

  // A row opens its ticket; the add control opens the new ticket.
  auto* list = openPage<TicketsScreen>(QStringLiteral("/tickets?type=0"));
  // The eye button is looked up inside the first row's card, since each row may carry one of the
  // same name.
  click(list->table()->rowCards().front()->findChild<QToolButton*>(QStringLiteral("ticketsEye")));
  settle();
  EXPECT_NE(qobject_cast<TicketPage*>(nav->currentPage()), nullptr);
  // The ticket page is current by now, so the list is opened afresh, this time 500 wide, where the
  // add control takes its round form.
  list = openPage<TicketsScreen>(QStringLiteral("/tickets?type=0"), 500, 800);
  EXPECT_TRUE(list->showsRoundAdd());
  click(list->addButton());
  settle();
  EXPECT_NE(qobject_cast<NewTicketScreen*>(nav->currentPage()), nullptr);
}

TEST_F(SupportPagesTest, EachTabReopensOnItsOwnPage) {
  // 45 open and 25 closed tickets give both tabs enough pages for the steps below. Pages count
  // from 0: page 2 of the open tab exists while a page holds at most 22 rows, page 1 of the closed
  // tab while it holds at most 24.
  for (int id = 1; id <= 45; ++id) insertRow("tickets", ticketRow(id, 1, "باز"));
  for (int id = 46; id <= 70; ++id) insertRow("tickets", ticketRow(id, 2, "بسته"));
  reload();
  // The place of each tab is kept in this controller and not in the page, which is how a newly
  // opened list can return to it.
  auto& places = mezalo::find<mezalo::TablePageController>();
  auto* open = openPage<TicketsScreen>(QStringLiteral("/tickets?type=0"));
  open->table()->goToPage(2);
  settle();
  EXPECT_EQ(places.ticketsPage0, 2);
  auto* closed = openPage<TicketsScreen>(QStringLiteral("/tickets?type=1"));
  // The open tab was left on page 2, yet the closed one starts at 0: the two places must not share
  // one value.
  EXPECT_EQ(closed->table()->state().page(), 0);
  closed->table()->goToPage(1);
  settle();
  open = openPage<TicketsScreen>(QStringLiteral("/tickets?type=0"));
  // Back on page 2 although the closed tab has meanwhile stored its own place, 1.
  EXPECT_EQ(open->table()->state().page(), 2);
  EXPECT_EQ(places.ticketsPage1, 1);
}

TEST_F(SupportPagesTest, NewTicketChecksSendsAndKeepsARefusedForm) {
  auto* page = openPage<NewTicketScreen>(QStringLiteral("/newTicket"));
  ASSERT_NE(page, nullptr);
  // Sending the untouched form must show all four errors, numbered 0 to 3 with the message field
  // last, and stop before any request is made.
  click(page->sendButton());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(page->errorLabel(i)->isVisible()) << i;
  EXPECT_EQ(page->errorLabel(3)->text(), QStringLiteral("لطفا پیام خود را بنویسید"));
  EXPECT_TRUE(service.requestsTo(vendorPath("create-ticket")).isEmpty());

  // Three files picked, the second removed: the first and the third stay.
  const QStringList picked{file(QStringLiteral("a.png")), file(QStringLiteral("b.pdf")),
                           file(QStringLiteral("c.docx"))};
  // The answer of the dialog has to be set before the click, because the click is what asks for
  // it.
  files.setNextFileNames(picked);
  click(page->uploadButton());
  ASSERT_EQ(files.requests.size(), 1);
  EXPECT_EQ(files.requests[0].extensions, (QStringList{"jpg", "png", "pdf", "docx"}));
  // Chips are numbered from 0, so fileChip1 is b.pdf, and pressing a chip takes its file out of
  // the choice.
  click(page->chips()->findChild<QPushButton*>(QStringLiteral("fileChip1")));
  settle();
  // Compared as full paths and in order: the chips hold what the dialog returned, while the
  // request further down carries only the file names.
  EXPECT_EQ(page->chips()->files(), (QStringList{picked[0], picked[2]}));

  // A refusal keeps the form as typed.
  testing_support::typeKeys(page->subjectField(), QStringLiteral("چاپگر"));
  // The boxes send a value and not their index: index 1 goes out as category "2" and index 2 as
  // priority "3", as the fields of the accepted request show.
  page->departmentBox()->setCurrentIndex(1);
  page->priorityBox()->setCurrentIndex(2);
  page->messageField()->setPlainText(QStringLiteral("چاپ نمی‌کند"));
  // This refusal answers the first post only. The second press, with nothing typed again, reaches
  // the normal route and is stored.
  service.script("POST", vendorPath("create-ticket"),
                 fake::Reply::json(422, R"({"errors":[{"code":"ticket_subject","message":"عنوان تکراری است"}]})"));
  click(page->sendButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return !page->sender().isBusy(); }));
  settle();
  EXPECT_EQ(nav->currentPage(), page);
  EXPECT_EQ(page->subjectField()->text(), QStringLiteral("چاپگر"));
  EXPECT_EQ(page->chips()->files().size(), 2);
  // The texts are joined and searched for the message, so it may stand inside a longer snack text.
  EXPECT_TRUE(snackTexts().join(QLatin1Char('|')).contains(QStringLiteral("عنوان تکراری است")));

  // Accepted: the four fields in their order, then the two files still
  // chosen; the open tickets follow.
  click(page->sendButton());
  // Acceptance is awaited through the change of page. From here on the form is no longer current,
  // so the checks go through nav and the recorded requests instead of the form.
  ASSERT_TRUE(testing_support::waitUntil([&] { return qobject_cast<TicketsScreen*>(nav->currentPage()) != nullptr; }));
  // The refused post is recorded as well: sent[0] is the refusal, sent[1] the accepted one.
  const auto sent = service.requestsTo(vendorPath("create-ticket"));
  ASSERT_EQ(sent.size(), 2);
  const auto parts = fake::readMultipart(sent[1]);
  ASSERT_TRUE(parts.has_value());
  using Field = QPair<QString, QString>;
  // A list of pairs and not a map, so the order counts. The attachment keys are numbered anew
  // after the removal: c.docx was picked third but goes out as attachments[1], leaving no gap at
  // the place of b.pdf.
  EXPECT_EQ(fake::multipartFields(*parts), (QList<Field>{{"ticket_subject", "چاپگر"},
                                                         {"ticket_categoryid", "2"},
                                                         {"ticket_priority", "3"},
                                                         {"ticket_message", "چاپ نمی‌کند"},
                                                         {"attachments[0]", "a.png"},
                                                         {"attachments[1]", "c.docx"}}));
  ASSERT_EQ(fake::multipartFiles(*parts).size(), 2);
  EXPECT_EQ(static_cast<TicketsScreen*>(nav->currentPage())->type(), 0);
  // The stand-in stored the ticket; the live channel brings it to the list.
  liveUpdate();
  EXPECT_EQ(columnTexts(static_cast<TicketsScreen*>(nav->currentPage()), 1), QStringList{"چاپگر"});

  // Its conversation shows the two files under the ticket's message, each
  // opening at the file store.
  ASSERT_EQ(data.rows("tickets").size(), 1u);
  // The fake service chose the id, so it is read back from the stored row. The test inserted no
  // tickets itself, which makes the single row the one just sent.
  const std::int64_t id = data.rows("tickets").front().value("ticket_id", std::int64_t(0));
  auto* conversation = openPage<TicketPage>(QStringLiteral("/ticket?id=%1").arg(id));
  ASSERT_NE(conversation, nullptr);
  const auto boxes = conversation->findChildren<QFrame*>(QStringLiteral("ticketBox"));
  ASSERT_EQ(boxes.size(), 1);
  // Searched inside the message box and not in the whole page, which proves that the files hang on
  // the ticket itself.
  const auto tiles = boxes[0]->findChildren<QPushButton*>(QStringLiteral("ticketAttachment"));
  QStringList names;
  for (QPushButton* tile : tiles) names << tile->text();
  EXPECT_EQ(names, (QStringList{"a.png", "c.docx"}));
  ASSERT_FALSE(tiles.isEmpty());
  click(tiles[0]);
  ASSERT_EQ(opener.opened.size(), 1);
  // Encoded in full before comparing, so the text is the one that would go over the wire.
  EXPECT_EQ(opener.opened[0].toString(QUrl::FullyEncoded),
            QStringLiteral("https://files.example/storage/files/tickets/%1/a.png").arg(id));
  EXPECT_TRUE(testing_support::isWhole(window.get()));
}

TEST_F(SupportPagesTest, ConversationBubblesAttachmentsAndReplies) {
  insertRow("tickets", ticketRow(12, 1, "چاپگر", R"(<p>سلام <img src="http://127.0.0.1:9/track.png"> <b>متن</b></p>)"));
  insertRow("tickets", ticketRow(13, 2, "بسته"));
  // Reply 40 is the user's own because its creator equals its client, 11. Reply 41 has creator 3
  // with the same client and must therefore appear as support.
  insertRow("ticket_replies", Json{{"ticketreply_id", 40},
                                   {"ticketreply_ticketid", 12},
                                   {"ticketreply_creatorid", 11},
                                   {"ticketreply_clientid", 11},
                                   {"ticketreply_text", "<p>پیوست شد</p>"},
                                   {"ticketreply_created", "2024-05-10 11:00:00"}});
  insertRow("ticket_replies", Json{{"ticketreply_id", 41},
                                   {"ticketreply_ticketid", 12},
                                   {"ticketreply_creatorid", 3},
                                   {"ticketreply_clientid", 11},
                                   {"ticketreply_text", "بررسی می‌کنیم"},
                                   {"ticketreply_created", "2024-05-10 12:00:00"}});
  // This reply belongs to ticket 13 and has no creation time. It must not raise the counts of
  // ticket 12, and it still has to show up in the closed conversation at the end.
  insertRow("ticket_replies", Json{{"ticketreply_id", 42},
                                   {"ticketreply_ticketid", 13},
                                   {"ticketreply_creatorid", 3},
                                   {"ticketreply_clientid", 11},
                                   {"ticketreply_text", "بسته شد"}});
  // All three hang on reply 40 through the resource type and id. The names are a space that needs
  // encoding, a path that climbs out of its directory, and a plain one.
  for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{{1, "a b.pdf"}, {2, "../x"}, {3, "c.png"}})
    insertRow("attachments", Json{{"attachment_id", id},
                                  {"attachmentresource_type", "ticketreply"},
                                  {"attachmentresource_id", 40},
                                  {"attachment_directory", "tickets/12"},
                                  {"attachment_filename", name}});
  reload();

  auto* page = openPage<TicketPage>(QStringLiteral("/ticket?id=12"));
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->notFound()->isVisible());
  const auto own = page->findChildren<QFrame*>(QStringLiteral("ticketOwnReply"));
  const auto staff = page->findChildren<QFrame*>(QStringLiteral("ticketSupportReply"));
  ASSERT_EQ(own.size(), 1);
  ASSERT_EQ(staff.size(), 1);
  EXPECT_EQ(own[0]->findChild<QLabel*>(QStringLiteral("ticketReplyWho"))->text(), QStringLiteral("کاربر"));
  EXPECT_EQ(staff[0]->findChild<QLabel*>(QStringLiteral("ticketReplyWho"))->text(), QStringLiteral("پشتیبانی"));
  // Right to left: the own bubble at the right, the support's at the left.
  EXPECT_GT(own[0]->mapTo(page, QPoint(own[0]->width(), 0)).x(),
            staff[0]->mapTo(page, QPoint(staff[0]->width(), 0)).x());

  // The image of the message is never fetched.
  ASSERT_FALSE(page->findChildren<mezalo::SafeRichText*>().isEmpty());
  for (const auto& r : service.requests())
    EXPECT_FALSE(r.path.contains(QStringLiteral("track"))) << r.path.toStdString();

  // Attachments: a two-column grid; each opens at the file store, encoded;
  // an unsafe name opens nothing and says so.
  const auto tiles = own[0]->findChildren<QPushButton*>(QStringLiteral("ticketAttachment"));
  // The tiles follow the attachment ids, so tiles[0] is "a b.pdf" and tiles[1] is "../x".
  ASSERT_EQ(tiles.size(), 3);
  click(tiles[0]);
  ASSERT_EQ(opener.opened.size(), 1);
  EXPECT_EQ(opener.opened[0].toString(QUrl::FullyEncoded),
            QStringLiteral("https://files.example/storage/files/tickets/12/a%20b.pdf"));
  click(tiles[1]);
  // The count stays at 1: the refused name never reached the opener, and the snack text is the
  // only result of the click.
  EXPECT_EQ(opener.opened.size(), 1);
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("امکان باز کردن آدرس وجود ندارد")));

  // A reply with two files; a refused one keeps its text and files.
  page->replyField()->setPlainText(QStringLiteral("این هم فایل"));
  // On Windows the second path arrives with backslashes, as a native dialog may give it; elsewhere
  // both forms are equal. Either way both files must be taken.
  files.setNextFileNames({file(QStringLiteral("x.png")), QDir::toNativeSeparators(file(QStringLiteral("y.pdf")))});
  click(page->uploadButton());
  // The error entry has only a message and no code, unlike the refusal of the new ticket, and must
  // be handled all the same.
  service.script("POST", vendorPath("create-reply"),
                 fake::Reply::json(422, R"({"errors":[{"message":"خطا در فایل"}]})"));
  click(page->sendButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return !page->sender().isBusy(); }));
  EXPECT_EQ(page->replyField()->toPlainText(), QStringLiteral("این هم فایل"));
  EXPECT_EQ(page->chips()->files().size(), 2);
  click(page->sendButton());
  // An emptied field is the sign that the second press was accepted; after the refusal the text
  // had stayed.
  ASSERT_TRUE(testing_support::waitUntil([&] { return page->replyField()->toPlainText().isEmpty(); }));
  EXPECT_TRUE(page->chips()->files().isEmpty());
  const auto sent = service.requestsTo(vendorPath("create-reply"));
  ASSERT_EQ(sent.size(), 2);
  const auto parts = fake::readMultipart(sent[1]);
  ASSERT_TRUE(parts.has_value());
  const auto fields = fake::multipartFields(*parts);
  // Ticket id, text and one entry for each of the two files make four. The keys of the files must
  // differ, or one would replace the other.
  ASSERT_EQ(fields.size(), 4);
  EXPECT_EQ(fields[0], qMakePair(QStringLiteral("ticketreply_ticketid"), QStringLiteral("12")));
  EXPECT_NE(fields[2].first, fields[3].first);
  EXPECT_EQ(fake::multipartFiles(*parts).size(), 2);
  // The stand-in stored the reply with its two attachments; the live channel brings them.
  liveUpdate();
  // Read from the page that has been open all along: reply 40 and the new one make two own
  // bubbles.
  EXPECT_EQ(page->findChildren<QFrame*>(QStringLiteral("ticketOwnReply")).size(), 2);

  if (testing_support::isScreenshotRun()) {
    EXPECT_TRUE(
        testing_support::saveScreenshot(window.get(), QStringLiteral("support"), QStringLiteral("conversation")));
  }

  // A closed ticket has no form; an unknown one says so.
  auto* closed = openPage<TicketPage>(QStringLiteral("/ticket?id=13"));
  // Status 2 closes ticket 13, so the form is hidden, while its support reply is still shown.
  EXPECT_FALSE(closed->replyForm()->isVisible());
  EXPECT_EQ(closed->findChildren<QFrame*>(QStringLiteral("ticketSupportReply")).size(), 1);
  auto* unknown = openPage<TicketPage>(QStringLiteral("/ticket?id=99"));
  EXPECT_TRUE(unknown->notFound()->isVisible());
  EXPECT_EQ(unknown->notFound()->text(), QStringLiteral("Ticket not found"));
  EXPECT_FALSE(unknown->conversation()->isVisible());
}

// The reply form is a form card sending through the form protocol: a second
// press while a reply is out sends nothing; a reply whose answer is lost
// after the service took it is never sent again by itself, the form keeps the
// text and files and says so in a notice that stands above its send button
// (which reads "ارسال دوباره"), not in a snack bar; the next press ends it.
TEST_F(SupportPagesTest, AReplyIsSentOnceAndALostAnswerStandsOnTheForm) {
  insertRow("tickets", ticketRow(12, 1, "چاپگر"));
  reload();
  auto* page = openPage<TicketPage>(QStringLiteral("/ticket?id=12"));
  ASSERT_NE(page, nullptr);
  mezalo::TicketReplyForm* form = page->replyForm();
  EXPECT_EQ(page->sendButton(), form->sendButton());
  // Kept because the label changes after a lost answer and must return to this text once the reply
  // is taken.
  const QString sendLabel = page->sendButton()->label();

  // Empty: said under the field, nothing sent.
  click(page->sendButton());
  EXPECT_TRUE(form->errorLabel()->isVisible());
  EXPECT_TRUE(service.requestsTo(vendorPath("create-reply")).isEmpty());

  page->replyField()->setPlainText(QStringLiteral("هنوز چاپ نمی‌کند"));
  files.setNextFileNames({file(QStringLiteral("x.png"))});
  click(page->uploadButton());
  // Only posts to create-reply lose their answer. Returning nullopt for the other paths leaves
  // them to the usual routes, so the conversation can still be read again after the loss.
  service.setOverride([](const fake::RecordedRequest& request) -> std::optional<fake::Reply> {
    if (!request.path.endsWith(QStringLiteral("create-reply"))) return std::nullopt;
    fake::Reply dropped;
    dropped.dropAfterCommit = true;
    return dropped;
  });
  // Two bare clicks with no waiting in between, so the second one lands while the first reply is
  // still out; the loading state checked between them confirms that.
  QTest::mouseClick(page->sendButton(), Qt::LeftButton);
  EXPECT_TRUE(page->sendButton()->isLoading());
  QTest::mouseClick(page->sendButton(), Qt::LeftButton);
  // Being idle does not tell a lost answer from a received one, so the outcome is awaited as well.
  ASSERT_TRUE(testing_support::waitUntil(
      [&] { return !page->sender().isBusy() && page->sender().outcome() != mezalo::FormEditor::Outcome::Known; }));
  settle();
  service.setOverride({});
  // One request for two clicks and a lost answer: neither the second press nor the form itself
  // sent it again.
  EXPECT_EQ(service.requestsTo(vendorPath("create-reply")).size(), 1);
  EXPECT_FALSE(snackTexts().contains(mezalo::FormEditor::unknownOutcomeMessage()));
  QLabel* notice = form->outcomeNoticeLabel();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  // The conversation read again does not show the reply: the notice says so.
  EXPECT_EQ(notice->text(), page->sender().lastSent()->notFoundText());
  // The label wraps its text, so its height must be at least what the text needs at the current
  // width; a smaller one would cut off lines.
  EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
  EXPECT_EQ(page->sendButton()->label(), mezalo::FormEditor::sendAgainLabel());
  EXPECT_EQ(page->replyField()->toPlainText(), QStringLiteral("هنوز چاپ نمی‌کند"));
  EXPECT_EQ(page->chips()->files().size(), 1);
  // The notice stays on the form throughout, so each width is checked with the extra lines it
  // takes up. The window remains at 500 by 800 for the rest of the test.
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1024, 768}, std::pair{500, 800}}) {
    window->resize(w, h);
    settle();
    EXPECT_TRUE(testing_support::isWhole(page)) << w;
    if (testing_support::isScreenshotRun()) {
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("support"),
                                                  QStringLiteral("reply_lost_%1").arg(w)));
    }
  }

  // Sent again by hand and taken: the notice goes, the form is emptied.
  click(page->sendButton());
  ASSERT_TRUE(testing_support::waitUntil([&] { return page->replyField()->toPlainText().isEmpty(); }));
  settle();
  // isHidden asks about the label itself. A false isVisible could also come from a hidden parent
  // and would prove less.
  EXPECT_TRUE(notice->isHidden());
  EXPECT_EQ(page->sendButton()->label(), sendLabel);
  EXPECT_TRUE(page->chips()->files().isEmpty());
  // The count covers the whole test: the post whose answer was lost and the one pressed by hand.
  EXPECT_EQ(service.requestsTo(vendorPath("create-reply")).size(), 2);
}

// On the dark theme: every tab of the list reads against the page (the
// current one on its fill, the others on the dark ground), and the send
// button's check is a whole mark in the button's text colour on its fill.
TEST_F(SupportPagesTest, OnTheDarkThemeTheTabsAndTheSendMarkStandOut) {
  auto& theme = mezalo::find<mezalo::ThemeController>();
  // Toggled only when needed, so the test reaches the dark theme from either start. The controller
  // holds the choice, and applyTheme then has to put it on the widgets.
  if (!theme.isDarkTheme()) theme.toggleTheme();
  ASSERT_TRUE(theme.isDarkTheme());
  mezalo::applyTheme(theme.currentTheme());
  window->resize(1024, 768);
  ASSERT_TRUE(nav->replaceAll(QStringLiteral("/tickets?type=0")));
  showWindow();
  settle();
  const auto tabs =
      nav->currentPage()->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^ticketsTab\\d$")));
  // With no tabs found the loop below would pass without checking anything.
  ASSERT_GE(tabs.size(), 2);
  for (QPushButton* tab : tabs) EXPECT_GE(testing_support::inkContrast(tab), 3.0) << tab->objectName().toStdString();

  ASSERT_TRUE(nav->replaceAll(QStringLiteral("/newTicket")));
  settle();
  auto* send = nav->currentPage()->findChild<mezalo::CustomButton*>(QStringLiteral("newTicketSend"));
  ASSERT_NE(send, nullptr);
  ASSERT_NE(send->iconLabel(), nullptr);
  // The ground is measured from the button as drawn, so the mark is compared with the fill really
  // in use.
  const QColor fill = testing_support::groundOf(send);
  const QImage mark = send->iconLabel()->pixmap().toImage();
  int inked = 0;
  for (int y = 0; y < mark.height(); ++y)
    for (int x = 0; x < mark.width(); ++x) {
      // A pixel counts when it is more than half opaque and stands out from the fill. Faint edge
      // pixels are left out, and a mark in the colour of the fill would count none.
      const QColor c = mark.pixelColor(x, y);
      // As much as the button's own white text on the theme colour.
      if (c.alpha() > 128 && testing_support::contrast(c, fill) >= 2.0) ++inked;
    }
  EXPECT_GE(inked, 20);  // a check, not a dot nor nothing
  // From the dark theme one toggle leads back to the light one, which is applied as well so that
  // the dark look does not stay on after the test.
  theme.toggleTheme();
  mezalo::applyTheme(theme.currentTheme());
}

TEST_F(SupportPagesTest, PagesAreWholeAtEveryWidth) {
  // A long subject, since short ones would fit at any width; the reply below gives the
  // conversation a bubble to lay out.
  insertRow(
      "tickets",
      ticketRow(12, 1,
                "چاپگر آشپزخانه چاپ نمی‌کند و فاکتورها در صف می‌مانند"));
  insertRow("ticket_replies", Json{{"ticketreply_id", 40},
                                   {"ticketreply_ticketid", 12},
                                   {"ticketreply_creatorid", 11},
                                   {"ticketreply_clientid", 11},
                                   {"ticketreply_text", "پیوست شد"}});
  reload();
  const struct {
    int w, h;
    const char* name;
  } sizes[] = {{1366, 768, "1366x768"}, {1024, 768, "1024x768"}, {500, 800, "500x800"}};
  // Three routes at three sizes, nine layouts in all; the trace names the pair in any failure.
  for (const char* route : {"/tickets?type=0", "/newTicket", "/ticket?id=12"}) {
    for (const auto& s : sizes) {
      SCOPED_TRACE(std::string(route) + " at " + s.name);
      // The page is opened before the resize, so it has to follow a change of size: /newTicket is
      // first opened in the 500 by 800 window left by the list and then widened to 1366.
      ASSERT_TRUE(nav->replaceAll(QString::fromUtf8(route)));
      window->resize(s.w, s.h);
      showWindow();
      settle();
      EXPECT_TRUE(testing_support::isWhole(nav->currentPage()));
      if (testing_support::isScreenshotRun()) {
        // Characters other than letters and digits are removed from the route, so it can serve as
        // a file name: "/tickets?type=0" at the first size becomes "ticketstype0_1366x768".
        EXPECT_TRUE(testing_support::saveScreenshot(
            window.get(), QStringLiteral("support"),
            QString::fromUtf8(route).remove(QRegularExpression(QStringLiteral("[^a-zA-Z0-9]"))) + QLatin1Char('_') +
                QString::fromLatin1(s.name)));
      }
    }
  }
}

}  // namespace support_view_test
