/*
 * Describes each paged list twice over: as SQL that can be queried directly, and as a call to the
 * reader that fetches one of its pages. Each entry function fills in the tabs, the newest-first
 * order and the search kinds that the column table cannot express. The position of a tab in `tabs`
 * is the number passed to both functions, and the keys of `named` are positions in the list's
 * columns. searchTextAt combines these parts to take a real value from a row and turn it into text
 * to search for.
 */
#include "controllers/compose/paged_lists.h"

#include <map>

#include "controllers/accounts/accounts.h"
#include "controllers/cheques/cheques.h"
#include "controllers/club/sent_sms_list.h"
#include "controllers/money/user_cycles.h"
#include "controllers/orders/order_list_query.h"
#include "controllers/orders/order_list_reader.h"
#include "controllers/people/people_list.h"
#include "controllers/people/person_account.h"
#include "storage/bound_sql.h"
#include "storage/order_list_table.h"
#include "util/money.h"

namespace mezalo {

const char* listSearchName(ListSearch kind) {
  switch (kind) {
    case ListSearch::none:
      return "none";
    case ListSearch::text:
      return "text";
    case ListSearch::number:
      return "number";
    case ListSearch::date:
      return "date";
    case ListSearch::status:
      return "status";
    case ListSearch::amount:
      return "amount";
    case ListSearch::customer:
      return "customer";
  }
  return "none";
}

// The kinds of a list's columns as its own column table gives them (a text,
// a number, an amount of money), with what the table cannot say (a date, a
// status, a customer) named by column.
std::vector<ListSearch> listSearches(const PagedListEntry& entry, const SqlList& list) {
  const auto& named = entry.named;
  std::vector<ListSearch> out;
  for (std::size_t i = 0; i < list.columns.size(); ++i) {
    const SqlListColumn& c = list.columns[i];
    ListSearch kind = ListSearch::none;
    if (c.kind == ColumnKind::text) kind = ListSearch::text;
    if (c.kind == ColumnKind::number) kind = c.millionths ? ListSearch::amount : ListSearch::number;
    // `named` only refines a column that the table already makes searchable; a column of kind none
    // stays none even when it is named. A text column at index 2 with {2, date} becomes date.
    if (auto it = named.find(static_cast<int>(i)); it != named.end() && kind != ListSearch::none) kind = it->second;
    out.push_back(kind);
  }
  return out;
}

namespace {

// What a list's page read gives the sweep: its rows (`rows` of the page,
// `orders` for the orders list), the page and the last page.
template <class Page>
DbResult<PagedListRead> shapeOf(const DbResult<Page>& page) {
  if (!page) return std::unexpected(page.error());
  // Chosen at compile time by whether the page type has an `orders` member; any other page type
  // must have `rows`, or this does not compile.
  if constexpr (requires { page->orders; })
    return PagedListRead{page->orders.size(), page->page, page->lastPage};
  else
    return PagedListRead{page->rows.size(), page->page, page->lastPage};
}

// The orders list as SQL over its own table: the values it searches and
// sorts by, in the table's columns (0 is the eye).
SqlList orderList(int tab, int multiplier) {
  SqlList list;
  list.select = "id";
  list.from = std::string(kOrderListTable);
  const std::string condition = orderListTabCondition(tab);
  // A tab without a condition gets "0", which is false for each row, so the list comes out empty.
  // An empty where would instead select the whole table.
  list.where << (condition.empty() ? std::string("0") : condition);
  list.order = "id DESC";
  auto column = [&](const char* sql, ColumnKind kind) {
    SqlListColumn c;
    c.value << sql;
    c.kind = kind;
    list.columns.push_back(std::move(c));
  };
  // The eye has no value and takes index 0, so the column of enum value i sits at index i + 1. The
  // keys of `named` in ordersEntry count the same way.
  list.columns.push_back({});  // the eye
  for (std::size_t i = 0; i < kOrderListColumns; ++i) {
    switch (static_cast<OrderListColumn>(i)) {
      case OrderListColumn::Number:
        column("list_number", ColumnKind::number);
        break;
      case OrderListColumn::Date:
        column("list_date", ColumnKind::text);
        break;
      case OrderListColumn::Customer:
        column("list_customer", ColumnKind::text);
        break;
      case OrderListColumn::Amount: {
        SqlListColumn amount;
        // The multiplier is bound as a parameter in the middle of the expression, so text and
        // parameters have to travel together in the column's value. With a stored amount of 500
        // and a multiplier of 10 the column yields 5000, and searching and sorting work on that
        // figure.
        amount.value << "list_amount * ";
        amount.value.bind(multiplier);
        amount.kind = ColumnKind::number;
        list.columns.push_back(std::move(amount));
        break;
      }
      case OrderListColumn::Status:
        column("list_status", ColumnKind::text);
        break;
    }
  }
  return list;
}

PagedListEntry ordersEntry() {
  PagedListEntry e;
  e.id = PagedList::Orders;
  e.newest = "id DESC";
  e.name = "orders";
  e.tabs = {"unpaid", "incomplete", "all", "canceled"};
  // The amount is listed here because its column is built as a plain number; without the entry for
  // 4 it would be searched as a number and not as money.
  e.named = {{2, ListSearch::date}, {3, ListSearch::customer}, {4, ListSearch::amount}, {5, ListSearch::status}};
  e.list = [](const PagedListSources& s, int tab) { return orderList(tab, s.currencyMultiplier); };
  e.read = [](const PagedListSources& s, int tab, const ListPageQuery& q) -> DbResult<PagedListRead> {
    auto page = readOrderPage(s.db, OrderListReader::queryOf(tab, q, s.currencyMultiplier));
    return shapeOf(page);
  };
  return e;
}

PagedListEntry personOrdersEntry() {
  PagedListEntry e;
  e.id = PagedList::PersonOrders;
  // The order is qualified with `l`, so it depends on the alias that personOrderList gives its
  // table and has to change along with it.
  e.newest = "l.id DESC";
  e.name = "person's orders";
  // There is no "incomplete" tab here, so the numbers differ from those of the orders list: "all"
  // is 1 here and 2 there. A tab number must not be carried from one list to the other.
  e.tabs = {"unpaid", "all", "canceled"};
  e.named = {{2, ListSearch::date}, {3, ListSearch::customer}, {5, ListSearch::status}};
  e.list = [](const PagedListSources& s, int tab) { return personOrderList(s.person, tab, s.currencyMultiplier); };
  e.read = [](const PagedListSources& s, int tab, const ListPageQuery& q) -> DbResult<PagedListRead> {
    auto page = readPersonOrders(s.db, s.person, tab, q, s.currencyMultiplier);
    return shapeOf(page);
  };
  return e;
}

PagedListEntry peopleEntry() {
  PagedListEntry e;
  e.id = PagedList::People;
  // Several people can share the same last_perches, so the id settles their order; without it a
  // position could point to a different person from one query to the next.
  e.newest = "users.last_perches DESC, users.id";
  e.name = "people";
  e.tabs = {"all", "debtors"};
  e.named = {{4, ListSearch::date}, {5, ListSearch::status}};
  // The tab number is cast straight to PeopleTab, so the order of the names in `tabs` has to
  // follow the values of that enum, here and in the page read below.
  e.list = [](const PagedListSources& s, int tab) { return peopleList(s.db, static_cast<PeopleTab>(tab)); };
  e.read = [](const PagedListSources& s, int tab, const ListPageQuery& q) -> DbResult<PagedListRead> {
    auto page = readPeoplePage(s.db, static_cast<PeopleTab>(tab), q);
    return shapeOf(page);
  };
  return e;
}

PagedListEntry peopleLedgerEntry() {
  PagedListEntry e;
  e.id = PagedList::PeopleLedger;
  e.newest = "financial_cycle.date DESC, financial_cycle.id DESC";
  e.name = "people's payments";
  e.tabs = {"payments", "receipts"};
  e.named = {{0, ListSearch::date}};
  // Tab 1 selects receipts and any other number payments; the page read makes the same comparison,
  // so both have to change together.
  e.list = [](const PagedListSources&, int tab) { return userCycleList(tab == 1); };
  e.read = [](const PagedListSources& s, int tab, const ListPageQuery& q) -> DbResult<PagedListRead> {
    auto page = userCyclePage(s.money, tab == 1, q);
    return shapeOf(page);
  };
  return e;
}

PagedListEntry turnoverEntry() {
  PagedListEntry e;
  e.id = PagedList::Turnover;
  e.newest = "financial_cycle.date DESC, financial_cycle.id DESC";
  e.name = "turnover";
  // One unnamed tab keeps the list in any walk over `tabs`; both functions ignore the number. The
  // rows depend on the account in the sources instead, which is 0 unless the caller sets it.
  e.tabs = {""};
  e.named = {{0, ListSearch::date}};
  e.list = [](const PagedListSources& s, int) { return turnoverList(s.account); };
  e.read = [](const PagedListSources& s, int, const ListPageQuery& q) -> DbResult<PagedListRead> {
    auto page = turnoverPage(s.money, s.account, q);
    return shapeOf(page);
  };
  return e;
}

PagedListEntry transfersEntry() {
  PagedListEntry e;
  e.id = PagedList::Transfers;
  e.newest = "financial_cycle.date DESC, financial_cycle.id DESC";
  e.name = "transfers";
  e.tabs = {""};
  e.named = {{0, ListSearch::date}};
  // Nothing from the sources shapes this query; only the page read needs them, for the money
  // controller.
  e.list = [](const PagedListSources&, int) { return transferList(); };
  e.read = [](const PagedListSources& s, int, const ListPageQuery& q) -> DbResult<PagedListRead> {
    auto page = transferPage(s.money, q);
    return shapeOf(page);
  };
  return e;
}

PagedListEntry chequesEntry() {
  PagedListEntry e;
  e.id = PagedList::Cheques;
  e.newest = "date DESC, id DESC";
  e.name = "cheques";
  e.tabs = {"received", "issued"};
  e.named = {{0, ListSearch::date}, {6, ListSearch::status}};
  // The tab number goes on unchanged to both chequeList and chequePage, so swapping the two names
  // in `tabs` would mislabel the rows.
  e.list = [](const PagedListSources&, int tab) { return chequeList(tab); };
  e.read = [](const PagedListSources& s, int tab, const ListPageQuery& q) -> DbResult<PagedListRead> {
    auto page = chequePage(s.money, tab, q);
    return shapeOf(page);
  };
  return e;
}

PagedListEntry sentSmsEntry() {
  PagedListEntry e;
  e.id = PagedList::SentSms;
  e.newest = "created_at DESC, id DESC";
  e.name = "sent messages";
  e.tabs = {""};
  e.named = {{1, ListSearch::date}};
  e.list = [](const PagedListSources&, int) { return sentSmsList(); };
  e.read = [](const PagedListSources& s, int, const ListPageQuery& q) -> DbResult<PagedListRead> {
    // The page read also needs the user controller, while the SQL form of the list does without
    // it.
    auto page = sentSmsPage(s.club, s.people, q);
    return shapeOf(page);
  };
  return e;
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a value without
// a case. A number outside the enum gets an empty entry, whose `list` and `read` throw
// std::bad_function_call when called.
PagedListEntry pagedList(PagedList id) {
  switch (id) {
    case PagedList::Orders:
      return ordersEntry();
    case PagedList::PersonOrders:
      return personOrdersEntry();
    case PagedList::People:
      return peopleEntry();
    case PagedList::PeopleLedger:
      return peopleLedgerEntry();
    case PagedList::Turnover:
      return turnoverEntry();
    case PagedList::Transfers:
      return transfersEntry();
    case PagedList::Cheques:
      return chequesEntry();
    case PagedList::SentSms:
      return sentSmsEntry();
  }
  return {};
}

std::vector<PagedListEntry> pagedLists() {
  std::vector<PagedListEntry> out;
  // The loop casts 0 to kPagedLists - 1, so the enum values have to run from zero without gaps and
  // the constant has to grow with them.
  for (int i = 0; i < kPagedLists; ++i) out.push_back(pagedList(static_cast<PagedList>(i)));
  return out;
}

DbResult<QString> searchTextAt(const PagedListSources& sources, const PagedListEntry& entry, int tab, int column,
                               std::int64_t position) {
  const SqlList list = entry.list(sources, tab);
  // A column outside the table gives an empty text and not an error, and this is settled before
  // any query runs. It also protects the indexing here and in the search kinds below.
  if (column < 0 || static_cast<std::size_t>(column) >= list.columns.size()) return QString();
  const SqlListColumn& c = list.columns[static_cast<std::size_t>(column)];
  BoundSql sql;
  sql << "SELECT " << c.value << " AS v FROM " << list.from << list.joins;
  if (!list.where.text.empty()) sql << " WHERE " << list.where;
  // The newest-first order takes precedence over the list's own, so position 0 is the newest row
  // however the list is normally sorted. The list's order serves only when the entry gives none.
  sql << " ORDER BY " << (entry.newest.empty() ? list.order : entry.newest) << " LIMIT 1 OFFSET ";
  sql.bind(position);
  auto row = sources.db.queryFirst(sql.text, sql.params);
  if (!row) return std::unexpected(row.error());
  // A position past the last row is not a failure: the query succeeds without a row and the text
  // is empty.
  if (!*row) return QString();
  const Json& v = (**row)["v"];
  const ListSearch kind = listSearches(entry, list)[static_cast<std::size_t>(column)];
  // Such a column holds money as whole millionths: 12500000 stands for 12.5. An integer column
  // without the flag, such as the amount of the orders list, falls through to the next line and is
  // written as it is.
  if (v.is_number_integer() && c.millionths)
    return QString::fromStdString(Money::fromMillionths(v.get<std::int64_t>()).decimalText());
  if (v.is_number_integer()) return QString::number(v.get<std::int64_t>());
  // Any value that is neither an integer nor a string, a null for example, ends as an empty text.
  QString text = v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
  // A stored "2024-05-01 13:20:00" is cut to "2024-05-01". A text with a slash, such as
  // "1403/02/12", is left whole.
  if (kind == ListSearch::date && !text.contains(QLatin1Char('/'))) text = text.left(10);
  return text;
}

}  // namespace mezalo
