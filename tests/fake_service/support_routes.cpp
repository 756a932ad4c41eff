#include "fake_service/support_routes.h"

#include <QSet>
#include <memory>

#include "fake_service/multipart.h"
#include "fake_service/queue_routes.h"
#include "util/json.h"

namespace fake {

namespace {

using mezalo::Json;

constexpr std::int64_t kOwnerId = 11;  // the sample café's owner: the creator of its tickets and replies

QByteArray encoded(const Json& body) { return QByteArray::fromStdString(mezalo::encodeCompact(body)); }

Reply message(const QString& text) { return Reply::json(200, encoded(Json{{"message", text.toStdString()}})); }

// A 422 whose "errors" array holds a single entry with the code "validation"; handlers return it
// before writing anything, so a refused request leaves no row behind.
Reply refused(const QString& text) {
  return Reply::json(
      422, encoded(Json{{"errors", Json::array({Json{{"code", "validation"}, {"message", text.toStdString()}}})}}));
}

// Levels out the two body kinds: multipart values are always text, while JSON may carry numbers,
// so 2 and "2" both give "2". A missing key gives an empty string, which callers treat the same as
// an empty value.
std::string textOf(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// One above the highest `key` in the table: ids 1 and 2 give 3, an empty table gives 1. A row
// lacking the key counts as 0 and so never raises the result.
std::int64_t nextId(const QueueRoutes& data, const std::string& table, const char* key) {
  std::int64_t next = 1;
  for (const Json& row : data.rows(table)) next = std::max(next, row.value(key, std::int64_t(0)) + 1);
  return next;
}

// The form of a request: a JSON object, or a multipart form's text fields
// with its files (name, file name).
struct Form {
  Json fields = Json::object();
  QList<MultipartPart> files;
};

// Only a "multipart/" content type is read as a form; everything else, a missing header included,
// must decode to a JSON object. An unreadable body or a JSON array gives nullopt, which the
// handlers turn into a 422. A JSON body leaves `files` empty, so it adds no attachments.
std::optional<Form> readForm(const RecordedRequest& request) {
  Form form;
  if (request.header("Content-Type").startsWith("multipart/")) {
    const auto parts = readMultipart(request);
    if (!parts) return std::nullopt;
    for (const auto& [name, text] : multipartFields(*parts)) form.fields[name.toStdString()] = text.toStdString();
    form.files = multipartFiles(*parts);
    return form;
  }
  auto body = mezalo::decodeJson(request.body.toStdString());
  if (!body || !body->is_object()) return std::nullopt;
  form.fields = *body;
  return form;
}

// `type` and `resourceId` name the row the files hang on, while `ticketId` only picks the
// directory. For reply 4 on ticket 1, the rows point at "ticketreply" 4 but sit under "tickets/1".
void putAttachments(QueueRoutes& data, const Form& form, const std::string& type, std::int64_t resourceId,
                    std::int64_t ticketId) {
  for (const MultipartPart& file : form.files) {
    // Asked anew for each file, after the previous row is in the table, so two files sent to an
    // empty table get 1 and 2 instead of sharing an id.
    const std::int64_t id = nextId(data, "attachments", "attachment_id");
    const QString name = file.fileName.value_or(QString());
    Json row = Json::object();
    row["attachment_id"] = id;
    row["attachment_uniqiueid"] = "att-" + std::to_string(id);
    row["attachment_creatorid"] = kOwnerId;
    row["attachment_clientid"] = kOwnerId;
    row["attachment_directory"] = "tickets/" + std::to_string(ticketId);
    row["attachment_filename"] = name.toStdString();
    // The part after the last dot: "scan.tar.gz" gives "gz".
    row["attachment_extension"] = name.section(QLatin1Char('.'), -1).toStdString();
    row["attachment_size"] = std::to_string(file.body.size());
    row["attachmentresource_type"] = type;
    row["attachmentresource_id"] = resourceId;
    data.putRow("attachments", row);
  }
}

}  // namespace

void installSupportRoutes(FakeService& service, QueueRoutes* data) {
  // Owned jointly by the two handlers below, since both run after this function has returned.
  // Numbers are not removed on registering, so the same one can register again.
  auto asked = std::make_shared<QSet<QString>>();
  service.route("POST", QStringLiteral("/api/v1/vendor/confirm"), [asked](const RecordedRequest& request) {
    auto body = mezalo::decodeJson(request.body.toStdString());
    if (!body || !body->is_object() || textOf(*body, "phone").empty())
      return refused(QStringLiteral("فیلد phone الزامی است"));
    // Kept as text and compared as text on registering, so both requests must write the number
    // alike: "0912" does not match "912".
    asked->insert(QString::fromStdString(textOf(*body, "phone")));
    return message(QStringLiteral("کد تایید ارسال شد"));
  });
  service.route("POST", QStringLiteral("/api/v1/vendor/register"), [asked](const RecordedRequest& request) {
    auto body = mezalo::decodeJson(request.body.toStdString());
    if (!body || !body->is_object() || !body->contains("otp")) return refused(QStringLiteral("فیلد otp الزامی است"));
    const QString phone = QString::fromStdString(textOf(*body, "phone"));
    // A number that never asked and a wrong code get the same answer. A missing phone reads as
    // empty, which "confirm" never lets into the set.
    if (!asked->contains(phone) || QString::fromStdString(textOf(*body, "otp")).trimmed() != kSignUpCode)
      return refused(QStringLiteral("کد تایید اشتباه است"));
    return message(QStringLiteral("ثبت نام انجام شد"));
  });
  // The handler keeps the bare `data` pointer, so the store must live as long as requests can
  // arrive.
  service.route("POST", QStringLiteral("/api/v1/vendor/create-ticket"), [data](const RecordedRequest& request) {
    const auto form = readForm(request);
    if (!form) return refused(QStringLiteral("بدنه نامعتبر است"));
    // The first missing or empty field, in this order, ends the request and is named in the
    // answer.
    for (const char* key : {"ticket_subject", "ticket_categoryid", "ticket_priority", "ticket_message"})
      if (textOf(form->fields, key).empty())
        return refused(QStringLiteral("فیلد %1 الزامی است").arg(QLatin1String(key)));
    if (data) {
      const std::int64_t id = nextId(*data, "tickets", "ticket_id");
      Json row = Json::object();
      row["ticket_id"] = id;
      row["ticket_created"] = "2024-05-10 10:00:00";
      row["ticket_creatorid"] = kOwnerId;
      row["ticket_clientid"] = kOwnerId;
      // Stored as a number, with 0 for text that is not a whole number; the priority below stays
      // text, as in the sample rows.
      row["ticket_categoryid"] = mezalo::parseWhole(textOf(form->fields, "ticket_categoryid")).value_or(0);
      row["ticket_subject"] = textOf(form->fields, "ticket_subject");
      row["ticket_message"] = textOf(form->fields, "ticket_message");
      row["ticket_priority"] = textOf(form->fields, "ticket_priority");
      row["ticket_status"] = 1;
      data->putRow("tickets", row);
      // For a ticket's own files the resource and the ticket are the same row, hence `id` twice.
      putAttachments(*data, *form, "ticket", id, id);
    }
    return message(QStringLiteral("تیکت ثبت شد"));
  });
  service.route("POST", QStringLiteral("/api/v1/vendor/create-reply"), [data](const RecordedRequest& request) {
    const auto form = readForm(request);
    if (!form) return refused(QStringLiteral("بدنه نامعتبر است"));
    const std::string text = textOf(form->fields, "ticketreply_text");
    // Has to be a whole number, because it is stored as the reply's link to its ticket and also
    // names the attachments' directory.
    const auto ticket = mezalo::parseWhole(textOf(form->fields, "ticketreply_ticketid"));
    if (text.empty() || !ticket) return refused(QStringLiteral("فیلد ticketreply_text الزامی است"));
    if (data) {
      const std::int64_t id = nextId(*data, "ticket_replies", "ticketreply_id");
      Json row = Json::object();
      row["ticketreply_id"] = id;
      row["ticketreply_created"] = "2024-05-10 11:00:00";
      row["ticketreply_creatorid"] = kOwnerId;
      row["ticketreply_clientid"] = kOwnerId;
      row["ticketreply_ticketid"] = *ticket;
      row["ticketreply_text"] = text;
      data->putRow("ticket_replies", row);
      putAttachments(*data, *form, "ticketreply", id, *ticket);
    }
    return message(QStringLiteral("پاسخ ثبت شد"));
  });
}

// Uses fixed ids, so the links between rows can be written out by hand. With these rows in place,
// nextId gives the next ticket 3, the next reply 4 and the next attachment 2.
void putSampleTickets(QueueRoutes& data) {
  auto ticket = [&](std::int64_t id, const char* subject, const char* message, std::int64_t status) {
    data.putRow("tickets", Json{{"ticket_id", id},
                                {"ticket_created", "2024-05-10 09:00:00"},
                                {"ticket_creatorid", kOwnerId},
                                {"ticket_clientid", kOwnerId},
                                {"ticket_categoryid", 2},
                                {"ticket_subject", subject},
                                {"ticket_message", message},
                                {"ticket_priority", "2"},
                                {"ticket_status", status}});
  };
  // `creator` tells the two sides apart, kOwnerId for the café and 3 for the other; the client
  // column holds the owner in both cases.
  auto reply = [&](std::int64_t id, std::int64_t ticketId, std::int64_t creator, const char* text) {
    data.putRow("ticket_replies", Json{{"ticketreply_id", id},
                                       {"ticketreply_created", "2024-05-10 10:30:00"},
                                       {"ticketreply_creatorid", creator},
                                       {"ticketreply_clientid", kOwnerId},
                                       {"ticketreply_ticketid", ticketId},
                                       {"ticketreply_text", text}});
  };
  ticket(
      1, "چاپگر آشپزخانه چاپ نمی‌کند",
      "<p>از صبح امروز <b>چاپگر آشپزخانه</b> سفارش‌ها را چاپ نمی‌کند.</p>",
      1);
  reply(1, 1, kOwnerId, "<p>عکس صفحه خطا پیوست شد.</p>");
  reply(2, 1, 3, "<p>سلام، لطفا چاپگر را خاموش و روشن کنید و نتیجه را بگویید.</p>");
  // Hangs on reply 1, not on the ticket, though its directory is that of ticket 1.
  data.putRow("attachments", Json{{"attachment_id", 1},
                                  {"attachment_creatorid", kOwnerId},
                                  {"attachment_clientid", kOwnerId},
                                  {"attachment_directory", "tickets/1"},
                                  {"attachment_filename", "خطای چاپگر.png"},
                                  {"attachment_extension", "png"},
                                  {"attachmentresource_type", "ticketreply"},
                                  {"attachmentresource_id", 1}});
  // Status 2 marks the closed ticket; the open one above and newly created tickets have 1.
  ticket(2, "فاکتور اشتراک", "<p>فاکتور اشتراک ماه قبل را می‌خواستم.</p>", 2);
  reply(3, 2, 3, "<p>فاکتور به ایمیل شما فرستاده شد.</p>");
}

}  // namespace fake
