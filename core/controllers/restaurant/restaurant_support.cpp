#include "controllers/restaurant/restaurant_support.h"

#include "api/restaurant_repo.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/ui_host.h"
#include "storage/local_records.h"

namespace mezalo {

namespace {
constexpr const char* kSupportWho = "RestaurantSupport:";
}

RestaurantSupport::RestaurantSupport(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent)
    : QObject(parent), repo_(repo), db_(db) {}

DbResult<void> RestaurantSupport::getTickets() {
  auto tickets = loadLocalRecords<TicketModel>(db_, "SELECT * FROM tickets ", kSupportWho);
  if (!tickets) return std::unexpected(tickets.error());
  auto replies = loadLocalRecords<TicketReplyModel>(db_, "SELECT * FROM ticket_replies ", kSupportWho);
  if (!replies) return std::unexpected(replies.error());
  tickets_ = std::move(*tickets);
  ticketReplies_ = std::move(*replies);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantSupport::getAttachment() {
  auto list = loadLocalRecords<AttachmentModel>(db_, "SELECT * FROM attachments ", kSupportWho);
  if (!list) return std::unexpected(list.error());
  attachments_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

namespace {
// A failure is shown (a refusal sent with 200 from its body); where a saved
// ticket leads is the form's.
ApiClient::Callback afterNewTicket(ApiClient::Callback done) {
  return [done = std::move(done)](const ApiResponse& response) {
    if (isAccepted(response)) {
      // Shown by the form.
    } else if (response.isOk()) {
      ErrorSnackBar::showErrorSnackBar(response.bodyString);
    } else if (!response.outcomeUnknown()) {
      // A lost reply is the form's to say, in a notice that stands.
      RestaurantController::showFailure(response);
    }
    if (done) done(response);
  };
}
}  // namespace

void RestaurantSupport::createTicket(const Json& body, Callback done) {
  repo_.createTicket(body, this, afterNewTicket(std::move(done)));
}

void RestaurantSupport::createTicket(const ApiClient::Fields& fields, const QStringList& filePaths, Callback done) {
  repo_.createTicket(fields, filePaths, this, afterNewTicket(std::move(done)));
}

void RestaurantSupport::createTicketReply(const ApiClient::Fields& fields, const QStringList& filePaths,
                                          Callback done) {
  repo_.createTicketReply(fields, filePaths, this, [done = std::move(done)](const ApiResponse& response) {
    // A lost reply is the form's to say, in a notice that stands.
    if (!isAccepted(response) && !response.outcomeUnknown()) RestaurantController::showFailure(response);
    if (done) done(response);
  });
}

}  // namespace mezalo
