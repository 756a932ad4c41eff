/*
 * Turns stored codes into Persian display texts, and converts lists of ledger entry ids from and
 * to JSON text. Unknown codes give a fixed fallback text or an empty view instead of a failure.
 * Lists have two readers: readCycleIdList() refuses malformed input, while
 * readCycleIdListTolerant() keeps the ids it can read. cycleIdListText() writes the form the
 * strict reader accepts.
 */
#include "records/orders/order_codes.h"

#include <QString>
#include <QStringList>

#include "platform/logging.h"

namespace mezalo {

namespace order_status {
std::string_view label(std::string_view status) {
  // Runs parallel to kAll: "picked_up" is kAll[3] and so gets kLabels[3]. Reordering one array
  // without the other would mislabel orders.
  static constexpr std::array<std::string_view, 7> kLabels{"در انتظار",   "تایید شده",      "درحال پخت", "آماده تحویل",
                                                           "درحال تحویل", "تحویل داده شده", "لغو شده"};
  for (std::size_t i = 0; i < kAll.size(); ++i) {
    if (kAll[i] == status) return kLabels[i];
  }
  return "ندارد";
}
}  // namespace order_status

std::string_view chequeStatusText(std::optional<std::int64_t> status) {
  // An empty optional compares unequal to any number, so a missing status falls through to the
  // last return.
  if (status == static_cast<std::int64_t>(ChequeStatus::NotPassed)) return "پاس نشده";
  if (status == static_cast<std::int64_t>(ChequeStatus::Passed)) return "پاس شده";
  return "انتخاب کنید";
}

std::string_view accountKindLabel(std::int64_t kind) {
  switch (kind) {
    case 0:
      return "بانک";
    case 1:
      return "صندوق";
    case 2:
      return "تنخواه گردان";
    default:
      // The empty view has a null data(), so use it with its size, not as a C string.
      return {};
  }
}

Result<std::optional<CycleIdList>> readCycleIdList(const Json& value) {
  if (value.is_null()) return std::optional<CycleIdList>{};
  if (!value.is_string()) return formatFailure("expected JSON text, got " + kindName(value));
  const auto& text = value.get_ref<const std::string&>();
  // The text "null" is what cycleIdListText() writes for none, so it must be taken here, before
  // the check that demands a list.
  if (text == "null") return std::optional<CycleIdList>{};
  auto decoded = decodeJson(text);
  if (!decoded) return std::unexpected(std::move(decoded.error()));
  if (!decoded->is_array()) return formatFailure("expected a list in the JSON text, got " + kindName(*decoded));
  CycleIdList ids;
  ids.reserve(decoded->size());
  for (const auto& element : *decoded) {
    if (!element.is_number_integer()) return formatFailure("expected whole numbers, got " + kindName(element));
    // A larger unsigned value would wrap in the signed conversion below: 9223372036854775808 would
    // become a negative id.
    if (element.is_number_unsigned() && element.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
      return failure(Error::Kind::Format, QStringLiteral("whole number out of range"));
    ids.push_back(element.get<std::int64_t>());
  }
  return std::optional<CycleIdList>{std::move(ids)};
}

std::string cycleIdListText(const std::optional<CycleIdList>& list) {
  // None and an empty list stay apart: the first gives "null", the second "[]".
  if (!list) return "null";
  std::string out = "[";
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (i) out += ',';
    out += std::to_string((*list)[i]);
  }
  out += ']';
  return out;
}

CycleIdList readCycleIdListTolerant(const std::optional<std::string>& text) {
  CycleIdList ids;
  if (!text) return ids;
  QString rest = QString::fromStdString(*text);
  rest.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  // Splitting an empty text still yields one empty piece, which would be reported as a bad id
  // without this early return.
  if (rest.trimmed().isEmpty()) return ids;
  for (const QString& piece : rest.split(QLatin1Char(','))) {
    bool ok = false;
    // `ok` is also false for a number outside the 64-bit range, so such a piece is skipped like
    // any other unreadable one.
    const qlonglong id = piece.trimmed().toLongLong(&ok);
    if (ok) {
      ids.push_back(id);
    } else {
      qCDebug(lcVenue).noquote() << "a ledger entry id that is not a whole number is skipped:" << piece.trimmed()
                                 << "in" << QString::fromStdString(*text);
    }
  }
  return ids;
}

}  // namespace mezalo
