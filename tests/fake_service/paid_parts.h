#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <string>

#include "fake_service/fake_service.h"
#include "util/json.h"

namespace fake {

class QueueRoutes;

// The stamp of every row the stores below write.
inline constexpr const char* kPaidStoredAt = "2024-05-01T10:00:00.000000Z";

// A request body's values as the service reads them: a whole number sent as a
// number or as its text (a decimal rounded), a decimal sent either way, and
// a value as sent (null when absent).
std::optional<std::int64_t> bodyWhole(const mezalo::Json& map, const char* key);
std::optional<double> bodyDecimal(const mezalo::Json& map, const char* key);
mezalo::Json bodyValue(const mezalo::Json& map, const char* key);
mezalo::Json wholeOrNull(const std::optional<std::int64_t>& value);

QByteArray compactBody(const mezalo::Json& body);
// A 422 with one "validation" error.
Reply validationRefusal(const std::string& message);
// The list of payment parts a body carries as text in "parts" (none: an
// empty list); none when that text is no list.
std::optional<mezalo::Json> bodyParts(const mezalo::Json& body);

// The ledger rows of something paid in parts (an expense, a stock purchase),
// written through QueueRoutes::putRow: one entry per part (`financial_cycle`,
// of `entryType`, from id `firstEntryId`): an account part an entry and, with
// a fee, a fee entry (type 3) naming it by `relation_id`; a cheque part an
// issued cheque (`cheques`, from id `firstChequeId`) and its entry (type 6).
// A part carrying `id` (`fee_id`, `cheque_id`) rewrites those rows. An
// account the service holds loses the money paid from it and gets back that
// of an entry rewritten or deleted.
class PaidParts {
public:
  struct Ledger {
    int entryType;  // 7: an expense; 8: a stock purchase
    std::int64_t firstEntryId;
    std::int64_t firstChequeId;
  };
  PaidParts(QueueRoutes& data, Ledger ledger) : data_(data), ledger_(ledger) {}

  // Writes the parts' rows; the ids of their entries (fees left out).
  mezalo::Json write(const mezalo::Json& parts, const mezalo::Json& person, const mezalo::Json& date);
  // Gives an entry's money back to its account and marks it deleted.
  void drop(std::int64_t entryId);

  std::optional<mezalo::Json> held(const std::string& table, std::int64_t id) const;
  std::int64_t nextIdIn(const std::string& table, std::int64_t from) const;

private:
  // Adds `delta` to the account's balance when it is held; its balance afterwards.
  std::optional<double> move(std::optional<std::int64_t> accountId, double delta);
  // Gives an entry's money back to its account (the entry is rewritten next).
  void giveBack(std::optional<std::int64_t> entryId);

  QueueRoutes& data_;
  Ledger ledger_;
};

}  // namespace fake
