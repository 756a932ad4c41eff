#pragma once

// A file attached to a ticket or to one of its replies (table `attachments`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct AttachmentModel {
  std::optional<std::int64_t> attachment_id;
  std::optional<std::string> attachment_uniqiueid;
  std::optional<Timestamp> attachment_created;
  std::optional<Timestamp> attachment_updated;
  std::optional<std::int64_t> attachment_creatorid;
  std::optional<std::int64_t> attachment_clientid;
  std::optional<std::string> attachment_directory;  // the file's folder on the file store
  std::optional<std::string> attachment_filename;
  std::optional<std::string> attachment_extension;
  std::optional<std::string> attachment_type;
  std::optional<std::string> attachment_size;
  std::optional<std::string> attachment_thumbname;
  // The kind of record the file belongs to: "ticketreply" (a reply), "ticket"
  // (a ticket, sent with it when it was opened).
  std::optional<std::string> attachmentresource_type;
  std::optional<std::int64_t> attachmentresource_id;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(AttachmentModel)

  // Whether the file belongs to the reply with that id.
  bool belongsToReply(std::int64_t replyId) const {
    return attachmentresource_type == std::optional<std::string>("ticketreply") && attachmentresource_id == replyId;
  }
  // Whether the file came with the ticket with that id itself.
  bool belongsToTicket(std::int64_t ticketId) const {
    return attachmentresource_type == std::optional<std::string>("ticket") && attachmentresource_id == ticketId;
  }
};

}  // namespace mezalo
