#pragma once

// A reply to a support ticket (table `ticket_replies`). The restaurant's own replies have the client id equal to the
// creator id.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct TicketReplyModel {
  std::optional<std::int64_t> ticketreply_id;
  std::optional<Timestamp> ticketreply_created;
  std::optional<Timestamp> ticketreply_updated;
  std::optional<std::int64_t> ticketreply_creatorid;
  std::optional<std::int64_t> ticketreply_clientid;
  std::optional<std::int64_t> ticketreply_ticketid;  // the ticket_id of its ticket
  std::optional<std::string> ticketreply_text;
  std::optional<std::string> ticketreply_source;
  std::optional<std::string> ticketreply_imap_sender_email_id;
  std::optional<std::string> ticketreply_type;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(TicketReplyModel)

  bool isOwnReply() const { return ticketreply_clientid && ticketreply_clientid == ticketreply_creatorid; }
};

}  // namespace mezalo
