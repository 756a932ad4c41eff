/*
 * Ties the failure body of the service to its field tables and picks out the message of the first
 * listed error.
 */
#include "records/service/error_response.h"

#include "records/orders/order_rules.h"

namespace mezalo {

const FieldTable<Errors>& Errors::fieldTable() {
  static const FieldTable<Errors> t{field("code", &Errors::code, rule::TypedText{}),
                                    field("message", &Errors::message, rule::TypedText{})};
  return t;
}

const FieldTable<ErrorResponse>& ErrorResponse::fieldTable() {
  static const FieldTable<ErrorResponse> t{field("errors", &ErrorResponse::errors, rule::OptRecordList<Errors>{})};
  return t;
}

Json ErrorResponse::toJson() const {
  Json out = writeRecord(*this);
  // A list that exists but is empty keeps its `errors` key; only a missing list drops it.
  if (!errors) out.erase("errors");
  return out;
}

std::optional<std::string> ErrorResponse::firstMessage() const {
  if (!errors || errors->empty()) return std::nullopt;
  return errors->front().message;
}

}  // namespace mezalo
