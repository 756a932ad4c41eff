#pragma once

#include <QString>

namespace mezalo {

// The result of a sign-in: whether it succeeded and its message (the
// service's text on failure; on success "signUp", a JSON object text with the
// backup address, or the phone-verification value).
struct ResponseModel {
  bool isSuccess = false;
  QString message;

  bool operator==(const ResponseModel&) const = default;
};

}  // namespace mezalo
