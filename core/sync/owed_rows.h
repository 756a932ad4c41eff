#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "storage/database_helper.h"

namespace mezalo {

// Rows of the live channel the device set aside and still owes itself.
//
// While an order has a request in the queue, the service's copies of it and
// of its lines are not stored (they would overwrite the counter's newer
// copy). Other rows of the same frame still raise the table's update code, so
// the set-aside rows would never be sent again. Each is remembered (table,
// id, code) until a copy of that row at least as new is stored; meanwhile
// the exchanges ask for the table from just below the oldest such code.
// Kept on disk: a restart owes the same rows.
class OwedRows {
public:
  static constexpr const char* kConfigName = "owed_rows";

  explicit OwedRows(DatabaseHelper& db);

  // A row of `table` was set aside.
  void owe(const std::string& table, std::int64_t id, std::int64_t code);
  // Rows of `table` were stored: those at least as new as an owed copy settle it.
  void stored(const std::string& table, const std::vector<Json>& rows);
  // Lowers each table's code (table -> code, as exchanged) below its oldest owed row.
  void lower(Json& codes) const;
  bool empty() const { return owed_.empty(); }

private:
  void save();

  DatabaseHelper& db_;
  std::map<std::string, std::map<std::int64_t, std::int64_t>> owed_;  // table -> id -> code
};

}  // namespace mezalo
