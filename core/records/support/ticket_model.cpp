/*
 * Maps a support ticket row to its record, pairing each column with a reading and writing rule.
 * The table is the single place where the column names meet the members, so a new column needs
 * both a member in the struct and an entry here.
 */
#include "records/support/ticket_model.h"

namespace mezalo {

const FieldTable<TicketModel>& TicketModel::fieldTable() {
  using R = TicketModel;
  // `ticket_updated` and `ticket_last_updated` are two separate date columns, and neither is
  // filled from the other. The status is read as any whole number, with no check against the known
  // values. The email payload is kept as text and is not parsed here.
  static const FieldTable<R> t{
      field("ticket_id", &R::ticket_id, rule::TypedWhole{}),
      field("ticket_created", &R::ticket_created, rule::StrictDate{}),
      field("ticket_updated", &R::ticket_updated, rule::StrictDate{}),
      field("ticket_creatorid", &R::ticket_creatorid, rule::TypedWhole{}),
      field("ticket_categoryid", &R::ticket_categoryid, rule::TypedWhole{}),
      field("ticket_clientid", &R::ticket_clientid, rule::TypedWhole{}),
      field("ticket_projectid", &R::ticket_projectid, rule::TypedWhole{}),
      field("ticket_subject", &R::ticket_subject, rule::TypedText{}),
      field("ticket_message", &R::ticket_message, rule::TypedText{}),
      field("ticket_priority", &R::ticket_priority, rule::TypedText{}),
      field("ticket_last_updated", &R::ticket_last_updated, rule::StrictDate{}),
      field("ticket_status", &R::ticket_status, rule::TypedWhole{}),
      field("ticket_source", &R::ticket_source, rule::TypedText{}),
      field("ticket_active_state", &R::ticket_active_state, rule::TypedText{}),
      field("ticket_user_type", &R::ticket_user_type, rule::TypedText{}),
      field("ticket_imap_sender_email_address", &R::ticket_imap_sender_email_address, rule::TypedText{}),
      field("ticket_imap_sender_email_id", &R::ticket_imap_sender_email_id, rule::TypedText{}),
      field("ticket_imap_email_payload", &R::ticket_imap_email_payload, rule::TypedText{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
