#include "controllers/people/people_list.h"

#include <algorithm>

#include "controllers/orders/order_controller.h"
#include "platform/registry.h"
#include "sync/sync_events.h"

namespace mezalo {

namespace {

// The person account's debt rule: an order that is owed is not paid, not
// canceled and not deleted. The person sums count them as the orders change.
constexpr std::string_view kDebtorIds = "SELECT user_id FROM person_order_sums WHERE owed > 0";

constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kHourMs = 60 * kMinuteMs;
constexpr std::int64_t kDayMs = 24 * kHourMs;

}  // namespace

DbResult<std::unordered_set<std::int64_t>> readDebtorIds(DatabaseHelper& db) {
  std::unordered_set<std::int64_t> ids;
  auto read = db.forEachRow(kDebtorIds, {}, [&](const DatabaseHelper::RowView& row) {
    if (row.isInteger(0)) ids.insert(row.integer(0));
    return true;
  });
  if (!read) return std::unexpected(read.error());
  return ids;
}

QString lastOrderText(const std::optional<Timestamp>& lastOrder, const QDateTime& now) {
  if (!lastOrder) return QStringLiteral("در دسترس نیست");
  const std::int64_t elapsed = std::max<std::int64_t>(0, now.toMSecsSinceEpoch() - lastOrder->msecsSinceEpoch());
  const std::int64_t days = elapsed / kDayMs;
  if (days != 0) return QString::number(days) + QStringLiteral(" روز پیش");
  const std::int64_t hours = elapsed / kHourMs % 24;
  const std::int64_t minutes = elapsed / kMinuteMs % 60;
  if (hours != 0)
    return QString::number(hours) + QStringLiteral(" ساعت و ") + QString::number(minutes) +
           QStringLiteral(" دقیقه پیش");
  return QString::number(minutes) + QStringLiteral(" دقیقه پیش");
}

QString lastOrderSortText(const std::optional<Timestamp>& lastOrder) {
  // U+FFFF is no character anyone types and sorts after every digit.
  if (!lastOrder) return QString(QChar(0xFFFF));
  return lastOrder->toLocalDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QStringList aliasSuggestions(const QString& company, const QString& title, const QString& firstName,
                             const QString& lastName) {
  const QString& c = company;
  const QString& t = title;
  const QString& f = firstName;
  const QString& l = lastName;
  const QString dash = QStringLiteral(" - ");
  const QString comma = QString(QChar(0x060C));
  const QString blank = QStringLiteral(" ");
  QStringList out;
  if (!c.isEmpty()) out << c;
  if (l.isEmpty()) return out;
  out << c + dash + l << l;
  if (!t.isEmpty()) out << c + dash + t + blank + l << t + blank + l;
  if (f.isEmpty()) return out;
  out << c + dash + f + blank + l << c + dash + l + comma + f << f + blank + l << l + comma + f;
  if (!t.isEmpty()) out << c + dash + t + blank + f + blank + l << t + blank + f + blank + l;
  return out;
}

QStringList personTypeLabels() {
  return {QStringLiteral("مشتری"), QStringLiteral("تامین کننده"), QStringLiteral("سهام دار"), QStringLiteral("کارمند")};
}

DebtorSet::DebtorSet(QObject* parent) : DebtorSet(DatabaseHelper::instance(), parent) {
  if (Registry::instance().isRegistered<OrderController>())
    connect(&mezalo::find<OrderController>(), &OrderController::changed, this, &DebtorSet::markStale);
  // Orders beyond the held ones change only through the live updates.
  connect(&syncEvents(), &SyncEvents::rowsStored, this, [this](const std::string& type, const std::vector<Json>&) {
    if (type == "orders") markStale();
  });
  connect(&syncEvents(), &SyncEvents::typeReloaded, this, [this](const std::string& type) {
    if (type == "orders") markStale();
  });
}

DebtorSet::DebtorSet(DatabaseHelper& db, QObject* parent) : QObject(parent), db_(db) {}

const std::unordered_set<std::int64_t>& DebtorSet::ids() {
  if (!stale_) return ids_;
  ++reads_;
  auto read = readDebtorIds(db_);
  if (read) {
    ids_ = std::move(*read);
    stale_ = false;
  } else {
    ids_.clear();
  }
  return ids_;
}

void DebtorSet::markStale() {
  stale_ = true;
  Q_EMIT changed();
}

}  // namespace mezalo
