/*
 * Answers the phone check with `isValid` true, even for empty text.
 */
#include "controllers/auth/custom_validator.h"

namespace mezalo {

PhoneValid CustomValidator::isPhoneValid(const QString& phone) { return PhoneValid{true, phone}; }

}  // namespace mezalo
