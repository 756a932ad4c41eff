/*
 * Describes the tabs of the people list as SQL and turns people's values into the texts shown,
 * searched and sorted. peopleList builds the description for a tab, readPeoplePage runs it through
 * readListPage and makes records of the rows, and PeopleList ties both to one tab and signals when
 * the debtors need reading again. The last-order column calls an SQL function written in C++, so
 * that function is registered on the database before the list is put together.
 */
#include "controllers/people/people_list.h"

#include <algorithm>

#include "controllers/orders/order_controller.h"
#include "platform/logging.h"
#include "storage/bound_sql.h"
#include "storage/list_tables.h"
#include "storage/local_records.h"
#include "sync/sync_events.h"
#include "util/record.h"

namespace mezalo {

namespace {

constexpr const char* kPeopleWho = "people list";

// The last order's sort key of a stored `last_perches` (lastOrderSortText);
// a value that is no date sorts as none.
constexpr const char* kLastOrderKey = "people_last_order_key";

// Called whenever a list is built, so the function is in place on the database the query will use.
// A failure is only logged, and the list is built all the same.
void registerPeopleFunctions(DatabaseHelper& db) {
  auto added = db.addFunction(kLastOrderKey, [](const Json& value) -> Json {
    auto read = rule::StrictDate{}.read(value);
    return Json(lastOrderSortText(read ? *read : std::nullopt).toStdString());
  });
  if (!added) qCWarning(lcPeople).noquote() << kPeopleWho << "a list function is missing:" << added.error().message;
}

// `sql` is an expression written into the statement as it stands, not a bound value.
SqlListColumn textColumn(std::string sql) {
  SqlListColumn c{{}, ColumnKind::text};
  c.value << sql;
  return c;
}

constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kHourMs = 60 * kMinuteMs;
constexpr std::int64_t kDayMs = 24 * kHourMs;

}  // namespace

QString lastOrderText(const std::optional<Timestamp>& lastOrder, const QDateTime& now) {
  if (!lastOrder) return QStringLiteral("در دسترس نیست");
  const std::int64_t elapsed = std::max<std::int64_t>(0, now.toMSecsSinceEpoch() - lastOrder->msecsSinceEpoch());
  // Whole days are cut, not rounded: 47 hours read as 1 day.
  const std::int64_t days = elapsed / kDayMs;
  if (days != 0) return QString::number(days) + QStringLiteral(" روز پیش");
  // What remains within the day and within the hour: 7,500,000 ms are 125 minutes, shown as 2
  // hours and 5 minutes.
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
  // Zero-padded fields from the year down to the millisecond let a plain text comparison follow
  // the date: "2024-09-30" comes before "2024-10-01".
  return lastOrder->toLocalDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// With all four texts given there are eleven entries, and seven without the title. Duplicates are
// not removed.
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
  // The last name is the gate for all that follows: a title or first name without it adds nothing.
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

SqlList peopleList(DatabaseHelper& db, PeopleTab tab) {
  registerPeopleFunctions(db);
  SqlList list;
  list.select = "users.*";
  // SQLite does not reorder a CROSS JOIN, which keeps the debts as the outer loop; a plain JOIN
  // would let the planner start from the users.
  if (tab == PeopleTab::debtors) {
    // The debtors in person order along their index, each joined to their row.
    list.from = "person_order_sums AS debts CROSS JOIN users ON users.id = debts.user_id";
    list.where << "debts.owed > 0 AND users.deleted = 0";
    list.order = "debts.user_id";
    list.keptTotal << "SELECT debtors AS n FROM people_list_counts";
  } else {
    list.from = "users";
    list.where << "users.deleted = 0";
    list.order = "users.id";
    // A kept number has to count the same rows its tab's condition lists, so a change to the one
    // needs the other changed with it.
    list.keptTotal << "SELECT people AS n FROM people_list_counts";
  }
  // The tab of every person reads its page along its columns' indexes, over
  // the people listed (storage/list_tables.h); the debtors are few, read whole.
  const bool indexed = tab != PeopleTab::debtors;
  if (indexed) list.orderIndex = "users_listed";
  namespace k = list_key;
  // On the debtors' tab the column comes back with its value expression alone; on the other it
  // gains a stored sort key, the index named after it and a way to be searched.
  const auto keyed = [&](SqlListColumn c, std::string_view key, std::string_view name, ColumnSearch search) {
    if (!indexed) return c;
    c.sortValue << key;
    c.index = listIndexName("users_listed", name);
    c.search = search;
    return c;
  };
  // The full-text table and column are set on both tabs, because they lie outside the early return
  // in keyed.
  const auto text = [&](SqlListColumn c, std::string_view key, std::string_view name) {
    c = keyed(std::move(c), key, name, ColumnSearch::text);
    c.fullText = std::string(list_search::kPeople);
    c.fullTextColumn = std::string(name);
    return c;
  };
  // The eye and the actions hold a place without any SQL, so that positions here match the columns
  // on the page.
  list.columns.push_back({});  // the eye
  list.columns.push_back(
      text(textColumn("COALESCE(users.f_name, '') || ' ' || COALESCE(users.l_name, '')"), k::kPersonName, "name"));
  list.columns.push_back(text(textColumn("COALESCE(users.phone, '')"), k::kPersonPhone, "phone"));
  SqlListColumn orders{{}, ColumnKind::number};
  orders.value << "COALESCE(users.order_count, 0)";
  orders = keyed(std::move(orders), k::kPersonOrders, "orders", ColumnSearch::key);
  orders.factor = 1;
  list.columns.push_back(std::move(orders));
  list.columns.push_back(keyed(textColumn(std::string(kLastOrderKey) + "(users.last_perches)"), k::kPersonLastOrder,
                               "last_order", ColumnSearch::date));
  // back() is the last-order column just pushed; another push in between would move this setting
  // to the wrong column.
  list.columns.back().dateText = DateText::local;
  // A null status falls to '0' like every value other than 1, so the two choices cover all people.
  SqlListColumn status = keyed(textColumn("CASE WHEN users.status = 1 THEN '1' ELSE '0' END"), k::kPersonStatus,
                               "status", ColumnSearch::choices);
  // The two statuses, each counted as the people are written.
  status.choices = [](DatabaseHelper& counts, const QString& typed) -> DbResult<ListChoices> {
    ListChoices out;
    Json keys = Json::array();
    for (int active : {0, 1}) {
      // An empty search is contained in both texts and keeps both, "1" keeps only the active, and
      // "5" keeps neither, which returns below before any query.
      if (!QString::number(active).contains(typed)) continue;
      // The values handed back are texts, as the column's expression yields them, while the keys
      // looked up are integers.
      out.values.push_back(std::to_string(active));
      keys.push_back(active);
    }
    if (out.values.empty()) return out;
    BoundSql sql;
    sql << "SELECT COALESCE(SUM(n), 0) AS n FROM list_counts WHERE list = ";
    sql.bind(std::string(list_count::kPeopleStatuses)) << " AND key IN (SELECT value FROM json_each(";
    // The keys travel as one JSON parameter, so the statement's text is the same for one key or
    // two.
    sql.bind(encodeCompact(keys)) << "))";
    auto n = countOf(counts, sql);
    if (!n) return std::unexpected(n.error());
    out.rows = *n;
    return out;
  };
  list.columns.push_back(std::move(status));
  list.columns.push_back({});  // the actions
  return list;
}

DbResult<PeoplePage> readPeoplePage(DatabaseHelper& db, PeopleTab tab, const ListPageQuery& query) {
  auto read = readListPage(db, peopleList(db, tab), query);
  if (!read) return std::unexpected(read.error());
  // Records may drop rows while the page numbers and the total come from the read itself, so a
  // page can hold fewer people than its numbers suggest.
  return PeoplePage{recordsOfRows<UserModel>(read->rows, kPeopleWho), read->page, read->lastPage, read->total};
}

PeopleList::PeopleList(PeopleTab tab, OrderController* orders, DatabaseHelper& db, QObject* parent)
    : QObject(parent), tab_(tab), db_(db) {
  // The tab of every person makes no connections, so this class emits changed() for the debtors
  // alone.
  if (tab_ != PeopleTab::debtors) return;
  if (orders) connect(orders, &OrderController::ordersChanged, this, &PeopleList::ordersChanged);
  // Orders beyond the held ones change through the live updates and the import.
  connect(&syncEvents(), &SyncEvents::rowsStored, this, [this](const std::string& type, const std::vector<Json>&) {
    if (type == "orders") ordersChanged();
  });
  // Giving `this` as the context ends the connection with the list, so the lambda cannot run on a
  // destroyed one.
  connect(&syncEvents(), &SyncEvents::typeReloaded, this, [this](const std::string& type) {
    if (type == "orders") ordersChanged();
  });
}

void PeopleList::ordersChanged() { Q_EMIT changed(); }

}  // namespace mezalo
