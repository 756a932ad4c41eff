/*
 * Decides which club discounts a customer may use on a given day and builds the texts of their
 * cards. One test holds the whole rule, and both the filtered list and the search for the latest
 * go through it, so they agree on each discount. The day is passed in, which judges a whole list
 * against one date; clubToday supplies it.
 */
#include "controllers/orders/club_discount.h"

#include "platform/clock.h"
#include "reports/order_reports.h"
#include "util/json.h"
#include "util/price_helper.h"

namespace mezalo {

QDate clubToday() { return appClock().now().date(); }

bool isEligibleClubDiscount(const CrmWalletModel& discount, std::optional<std::int64_t> customerId, QDate today) {
  if (!customerId || discount.user_id != customerId) return false;
  if (discount.status != 1) return false;
  // Both date comparisons are strict, so a discount ending on the 10th still counts on the 10th
  // and stops on the 11th.
  if (discount.start_date && today < localDayOf(*discount.start_date).gregorian) return false;
  if (discount.end_date && today > localDayOf(*discount.end_date).gregorian) return false;
  return true;
}

std::vector<CrmWalletModel> eligibleClubDiscounts(std::span<const CrmWalletModel> discounts,
                                                  std::optional<std::int64_t> customerId, QDate today) {
  std::vector<CrmWalletModel> out;
  for (const CrmWalletModel& discount : discounts) {
    if (isEligibleClubDiscount(discount, customerId, today)) out.push_back(discount);
  }
  return out;
}

const CrmWalletModel* latestEligibleClubDiscount(std::span<const CrmWalletModel> discounts,
                                                 std::optional<std::int64_t> customerId, QDate today) {
  for (auto it = discounts.rbegin(); it != discounts.rend(); ++it) {
    // The result points into the caller's list and lives only as long as that storage.
    if (isEligibleClubDiscount(*it, customerId, today)) return &*it;
  }
  return nullptr;
}

namespace club_text {

QString description(const CrmWalletModel& discount) {
  if (!discount.description || discount.description->empty()) return QStringLiteral("بدون توضیحات");
  return QString::fromStdString(*discount.description);
}

const QString& amountCaption() {
  static const QString text = QStringLiteral("مقدار تخفیف: ");
  return text;
}

QString amount(const CrmWalletModel& discount) {
  const Money value = discount.amount.value_or(Money());
  if (discount.type == 0) {
    // The percentage with two decimals, rounded half away from zero: 12.5 gives "12.50%".
    const std::int64_t m = value.millionths();
    // 12.345 is 12,345,000 millionths; adding 5,000 and dividing by 10,000 gives 1,235, shown as
    // 12.35%.
    const std::int64_t hundredths = (m >= 0 ? m + 5'000 : m - 5'000) / 10'000;
    // The sign is set apart because -0.50 is -50 hundredths, and -50 / 100 is 0, which would lose
    // the minus.
    const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    return (hundredths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0')) + QLatin1Char('%');
  }
  // An amount off in whole units: a fraction is dropped toward zero.
  return PriceHelper::format(Money::whole(value.wholeUnits()));
}

}  // namespace club_text

}  // namespace mezalo
