#include <QFile>

#include "controllers/support/support_tickets.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "fake_service/multipart.h"
#include "platform/app_settings.h"

using namespace restaurant_test;
namespace ST = SupportTickets;

namespace {

// Fills the fields the tab and status functions are tested on. An empty status stands for a ticket
// whose status is missing.
TicketModel ticket(std::int64_t id, std::optional<std::int64_t> status, const char* subject = "") {
  TicketModel t;
  t.ticket_id = id;
  t.ticket_status = status;
  t.ticket_subject = subject;
  return t;
}

// Type and resource id together name the owner; directory and file name together make the address.
AttachmentModel attachment(const char* type, std::int64_t resource, const char* directory, const char* name) {
  AttachmentModel a;
  a.attachmentresource_type = type;
  a.attachmentresource_id = resource;
  a.attachment_directory = directory;
  a.attachment_filename = name;
  return a;
}

}  // namespace

TEST(SupportTickets, TabsAndStatusTexts) {
  const struct {
    std::optional<std::int64_t> status;
    // `open` is membership of tab 0 and `closed` of tab 1. Statuses 3 and 4 count as open but have
    // no text of their own, and 5 belongs to neither tab. A missing status reads like status 1 in
    // its cell, yet is in no tab.
    bool open, closed;
    const char* cell;
  } cases[] = {
      {1, true, false, "تیکت های باز"},
      {2, false, true, "بسته شده"},
      {3, true, false, ""},
      {4, true, false, ""},
      {5, false, false, ""},
      {std::nullopt, false, false, "تیکت های باز"},
  };
  for (const auto& c : cases) {
    const TicketModel t = ticket(1, c.status);
    EXPECT_EQ(ST::inTab(t, 0), c.open) << c.status.value_or(-1);
    EXPECT_EQ(ST::inTab(t, 1), c.closed) << c.status.value_or(-1);
    // A tab number that does not exist holds no ticket, whatever its status.
    EXPECT_FALSE(ST::inTab(t, 5));
    EXPECT_EQ(ST::statusText(t), QString::fromUtf8(c.cell)) << c.status.value_or(-1);
  }
  const std::vector<TicketModel> all{ticket(7, 3), ticket(8, 2), ticket(9, 1)};
  const auto open = ST::ticketsOfType(all, 0);
  // Statuses 3, 2 and 1 leave tickets 7 and 9. They keep the order they came in and are not sorted
  // by status.
  ASSERT_EQ(open.size(), 2u);  // in table order
  EXPECT_EQ(open[0].ticket_id, 7);
  EXPECT_EQ(open[1].ticket_id, 9);
}

TEST(SupportTickets, NewTicketFormChecksAndBody) {
  // An empty form gets all four messages at once, so the check does not stop at the first missing
  // field.
  const ST::TicketFormErrors empty = ST::check({});
  EXPECT_EQ(empty.subject, QStringLiteral("لطفا عنوان تیکت خود را وارد کنید"));
  EXPECT_EQ(empty.department, QStringLiteral("لطفا یک بخش برای تیکت خود مشخص کنید"));
  EXPECT_EQ(empty.priority, QStringLiteral("لطفا یک اولویت برای تیکت خود مشخص کنید"));
  EXPECT_EQ(empty.message, QStringLiteral("لطفا پیام خود را بنویسید"));

  // The two numbers are positions counted from zero and go out one higher: 1 becomes category "2"
  // and 2 becomes priority "3".
  const ST::TicketForm form{QStringLiteral(" "), 1, 2, QStringLiteral("چاپگر"), {}};
  EXPECT_FALSE(ST::check(form).any());  // blanks count as filled
  EXPECT_EQ(encodeCompact(ST::ticketBody(form)),
            R"({"ticket_subject":" ","ticket_categoryid":"2","ticket_priority":"3","ticket_message":"چاپگر"})");

  // Both kinds of separator end a directory, whatever system the test runs on, and a space in the
  // name is kept.
  EXPECT_EQ(ST::fileName(QStringLiteral("C:\\Users\\me\\فاکتور.pdf")), QStringLiteral("فاکتور.pdf"));
  EXPECT_EQ(ST::fileName(QStringLiteral("/home/me/a b.png")), QStringLiteral("a b.png"));
}

TEST(SupportTickets, ConversationPartsAndAttachmentAddresses) {
  TicketReplyModel own, staff;
  // A reply counts as the client's own when its creator is the client: 11 and 11 here, against 11
  // and 3 for the staff's.
  own.ticketreply_clientid = own.ticketreply_creatorid = 11;
  staff.ticketreply_clientid = 11;
  staff.ticketreply_creatorid = 3;
  EXPECT_TRUE(ST::isOwnReply(own));
  EXPECT_FALSE(ST::isOwnReply(staff));

  // The first two files share the number 5 but not the type, since tickets and replies are
  // numbered apart. Matching by id alone would mix a ticket's files with those of an unrelated
  // reply.
  const std::vector<AttachmentModel> files{attachment("ticketreply", 5, "t", "a.pdf"),
                                           attachment("ticket", 5, "t", "b.pdf"),
                                           attachment("ticketreply", 6, "t", "c.pdf")};
  const auto ofFive = ST::attachmentsOf(files, 5);
  ASSERT_EQ(ofFive.size(), 1u);
  EXPECT_EQ(ofFive[0].attachment_filename, "a.pdf");
  // The files sent with ticket 5 itself, not those of its replies.
  const auto ofTicketFive = ST::ticketAttachmentsOf(files, 5);
  ASSERT_EQ(ofTicketFive.size(), 1u);
  EXPECT_EQ(ofTicketFive[0].attachment_filename, "b.pdf");
  // Number 6 occurs here as a reply's file, so a ticket with that number has none.
  EXPECT_TRUE(ST::ticketAttachmentsOf(files, 6).empty());

  const QUrl base(QStringLiteral("https://files.example/storage/files/"));
  const struct {
    // An empty `url` means the address is refused. The name is encoded as one path segment: "#"
    // becomes %23 and "?" becomes %3F, otherwise they would start a fragment or a query and cut
    // the name short. A step up with ".." is refused in the directory as well as in the name, and
    // so is an empty name. Plain http is accepted for the local machine.
    const char *base, *directory, *name, *url;
  } cases[] = {
      {"https://files.example/storage/files/", "tickets/12", "a b.pdf",
       "https://files.example/storage/files/tickets/12/a%20b.pdf"},
      {"https://files.example/storage/files/", "tickets/12", "گزارش#1?.pdf",
       "https://files.example/storage/files/tickets/12/%DA%AF%D8%B2%D8%A7%D8%B1%D8%B4%231%3F.pdf"},
      {"https://files.example/storage/files/", "tickets/12", "../x", ""},
      {"https://files.example/storage/files/", "tickets/../..", "x.pdf", ""},
      {"https://files.example/storage/files/", "tickets/12", "", ""},
      {"http://files.example/storage/files/", "tickets/12", "x.pdf", ""},  // plain http to another host
      {"http://127.0.0.1:8080/storage/files/", "t", "x.pdf", "http://127.0.0.1:8080/storage/files/t/x.pdf"},
  };
  for (const auto& c : cases) {
    const auto url =
        ST::attachmentUrl(QUrl(QString::fromUtf8(c.base)), attachment("ticketreply", 1, c.directory, c.name));
    // A refused address comes back as an empty optional, which is turned into an empty string to
    // compare with the table. The fully encoded form keeps the percent signs visible.
    EXPECT_EQ(url ? url->toString(QUrl::FullyEncoded) : QString(), QString::fromUtf8(c.url)) << c.name;
  }
  (void)base;
}

// Sends through the controller to the stand-in; a refusal keeps the form (done(false)).
TEST_F(RestaurantFixture, SupportSenderPostsTicketsAndReplies) {
  // Real files are needed because the sender reads them from disk. They go under the test's own
  // root directory.
  const QString dir = paths_.root();
  QStringList files;
  for (const char* name : {"/a.png", "/b.pdf"}) {
    QFile f(dir + QString::fromLatin1(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("content");
    files << f.fileName();
  }
  SupportSender sender(FormId::Ticket, c().support());
  std::optional<bool> accepted;
  auto done = [&](bool ok) { accepted = ok; };
  // Waits for the callback, then empties `accepted` again. Without that reset the next wait would
  // return at once with the previous send's outcome.
  auto wait = [&] {
    EXPECT_TRUE(testing_support::waitUntil([&] { return accepted.has_value(); }));
    const bool ok = accepted.value_or(false);
    accepted.reset();
    return ok;
  };
  EXPECT_FALSE(sender.sendTicket({}, done));  // fails its check: nothing sent

  ST::TicketForm form{QStringLiteral("چاپگر"), 1, 2, QStringLiteral("چاپ نمی‌کند"), {}};
  // True means the send was started; whether the service accepted it comes later through `done`.
  ASSERT_TRUE(sender.sendTicket(form, done));
  EXPECT_FALSE(sender.sendTicket(form, done));  // a press while it runs
  EXPECT_TRUE(wait());
  const auto sent = service_.requestsTo(QStringLiteral("/api/v1/vendor/create-ticket"));
  // One request after three calls: neither the empty form nor the second press got as far as the
  // service.
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(
      sent[0].body.toStdString(),
      R"({"ticket_subject":"چاپگر","ticket_categoryid":"2","ticket_priority":"3","ticket_message":"چاپ نمی‌کند"})");
  // An accepted ticket replaces the page with the ticket list on tab 0, the open tickets.
  EXPECT_EQ(ui_.routes, QList<QString>{QStringLiteral("replace:/tickets?type=0")});

  // With picked files the same four fields travel as a multipart form, the
  // files laid out as a reply's.
  form.files = files;
  ASSERT_TRUE(sender.sendTicket(form, done));
  EXPECT_TRUE(wait());
  const auto withFiles = service_.requestsTo(QStringLiteral("/api/v1/vendor/create-ticket"));
  // The service keeps all recorded requests, so this count includes the earlier send without
  // files.
  ASSERT_EQ(withFiles.size(), 2);
  const auto ticketParts = fake::readMultipart(withFiles[1]);
  ASSERT_TRUE(ticketParts.has_value());
  const auto ticketFields = fake::multipartFields(*ticketParts);
  // Four text fields and two attachments. For a file the second half of the pair is its bare name,
  // without the directory it was read from.
  ASSERT_EQ(ticketFields.size(), 6);
  EXPECT_EQ(ticketFields[0], (QPair<QString, QString>{QStringLiteral("ticket_subject"), QStringLiteral("چاپگر")}));
  EXPECT_EQ(ticketFields[1].second, QStringLiteral("2"));
  EXPECT_EQ(ticketFields[2].second, QStringLiteral("3"));
  EXPECT_EQ(ticketFields[3].first, QStringLiteral("ticket_message"));
  EXPECT_EQ(ticketFields[4], (QPair<QString, QString>{QStringLiteral("attachments[0]"), QStringLiteral("a.png")}));
  EXPECT_EQ(ticketFields[5], (QPair<QString, QString>{QStringLiteral("attachments[1]"), QStringLiteral("b.pdf")}));
  ASSERT_EQ(fake::multipartFiles(*ticketParts).size(), 2);

  // A reply refused by the service: reported, the page keeps its text.
  ui_.snacks.clear();
  // Scripted for the next reply alone: the later send with the same text gets through.
  service_.script("POST", QStringLiteral("/api/v1/vendor/create-reply"),
                  fake::Reply::json(422, R"({"errors":[{"message":"تیکت بسته است"}]})"));
  ASSERT_TRUE(sender.sendReply(12, QStringLiteral("سلام"), files, done));
  EXPECT_FALSE(wait());
  ASSERT_FALSE(ui_.snacks.isEmpty());
  EXPECT_TRUE(ui_.snacks.last().isError);
  EXPECT_FALSE(sender.sendReply(12, QString(), {}, done));  // an empty reply
  // The refusal has released the sender, so the same text and files can be sent again.
  ASSERT_TRUE(sender.sendReply(12, QStringLiteral("سلام"), files, done));
  EXPECT_TRUE(wait());
  const auto replies = service_.requestsTo(QStringLiteral("/api/v1/vendor/create-reply"));
  // The refused and the accepted reply. The empty one was stopped before posting.
  ASSERT_EQ(replies.size(), 2);
  const auto parts = fake::readMultipart(replies[1]);
  ASSERT_TRUE(parts.has_value());
  const auto fields = fake::multipartFields(*parts);
  ASSERT_EQ(fields.size(), 4);
  // Two parts under one name could overwrite each other when the form is read, so every file needs
  // its own.
  EXPECT_NE(fields[2].first, fields[3].first);  // the two attachment names
  const auto fileParts = fake::multipartFiles(*parts);
  ASSERT_EQ(fileParts.size(), 2);
  EXPECT_EQ(fileParts[1].fileName, QStringLiteral("b.pdf"));
}

TEST(SupportTickets, FileStoreAddressFollowsTheServiceUnlessSet) {
  // Clears an address another test may have set, since a set one takes precedence over the one
  // derived from the service.
  ST::setFilesStorageUrl({});
  auto settings = serviceSettings();
  settings.apiBase = QUrl(QStringLiteral("https://api.example"));
  setServiceSettings(settings);
  // Derived from the service's base address by adding the storage path, with the closing slash
  // that lets a directory be appended.
  EXPECT_EQ(ST::filesStorageUrl().toString(), QStringLiteral("https://api.example/storage/files/"));
  ST::setFilesStorageUrl(QUrl(QStringLiteral("https://files.example/storage/files/")));
  EXPECT_EQ(ST::filesStorageUrl().toString(), QStringLiteral("https://files.example/storage/files/"));
  // Both globals go back, the address to unset and the settings to their defaults, so tests that
  // run later do not inherit these hosts.
  ST::setFilesStorageUrl({});
  setServiceSettings(ServiceSettings::defaults());
}
