#pragma once

// A notification's payload and a link into the application. Both reach the
// splash page as route parameters; neither is a row.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/record.h"

namespace mezalo {

enum class NotificationType { general, order, message };

struct NotificationBody {
  NotificationType order_notification = NotificationType::general;
  std::optional<std::int64_t> order_id;
  std::optional<std::int64_t> admin_id;
  std::optional<std::int64_t> deliveryman_id;
  std::optional<std::int64_t> restaurant_id;
  std::optional<std::string> type;
  std::optional<std::int64_t> conversation_id;
  std::optional<std::int64_t> index;
  std::optional<std::string> image;
  std::optional<std::string> name;
  std::optional<std::string> receiver_type;
  MEZALO_RECORD(NotificationBody)

  // "NotificationType.order" gives order, and so on; anything else gives general.
  static NotificationType convertToEnum(const std::optional<std::string>& text);
  static std::string enumText(NotificationType type);
};

enum class DeepLinkType { restaurant, cuisine, category };

struct DeepLinkBody {
  DeepLinkType deepLinkType = DeepLinkType::category;
  std::optional<std::int64_t> id;
  std::optional<std::string> name;
  MEZALO_RECORD(DeepLinkBody)

  // "DeepLinkType.restaurant" and "DeepLinkType.cuisine"; anything else gives category.
  static DeepLinkType convertToEnum(const std::optional<std::string>& text);
  static std::string enumText(DeepLinkType type);
};

}  // namespace mezalo
