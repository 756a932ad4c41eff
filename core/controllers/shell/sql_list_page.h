#pragma once

// A list too long to hold, read a page at a time through SQL: the list's own
// rows (its table and condition), each column's search, one column's sort
// with the list's own order for ties, and the page. The rules are those of
// the data table over held rows (column_values.h): a text value contains the
// typed text, letter case counting; a number value equals the typed number
// (a text that is no number matches nothing); ties keep the list's order in
// either direction. So a list keeps its behaviour when it moves from held
// rows to pages.
//
// Only fixed SQL and the schema's own names go into the texts below; every
// value a column or the condition needs is bound through its params.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controllers/shell/column_values.h"
#include "controllers/shell/sort_order.h"
#include "storage/bound_sql.h"
#include "storage/database_helper.h"

namespace mezalo {

// How a search of a column finds its rows: by reading every row of the
// list and testing its value (scan), or through the column's index:
//   key      the key equals the number or amount searched (divided by
//            `factor`, which must divide it);
//   text     the texts of the full-text table (`fullText`, `fullTextColumn`:
//            the key's own texts, under a trigram index that counts letter
//            case) that hold the searched text, looked up there when the text
//            has three characters or more (a shorter one scans);
//   date     the days whose shown text (`dateText`) the searched text can
//            start, a range of the key, when it begins with a year (four
//            digits and the date's separator); any other text scans;
//   choices  the values of the key that `choices` gives for the text (a
//            column of few values: a status), with their rows counted.
// Every search keeps its meaning: a text or a date holds the typed text
// (letter case counting), a number or an amount equals it; the value itself
// is tested too wherever the index finds more than that.
enum class ColumnSearch { scan, key, text, date, choices };
// How a date column's shown text writes the key's time: the key's own text
// (a prefix of it is a range of the key), the local time
// "yyyy-MM-dd HH:mm:ss.zzz", or the local Jalali day "1403/1/2".
enum class DateText { key, local, jalaliDay };

// What a choices search found: the key's values (a JSON array) and, when
// each is counted as kept, their rows in the list.
struct ListChoices {
  Json values = Json::array();
  std::optional<std::int64_t> rows;
};

// One column a list searches and sorts by: the SQL of its value over the
// list's row (never NULL where the screen shows text: COALESCE it), the
// values that SQL binds, and its kind (none: neither searched nor sorted).
struct SqlListColumn {
  BoundSql value;
  ColumnKind kind = ColumnKind::none;
  // A number column whose value is an amount in whole millionths: a search
  // is read as exact money ("12500.5") and compared in millionths.
  bool millionths = false;
  // What a sort by the column orders by, when that is not `value` itself:
  // the key its index holds, SQL over the row with no bound value, of the
  // value's order (an amount's millionths before the currency's factor, a
  // time as stored where the value shows it in local time).
  BoundSql sortValue{};
  // The index that reads the list's rows in the column's order, ties in the
  // list's order; the same name with "_ties" added reads them with the ties
  // the other way. Empty: none.
  std::string index{};
  // A number or an amount column whose value is the key times this factor
  // (above 0): a search of it finds its rows through the index by the key
  // it is. 0: none.
  std::int64_t factor = 0;
  ColumnSearch search = ColumnSearch::scan;
  std::string fullText{};  // text: the full-text table
  std::string fullTextColumn{};
  DateText dateText = DateText::key;  // date
  // choices: the key's values a search of `text` finds.
  std::function<DbResult<ListChoices>(DatabaseHelper& db, const QString& text)> choices{};
  // A column of one value on every row (a number): sorted, the list keeps
  // its order; searched, it holds every row or none.
  std::optional<std::int64_t> oneValue{};
};

// A list: what it reads, from where, which rows, its columns and its order.
struct SqlList {
  std::string select = "*";
  std::string from;   // a table, or a table and its joins
  std::string joins;  // joined after `from`'s table, which the indexes below read
  BoundSql where;     // the list's rows; empty for every row
  std::vector<SqlListColumn> columns;
  std::string order;  // the list's own order, e.g. "id DESC"
  // The index that reads the list's rows in its own order; empty: none.
  std::string orderIndex;
  // The number of the list's rows as kept beside them (a query of one row,
  // column "n"), read in place of counting them when nothing is searched;
  // empty to count.
  BoundSql keptTotal;
};

// What a screen asks of a list: each column's search text (empty for none),
// the sort in force and the page.
struct ListPageQuery {
  std::vector<QString> search;
  int sortColumn = -1;  // -1: none
  SortOrder sortOrder = SortOrder::none;
  int page = 0;
  int pageSize = 20;
};

// One page: its rows in list order, the page they are (the one asked for, or
// the last one when it lies beyond), the last page index (0 without rows) and
// the number of rows of every page.
struct ListPageRows {
  DbRows rows;
  int page = 0;
  int lastPage = 0;
  std::int64_t total = 0;
};

DbResult<ListPageRows> readListPage(DatabaseHelper& db, const SqlList& list, const ListPageQuery& query);

// Where one page of a list of `total` rows lies: the page asked for (or the
// last one when it lies beyond), the last page index (0 without rows), its
// first row and its number of rows. A page nearer the list's end than its
// start is read from the end, in the turned order, so that the last page
// costs what the first does (no long OFFSET): `offset` then counts from the
// end, and the rows read come back in the turned order.
struct PageWindow {
  int page = 0;
  int lastPage = 0;
  std::int64_t first = 0;
  std::int64_t size = 0;
  bool fromTheEnd = false;
  std::int64_t offset = 0;
};
PageWindow pageWindow(std::int64_t total, int page, int pageSize);

// A date search as a range of the key: the typed text can start no shown
// date of the year it begins with (none), it begins with none (scan: every
// row is tested), or the rows it can find lie in the key's texts from `low`
// (included) to `high` (excluded).
struct DateSearch {
  enum class Shape { scan, none, range };
  Shape shape = Shape::scan;
  std::string low;
  std::string high;
};
DateSearch dateSearchRange(const QString& typed, DateText form);

// The rows of the list with the query's searches, counted in SQL.
DbResult<std::int64_t> countListRows(DatabaseHelper& db, const SqlList& list, const ListPageQuery& query = {});

}  // namespace mezalo
