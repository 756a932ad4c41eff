/*
 * Ties each column of a support reply to the struct member that holds it and to the rule that
 * converts it. Whole numbers, dates and texts each have their own rule, and a member without an
 * entry here is bound to no column.
 */
#include "records/support/ticket_reply_model.h"

namespace mezalo {

const FieldTable<TicketReplyModel>& TicketReplyModel::fieldTable() {
  using R = TicketReplyModel;
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference.
  static const FieldTable<R> t{
      field("ticketreply_id", &R::ticketreply_id, rule::TypedWhole{}),
      field("ticketreply_created", &R::ticketreply_created, rule::StrictDate{}),
      field("ticketreply_updated", &R::ticketreply_updated, rule::StrictDate{}),
      field("ticketreply_creatorid", &R::ticketreply_creatorid, rule::TypedWhole{}),
      field("ticketreply_clientid", &R::ticketreply_clientid, rule::TypedWhole{}),
      field("ticketreply_ticketid", &R::ticketreply_ticketid, rule::TypedWhole{}),
      field("ticketreply_text", &R::ticketreply_text, rule::TypedText{}),
      field("ticketreply_source", &R::ticketreply_source, rule::TypedText{}),
      field("ticketreply_imap_sender_email_id", &R::ticketreply_imap_sender_email_id, rule::TypedText{}),
      field("ticketreply_type", &R::ticketreply_type, rule::TypedText{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
