/*
 * Builds and edits the list of payment parts of a money form as JSON maps, with
 * PaymentPartsSettings deciding the forms that values take. A part starts in pickKind with null
 * fields, gets its amount from assignUnpaidRest or from typing and its account from takeAccount,
 * and leaves through encode. The parts and their kept kinds are parallel lists, so whatever adds
 * or removes a part must do the same to both. encode neither checks nor fills anything:
 * fillDescriptions and sendRefusal have to be called before it. Apart from remove, methods given a
 * position read it with at(), which throws when it is out of range.
 */
#include "controllers/money/payment_parts.h"

#include <QDateTime>
#include <algorithm>

#include "platform/clock.h"
#include "records/orders/order_codes.h"
#include "reports/order_reports.h"
#include "util/json_keys.h"
#include "util/price_helper.h"
#include "util/text.h"
#include "util/timestamp.h"

namespace mezalo {

namespace payment_parts_detail {

// Removes the ASCII comma only; any other grouping sign stays in the text.
QString withoutSeparators(const QString& text) {
  QString plain = text;
  plain.remove(QLatin1Char(','));
  return plain;
}

// An amount held as a JSON number or as its text; none otherwise.
std::optional<Money> moneyOf(const Json& value) {
  if (value.is_number()) return Money::fromJson(value);
  if (value.is_string())
    return Money::parse(withoutSeparators(qstr(value.get_ref<const std::string&>())).toStdString());
  return std::nullopt;
}

// The numbers 3 and 3.0 both give 3, while 3.5, null and true give none.
std::optional<std::int64_t> wholeOf(const Json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    // A kind or an id the service wrote as 3.0.
    const auto exact = Money::fromJson(value);
    if (exact && exact->isWhole()) return exact->wholeUnits();
    return std::nullopt;
  }
  if (value.is_string()) return parseWhole(value.get_ref<const std::string&>());
  return std::nullopt;
}

Json textOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

}  // namespace payment_parts_detail

namespace ppd = payment_parts_detail;

// newPart presets these same four keys when the settings ask for every key. A key changed in one
// place only would leave the preset null in the part and append a second key on typing.
const char* PaymentParts::keyOf(ChequeField field) {
  switch (field) {
    case ChequeField::SerialNumber:
      return "serial_number";
    case ChequeField::OrderTo:
      return "order_to";
    case ChequeField::SocialId:
      return "social_id";
    case ChequeField::Number:
      return "number";
  }
  return "number";
}

// The context is kept as a reference, so it must outlive this object.
PaymentParts::PaymentParts(PaymentPartsSettings settings, const PaymentPartsContext& context)
    : settings_(std::move(settings)), context_(context) {}

void PaymentParts::put(Json& part, const char* key, Json value) { part[key] = std::move(value); }

// Null passes through unchanged, because a null amount is how assignUnpaidRest recognises a part
// that has none yet.
Json PaymentParts::asValue(Json value) const {
  if (!settings_.purchasePaymentForms || value.is_null() || value.is_string()) return value;
  return Json(textForm(value));
}

// ---- The pop-up and the list --------------------------------------------------

Json PaymentParts::newPart(std::int64_t entryId) const {
  const bool cheque = entryId == kChequeEntryId;
  Json part = Json::object();
  // In this form every part carries the same type, so the type can't tell the kinds apart;
  // pickKind keeps the picked kind beside the list. In the other forms the cheque entry is
  // replaced by the form's own cheque type.
  if (settings_.purchasePaymentForms)
    put(part, "type", "8");
  else
    put(part, "type", cheque ? settings_.chequeType : entryId);
  for (const char* key : {"bank_id", "bank_name", "bank_name_id", "amount", "fee", "reference_number"})
    put(part, key, nullptr);
  if (settings_.newKeys == PaymentPartsSettings::NewKeys::Every)
    for (const char* key : {"serial_number", "social_id", "order_to", "number"}) put(part, key, nullptr);
  if (cheque) put(part, "date", appClock().now().date().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
  return part;
}

bool PaymentParts::pickKind(std::int64_t entryId) {
  popUpOpen_ = false;
  const bool offered = std::ranges::any_of(settings_.kinds, [&](const auto& k) { return k.id == entryId; });
  if (!offered) return false;
  if (settings_.editedPayment) {
    // An edited payment whose part was not built has nothing to change.
    if (parts_.empty()) return false;
    // Only the kept kind changes; the part's account, amount and other keys stay as they are.
    keptKinds_.front() = entryId;
    return true;
  }
  parts_.push_back(newPart(entryId));
  // An entry is added even when the form keeps no kinds, so that both lists have the same length
  // and remove can erase the same position in each.
  keptKinds_.push_back(settings_.purchasePaymentForms ? std::optional<std::int64_t>(entryId) : std::nullopt);
  return true;
}

void PaymentParts::remove(std::size_t index) {
  if (index >= parts_.size()) return;
  parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(index));
  keptKinds_.erase(keptKinds_.begin() + static_cast<std::ptrdiff_t>(index));
}

// ---- The unpaid rest ------------------------------------------------------------

Money PaymentParts::paymentLeft() const {
  if (!settings_.hasTotal || !totalText_) return Money();
  Money left = PriceHelper::toStoredMoney(totalText_());
  // A part whose amount is missing, null or not readable as a number takes nothing off: a stored
  // total of 1000 with parts of 600 and null leaves 400.
  for (const Json& part : parts_)
    if (part.contains("amount"))
      if (auto amount = ppd::moneyOf(part.at("amount"))) left -= *amount;
  return left;
}

void PaymentParts::assignUnpaidRest() {
  for (Json& part : parts_) {
    // The rest is computed anew for each part, so an amount just written counts for the next one.
    // With 1000 in total and 600 entered, the first null part gets 400 and a second one 0. The
    // purchase-payment form starts at "0" instead.
    if (!valueAt(part, "amount").is_null()) continue;
    put(part, "amount", settings_.purchasePaymentForms ? Json("0") : paymentLeft().json());
  }
}

// ---- What a block shows -----------------------------------------------------------

std::optional<std::int64_t> PaymentParts::kindOf(std::size_t index) const {
  if (settings_.purchasePaymentForms) return keptKinds_.at(index);
  const Json& part = parts_.at(index);
  return ppd::wholeOf(valueAt(part, "type"));
}

PaymentParts::Block PaymentParts::blockOf(std::size_t index) const {
  const auto kind = kindOf(index);
  if (!kind) return Block::None;
  if (*kind >= 0 && *kind <= 2) return Block::Account;
  // The upper limit comes from the settings: with a last cheque type of 3, a part of kind 4 has no
  // block.
  if (*kind >= 3 && *kind <= settings_.lastChequeType) return Block::Cheque;
  return Block::None;
}

bool PaymentParts::hasHeader(std::size_t index) const {
  return !settings_.editedPayment && blockOf(index) != Block::None;
}

std::vector<BankModel> PaymentParts::accountsOffered(std::size_t index) const {
  const auto kind = kindOf(index);
  if (!kind) return {};
  if (*kind >= 0 && *kind <= 2) return context_.accountsOfKind(*kind);
  if (*kind == static_cast<std::int64_t>(PaymentPartType::ChequeIssued))
    return context_.accountsOfKind(static_cast<std::int64_t>(AccountKind::BankAccount));
  return {};
}

QString PaymentParts::accountName(std::size_t index) const {
  const Json& part = parts_.at(index);
  if (valueAt(part, "bank_id").is_null()) return {};
  // Reading the id through wholeOf makes 12 and "12" find the same account, as takeAccount stores
  // either form.
  const auto account = context_.accountById(ppd::wholeOf(part.at("bank_id")));
  return account && account->name ? qstr(*account->name) : QString();
}

// None stands for a missing key, a null and an unreadable text alike. The two texts below show it
// as zero without storing anything.
std::optional<Money> PaymentParts::moneyAt(std::size_t index, const char* key) const {
  const Json& part = parts_.at(index);
  return part.contains(key) ? ppd::moneyOf(part.at(key)) : std::nullopt;
}

QString PaymentParts::amountText(std::size_t index) const {
  return PriceHelper::format(moneyAt(index, "amount").value_or(Money()));
}

QString PaymentParts::feeText(std::size_t index) const {
  return PriceHelper::format(moneyAt(index, "fee").value_or(Money()));
}

QString PaymentParts::textOf(std::size_t index, const char* key) const {
  const Json& part = parts_.at(index);
  if (!part.contains(key) || part.at(key).is_null()) return {};
  const Json& value = part.at(key);
  return value.is_string() ? qstr(value.get_ref<const std::string&>()) : qstr(textForm(value));
}

QDate PaymentParts::chequeDate(std::size_t index) const {
  const QString text = textOf(index, "date");
  // The stamp is turned to local time before its day is taken, because setChequeDate stores local
  // midnight. At UTC+03:30 that is 20:30 UTC on the day before, so the UTC day would be one too
  // early.
  if (auto stamp = Timestamp::parse(text.toStdString())) return stamp->toLocalDateTime().date();
  return appClock().now().date();
}

QString PaymentParts::chequeDateText(std::size_t index) const { return qstr(jalaliText(toJalali(chequeDate(index)))); }

// ---- What typing stores -------------------------------------------------------------

void PaymentParts::setDescription(std::size_t index, const QString& text) {
  put(at(index), "description", text.toStdString());
}

void PaymentParts::setAmountText(std::size_t index, const QString& text) {
  const QString plain = ppd::withoutSeparators(text).trimmed();
  Money stored;
  // An emptied field leaves the zero from above, which is stored as 0 and not as null, so
  // assignUnpaidRest won't fill the amount again.
  if (!plain.isEmpty()) {
    const auto typed = PriceHelper::storedMoneyOf(plain);
    if (!typed) return;
    stored = *typed;
  }
  put(at(index), "amount", asValue(stored.json()));
}

void PaymentParts::setFeeText(std::size_t index, const QString& text) {
  const QString plain = ppd::withoutSeparators(text).trimmed();
  if (plain.isEmpty()) return put(at(index), "fee", nullptr);
  // Text that is no number leaves the fee as it was. What is stored below is text in every form,
  // unlike the amount, whose form asValue decides.
  if (!PriceHelper::storedMoneyOf(plain)) return;
  put(at(index), "fee", PriceHelper::toStoredWholeMoney(plain).text());
}

void PaymentParts::setReferenceText(std::size_t index, const QString& text) {
  // Commas are dropped here and in the cheque fields, so "12,345" is stored as "12345";
  // descriptions and the issuing bank keep theirs.
  put(at(index), "reference_number", ppd::withoutSeparators(text).toStdString());
}

void PaymentParts::setChequeText(std::size_t index, ChequeField field, const QString& text) {
  put(at(index), keyOf(field), ppd::withoutSeparators(text).toStdString());
}

void PaymentParts::setIssuingBank(std::size_t index, const QString& text) {
  put(at(index), "bank_name", text.toStdString());
}

bool PaymentParts::takeAccount(std::size_t index, std::int64_t accountId) {
  const auto account = context_.accountById(accountId);
  // Refused before the first write, so a part never ends up with half of an account's values.
  if (!account || !account->id) return false;
  Json& part = at(index);
  // A bank's id goes out as text. An account without a bank gives the text "null" or a JSON null,
  // as the settings say.
  const Json bankOfAccount = account->bank_id               ? Json(std::to_string(*account->bank_id))
                             : settings_.bankLessAsNullText ? Json("null")
                                                            : Json();
  if (settings_.purchasePaymentForms) {
    put(part, "bank_id", std::to_string(*account->id));
    put(part, "bank_name", ppd::textOrNull(account->name));
    // A cash box or petty-cash fund has no bank: the service takes "0".
    put(part, "bank_name_id", kindOf(index) == 0 ? bankOfAccount : Json("0"));
    return true;
  }
  put(part, "bank_id", blockOf(index) == Block::Cheque ? Json(std::to_string(*account->id)) : Json(*account->id));
  put(part, "bank_name", ppd::textOrNull(account->name));
  put(part, "bank_name_id", bankOfAccount);
  return true;
}

void PaymentParts::setChequeDate(std::size_t index, QDate day) {
  // An invalid day is ignored and the stored date stays.
  if (!day.isValid()) return;
  put(at(index), "date", Timestamp::fromDateTime(QDateTime(day, QTime(0, 0), Qt::LocalTime)).toIso());
}

// ---- Sending --------------------------------------------------------------------

QString PaymentParts::personName(const UserModel& person) {
  if (person.alias && !person.alias->empty()) return qstr(*person.alias);
  return qstr(person.f_name.value_or("")) + QLatin1Char(' ') + qstr(person.l_name.value_or(""));
}

QString PaymentParts::makeDescription(std::size_t index, const QString& subject) const {
  using W = PaymentPartsSettings::Wording;
  const UserModel* person = context_.chosenPerson();
  const QString name = person ? personName(*person) : QString();
  const QString bank = textOf(index, "bank_name");
  const Json& part = parts_.at(index);
  const auto type = ppd::wholeOf(valueAt(part, "type"));
  // This looks at the part's stored type, not at kindOf. A part that newPart made for the
  // purchase-payment form carries "8" and so does not count as a cheque here, even if the kept
  // kind is one.
  const bool cheque = type == 3 || type == 4;
  // The purchase and expense wordings name the person only when one is chosen.
  const QString toPerson = name.isEmpty() ? QString() : QStringLiteral(" به ") + name;
  const QString from = QStringLiteral("انتقال وجه از ");
  switch (settings_.wording) {
    case W::StockPurchase:
      if (cheque) return QStringLiteral(" چک بابت خرید ") + subject + toPerson;
      return from + bank + QStringLiteral(" بابت خرید ") + subject + toPerson;
    case W::Expense:
      if (cheque) return QStringLiteral("چک بابت ") + subject + toPerson;
      return from + bank + QStringLiteral(" بابت ") + subject + toPerson;
    case W::PurchasePayment:
      return from + bank + QStringLiteral(" به ") + name;
    case W::TransactionPayment:
      if (cheque) return QStringLiteral("چک به ") + name;
      return from + bank + QStringLiteral(" به ") + name;
    case W::TransactionReceipt:
      if (cheque) return QStringLiteral("چک از ") + name;
      // A receipt runs the other way round: the person is the source and the account the
      // destination.
      return from + name + QStringLiteral(" به ") + bank;
  }
  return {};
}

// The text uses the account name stored in the part, so accounts should be picked first: a
// description once filled is not rewritten when the account changes. One made of blanks counts as
// filled.
void PaymentParts::fillDescriptions(const QString& subject) {
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const Json& part = parts_[i];
    const bool empty =
        !part.contains("description") || part.at("description").is_null() ||
        (part.at("description").is_string() && part.at("description").get_ref<const std::string&>().empty());
    if (empty) put(parts_[i], "description", makeDescription(i, subject).toStdString());
  }
}

std::vector<std::size_t> PaymentParts::failingParts() const {
  std::vector<std::size_t> failing;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const auto amount = moneyAt(i, "amount");
    // A missing amount fails just as 0 or a negative one does.
    bool ok = amount && *amount > Money();
    const auto kind = kindOf(i);
    if (!kind) {
      ok = ok && !settings_.purchasePaymentForms;  // no kind chosen yet
    } else if (*kind >= 0 && *kind <= 3) {
      ok = ok && !valueAt(parts_[i], "bank_id").is_null();
    } else if (*kind == 4) {
      ok = ok && !textOf(i, "bank_name").trimmed().isEmpty();
    }
    if (!ok) failing.push_back(i);
  }
  return failing;
}

QString PaymentParts::checkNotice() { return QStringLiteral("مشخصات را صحیح وارد کنید"); }

QString PaymentParts::unbuiltNotice() {
  return QStringLiteral(
      "همه‌ی پرداخت‌های این سند بارگذاری نشده‌اند؛ پس از به‌روزرسانی دوباره تلاش کنید");
}

std::optional<QString> PaymentParts::sendRefusal() const {
  // Checked first because encode writes only the parts that exist: the list would lack the entries
  // that could not be rebuilt, even if every part present passes.
  if (!unbuilt_.empty()) return unbuiltNotice();
  if (!failingParts().empty()) return checkNotice();
  return std::nullopt;
}

// Only the maps are written. The kinds kept beside the list are not in the text, so a caller that
// needs them has to read kindOf.
std::string PaymentParts::encode() const {
  Json list = Json::array();
  for (const Json& part : parts_) list.push_back(part);
  return encodeCompact(list);
}

}  // namespace mezalo
