#pragma once

// Every list the program reads a page at a time, in one table: its tabs (or
// filters), its columns with the kind of search each takes, the list as SQL
// (its rows, each column's value and its order) and how the program reads
// one of its pages. The screens read their pages through the same functions;
// the query sweep (tests/core/queries/) walks this table, so a list, a tab or
// a column added here, or to a list's own column table, is swept with the
// others. A reader of pages names its list (ListPageReader's PagedList), so
// a new paged list cannot be shown without an entry here: pagedList() is a
// switch over every value.

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controllers/shell/list_page_reader.h"
#include "controllers/shell/sql_list_page.h"
#include "storage/database_helper.h"

namespace mezalo {

class RestaurantMoney;
class RestaurantClub;
class UserController;

// What a column's search is, as a person types it: a part of a text, a
// number, a day, a status, an amount of money, a customer. none: the column
// is neither searched nor sorted.
enum class ListSearch { none, text, number, date, status, amount, customer };
const char* listSearchName(ListSearch kind);

// What the lists read from: the database and the controllers the screens
// hand their pages, the person whose account and the account whose turnover
// is shown.
struct PagedListSources {
  DatabaseHelper& db;
  const RestaurantMoney& money;
  const RestaurantClub& club;
  const UserController& people;
  std::int64_t person = 0;
  std::int64_t account = 0;
  int currencyMultiplier = 1;
};

// One page as read: its rows, the page and the last page.
struct PagedListRead {
  std::size_t rows = 0;
  int page = 0;
  int lastPage = 0;
};

struct PagedListEntry {
  PagedList id;
  std::string name;
  std::vector<std::string> tabs;  // one unnamed tab for a list without
  // The kinds of search the list's own column table cannot name (a date,
  // a status, a customer), by the table's column (the ListPageQuery's index).
  std::map<int, ListSearch> named;
  // The order of the list's rows from the newest (by its date), as SQL: the
  // rows a history of more days holds as a shorter one does.
  std::string newest;
  // The tab's rows, each column's value and the list's order, as SQL.
  std::function<SqlList(const PagedListSources&, int tab)> list;
  // One page of the tab, read as the program reads it.
  std::function<DbResult<PagedListRead>(const PagedListSources&, int tab, const ListPageQuery&)> read;
};

// The kind of search of each of the list's columns, by the table's column: a
// text, a number or an amount as its column table gives it, or what `named`
// says.
std::vector<ListSearch> listSearches(const PagedListEntry& entry, const SqlList& list);

PagedListEntry pagedList(PagedList id);
std::vector<PagedListEntry> pagedLists();

// The text a person would type to find the value of `column` on the row at
// `position` of the tab from its newest row: a day of a date (its first ten
// characters, a Jalali day whole), an amount as money is typed, any other
// value whole. Empty when the list has no such row.
DbResult<QString> searchTextAt(const PagedListSources& sources, const PagedListEntry& list, int tab, int column,
                               std::int64_t position);

}  // namespace mezalo
