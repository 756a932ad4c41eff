#pragma once

// The support part of RestaurantController: the support tickets with their
// replies and attachments, and the two posts that open or answer a ticket.
// changed() is the one signal of support.

#include <QObject>
#include <QStringList>
#include <vector>

#include "api/api_client.h"
#include "records/support/attachment_model.h"
#include "records/support/ticket_model.h"
#include "records/support/ticket_reply_model.h"
#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

class RestaurantRepo;

class RestaurantSupport : public QObject {
  Q_OBJECT
public:
  // The database its lists are read from (what a form looks in after a lost reply).
  DatabaseHelper& database() const { return db_; }
  using Callback = ApiClient::Callback;

  RestaurantSupport(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent = nullptr);

  DbResult<void> getTickets();
  DbResult<void> getAttachment();

  // A new ticket: a failure is shown and the form stays as typed. `done`
  // gets the reply either way.
  void createTicket(const Json& body, Callback done);
  // The same with picked files: a multipart form of the fields and the files.
  void createTicket(const ApiClient::Fields& fields, const QStringList& filePaths, Callback done);
  // A ticket reply with attachments: a failure is shown; the page clears its
  // text and files only when `done` gets a 200.
  void createTicketReply(const ApiClient::Fields& fields, const QStringList& filePaths, Callback done);

  const std::vector<TicketModel>& tickets() const { return tickets_; }
  const std::vector<TicketReplyModel>& ticketReplies() const { return ticketReplies_; }
  const std::vector<AttachmentModel>& attachments() const { return attachments_; }

Q_SIGNALS:
  void changed();

private:
  RestaurantRepo& repo_;
  DatabaseHelper& db_;
  std::vector<TicketModel> tickets_;
  std::vector<TicketReplyModel> ticketReplies_;
  std::vector<AttachmentModel> attachments_;
};

}  // namespace mezalo
