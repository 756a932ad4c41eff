/*
 * Holds one support ticket, with each column optional so that an absent value can be told from a
 * real one, and names the status number that marks a ticket as closed.
 */
#pragma once

// A support ticket (table `tickets`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct TicketModel {
  std::optional<std::int64_t> ticket_id;
  std::optional<Timestamp> ticket_created;
  std::optional<Timestamp> ticket_updated;
  std::optional<std::int64_t> ticket_creatorid;
  std::optional<std::int64_t> ticket_categoryid;
  std::optional<std::int64_t> ticket_clientid;
  std::optional<std::int64_t> ticket_projectid;
  std::optional<std::string> ticket_subject;
  std::optional<std::string> ticket_message;
  std::optional<std::string> ticket_priority;
  std::optional<Timestamp> ticket_last_updated;
  // Compare this with kClosed directly: an empty status is unequal to 2, so a ticket without one
  // counts as not closed.
  std::optional<std::int64_t> ticket_status;  // 2 is closed
  std::optional<std::string> ticket_source;
  std::optional<std::string> ticket_active_state;
  std::optional<std::string> ticket_user_type;
  std::optional<std::string> ticket_imap_sender_email_address;
  std::optional<std::string> ticket_imap_sender_email_id;
  std::optional<std::string> ticket_imap_email_payload;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(TicketModel)

  static constexpr std::int64_t kClosed = 2;
};

}  // namespace mezalo
