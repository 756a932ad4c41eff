/*
 * Sorts, words and checks support tickets, builds the addresses of their attachments, and sends
 * new tickets and replies. The SupportTickets functions work on the records they are given and
 * keep no state but the storage address override. SupportSender uses their checks and field lists,
 * then passes the post to the form editor's runSend(). The caller's callback waits in done_ until
 * sendFinished fires, so a second send is turned away while one is running.
 */
#include "controllers/support/support_tickets.h"

#include <QPointer>
#include <QSettings>
#include <algorithm>
#include <utility>

#include "api/api_response.h"
#include "controllers/restaurant/restaurant_support.h"
#include "platform/app_settings.h"
#include "platform/paths.h"
#include "platform/ui_host.h"

namespace mezalo {

namespace {

QString textOf(const std::optional<std::string>& value) { return value ? QString::fromStdString(*value) : QString(); }

// Indexes count from 0 in the form and from 1 in the sent fields: the first department, index 0,
// goes as "1".
QString position(int index) { return QString::number(index + 1); }

// The override shared by the whole process; while it is set, filesStorageUrl() looks at no other
// source.
std::optional<QUrl> g_filesUrl;

// A directory address that the rule accepts, ending in exactly one "/".
std::optional<QUrl> directoryUrl(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  QUrl url(text.contains(QStringLiteral("://")) ? text : QStringLiteral("https://") + text);
  if (!url.isValid() || !isAcceptableServiceUrl(url)) return std::nullopt;
  // Trailing slashes are cut before one is added: "/files//" and "/files" both end as "/files/",
  // and an empty path becomes "/".
  QString path = url.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  url.setPath(path + QLatin1Char('/'));
  return url;
}

}  // namespace

// The sources are tried in order: the override, the environment variable, the ini file, then an
// address derived from the service's own. An environment or ini value that directoryUrl() refuses
// counts as not set, and the next source is tried.
QUrl SupportTickets::filesStorageUrl() {
  if (g_filesUrl) return *g_filesUrl;
  if (auto env = directoryUrl(qEnvironmentVariable("MEZALO_FILES_URL"))) return *env;
  QSettings file(appPaths().configDir() + QStringLiteral("/mezalo.ini"), QSettings::IniFormat);
  if (auto set = directoryUrl(file.value(QStringLiteral("service/files_url")).toString())) return *set;
  QUrl url = serviceSettings().apiBase;
  QString path = url.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  // The fallback extends the service's path and keeps its host: a base path of "/api/" gives
  // "/api/storage/files/".
  url.setPath(path + QStringLiteral("/storage/files/"));
  return url;
}

// An empty address removes the override, which brings the environment, the ini file and the
// fallback back into use.
void SupportTickets::setFilesStorageUrl(const QUrl& url) {
  if (url.isEmpty())
    g_filesUrl.reset();
  else
    g_filesUrl = url;
}

// Type 0 takes the statuses 1, 3 and 4, type 1 the closed ones. A ticket without a status, or with
// another one, is in neither tab, and any other type matches nothing.
bool SupportTickets::inTab(const TicketModel& ticket, int type) {
  if (!ticket.ticket_status) return false;
  const std::int64_t status = *ticket.ticket_status;
  if (type == 0) return status == 1 || status == 3 || status == 4;
  if (type == 1) return status == TicketModel::kClosed;
  return false;
}

std::vector<TicketModel> SupportTickets::ticketsOfType(const std::vector<TicketModel>& tickets, int type) {
  std::vector<TicketModel> out;
  for (const TicketModel& ticket : tickets)
    if (inTab(ticket, type)) out.push_back(ticket);
  return out;
}

// Statuses count from 1 and kTabs from 0, so status 3 reads kTabs[2]. A missing status is worded
// as status 1, although inTab() puts such a ticket in no tab. The subtraction stays signed so that
// a status of 0 or less is caught and gives "".
QString SupportTickets::statusText(const TicketModel& ticket) {
  const std::int64_t tab = ticket.ticket_status.value_or(1) - 1;
  if (tab < 0 || tab >= std::int64_t(kTabs.size())) return {};
  return kTabs[std::size_t(tab)];
}

QString SupportTickets::subjectOf(const TicketModel& ticket) { return textOf(ticket.ticket_subject); }

QString SupportTickets::fileName(const QString& path) {
  // Both kinds of slash end a folder, whichever comes last. With neither, both searches give -1
  // and mid(0) returns the whole text.
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(cut + 1);
}

// Every field is tested without stopping at the first failure, so all messages can be shown
// together. An index outside its list, such as -1, counts as nothing chosen.
SupportTickets::TicketFormErrors SupportTickets::check(const TicketForm& form) {
  TicketFormErrors e;
  if (form.subject.isEmpty()) e.subject = QStringLiteral("لطفا عنوان تیکت خود را وارد کنید");
  if (form.department < 0 || form.department >= int(kDepartments.size()))
    e.department = QStringLiteral("لطفا یک بخش برای تیکت خود مشخص کنید");
  if (form.priority < 0 || form.priority >= int(kPriorities.size()))
    e.priority = QStringLiteral("لطفا یک اولویت برای تیکت خود مشخص کنید");
  if (form.message.isEmpty()) e.message = emptyReplyMessage();
  return e;
}

Json SupportTickets::ticketBody(const TicketForm& form) {
  Json body = Json::object();
  // Built from ticketFields(), so the JSON body and the multipart form cannot drift apart in keys
  // or values; the two positions go as text in both.
  for (const auto& [key, value] : ticketFields(form)) body[key.toStdString()] = value.toStdString();
  return body;
}

ApiClient::Fields SupportTickets::ticketFields(const TicketForm& form) {
  return {{QStringLiteral("ticket_subject"), form.subject},
          {QStringLiteral("ticket_categoryid"), position(form.department)},
          {QStringLiteral("ticket_priority"), position(form.priority)},
          {QStringLiteral("ticket_message"), form.message}};
}

ApiClient::Fields SupportTickets::replyFields(std::int64_t ticketId, const QString& text) {
  return {{QStringLiteral("ticketreply_ticketid"), QString::number(ticketId)},
          {QStringLiteral("ticketreply_text"), text}};
}

// The result points into the caller's vector and is valid only as long as that vector lives and is
// not changed; null means no ticket has the id.
const TicketModel* SupportTickets::findTicket(const std::vector<TicketModel>& tickets, std::int64_t id) {
  for (const TicketModel& ticket : tickets)
    if (ticket.ticket_id == id) return &ticket;
  return nullptr;
}

// Returns copies in the order of the given list, so the result stays usable after that list
// changes. The two attachment filters below work the same way.
std::vector<TicketReplyModel> SupportTickets::repliesOf(const std::vector<TicketReplyModel>& replies,
                                                        std::int64_t ticketId) {
  std::vector<TicketReplyModel> out;
  for (const TicketReplyModel& reply : replies)
    if (reply.ticketreply_ticketid == ticketId) out.push_back(reply);
  return out;
}

std::vector<AttachmentModel> SupportTickets::attachmentsOf(const std::vector<AttachmentModel>& attachments,
                                                           std::int64_t replyId) {
  std::vector<AttachmentModel> out;
  for (const AttachmentModel& attachment : attachments)
    if (attachment.belongsToReply(replyId)) out.push_back(attachment);
  return out;
}

std::vector<AttachmentModel> SupportTickets::ticketAttachmentsOf(const std::vector<AttachmentModel>& attachments,
                                                                 std::int64_t ticketId) {
  std::vector<AttachmentModel> out;
  for (const AttachmentModel& attachment : attachments)
    if (attachment.belongsToTicket(ticketId)) out.push_back(attachment);
  return out;
}

bool SupportTickets::isOwnReply(const TicketReplyModel& reply) {
  return reply.ticketreply_clientid == reply.ticketreply_creatorid;
}

// A ticket without a status compares unequal, so it counts as not closed.
bool SupportTickets::isClosed(const TicketModel& ticket) { return ticket.ticket_status == TicketModel::kClosed; }

std::optional<QUrl> SupportTickets::attachmentUrl(const QUrl& base, const AttachmentModel& attachment) {
  // The base is tested here again because a caller may pass any address, including an override
  // that was stored unchecked.
  if (!base.isValid() || !isAcceptableServiceUrl(base)) return std::nullopt;
  const QString name = textOf(attachment.attachment_filename);
  if (name.isEmpty()) return std::nullopt;
  // Empty parts are skipped, so a directory of "/12//a/" gives the two segments "12" and "a".
  QStringList segments = textOf(attachment.attachment_directory).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // A name is one segment: its own slashes are encoded, never followed.
  segments.append(name);
  QByteArray tail;
  for (const QString& segment : segments) {
    // One bad segment refuses the whole address instead of being dropped, since dropping it would
    // point to a different file.
    if (segment == QStringLiteral(".") || segment == QStringLiteral("..") || segment.contains(QLatin1Char('\\')))
      return std::nullopt;
    if (!tail.isEmpty()) tail += '/';
    // Encoding also covers "/", so a directory "12" with the name "a/b c.png" gives
    // "12/a%2Fb%20c.png".
    tail += QUrl::toPercentEncoding(segment);
  }
  // A name holding "/": only its last part would be a segment; refuse "x/../y".
  for (const QString& part : name.split(QLatin1Char('/')))
    if (part == QStringLiteral(".") || part == QStringLiteral("..")) return std::nullopt;
  // Joined in encoded form, so the escapes made above are neither encoded a second time nor turned
  // back into slashes.
  QByteArray address = base.toEncoded();
  if (!address.endsWith('/')) address += '/';
  return QUrl::fromEncoded(address + tail, QUrl::StrictMode);
}

// ---- Sends ---------------------------------------------------------------------

SupportSender::SupportSender(FormId form, RestaurantSupport& support, QObject* parent)
    : FormEditor(form, parent), support_(support) {
  // One connection serves every send of this object; done_ is emptied as it is taken, so a
  // callback runs for its own send only.
  connect(this, &FormEditor::sendFinished, this, [this](bool accepted) {
    // Taken first: the page may go with this sender in its handler.
    if (Done done = std::exchange(done_, {})) done(accepted);
  });
}

void SupportSender::start(std::function<void(ReplyHandler)> post, SentRecord record, Done done, bool showAnswer,
                          std::function<void()> leave) {
  // Stored before runSend(), so the callback is in place whenever sendFinished comes.
  done_ = std::move(done);
  runSend({
      .post = std::move(post),
      .leave = std::move(leave),
      .show =
          [showAnswer](const ApiResponse& response) {
            // Only an accepted answer is shown here, and only when the caller asked for it:
            // sendTicket() does, sendReply() does not.
            if (!showAnswer || !isAccepted(response)) return;
            const QString text = response.bodyString.isEmpty() ? response.statusText : response.bodyString;
            // Only a text that begins with "{" after leading blanks is shown; a plain or HTML
            // answer passes without a message.
            if (text.trimmed().startsWith(QLatin1Char('{'))) ErrorSnackBar::showErrorSnackBar(text);
          },
      .accepts = [](const ApiResponse& response) { return isAccepted(response); },
      .record = std::move(record),
  });
}

bool SupportSender::sendTicket(const SupportTickets::TicketForm& form, Done done) {
  // A running send is refused before start() can replace its done_. On false nothing is posted and
  // the given callback is dropped without being run.
  if (isSending() || SupportTickets::check(form).any()) return false;
  // Without files the JSON body; with files a multipart form of the same
  // four fields and the files.
  start(
      [&support = support_, form](ReplyHandler reply) {
        // The form is captured by value and the support object by reference, so the post needs
        // neither the caller's form nor this sender's members when it runs.
        if (form.files.isEmpty())
          support.createTicket(SupportTickets::ticketBody(form), std::move(reply));
        else
          support.createTicket(SupportTickets::ticketFields(form), form.files, std::move(reply));
      },
      // A new ticket is found by its subject and text (its files go with it).
      SentRecord::created(support_.database(), {"tickets",
                                                {{"ticket_subject", form.subject.toStdString()},
                                                 {"ticket_message", form.message.toStdString()}},
                                                QStringLiteral("فهرست تیکت‌ها"),
                                                "ticket_id"}),
      std::move(done), true,
      // A saved ticket (or one the list shows saved after a lost reply)
      // opens the open tickets.
      [] { uiHost().replaceRoute(QStringLiteral("/tickets?type=0")); });
  // Tells that the send was handed over, not that it was accepted; the outcome comes through done.
  return true;
}

bool SupportSender::sendReply(std::int64_t ticketId, const QString& text, const QStringList& files, Done done) {
  // A reply needs a text; files alone are not sent.
  if (isSending() || text.isEmpty()) return false;
  // The fields are made now, with the ticket's id and the text fixed at the press, and no leave
  // step is given, unlike for a new ticket.
  start([&support = support_, fields = SupportTickets::replyFields(ticketId, text),
         files](ReplyHandler reply) { support.createTicketReply(fields, files, std::move(reply)); },
        // A reply is found by its text in its ticket.
        SentRecord::created(support_.database(),
                            {"ticket_replies",
                             {{"ticketreply_ticketid", ticketId}, {"ticketreply_text", text.toStdString()}},
                             QStringLiteral("گفتگوی این تیکت"),
                             "ticketreply_id"}),
        std::move(done), false);
  return true;
}

}  // namespace mezalo
