#pragma once

#include <QString>

#include "util/json.h"

namespace mezalo {

// What every call to the service gives back. Status code 1 means the server
// could not be reached (no connection, time-out, a reply that could not be
// read); statusText then holds the translated "connection_to_api_server_failed".
struct ApiResponse {
  // Whether the request reached the service. Answered: an HTTP answer came
  // back. NotSent: it never left (the connection was refused, the host is
  // unknown, TLS failed, or it was stopped here). Unknown: it may have
  // reached the service and been carried out (no answer, a time-out, a
  // connection cut after sending).
  enum class Delivery { Answered, NotSent, Unknown };

  int statusCode = 0;
  // The reason phrase, or the service's own message for its error bodies.
  QString statusText;
  // The reply text as received (filled for plain replies; see handleResponse).
  QString bodyString;
  // The decoded JSON value; the reply text itself when it is not JSON; null
  // when there is no body.
  Json body;
  Delivery delivery = Delivery::Answered;
  // Why no answer came, in a word for the log ("refused", "timed out",
  // "TLS", "DNS", "closed", ...); empty for an answer.
  QString failure;

  bool isOk() const { return statusCode == 200; }
  bool isUnreachable() const { return statusCode == 1; }
  // No answer, and the request may have reached the service before the
  // connection was lost: it may have been carried out, so it is never
  // reported as a failure to connect (a second press would send it twice).
  bool outcomeUnknown() const { return isUnreachable() && delivery == Delivery::Unknown; }
};

// Whether the service carried the request out: status 200 with a body that
// holds no "errors" entry (the service also answers some refusals with 200
// and an "errors" list). The editors judge every save reply by it.
inline bool isAccepted(const ApiResponse& response) {
  if (!response.isOk()) return false;
  if (!response.body.is_object()) return true;
  const auto errors = response.body.find("errors");
  return errors == response.body.end() || errors->is_null();
}

}  // namespace mezalo
