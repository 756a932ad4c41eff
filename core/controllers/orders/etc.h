#pragma once

// The two label functions the order screens share: the status label and the
// text shown for a missing value.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "records/orders/order_codes.h"
#include "util/text.h"

namespace mezalo {

struct Etc {
  // The Persian label of an order status; "ندارد" for any other value, none
  // and the empty text included.
  static QString orderStatus(const std::optional<std::string>& status) { return qstr(order_status::label(status)); }
  static QString orderStatus(std::string_view status) { return qstr(order_status::label(status)); }
  static QString orderStatus(const std::string& status) { return orderStatus(std::string_view(status)); }
  static QString orderStatus(const char* status) { return orderStatus(std::string_view(status)); }
  // The text itself, or "ندارد" when it is none or empty.
  static QString nullCheck(const std::optional<std::string>& text) {
    return text && !text->empty() ? QString::fromStdString(*text) : QStringLiteral("ندارد");
  }
};

}  // namespace mezalo
