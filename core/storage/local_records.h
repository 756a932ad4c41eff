#pragma once

#include <string_view>
#include <vector>

#include "platform/logging.h"
#include "storage/database_helper.h"
#include "util/json.h"
#include "util/json_keys.h"

namespace mezalo {

// The rows as records. A row that its record cannot read is left out and
// logged with `who`, so one bad row never hides the others.
template <class R>
std::vector<R> recordsOfRows(const DbRows& rows, const char* who) {
  std::vector<R> out;
  out.reserve(rows.size());
  for (const Json& row : rows) {
    auto record = R::fromJson(row);
    if (!record) {
      qCWarning(lcStorage).noquote() << who << "skipped a row that cannot be read:" << record.error().message;
      continue;
    }
    out.push_back(std::move(*record));
  }
  return out;
}

// Reads the rows of a query as records (recordsOfRows); a database error
// reaches the caller.
template <class R>
DbResult<std::vector<R>> loadLocalRecords(DatabaseHelper& db, std::string_view sql, const char* who,
                                          const DbParams& params = {}) {
  auto rows = db.query(sql, params);
  if (!rows) return std::unexpected(rows.error());
  return recordsOfRows<R>(*rows, who);
}

}  // namespace mezalo
