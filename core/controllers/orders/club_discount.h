#pragma once

// Which customer-club discounts an order may use, and how a discount reads on
// its card. One rule serves the club switch's pick, the list of discounts and
// the totals, so a discount the list does not offer is never applied either.
//
// A discount is eligible for a customer when it belongs to that customer, it
// is active (status 1) and today, as a local date, lies within its start and
// end dates (each day counted whole; a missing date leaves that side open).
// `minimum_add_amount` is carried with the row but does not limit anything.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "records/club/crm_wallet_model.h"

namespace mezalo {

// Today's local date on the application clock.
QDate clubToday();

bool isEligibleClubDiscount(const CrmWalletModel& discount, std::optional<std::int64_t> customerId, QDate today);

// The eligible discounts of the customer, in list order.
std::vector<CrmWalletModel> eligibleClubDiscounts(std::span<const CrmWalletModel> discounts,
                                                  std::optional<std::int64_t> customerId, QDate today);

// The customer's eligible discount that comes last in the list; none when there is none.
const CrmWalletModel* latestEligibleClubDiscount(std::span<const CrmWalletModel> discounts,
                                                 std::optional<std::int64_t> customerId, QDate today);

// What a card shows.
namespace club_text {
// The description, or "بدون توضیحات" when there is none (or it is empty).
QString description(const CrmWalletModel& discount);
// "مقدار تخفیف: "
const QString& amountCaption();
// A percentage (type 0) with two decimals and "%" ("12.50%", "0.00%" without
// an amount); a fixed amount cut to whole units and shown as every amount
// is, in the display currency ("25,000", in rial "250,000").
QString amount(const CrmWalletModel& discount);
}  // namespace club_text

}  // namespace mezalo
