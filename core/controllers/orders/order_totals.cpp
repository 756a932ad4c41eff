#include "controllers/orders/order_totals.h"

#include <algorithm>

#include "records/orders/order_codes.h"
#include "util/json.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

Money clubDiscountOf(const CrmWalletModel& club, Money subtotal) {
  const Money amount = club.amount.value_or(Money());
  // A percentage of the subtotal, or the fixed amount, cut toward zero to whole units.
  if (club.type == 0) return subtotal.percentToWholeTowardZero(amount);
  return Money::whole(amount.wholeUnits());
}

}  // namespace

TotalsResult calculateTotals(std::span<const SelectedFood> lines, const TotalsInput& in, TotalsPanel panel) {
  TotalsResult out{.panel = std::move(panel), .discountField = in.discount};
  TotalsPanel& p = out.panel;

  if (lines.empty()) {
    for (QString* field : {&p.subtotal, &p.discount, &p.appliedDiscount, &p.tax, &p.payable, &p.remaining})
      field->clear();
    p.subtotalAmount = p.discountAmount = p.taxAmount = p.payableAmount = p.remainingAmount = Money();
    out.discountField = Money();
    return out;
  }

  Money subtotal;
  Money discount = in.typedDiscount ? in.discount : Money();
  for (const SelectedFood& line : lines) {
    subtotal += line.total;
    if (in.typedDiscount || line.discount <= Money()) continue;
    if (line.discount_type == discount_type::kPercent)
      discount += line.total.percentToWholeTowardZero(line.discount);
    else
      discount += line.discount * line.count;  // the amount is per unit
  }

  if (in.percentMode) {
    // The field holds a whole percentage (what typeDiscount keeps of the text).
    discount = subtotal.percentToWholeRoundingHalfAway(in.discount);
  }
  discount = std::clamp(discount, Money(), std::max(subtotal, Money()));

  // The field keeps what was typed; without a typed discount it shows the
  // lines' own discounts.
  if (!in.percentMode && !in.keepDiscountText) {
    const Money shown = in.typedDiscount ? in.discount : discount;
    p.discount = PriceHelper::format(shown);
    out.discountField = shown;
  }
  // What was typed does not apply whole: the applied discount stands beside it.
  const bool capped = in.percentMode ? in.discount > Money::whole(100) : in.typedDiscount && discount != in.discount;
  p.appliedDiscount = capped ? PriceHelper::format(discount) : QString();

  const Money club = (in.clubOn && in.club) ? clubDiscountOf(*in.club, subtotal) : Money();
  const Money tax = (subtotal - discount).percentToWholeTowardZero(Money::whole(in.taxRate));
  const Money payable = std::max(subtotal - discount + tax + in.serviceCharge - club, Money());
  const Money remaining = in.paid - payable;

  const auto shown = [](Money amount) { return PriceHelper::format(amount); };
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
