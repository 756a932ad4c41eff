#pragma once

// Codes of the venue, its printing setup and its staff roles.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "util/error.h"

namespace mezalo {

// The restaurant's kind. It picks the menu wording and the side-bar groups,
// how add-ons are costed, and whether thermal receipts are printed.
// A restaurant row without a kind counts as 0.
namespace vendor_type {
inline constexpr std::int64_t kRestaurant = 0;  // food wording, thermal receipts
inline constexpr std::int64_t kShop = 1;
inline constexpr std::int64_t kStockCosted = 2;  // add-ons priced at their last purchase

inline std::int64_t of(const std::optional<std::int64_t>& stored) { return stored.value_or(kRestaurant); }
inline bool usesFoodWording(std::int64_t type) { return type == kRestaurant; }
inline bool printsThermalReceipts(std::int64_t type) { return type == kRestaurant; }
inline bool costsAddOnsFromStock(std::int64_t type) { return type == kStockCosted; }
}  // namespace vendor_type

// What a print run produces.
enum class ReceiptKind : int {
  Customer = 0,            // the customer receipt
  Kitchen = 1,             // the kitchen ticket
  Both = 2,                // customer receipt and kitchen ticket
  A4Invoice = 3,           // the A4 invoice
  PerCategory = 4,         // kitchen tickets per category printer
  BothAndPerCategory = 5,  // both, and per category printer
};
// The stored default print kind: -1 asks each time, else 0 to 4.
inline constexpr int kAskReceiptKindEachTime = -1;

// The role of a printer assignment; equal to the position of its PrintingType.
enum class PrinterRole : int {
  Customer = 0,  // customer receipts
  Kitchen = 1,   // kitchen tickets
  Category = 2,  // the kitchen tickets of one menu category
};

// The automatic-printing kinds, in their fixed order.
class PrintingType {
public:
  enum Value : int { customer = 0, restaurant = 1, category = 2 };

  constexpr PrintingType() = default;
  constexpr PrintingType(Value v) : value_(v) {}  // NOLINT(google-explicit-constructor)

  static constexpr std::array<Value, 3> kAll{customer, restaurant, category};

  // The kind at that position; fails for anything outside 0 to 2.
  static Result<PrintingType> fromInt(std::int64_t position);

  constexpr Value value() const { return value_; }
  constexpr int position() const { return static_cast<int>(value_); }
  // The receipt kind this kind prints.
  constexpr ReceiptKind code() const {
    switch (value_) {
      case customer:
        return ReceiptKind::Customer;
      case restaurant:
        return ReceiptKind::Kitchen;
      case category:
        return ReceiptKind::PerCategory;
    }
    return ReceiptKind::Customer;
  }
  // Printers of a category kind each carry a menu category.
  constexpr bool isCategory() const { return value_ == category; }
  // "customer", "restaurant" or "category".
  std::string_view name() const;
  // The word the printer settings show after "فاکتور ".
  std::string_view label() const;
  // "PrintingType.customer" and so on.
  std::string toString() const;

  constexpr bool operator==(const PrintingType&) const = default;

private:
  Value value_ = customer;
};

// The 0/1 module keys of a role, in the order a role row carries them.
inline constexpr std::array<std::string_view, 14> kRoleFlagKeys{
    "pos",       "mobile_app", "tables",        "waiter", "food",   "customers", "take_away",
    "inventory", "acounting",  "discount_code", "crm",    "orders", "reports",   "setting"};

enum class RoleFlag : int {
  Pos,
  MobileApp,
  Tables,
  Waiter,
  Food,
  Customers,
  TakeAway,
  Inventory,
  Accounting,
  DiscountCode,
  Crm,
  Orders,
  Reports,
  Setting,
};

}  // namespace mezalo
