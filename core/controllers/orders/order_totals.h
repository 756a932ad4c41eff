#pragma once

// The totals panel of the order screen, computed from the cart lines and the
// panel's inputs. Pure: the same lines and inputs always give the same texts.
//
// All money is Money in the stored currency (toman), whole units as an
// order keeps them. The discount, service charge and paid amount are held as
// stored amounts; the texts show
// every amount through PriceHelper::format, so a change of the display
// currency changes what is shown, never what is counted.

#include <QString>
#include <cstdint>
#include <span>

#include "records/club/crm_wallet_model.h"
#include "records/orders/selected_food.h"

namespace mezalo {

// What the panel reads besides the lines.
struct TotalsInput {
  // The discount field's value: a stored amount, or in percent mode a whole percentage.
  Money discount{};
  Money serviceCharge{};     // stored amount
  Money paid{};              // stored amount
  std::int64_t taxRate = 0;  // the restaurant's whole percentage; 0 without a restaurant
  // The chosen club discount; counted only while `clubOn`. Not owned.
  const CrmWalletModel* club = nullptr;
  bool percentMode = false;    // the discount field holds a percentage of the subtotal
  bool typedDiscount = false;  // the typed amount replaces the lines' own discounts
  bool clubOn = false;
  // The discount field keeps its text (the cashier is typing in it).
  bool keepDiscountText = false;
};

// The nine fields of the panel and the amounts behind them.
struct TotalsPanel {
  QString subtotal;
  QString discount;
  // The discount applied, shown beside the typed one where the two differ (an
  // amount typed above the subtotal, a percentage above 100); empty where
  // what was typed is what applies.
  QString appliedDiscount;
  QString club;
  QString serviceCharge;  // written only when an order is loaded, never by a run
  QString tax;
  QString rounding;  // never written: no rounding applies
  QString payable;
  QString paid;
  QString remaining;

  // Stored amounts of the last run over a non-empty cart; 0 after an empty one.
  Money subtotalAmount{};
  Money discountAmount{};
  Money clubAmount{};
  Money taxAmount{};
  Money payableAmount{};
  Money remainingAmount{};

  bool operator==(const TotalsPanel&) const = default;
};

struct TotalsResult {
  TotalsPanel panel;
  // The discount field's value after the run: the lines' own discounts when
  // the field is rewritten with them, 0 when the cart is empty (the field is
  // cleared); otherwise the input's value, what the cashier typed.
  Money discountField{};
};

// One run over the cart, starting from the panel as it stands.
//
// An empty cart clears the subtotal, discount, tax, payable and remaining
// fields and leaves the others as they were. Otherwise:
// - subtotal l: the sum of the lines' totals (add-on lines included);
// - discount h: the typed amount when `typedDiscount`, else the lines' own
//   discounts: a percent discount is discount × total / 100 cut toward zero
//   (Money::percentToWholeTowardZero), an amount discount is per unit
//   (discount × count); in percent mode h is p × l / 100 rounded half away
//   from zero (percentToWholeRoundingHalfAway), p the whole percentage typed.
//   h is kept within [0, l] (a typed amount above the subtotal, or a
//   percentage above 100, applies as the subtotal), so the tax is never
//   negative;
// - club m: a percentage (type 0) of l cut toward zero to whole units, or a
//   fixed amount cut toward zero to whole units;
// - tax o: rate × (l − h) / 100 cut toward zero (the club does not lower it);
// - payable t: l − h + o + service charge − m, at least 0;
// - remaining: paid − t.
// The discount field keeps what the cashier typed, an amount or a percentage,
// whatever the cart becomes: each run applies it anew, capped at the
// subtotal, and where the applied h differs from it `appliedDiscount` shows h
// beside it. Outside percent mode and without `keepDiscountText` the field is
// written again: with the typed amount in its shown form, or, without a typed
// discount, with h (the lines' own discounts). The amounts (discountAmount,
// and so what the order stores) are always h.
TotalsResult calculateTotals(std::span<const SelectedFood> lines, const TotalsInput& input, TotalsPanel panel);

}  // namespace mezalo
