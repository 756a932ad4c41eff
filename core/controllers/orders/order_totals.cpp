#include "controllers/orders/order_totals.h"

#include <algorithm>

#include "records/orders/order_codes.h"
#include "util/json.h"
#include "util/price_helper.h"

namespace mezalo {

std::int64_t percentOfRounded(std::int64_t amount, std::int64_t percent) {
  const __int128 scaled = static_cast<__int128>(amount) * percent;
  // Integer division cuts toward zero; adding half first rounds halves away from it.
  return static_cast<std::int64_t>((scaled + (scaled < 0 ? -50 : 50)) / 100);
}

namespace {

// percent × amount / 100, cut toward zero.
std::int64_t percentOfTruncated(std::int64_t amount, std::int64_t percent) {
  return static_cast<std::int64_t>(static_cast<__int128>(amount) * percent / 100);
}

std::int64_t clubDiscountOf(const CrmWalletModel& club, std::int64_t subtotal) {
  const Money amount = club.amount.value_or(Money());
  // A percentage of the subtotal, cut toward zero, in whole integers.
  if (club.type == 0)
    return static_cast<std::int64_t>(static_cast<__int128>(subtotal) * amount.millionths() / (100 * Money::kScale));
  return amount.wholeUnits();
}

}  // namespace

TotalsResult calculateTotals(std::span<const SelectedFood> lines, const TotalsInput& in, TotalsPanel panel) {
  TotalsResult out{.panel = std::move(panel), .discountField = in.discount};
  TotalsPanel& p = out.panel;

  if (lines.empty()) {
    for (QString* field : {&p.subtotal, &p.discount, &p.tax, &p.payable, &p.remaining}) field->clear();
    p.subtotalAmount = p.discountAmount = p.taxAmount = p.payableAmount = p.remainingAmount = 0;
    out.discountField = 0;
    return out;
  }

  std::int64_t subtotal = 0;
  std::int64_t discount = in.typedDiscount ? in.discount : 0;
  for (const SelectedFood& line : lines) {
    subtotal += line.total;
    if (in.typedDiscount || line.discount <= 0) continue;
    if (line.discount_type == discount_type::kPercent)
      discount += percentOfTruncated(line.total, line.discount);
    else
      discount += line.discount * line.count;  // the amount is per unit
  }

  if (in.percentMode) {
    std::int64_t percent = in.discount;
    if (percent > 100) {
      percent = 100;
      out.discountField = 100;
      p.discount = QStringLiteral("100");
    }
    discount = percentOfRounded(subtotal, percent);
  }
  discount = std::clamp<std::int64_t>(discount, 0, std::max<std::int64_t>(subtotal, 0));

  if (!in.percentMode && !in.keepDiscountText) {
    p.discount = PriceHelper::format(discount);
    out.discountField = discount;
  }

  const std::int64_t club = (in.clubOn && in.club) ? clubDiscountOf(*in.club, subtotal) : 0;
  const std::int64_t tax = percentOfTruncated(subtotal - discount, in.taxRate);
  const std::int64_t payable = std::max<std::int64_t>(subtotal - discount + tax + in.serviceCharge - club, 0);
  const std::int64_t remaining = in.paid - payable;

  const auto shown = [](std::int64_t amount) { return PriceHelper::format(amount); };
  p.subtotal = shown(subtotal);
  p.club = shown(club);
  p.paid = shown(in.paid);
  p.tax = shown(tax);
  p.payable = shown(payable);
  p.remaining = shown(remaining);
  p.subtotalAmount = subtotal;
  p.discountAmount = discount;
  p.clubAmount = club;
  p.taxAmount = tax;
  p.payableAmount = payable;
  p.remainingAmount = remaining;
  return out;
}

}  // namespace mezalo
