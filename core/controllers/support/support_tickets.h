#pragma once

// What the support pages show and send: the tickets of a tab, the new-ticket
// and reply forms' checks and bodies, a conversation's replies and their
// attachments, and an attachment's address on the file store.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "api/api_client.h"
#include "controllers/forms/form_editor.h"
#include "records/support/attachment_model.h"
#include "records/support/ticket_model.h"
#include "records/support/ticket_reply_model.h"
#include "util/json.h"

namespace mezalo {

class RestaurantSupport;

namespace SupportTickets {

// The tabs: id 0 "تیکت های باز" (statuses 1, 3, 4), id 1 "بسته شده" (2).
inline const std::array<QString, 2> kTabs{QStringLiteral("تیکت های باز"), QStringLiteral("بسته شده")};
inline const std::array<QString, 3> kDepartments{QStringLiteral("فروش"), QStringLiteral("پشتیبانی"),
                                                 QStringLiteral("مالی")};
inline const std::array<QString, 3> kPriorities{QStringLiteral("پایین"), QStringLiteral("متوسط"),
                                                QStringLiteral("بالا")};
inline const QStringList kFileTypes{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("pdf"),
                                    QStringLiteral("docx")};

// Whether a ticket is listed under the tab `type`; a ticket without a status
// and any other type list none.
bool inTab(const TicketModel& ticket, int type);
std::vector<TicketModel> ticketsOfType(const std::vector<TicketModel>& tickets, int type);
// The status cell: the name of the tab whose id is the status minus 1 (no
// status counts as 1); any other status an empty text.
QString statusText(const TicketModel& ticket);
QString subjectOf(const TicketModel& ticket);

// A picked file's name: the last segment after "\" or "/".
QString fileName(const QString& path);

// The new-ticket form. Department and priority are indices into their lists
// (-1: none chosen).
struct TicketForm {
  QString subject;
  int department = -1;
  int priority = -1;
  QString message;
  QStringList files;
};

// The message under each field, "" for a field that passes; a text of
// blanks counts as filled.
struct TicketFormErrors {
  QString subject, department, priority, message;
  bool any() const { return !(subject.isEmpty() && department.isEmpty() && priority.isEmpty() && message.isEmpty()); }
};
TicketFormErrors check(const TicketForm& form);
// `ticket_subject`, `ticket_categoryid`, `ticket_priority`, `ticket_message`,
// every value text, the positions counted from 1.
Json ticketBody(const TicketForm& form);
// The same four as multipart fields (with picked files).
ApiClient::Fields ticketFields(const TicketForm& form);

inline QString emptyReplyMessage() { return QStringLiteral("لطفا پیام خود را بنویسید"); }
ApiClient::Fields replyFields(std::int64_t ticketId, const QString& text);

// The conversation.
const TicketModel* findTicket(const std::vector<TicketModel>& tickets, std::int64_t id);
std::vector<TicketReplyModel> repliesOf(const std::vector<TicketReplyModel>& replies, std::int64_t ticketId);
std::vector<AttachmentModel> attachmentsOf(const std::vector<AttachmentModel>& attachments, std::int64_t replyId);
// The files sent with the ticket itself (shown with its message).
std::vector<AttachmentModel> ticketAttachmentsOf(const std::vector<AttachmentModel>& attachments,
                                                 std::int64_t ticketId);
// The restaurant's own reply (client id = creator id), else the support's.
bool isOwnReply(const TicketReplyModel& reply);
bool isClosed(const TicketModel& ticket);

// The file store of the attachments, ending in "/": MEZALO_FILES_URL, else
// "files_url" of the settings file's [service] group, else the service's base
// address + "/storage/files/". Plain http only to a loopback host.
QUrl filesStorageUrl();
// Replaces it for the rest of the run (an empty address: back to the rule).
void setFilesStorageUrl(const QUrl& url);

// The attachment's address: `base` (the file store, ending in "/") followed
// by the directory and the file name, each segment percent-encoded. None for
// an unacceptable base, a missing name, or a "." or ".." segment.
std::optional<QUrl> attachmentUrl(const QUrl& base, const AttachmentModel& attachment);

}  // namespace SupportTickets

// The sends of the two support forms through the form protocol
// (`FormEditor::runSend`), each ignoring presses while it runs. The service
// calls show their own refusals; an answer of 200 with a body shows it.
class SupportSender : public FormEditor {
  Q_OBJECT
public:
  using Done = std::function<void(bool accepted)>;
  // `form`: the new ticket's or a reply's.
  SupportSender(FormId form, RestaurantSupport& support, QObject* parent = nullptr);

  bool isBusy() const { return isSending(); }
  // Nothing is sent when the form fails its check (false); `done` learns
  // whether the service answered 200.
  bool sendTicket(const SupportTickets::TicketForm& form, Done done = {});
  bool sendReply(std::int64_t ticketId, const QString& text, const QStringList& files, Done done = {});

private:
  void start(std::function<void(ReplyHandler)> post, SentRecord record, Done done, bool showAnswer,
             std::function<void()> leave = {});

  RestaurantSupport& support_;
  Done done_;
};

}  // namespace mezalo
