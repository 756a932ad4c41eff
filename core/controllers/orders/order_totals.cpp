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
    for (QString* field : {&p.subtotal, &p.discount, &p.tax, &p.payable, &p.remaining}) field->clear();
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
    Money percent = in.discount;
    if (percent > Money::whole(100)) {
      percent = Money::whole(100);
      out.discountField = Money::whole(100);
      p.discount = QStringLiteral("100");
    }
    discount = subtotal.percentToWholeRoundingHalfAway(percent);
  }
  discount = std::clamp(discount, Money(), std::max(subtotal, Money()));

  // A typed amount beyond the subtotal counts as the subtotal: the field
  // shows what counts (and what the order stores), not what was typed.
  const bool typedBeyond = in.typedDiscount && discount != in.discount;
  if (!in.percentMode && (!in.keepDiscountText || typedBeyond)) {
    p.discount = PriceHelper::format(discount);
    out.discountField = discount;
  }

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
