#pragma once

// Codes of orders, people and money, shared by the records, the controllers
// and the screens.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/record.h"

namespace mezalo {

// The status of an order, as the order row carries it.
namespace order_status {
inline constexpr std::string_view kPending = "pending";
inline constexpr std::string_view kConfirmed = "confirmed";
inline constexpr std::string_view kProcessing = "processing";
inline constexpr std::string_view kPickedUp = "picked_up";
inline constexpr std::string_view kOutForDelivery = "out_for_delivery";
inline constexpr std::string_view kDelivered = "delivered";
inline constexpr std::string_view kCanceled = "canceled";
// Sent with a status change that completes an unpaid order; never stored.
inline constexpr std::string_view kUnpaidDelivered = "unpaid_delivered";

inline constexpr std::array<std::string_view, 7> kAll{kPending,        kConfirmed, kProcessing, kPickedUp,
                                                      kOutForDelivery, kDelivered, kCanceled};

// The Persian label of a status; "ندارد" for anything else, none included.
std::string_view label(std::string_view status);
inline std::string_view label(const char* status) { return label(std::string_view(status)); }
inline std::string_view label(const std::string& status) { return label(std::string_view(status)); }
inline std::string_view label(const std::optional<std::string>& status) {
  return status ? label(std::string_view(*status)) : label(std::string_view());
}
}  // namespace order_status

namespace order_type {
inline constexpr std::string_view kIndoor = "indoor";
inline constexpr std::string_view kTakeAway = "take_away";
}  // namespace order_type

namespace payment_status {
inline constexpr std::string_view kPaid = "paid";
inline constexpr std::string_view kUnpaid = "unpaid";
}  // namespace payment_status

// How a discount on a menu item or an order line is given.
namespace discount_type {
inline constexpr std::string_view kAmount = "amount";
inline constexpr std::string_view kPercent = "percent";
}  // namespace discount_type

// The kind of a person the business deals with (`type` of a `users` row).
enum class PersonType : std::int64_t { Customer = 0, Supplier = 1, Shareholder = 2, Employee = 3 };

// The kind of a money account of the restaurant (`type` of a `banks` row).
enum class AccountKind : std::int64_t { BankAccount = 0, CashBox = 1, PettyCash = 2 };
// "بانک", "صندوق", "تنخواه گردان"; empty for an unknown kind.
std::string_view accountKindLabel(std::int64_t kind);

enum class ChequeKind : std::int64_t { Issued = 1, Received = 2 };
enum class ChequeStatus : std::int64_t { NotPassed = 0, Passed = 1 };
// The status as the cheques list shows it: "پاس نشده" (0), "پاس شده" (1),
// "انتخاب کنید" for any other value or none.
std::string_view chequeStatusText(std::optional<std::int64_t> status);

// The type of a ledger entry. The service creates every entry and keeps the balances.
namespace ledger_entry_type {
inline constexpr std::int64_t kIncome = 0;
inline constexpr std::int64_t kPayment = 1;
inline constexpr std::int64_t kIncomeOther = 2;
inline constexpr std::int64_t kFee = 3;            // the fee of a payment part
inline constexpr std::int64_t kOutOfTurnover = 5;  // left out of an account's turnover
inline constexpr std::int64_t kCheque = 6;         // direction follows the cheque's kind
inline constexpr std::int64_t kExpense = 7;        // pays an expense
inline constexpr std::int64_t kStockPurchase = 8;  // pays a stock purchase

// Whether an entry of this type brings money in; a cheque entry asks its cheque's kind.
inline bool isMoneyIn(std::int64_t type, std::optional<ChequeKind> chequeKind = std::nullopt) {
  if (type == kIncome || type == kIncomeOther) return true;
  if (type == kCheque) return chequeKind == ChequeKind::Received;
  return false;
}
inline bool isMoneyOut(std::int64_t type, std::optional<ChequeKind> chequeKind = std::nullopt) {
  if (type == kPayment || type == kExpense || type == kStockPurchase) return true;
  if (type == kCheque) return chequeKind == ChequeKind::Issued;
  return false;
}
}  // namespace ledger_entry_type

// The kind of one part of a split payment.
enum class PaymentPartType : std::int64_t {
  BankAccount = 0,
  CashBox = 1,
  PettyCash = 2,
  ChequeIssued = 3,
  ChequeReceived = 4,
};

// The `bank_type` sent with a split payment.
namespace payment_purpose {
inline constexpr std::string_view kExpense = "7";
inline constexpr std::string_view kStockPurchase = "8";
}  // namespace payment_purpose

// The `type` of a payment to or from a person.
namespace person_transaction_type {
inline constexpr std::string_view kPaymentToPerson = "1";
inline constexpr std::string_view kReceiptFromPerson = "2";
}  // namespace person_transaction_type

// The ledger entries paying an order, a stock purchase or an expense: JSON
// text of a list of whole numbers ("[12,15]"). None is written "null".
using CycleIdList = std::vector<std::int64_t>;

// Reads a CycleIdList value: absent, null and the text "null" give none;
// otherwise the value must be text holding a list of whole numbers.
Result<std::optional<CycleIdList>> readCycleIdList(const Json& value);
// The JSON text of the list, or "null" for none.
std::string cycleIdListText(const std::optional<CycleIdList>& list);
// The tolerant reading of a CycleIdList text, for the texts kept as stored
// (stock purchases, expenses): every "[" and "]" removed, the rest split at
// ","; each piece, blanks around it ignored, is read as a whole number. Absent
// text, "", "[]" and "[ ]" give no id; a piece that is not a whole number is
// skipped (and reported on the debug console), so "[4, x]" gives 4.
CycleIdList readCycleIdListTolerant(const std::optional<std::string>& text);

}  // namespace mezalo
