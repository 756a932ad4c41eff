#pragma once

// Running out of room for the local database, said in words a cashier
// understands.

#include <QString>
#include <cstdint>

#include "util/error.h"

namespace mezalo {

// The free space the store needs beyond its own size: the write-ahead log's
// bound (DatabaseHelper::kWalCheckpointPages pages and the last transaction)
// and room for the database to grow by a day of orders.
inline constexpr std::int64_t kFreeSpaceNeededBytes = 4 * 1024 * 1024;

// Whether the error is a write that failed for lack of space or an I/O error.
bool isOutOfSpace(const Error& error);

// "The disk is full and nothing was saved", with the free space needed.
QString outOfSpaceMessage();

}  // namespace mezalo
