#pragma once

// The operations the request queue carries: each one's name (the text stored
// in `requests.name`), the service path it is posted to, the thing it
// changes, and the body it posts for a stored body. One table: no other place
// spells these names.

#include <QString>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"
#include "util/json.h"

namespace mezalo {

enum class QueueOperation {
  PlaceOrder,
  OrderStatus,
  ProductStatus,
  ProductRecommend,
  ProductDelete,
  CategoryStatus,
  CategoryDelete,
  AddOnStatus,
  AddOnDelete,
  FinishCall,
};

struct QueueOperationInfo {
  QueueOperation operation;
  std::string_view name;     // as stored in `requests.name`
  const char* path;          // the service path
  std::string_view subject;  // requests on one subject go one at a time, in order
  // The body posted for a stored body; a BadRow error when it is malformed.
  Result<Json> (*build)(const Json& body);
};

const std::vector<QueueOperationInfo>& queueOperations();
const QueueOperationInfo& queueOperation(QueueOperation operation);
// None for a name the table does not know.
const QueueOperationInfo* findQueueOperation(std::string_view name);

inline std::string_view operationName(QueueOperation operation) { return queueOperation(operation).name; }

// The thing a queued row changes ("order:5001", "food:7"): the requests on one
// thing reach the service one at a time and in the order they were queued (a
// status change must not overtake the placing of its order). None for a row
// without a known operation or a whole-number `data_id`.
std::optional<std::string> subjectOf(const Json& requestRow);

// A whole number given as a number or as decimal text.
std::optional<std::int64_t> wholeValue(const Json& value);

}  // namespace mezalo
