#include "controllers/shell/sql_list_page.h"

#include <algorithm>

namespace mezalo {

namespace {

// The list's rows with the query's searches, as a WHERE clause (or none);
// false when no row can match (a number search that is no number).
bool appendFilter(BoundSql& sql, const SqlList& list, const ListPageQuery& query) {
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

}  // namespace

DbResult<std::int64_t> countListRows(DatabaseHelper& db, const SqlList& list, const ListPageQuery& query) {
  const bool searched = std::ranges::any_of(query.search, [](const QString& s) { return !s.isEmpty(); });
  if (!list.keptTotal.text.empty() && !searched) {
    auto row = db.queryFirst(list.keptTotal.text, list.keptTotal.params);
    if (!row) return std::unexpected(row.error());
    const Json* n = *row ? &(**row)["n"] : nullptr;
    return n && n->is_number_integer() ? n->get<std::int64_t>() : 0;
  }
  BoundSql sql;
  sql << "SELECT COUNT(*) AS n FROM " << list.from;
  if (!appendFilter(sql, list, query)) return 0;
  auto row = db.queryFirst(sql.text, sql.params);
  if (!row) return std::unexpected(row.error());
  if (!*row) return 0;
  const Json& n = (**row)["n"];
  return n.is_number_integer() ? n.get<std::int64_t>() : 0;
}

DbResult<ListPageRows> readListPage(DatabaseHelper& db, const SqlList& list, const ListPageQuery& query) {
  ListPageRows out;
  auto total = countListRows(db, list, query);
  if (!total) return std::unexpected(total.error());
  out.total = *total;
  const int pageSize = std::max(1, query.pageSize);
  out.lastPage = out.total == 0 ? 0 : static_cast<int>((out.total - 1) / pageSize);
  out.page = std::clamp(query.page, 0, out.lastPage);
  if (out.total == 0) return out;

  BoundSql sql;
  sql << "SELECT " << list.select << " FROM " << list.from;
  appendFilter(sql, list, query);
  sql << " ORDER BY ";
  const bool sorted = query.sortColumn >= 0 && static_cast<std::size_t>(query.sortColumn) < list.columns.size() &&
                      query.sortOrder != SortOrder::none &&
                      list.columns[static_cast<std::size_t>(query.sortColumn)].kind != ColumnKind::none;
  if (sorted) {
    sql << "(" << list.columns[static_cast<std::size_t>(query.sortColumn)].value << ")"
        << (query.sortOrder == SortOrder::inc ? " ASC, " : " DESC, ");
  }
  sql << list.order << " LIMIT ";
  sql.bind(static_cast<std::int64_t>(pageSize)) << " OFFSET ";
  sql.bind(static_cast<std::int64_t>(out.page) * pageSize);
  auto rows = db.query(sql.text, sql.params);
  if (!rows) return std::unexpected(rows.error());
  out.rows = std::move(*rows);
  return out;
}

}  // namespace mezalo
