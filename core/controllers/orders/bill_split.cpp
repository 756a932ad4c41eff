/*
 * Divides one order's amount among its payers, either by typed sums or by the units each payer
 * picks. The constructor filters the lines and turns them into units whose amounts are fixed from
 * then on; all later changes touch only payers and their choices. Payers, chosen units and typed
 * texts sit in three vectors matched by index, so they have to grow and shrink together. Changes
 * to the choices end in refreshShares, which rebuilds the payers' amounts, and the remaining
 * amount is worked out afresh on each call from those. Both the spread over units and the sharing
 * of a unit go through splitByWeights.
 */
#include "controllers/orders/bill_split.h"

#include <algorithm>
#include <numeric>

#include "util/price_helper.h"

namespace mezalo {

namespace {

// splitByWeights on whole units and the weights' millionths.
std::vector<std::int64_t> splitUnits(std::int64_t total, std::span<const std::int64_t> weights) {
  std::vector<std::int64_t> parts(weights.size(), 0);
  if (weights.empty()) return parts;
  if (total < 0) {
    parts = splitUnits(-total, weights);
    for (std::int64_t& p : parts) p = -p;
    return parts;
  }
  // A total times a weight in millionths can exceed 64 bits, so the weights, their sum and the
  // products are held in 128.
  std::vector<__int128> w(weights.size());
  std::transform(weights.begin(), weights.end(), w.begin(), [](std::int64_t x) { return std::max<__int128>(x, 0); });
  __int128 sum = std::accumulate(w.begin(), w.end(), __int128{0});
  if (sum == 0) {
    // Nothing to weigh by: equal parts.
    std::fill(w.begin(), w.end(), 1);
    sum = static_cast<__int128>(w.size());
  }
  std::vector<__int128> fraction(w.size());
  __int128 given = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    // Total 100 with weights 1 and 2 gives floors 33 and 66 with remainders 1000000 and 2000000
    // over a sum of 3000000; the one unit left goes to the second part, making 33 and 67.
    const __int128 exact = static_cast<__int128>(total) * w[i];
    parts[i] = static_cast<std::int64_t>(exact / sum);
    fraction[i] = exact % sum;
    given += parts[i];
  }
  // What the floors left (fewer than the number of weights) goes to the
  // largest fractions; a stable sort keeps ties in order.
  std::vector<std::size_t> order(w.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return fraction[a] > fraction[b]; });
  auto left = static_cast<std::int64_t>(static_cast<__int128>(total) - given);
  // The index stays in range because the floors together lose less than one unit per weight.
  for (std::size_t k = 0; left > 0; ++k, --left) ++parts[order[k]];
  return parts;
}

}  // namespace

// Weights keep their fractions while the total does not: 10 split by 0.5 and 1.5 has exact shares
// 2.5 and 7.5, floors 2 and 7, and the tied odd unit goes first, giving 3 and 7.
std::vector<Money> splitByWeights(Money total, std::span<const Money> weights) {
  std::vector<std::int64_t> millionths(weights.size());
  std::transform(weights.begin(), weights.end(), millionths.begin(), [](Money w) { return w.millionths(); });
  const std::vector<std::int64_t> units = splitUnits(total.wholeUnits(), millionths);
  std::vector<Money> parts(units.size());
  std::transform(units.begin(), units.end(), parts.begin(), [](std::int64_t u) { return Money::whole(u); });
  return parts;
}

namespace {

// The sum stands for the whole line and is not multiplied by the line's quantity; buildUnits
// divides it over the units. An add-on without a quantity adds nothing.
Money addOnAmount(const OrderDetailModel& line) {
  Money sum;
  if (line.add_ons)
    for (const AddOns& addOn : *line.add_ons) sum += addOn.price * addOn.quantity.value_or(0);
  return sum;
}

}  // namespace

BillSplit::BillSplit(OrderModel order, std::vector<OrderDetailModel> lines, std::vector<BankModel> accounts,
                     std::optional<BankModel> defaultAccount)
    : order_(std::move(order)), accounts_(std::move(accounts)), defaultAccount_(std::move(defaultAccount)) {
  for (OrderDetailModel& line : lines) {
    if (line.isDetached() || line.quantity.value_or(0) < 1) continue;
    // Reads the member order_, since the parameter has been moved from. A line is dropped only
    // when both ids are present and differ.
    if (order_.id && line.order_id && *line.order_id != *order_.id) continue;
    lines_.push_back(std::move(line));
  }
  buildUnits();
}

// For example, two units priced 100 with discount 10 and add-ons of 5 weigh 93 and 92; an order
// amount of 200 then gives them 101 and 99. Units refer to lines by position, so lines_ must not
// be reordered afterwards.
void BillSplit::buildUnits() {
  std::vector<Money> weights;
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const OrderDetailModel& line = lines_[l];
    const std::int64_t count = line.quantity.value_or(0);
    const Money pure = std::max(Money(), line.price - line.discount_on_food.value_or(Money()));
    const std::vector<Money> even(static_cast<std::size_t>(count), Money::whole(1));
    const std::vector<Money> addOnParts = splitByWeights(addOnAmount(line), even);
    for (Money part : addOnParts) {
      units_.push_back(Unit{l, pure + part, Money()});
      weights.push_back(pure + part);
    }
  }
  const std::vector<Money> amounts = splitByWeights(order_.orderAmount, weights);
  for (std::size_t u = 0; u < units_.size(); ++u) units_[u].amount = amounts[u];
}

QString BillSplit::unitName(std::size_t unit) const {
  const OrderDetailModel& line = lines_.at(units_.at(unit).line);
  if (!line.food_details || !line.food_details->name) return {};
  return QString::fromStdString(*line.food_details->name);
}

// Counting entries equals counting payers because chooseUnit never stores a unit twice for one
// payer.
int BillSplit::chosenCount(std::size_t unit) const {
  int count = 0;
  for (const auto& units : chosen_) count += static_cast<int>(std::count(units.begin(), units.end(), unit));
  return count;
}

QString BillSplit::unitLabel(std::size_t unit) const {
  return unitName(unit) + QStringLiteral(" (انتخاب شده با %1 نفر)").arg(chosenCount(unit));
}

void BillSplit::addPayer() {
  SpendModel payer;
  payer.type = 0;
  // The default is looked up among the offered accounts; if it is not there, the payer starts
  // without one and sendRefusal holds the order back until one is picked.
  if (auto account = offered(defaultAccount_ ? defaultAccount_->id : std::nullopt)) {
    payer.bankId = account->id;
    payer.bankName = account->name;
    if (account->bank_id) payer.bankNameId = std::to_string(*account->bank_id);
  }
  const bool typed = canEdit();
  // With an order of 100 and a first payer at 60, the next one starts at 40.
  payer.amount = typed ? std::max(Money(), remaining()) : Money();
  payers_.push_back(std::move(payer));
  chosen_.emplace_back();
  typed_.emplace_back();
  if (!typed) refreshShares();
}

// Survivors sharing a unit with the removed payer take over its part: a unit of 101 split 51 and
// 50 becomes 101 for the one left. If no choices remain, the amounts stay as they were and can be
// typed again.
void BillSplit::removePayer(std::size_t index) {
  if (index >= payers_.size()) return;
  const auto at = static_cast<std::ptrdiff_t>(index);
  payers_.erase(payers_.begin() + at);
  chosen_.erase(chosen_.begin() + at);
  typed_.erase(typed_.begin() + at);
  refreshShares();
}

void BillSplit::removeLastPayer() {
  if (!payers_.empty()) removePayer(payers_.size() - 1);
}

// Units picked by other payers are still offered, which is how a unit comes to be shared.
std::vector<std::size_t> BillSplit::offeredUnits(std::size_t payer) const {
  std::vector<std::size_t> out;
  const auto& mine = chosen_.at(payer);
  for (std::size_t u = 0; u < units_.size(); ++u)
    if (std::find(mine.begin(), mine.end(), u) == mine.end()) out.push_back(u);
  return out;
}

bool BillSplit::chooseUnit(std::size_t payer, std::size_t unit) {
  if (payer >= payers_.size() || unit >= units_.size()) return false;
  auto& mine = chosen_[payer];
  if (std::find(mine.begin(), mine.end(), unit) != mine.end()) return false;
  mine.push_back(unit);
  // Appended in step with the chosen positions, so that unchooseUnit can remove the copy at the
  // same index.
  payers_[payer].orderUnits.push_back(lines_[units_[unit].line]);
  refreshShares();
  return true;
}

void BillSplit::unchooseUnit(std::size_t payer, std::size_t unit) {
  if (payer >= payers_.size()) return;
  auto& mine = chosen_[payer];
  auto it = std::find(mine.begin(), mine.end(), unit);
  if (it == mine.end()) return;
  auto& copies = payers_[payer].orderUnits;
  // Must run before the erase below, which invalidates the iterator this offset is taken from.
  copies.erase(copies.begin() + (it - mine.begin()));
  mine.erase(it);
  refreshShares();
}

// Also true with no payers at all, so the first payer added gets the full remaining amount.
bool BillSplit::canEdit() const {
  return std::all_of(chosen_.begin(), chosen_.end(), [](const auto& units) { return units.empty(); });
}

// Shares are rebuilt from zero, so the first unit chosen replaces every typed amount, and payers
// without a choice drop to 0.
void BillSplit::refreshShares() {
  // Back to typed amounts: each payer keeps the amount it had.
  if (canEdit()) return;
  std::vector<Money> shares(payers_.size());
  for (std::size_t u = 0; u < units_.size(); ++u) {
    // Filled in payer order, which gives the odd units of a shared unit to the earlier payers.
    std::vector<std::size_t> takers;
    for (std::size_t p = 0; p < chosen_.size(); ++p)
      if (std::find(chosen_[p].begin(), chosen_[p].end(), u) != chosen_[p].end()) takers.push_back(p);
    if (takers.empty()) continue;
    const std::vector<Money> even(takers.size(), Money::whole(1));
    const std::vector<Money> parts = splitByWeights(units_[u].amount, even);
    for (std::size_t k = 0; k < takers.size(); ++k) shares[takers[k]] += parts[k];
  }
  for (std::size_t p = 0; p < payers_.size(); ++p) {
    payers_[p].amount = shares[p];
    typed_[p].reset();
  }
}

void BillSplit::typeAmount(std::size_t payer, const QString& text) {
  if (payer >= payers_.size() || !canEdit()) return;
  payers_[payer].amount = std::max(Money(), PriceHelper::toStoredWholeMoney(text));
  typed_[payer] = text;
}

QString BillSplit::amountText(std::size_t payer) const {
  const SpendModel& p = payers_.at(payer);
  const auto& typed = typed_.at(payer);
  // Applies the same floor at zero as typeAmount, so the text is compared with the amount as it
  // was stored.
  if (typed && std::max(Money(), PriceHelper::toStoredWholeMoney(*typed)) == p.amount) return *typed;
  return PriceHelper::format(p.amount);
}

Money BillSplit::remaining() const {
  Money paid;
  for (const SpendModel& p : payers_) paid += p.amount;
  return order_.orderAmount - paid;
}

QString BillSplit::remainingText() const { return PriceHelper::getPrice(remaining()); }

// Overpayment blocks sending too, since the remainder is then negative rather than zero. The
// order's id and the payers' accounts are checked only in sendRefusal.
bool BillSplit::canSend() const { return !payers_.empty() && remaining().isZero(); }

void BillSplit::setAccount(std::size_t payer, const BankModel& account) {
  if (payer >= payers_.size()) return;
  SpendModel& p = payers_[payer];
  p.bankId = account.id;
  p.bankName = account.name;
  // Reset when the account has no bank, so the bank of an earlier pick does not linger.
  p.bankNameId = account.bank_id ? std::optional<std::string>(std::to_string(*account.bank_id)) : std::nullopt;
}

void BillSplit::clearAccount(std::size_t payer) {
  if (payer >= payers_.size()) return;
  SpendModel& p = payers_[payer];
  p.bankId.reset();
  p.bankName.reset();
  p.bankNameId.reset();
}

std::optional<BankModel> BillSplit::offered(std::optional<std::int64_t> id) const {
  // Without this check an empty id would match an account that has no id itself.
  if (!id) return std::nullopt;
  for (const BankModel& account : accounts_)
    if (account.id == id) return account;
  return std::nullopt;
}

bool BillSplit::hasOfferedAccount(std::size_t payer) const { return offered(payers_.at(payer).bankId).has_value(); }

QString BillSplit::remainingNotice() { return QStringLiteral("باقی مانده صفر نیست"); }
QString BillSplit::accountNotice() { return QStringLiteral("نام پذیرنده را برای هر پرداخت کننده انتخاب کنید"); }
QString BillSplit::noPayerNotice() { return QStringLiteral("دست کم یک پرداخت کننده اضافه کنید"); }
QString BillSplit::noOrderNotice() { return QStringLiteral("سفارش پیدا نشد"); }

// The payer check is needed apart from the remainder: an order of amount 0 has nothing remaining
// even with no payers. Accounts are looked up in the current list, so replacing it through
// setAccounts can make an earlier pick refusable.
std::optional<QString> BillSplit::sendRefusal() const {
  if (!order_.id || *order_.id < 1) return noOrderNotice();
  if (payers_.empty()) return noPayerNotice();
  if (!remaining().isZero()) return remainingNotice();
  for (std::size_t p = 0; p < payers_.size(); ++p)
    if (!hasOfferedAccount(p)) return accountNotice();
  return std::nullopt;
}

Json BillSplit::payersMap() const {
  Json list = Json::array();
  for (const SpendModel& p : payers_) list.push_back(p.toMap());
  return list;
}

}  // namespace mezalo
