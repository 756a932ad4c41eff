#pragma once
// The two groups of table layouts that make up the schema.

#include "storage/database_schema.h"

namespace mezalo::schema_tables {

// Session, staff, settings, venue, menu, orders, the queue and device rows.
std::span<const TableDef> venueMenuAndOrderTables();
// People, money, stock, expenses, the customer club and support.
std::span<const TableDef> peopleMoneyStockTables();

}  // namespace mezalo::schema_tables
