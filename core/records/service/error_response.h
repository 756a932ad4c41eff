#pragma once

// The service's failure body: {"errors": [{"code": ..., "message": ...}, ...]}.

#include <optional>
#include <string>
#include <vector>

#include "util/record.h"

namespace mezalo {

struct Errors {
  std::optional<std::string> code{};
  std::optional<std::string> message{};
  MEZALO_RECORD(Errors)
};

struct ErrorResponse {
  std::optional<std::vector<Errors>> errors{};

  static const FieldTable<ErrorResponse>& fieldTable();
  static Result<ErrorResponse> fromJson(const Json& body) { return readRecord<ErrorResponse>(body); }
  // `errors` only when the list exists; an empty map otherwise.
  Json toJson() const;
  std::string toString() const { return recordText(toJson()); }
  bool operator==(const ErrorResponse&) const = default;

  // The first error's message, when there is one.
  std::optional<std::string> firstMessage() const;
};

}  // namespace mezalo
