#pragma once

#include <QString>

namespace mezalo {

// The result of the phone check of the registration pages.
struct PhoneValid {
  bool isValid = false;
  QString phone;
  bool operator==(const PhoneValid&) const = default;
};

namespace CustomValidator {
// The service checks numbers itself: every text passes and comes back as
// given (the pages put the dialling code in front before asking).
PhoneValid isPhoneValid(const QString& phone);
}  // namespace CustomValidator

}  // namespace mezalo
