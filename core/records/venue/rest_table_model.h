#pragma once

// A dining table (table `rest_tables`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct RestTableModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> rest_id;
  std::optional<std::int64_t> table_number;  // the number shown for the table
  std::optional<std::string> table_description;
  std::optional<std::int64_t> capacity;  // seats
  std::optional<std::int64_t> is_active;
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;

  static const FieldTable<RestTableModel>& fieldTable();
  static Result<RestTableModel> fromJson(const Json& map) { return readRecord<RestTableModel>(map); }
  Json toJson() const { return writeRecord(*this); }
  // The record text form followed by a line break.
  std::string toString() const { return recordText(toJson()) + "\n"; }
  bool operator==(const RestTableModel&) const = default;
};

}  // namespace mezalo
