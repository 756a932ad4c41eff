/*
 * Reads and writes the notification payload and the deep link, whose enum members travel as text
 * such as "NotificationType.order". A shared helper builds the field for such a member from a pair
 * of functions, one for each direction. Unknown text falls back to a default member instead of
 * failing the read.
 */
#include "records/support/notification_body.h"

namespace mezalo {

namespace {
// A typed text passed through `convert`; written as the member's text.
template <class R, class E>
FieldDef<R> enumField(std::string key, E R::*member, E (*convert)(const std::optional<std::string>&),
                      std::string (*text)(E)) {
  // Both lambdas capture the member and function pointers by value, because they are kept in the
  // field after this call has returned.
  return customField<R>(
      std::move(key),
      [member, convert](R& r, const Json& v) -> Result<void> {
        auto t = rule::TypedText{}.read(v);
        // A value the text rule refuses is an error and leaves the member untouched; only text
        // that is merely unknown reaches the fallback in `convert`.
        if (!t) return std::unexpected(t.error());
        r.*member = convert(*t);
        return {};
      },
      [member, text](const R& r) { return Json(text(r.*member)); });
}
}  // namespace

NotificationType NotificationBody::convertToEnum(const std::optional<std::string>& text) {
  // An empty optional equals no text, so it falls through to general. The match is exact: "order"
  // without its prefix also gives general, and is then written back as "NotificationType.general".
  if (text == "NotificationType.order") return NotificationType::order;
  if (text == "NotificationType.message") return NotificationType::message;
  return NotificationType::general;
}

std::string NotificationBody::enumText(NotificationType type) {
  switch (type) {
    case NotificationType::order:
      return "NotificationType.order";
    case NotificationType::message:
      return "NotificationType.message";
    case NotificationType::general:
      // Leaves the switch for the shared return below, which also covers a value outside the named
      // members.
      break;
  }
  return "NotificationType.general";
}

const FieldTable<NotificationBody>& NotificationBody::fieldTable() {
  using R = NotificationBody;
  // `order_notification` is the converted enum, while `type` is separate free text; neither is
  // derived from the other.
  static const FieldTable<R> t{
      enumField<R, NotificationType>("order_notification", &R::order_notification, &R::convertToEnum, &R::enumText),
      field("order_id", &R::order_id, rule::TypedWhole{}),
      field("admin_id", &R::admin_id, rule::TypedWhole{}),
      field("deliveryman_id", &R::deliveryman_id, rule::TypedWhole{}),
      field("restaurant_id", &R::restaurant_id, rule::TypedWhole{}),
      field("type", &R::type, rule::TypedText{}),
      field("conversation_id", &R::conversation_id, rule::TypedWhole{}),
      field("index", &R::index, rule::TypedWhole{}),
      field("image", &R::image, rule::TypedText{}),
      field("name", &R::name, rule::TypedText{}),
      field("receiver_type", &R::receiver_type, rule::TypedText{}),
  };
  return t;
}

DeepLinkType DeepLinkBody::convertToEnum(const std::optional<std::string>& text) {
  // The texts here must stay equal to those in enumText, or a written link would read back as
  // category.
  if (text == "DeepLinkType.restaurant") return DeepLinkType::restaurant;
  if (text == "DeepLinkType.cuisine") return DeepLinkType::cuisine;
  return DeepLinkType::category;
}

std::string DeepLinkBody::enumText(DeepLinkType type) {
  switch (type) {
    case DeepLinkType::restaurant:
      return "DeepLinkType.restaurant";
    case DeepLinkType::cuisine:
      return "DeepLinkType.cuisine";
    case DeepLinkType::category:
      break;
  }
  return "DeepLinkType.category";
}

const FieldTable<DeepLinkBody>& DeepLinkBody::fieldTable() {
  using R = DeepLinkBody;
  static const FieldTable<R> t{
      enumField<R, DeepLinkType>("deepLinkType", &R::deepLinkType, &R::convertToEnum, &R::enumText),
      field("id", &R::id, rule::TypedWhole{}),
      field("name", &R::name, rule::TypedText{}),
  };
  return t;
}

}  // namespace mezalo
