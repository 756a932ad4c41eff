/*
 * Maps an attachment row to its record. The resource type and resource id are read as two
 * independent columns, yet they only mean something as a pair: belongsToReply and belongsToTicket
 * compare both.
 */
#include "records/support/attachment_model.h"

namespace mezalo {

const FieldTable<AttachmentModel>& AttachmentModel::fieldTable() {
  using R = AttachmentModel;
  // The keys are matched as written, including "attachment_uniqiueid", so a key must not be
  // respelled apart from the data that carries it. `attachment_size` is read as text, not as a
  // number, and needs converting before any arithmetic.
  static const FieldTable<R> t{
      field("attachment_id", &R::attachment_id, rule::TypedWhole{}),
      field("attachment_uniqiueid", &R::attachment_uniqiueid, rule::TypedText{}),
      field("attachment_created", &R::attachment_created, rule::StrictDate{}),
      field("attachment_updated", &R::attachment_updated, rule::StrictDate{}),
      field("attachment_creatorid", &R::attachment_creatorid, rule::TypedWhole{}),
      field("attachment_clientid", &R::attachment_clientid, rule::TypedWhole{}),
      field("attachment_directory", &R::attachment_directory, rule::TypedText{}),
      field("attachment_filename", &R::attachment_filename, rule::TypedText{}),
      field("attachment_extension", &R::attachment_extension, rule::TypedText{}),
      field("attachment_type", &R::attachment_type, rule::TypedText{}),
      field("attachment_size", &R::attachment_size, rule::TypedText{}),
      field("attachment_thumbname", &R::attachment_thumbname, rule::TypedText{}),
      field("attachmentresource_type", &R::attachmentresource_type, rule::TypedText{}),
      field("attachmentresource_id", &R::attachmentresource_id, rule::TypedWhole{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
