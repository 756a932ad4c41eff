#include "controllers/shell/sql_list_page.h"

#include <algorithm>
#include <cmath>

#include "reports/order_reports.h"
#include "storage/bound_sql.h"

namespace mezalo {

namespace {

const BoundSql& keyOf(const SqlListColumn& column) {
  return column.sortValue.text.empty() ? column.value : column.sortValue;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The list's rows with the query's searches, as conditions.
struct Filter {
  BoundSql where;     // " WHERE ..." or empty
  bool none = false;  // no row can match
  // The first column searched through its index, and that index.
  int indexed = -1;
  std::string index;
  int searched = 0;                      // the columns searched
  std::optional<std::int64_t> keptRows;  // the rows of the one search, as counted
  // The columns whose search holds their key to one value: sorted by it,
  // the matches keep the list's order.
  std::vector<bool> pinned;
};

DbResult<Filter> filterOf(DatabaseHelper& db, const SqlList& list, const ListPageQuery& query) {
  Filter f;
  BoundSql& sql = f.where;
  auto condition = [&]() -> BoundSql& {
    sql << (sql.text.empty() ? " WHERE " : " AND ");
    return sql;
  };
  auto throughIndex = [&](std::size_t i) {
    if (f.indexed >= 0 || list.columns[i].index.empty()) return;
    f.indexed = static_cast<int>(i);
    f.index = list.columns[i].index;
  };
  f.pinned.assign(list.columns.size(), false);
  if (!list.where.text.empty()) condition() << "(" << list.where << ")";
  for (std::size_t i = 0; i < list.columns.size() && i < query.search.size(); ++i) {
    const QString& text = query.search[i];
    const SqlListColumn& column = list.columns[i];
    if (text.isEmpty() || column.kind == ColumnKind::none) continue;
    ++f.searched;
    if (column.kind == ColumnKind::number) {
      // The searched number as the column holds it: exact millionths of an
      // amount, or the number typed.
      std::optional<std::int64_t> whole;
      std::optional<double> number;
      if (column.millionths) {
        const auto amount = parseSearchMoney(text);
        if (!amount) {
          f.none = true;
          return f;
        }
        whole = amount->millionths();
      } else {
        number = parseSearchNumber(text);
        if (!number) {
          f.none = true;
          return f;
        }
        if (std::trunc(*number) == *number && std::fabs(*number) < 9.0e18) whole = static_cast<std::int64_t>(*number);
      }
      if (column.oneValue) {
        // Every row or none.
        if (whole != column.oneValue) {
          f.none = true;
          return f;
        }
        --f.searched;
        continue;
      }
      if (column.search == ColumnSearch::key && column.factor > 0 && !column.sortValue.text.empty()) {
        // The key it is, through the column's index; none when it is no
        // whole multiple of the factor.
        if (!whole || *whole % column.factor != 0) {
          f.none = true;
          return f;
        }
        condition() << "(" << keyOf(column) << ") = ";
        sql.bind(*whole / column.factor);
        throughIndex(i);
        f.pinned[i] = true;
        continue;
      }
      condition() << "(" << column.value << ") = ";
      if (whole)
        sql.bind(*whole);
      else
        sql.bind(*number);
      continue;
    }
    const std::string typed = text.toStdString();
    switch (column.search) {
      case ColumnSearch::text:
        if (text.toUcs4().size() >= 3 && !column.fullText.empty()) {
          condition() << "(" << keyOf(column) << ") IN (SELECT " << column.fullTextColumn << " FROM " << column.fullText
                      << " WHERE " << column.fullTextColumn << " MATCH ";
          sql.bind(ftsPhrase(typed)) << ")";
          throughIndex(i);
        }
        break;
      case ColumnSearch::date: {
        const DateSearch range = dateSearchRange(text, column.dateText);
        if (range.shape == DateSearch::Shape::none) {
          f.none = true;
          return f;
        }
        if (range.shape == DateSearch::Shape::range) {
          condition() << "(" << keyOf(column) << ") >= ";
          sql.bind(range.low) << " AND (" << keyOf(column) << ") < ";
          sql.bind(range.high);
          throughIndex(i);
        }
        break;
      }
      case ColumnSearch::choices: {
        if (!column.choices) break;
        auto found = column.choices(db, text);
        if (!found) return std::unexpected(found.error());
        if (found->values.empty()) {
          f.none = true;
          return f;
        }
        if (found->values.size() == 1) {
          condition() << "(" << keyOf(column) << ") = ";
          sql.bind(found->values.front());
        } else {
          condition() << "(" << keyOf(column) << ") IN (SELECT value FROM json_each(";
          sql.bind(encodeCompact(found->values)) << "))";
        }
        f.keptRows = found->rows;
        throughIndex(i);
        f.pinned[i] = found->values.size() == 1;
        // The values found are the column's own: nothing more to test.
        continue;
      }
      case ColumnSearch::scan:
      case ColumnSearch::key:
        break;
    }
    condition() << "instr(" << column.value << ", ";
    sql.bind(typed) << ") > 0";
  }
  if (f.searched != 1) f.keptRows.reset();
  return f;
}

// The order clause with each term's direction turned: "id DESC" reads
// "id ASC". A term without a direction ascends, so it descends turned.
std::string reversedOrder(const std::string& order) {
  std::string out;
  std::size_t start = 0;
  while (start <= order.size()) {
    std::size_t end = order.find(',', start);
    if (end == std::string::npos) end = order.size();
    std::string term = order.substr(start, end - start);
    while (!term.empty() && term.front() == ' ') term.erase(0, 1);
    while (!term.empty() && term.back() == ' ') term.pop_back();
    if (!term.empty()) {
      if (!out.empty()) out += ", ";
      if (term.ends_with(" DESC"))
        out += term.substr(0, term.size() - 5) + " ASC";
      else if (term.ends_with(" ASC"))
        out += term.substr(0, term.size() - 4) + " DESC";
      else
        out += term + " DESC";
    }
    start = end + 1;
  }
  return out;
}

DbResult<std::int64_t> firstCount(DatabaseHelper& db, const BoundSql& sql) {
  auto row = db.queryFirst(sql.text, sql.params);
  if (!row) return std::unexpected(row.error());
  const Json* n = *row && !(**row).empty() ? &(**row).begin().value() : nullptr;
  return n && n->is_number_integer() ? n->get<std::int64_t>() : 0;
}

DbResult<std::int64_t> countFiltered(DatabaseHelper& db, const SqlList& list, const Filter& filter) {
  if (filter.none) return 0;
  if (filter.keptRows) return *filter.keptRows;
  if (!list.keptTotal.text.empty() && filter.searched == 0) return firstCount(db, list.keptTotal);
  BoundSql sql;
  sql << "SELECT COUNT(*) AS n FROM " << list.from;
  const std::string& index = filter.index.empty() ? list.orderIndex : filter.index;
  if (!index.empty()) sql << " INDEXED BY " << index;
  sql << list.joins << filter.where;
  return firstCount(db, sql);
}

// Whether the list's order runs up (its first term ascends).
bool listRunsUp(const SqlList& list) {
  const std::size_t comma = list.order.find(',');
  const std::string first = list.order.substr(0, comma);
  return first.find(" DESC") == std::string::npos;
}

}  // namespace

DateSearch dateSearchRange(const QString& typed, DateText form) {
  DateSearch out;
  const QChar separator = form == DateText::jalaliDay ? QLatin1Char('/') : QLatin1Char('-');
  if (typed.size() < 5 || typed[4] != separator) return out;
  for (int i = 0; i < 4; ++i)
    if (!isDigit(typed[i])) return out;
  const int year = typed.left(4).toInt();
  if (form == DateText::key) {
    // A prefix of the key's own text: the texts from it to the next.
    QString after = typed;
    after[after.size() - 1] = QChar(after.back().unicode() + 1);
    out.shape = DateSearch::Shape::range;
    out.low = typed.toStdString();
    out.high = after.toStdString();
    return out;
  }
  // The days of the year whose shown text the typed text can start (or, in
  // local time, that the typed text starts with, a time after it), then the
  // key's texts of those days, of times kept in local time or in UTC.
  QDate first, last;
  auto consider = [&](QDate day, const QString& dayText) {
    const bool fits = dayText.startsWith(typed) ||
                      (form == DateText::local && typed.startsWith(dayText + QLatin1Char(' '))) || typed == dayText;
    if (!fits) return;
    if (!first.isValid()) first = day;
    last = day;
  };
  if (form == DateText::jalaliDay) {
    const QDate start = fromJalali({year, 1, 1});
    const QDate end = fromJalali({year + 1, 1, 1});
    if (!start.isValid() || !end.isValid()) return {DateSearch::Shape::none, {}, {}};
    for (QDate d = start; d < end; d = d.addDays(1)) consider(d, QString::fromStdString(jalaliText(toJalali(d))));
  } else {
    const QDate start(year, 1, 1);
    if (!start.isValid()) return {DateSearch::Shape::none, {}, {}};
    for (QDate d = start; d.year() == year; d = d.addDays(1)) consider(d, d.toString(Qt::ISODate));
  }
  out.shape = DateSearch::Shape::none;
  if (!first.isValid()) return out;
  // A local day's times kept in UTC lie on it, the day before or the day
  // after (offsets run from -12 to +14 hours).
  out.shape = DateSearch::Shape::range;
  out.low = first.addDays(-1).toString(Qt::ISODate).toStdString();
  out.high = last.addDays(2).toString(Qt::ISODate).toStdString();
  return out;
}

DbResult<std::int64_t> countListRows(DatabaseHelper& db, const SqlList& list, const ListPageQuery& query) {
  auto filter = filterOf(db, list, query);
  if (!filter) return std::unexpected(filter.error());
  return countFiltered(db, list, *filter);
}

PageWindow pageWindow(std::int64_t total, int page, int pageSize) {
  PageWindow w;
  const int size = std::max(1, pageSize);
  w.lastPage = total > 0 ? static_cast<int>((total - 1) / size) : 0;
  w.page = std::clamp(page, 0, w.lastPage);
  w.first = std::int64_t{w.page} * size;
  w.size = std::max<std::int64_t>(0, std::min<std::int64_t>(size, total - w.first));
  const std::int64_t end = w.first + w.size;
  w.fromTheEnd = w.first > total - end;  // nearer the end than the start
  w.offset = w.fromTheEnd ? total - end : w.first;
  return w;
}

DbResult<ListPageRows> readListPage(DatabaseHelper& db, const SqlList& list, const ListPageQuery& query) {
  ListPageRows out;
  auto filtered = filterOf(db, list, query);
  if (!filtered) return std::unexpected(filtered.error());
  const Filter& filter = *filtered;
  auto total = countFiltered(db, list, filter);
  if (!total) return std::unexpected(total.error());
  out.total = *total;
  const PageWindow window = pageWindow(out.total, query.page, query.pageSize);
  out.lastPage = window.lastPage;
  out.page = window.page;
  if (out.total == 0) return out;

  const bool fromTheEnd = window.fromTheEnd;
  // A sort by a column of one value, or by one a search holds to one value,
  // keeps the list's order.
  const bool sorted = query.sortColumn >= 0 && static_cast<std::size_t>(query.sortColumn) < list.columns.size() &&
                      query.sortOrder != SortOrder::none &&
                      list.columns[static_cast<std::size_t>(query.sortColumn)].kind != ColumnKind::none &&
                      !list.columns[static_cast<std::size_t>(query.sortColumn)].oneValue &&
                      !filter.pinned[static_cast<std::size_t>(query.sortColumn)];
  const SqlListColumn* sortColumn = sorted ? &list.columns[static_cast<std::size_t>(query.sortColumn)] : nullptr;
  // The index that reads the page in order: the sort's, with the ties of the
  // list's order running its way or the other; or the list's own. A search
  // through an index of another column reads its matches through it, sorted
  // after, unless so many match that walking the list's order meets a page
  // of them sooner than reading them all.
  const auto ordered = [&](const std::string& index) {
    if (!sortColumn || index.empty() || index == list.orderIndex) return index;
    return (query.sortOrder == SortOrder::inc) != listRunsUp(list) ? index + "_ties" : index;
  };
  const std::string alongSort = sortColumn ? ordered(sortColumn->index) : list.orderIndex;
  std::string index = alongSort;
  bool notIndexed = false;  // the table itself, in its rowid's order
  if (filter.indexed >= 0 && (!sortColumn || sortColumn != &list.columns[static_cast<std::size_t>(filter.indexed)])) {
    index = filter.index;
    if ((!sortColumn || !sortColumn->index.empty()) && !list.keptTotal.text.empty()) {
      auto listRows = firstCount(db, list.keptTotal);
      if (!listRows) return std::unexpected(listRows.error());
      const std::int64_t reach = window.offset + window.size;
      if (reach * *listRows / out.total < out.total) {
        index = alongSort;
        notIndexed = index.empty();
      }
    }
  } else if (filter.indexed >= 0) {
    index = ordered(filter.index);
  }
  BoundSql sql;
  sql << "SELECT " << list.select << " FROM " << list.from;
  if (!index.empty()) sql << " INDEXED BY " << index;
  if (notIndexed) sql << " NOT INDEXED";
  sql << list.joins << filter.where;
  // A search that holds the list's own order key to one value finds one row.
  bool oneRow = false;
  for (std::size_t i = 0; i < list.columns.size(); ++i)
    oneRow = oneRow || (filter.pinned[i] && !list.orderIndex.empty() && list.columns[i].index == list.orderIndex);
  if (oneRow) {
    sql << " LIMIT ";
    sql.bind(window.size) << " OFFSET ";
    sql.bind(window.offset);
    auto one = db.query(sql.text, sql.params);
    if (!one) return std::unexpected(one.error());
    out.rows = std::move(*one);
    return out;
  }
  sql << " ORDER BY ";
  if (sortColumn) {
    const bool ascending = (query.sortOrder == SortOrder::inc) != fromTheEnd;
    sql << "(" << keyOf(*sortColumn) << ")" << (ascending ? " ASC" : " DESC");
  }
  // The list's order breaks the sort's ties, unless the sorted column is the
  // list's order itself (its index is the list's).
  if (!sortColumn || sortColumn->index.empty() || sortColumn->index != list.orderIndex)
    sql << (sortColumn ? ", " : "") << (fromTheEnd ? reversedOrder(list.order) : list.order);
  sql << " LIMIT ";
  sql.bind(window.size) << " OFFSET ";
  sql.bind(window.offset);
  auto rows = db.query(sql.text, sql.params);
  if (!rows) return std::unexpected(rows.error());
  out.rows = std::move(*rows);
  if (fromTheEnd) std::reverse(out.rows.begin(), out.rows.end());
  return out;
}

}  // namespace mezalo
