#include "controllers/shell/sql_list_page.h"

#include <algorithm>

namespace mezalo {

namespace {

// The list's rows with the query's searches, as a WHERE clause (or none);
// false when no row can match (a number search that is no number). `index`
// (when given) is set to the index a search reads its rows through.
bool appendFilter(BoundSql& sql, const SqlList& list, const ListPageQuery& query, std::string* index = nullptr) {
  bool first = true;
  auto condition = [&]() -> BoundSql& {
    sql << (first ? " WHERE " : " AND ");
    first = false;
    return sql;
  };
  if (!list.where.text.empty()) condition() << "(" << list.where << ")";
  for (std::size_t i = 0; i < list.columns.size() && i < query.search.size(); ++i) {
    const QString& text = query.search[i];
    const SqlListColumn& column = list.columns[i];
    if (text.isEmpty() || column.kind == ColumnKind::none) continue;
    if (column.kind == ColumnKind::number && column.millionths) {
      const auto amount = parseSearchMoney(text);
      if (!amount) return false;
      if (column.factor > 0 && !column.sortValue.text.empty() && !column.index.empty()) {
        // The stored amount it is, through the column's index; none when
        // the factor does not divide it.
        if (amount->millionths() % column.factor != 0) return false;
        condition() << "(" << column.sortValue << ") = ";
        sql.bind(Money::fromMillionths(amount->millionths() / column.factor).decimalText());
        if (index && index->empty()) *index = column.index;
      }
      condition() << "(" << column.value << ") = ";
      sql.bind(amount->millionths());
    } else if (column.kind == ColumnKind::number) {
      const auto wanted = parseSearchNumber(text);
      if (!wanted) return false;
      condition() << "(" << column.value << ") = ";
      sql.bind(*wanted);
    } else {
      condition() << "instr(" << column.value << ", ";
      sql.bind(text.toStdString()) << ") > 0";
    }
  }
  return true;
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

}  // namespace

DbResult<std::int64_t> countListRows(DatabaseHelper& db, const SqlList& list, const ListPageQuery& query) {
  const bool searched = std::ranges::any_of(query.search, [](const QString& s) { return !s.isEmpty(); });
  if (!list.keptTotal.text.empty() && !searched) {
    auto row = db.queryFirst(list.keptTotal.text, list.keptTotal.params);
    if (!row) return std::unexpected(row.error());
    const Json* n = *row ? &(**row)["n"] : nullptr;
    return n && n->is_number_integer() ? n->get<std::int64_t>() : 0;
  }
  BoundSql filter;
  std::string index;
  if (!appendFilter(filter, list, query, &index)) return 0;
  BoundSql sql;
  sql << "SELECT COUNT(*) AS n FROM " << list.from;
  if (!index.empty()) sql << " INDEXED BY " << index;
  sql << list.joins << filter;
  auto row = db.queryFirst(sql.text, sql.params);
  if (!row) return std::unexpected(row.error());
  if (!*row) return 0;
  const Json& n = (**row)["n"];
  return n.is_number_integer() ? n.get<std::int64_t>() : 0;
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
  auto total = countListRows(db, list, query);
  if (!total) return std::unexpected(total.error());
  out.total = *total;
  const PageWindow window = pageWindow(out.total, query.page, query.pageSize);
  out.lastPage = window.lastPage;
  out.page = window.page;
  if (out.total == 0) return out;

  const bool fromTheEnd = window.fromTheEnd;
  const bool sorted = query.sortColumn >= 0 && static_cast<std::size_t>(query.sortColumn) < list.columns.size() &&
                      query.sortOrder != SortOrder::none &&
                      list.columns[static_cast<std::size_t>(query.sortColumn)].kind != ColumnKind::none;
  const SqlListColumn* sortColumn = sorted ? &list.columns[static_cast<std::size_t>(query.sortColumn)] : nullptr;
  // The index that reads the page in order: the sort's, with the ties of the
  // list's order (which runs up unless its first term descends) running its
  // way or the other; or the list's own. A search through an index reads its
  // matches through it, sorted after unless the sort is its own column's.
  BoundSql filter;
  std::string searchIndex;
  appendFilter(filter, list, query, &searchIndex);
  std::string index = list.orderIndex;
  if (sortColumn) {
    const bool listUp =
        list.order.find(" DESC") == std::string::npos || list.order.find(',') < list.order.find(" DESC");
    index = sortColumn->index;
    if (!index.empty() && index != list.orderIndex && (query.sortOrder == SortOrder::inc) != listUp) index += "_ties";
  }
  if (!searchIndex.empty() && (!sortColumn || sortColumn->index != searchIndex)) index = searchIndex;
  BoundSql sql;
  sql << "SELECT " << list.select << " FROM " << list.from;
  if (!index.empty()) sql << " INDEXED BY " << index;
  sql << list.joins << filter;
  sql << " ORDER BY ";
  if (sortColumn) {
    const bool ascending = (query.sortOrder == SortOrder::inc) != fromTheEnd;
    sql << "(" << (sortColumn->sortValue.text.empty() ? sortColumn->value : sortColumn->sortValue) << ")"
        << (ascending ? " ASC, " : " DESC, ");
  }
  sql << (fromTheEnd ? reversedOrder(list.order) : list.order) << " LIMIT ";
  sql.bind(window.size) << " OFFSET ";
  sql.bind(window.offset);
  auto rows = db.query(sql.text, sql.params);
  if (!rows) return std::unexpected(rows.error());
  out.rows = std::move(*rows);
  if (fromTheEnd) std::reverse(out.rows.begin(), out.rows.end());
  return out;
}

}  // namespace mezalo
