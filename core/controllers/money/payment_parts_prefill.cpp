// The edit prefills of the split-payment editor: the parts of a record being
// changed, rebuilt from its ledger entries as they stand in the local tables.

#include <cmath>

#include "controllers/money/payment_parts.h"
#include "platform/clock.h"
#include "platform/logging.h"
#include "records/orders/order_codes.h"

namespace mezalo {

namespace payment_parts_prefill_detail {

// Absent text becomes JSON null rather than an empty string, so the key stays in the part and an
// empty text can still be told from none.
Json optionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }
template <class T>
Json optionalValue(const std::optional<T>& value) {
  return value ? Json(*value) : Json();
}
// For an optional Money this plain overload wins over the template above, so an amount is written
// in Money's own JSON form.
Json optionalValue(const std::optional<Money>& value) { return value ? value->json() : Json(); }
// The number goes out as text: 12 becomes "12", and no value becomes null.
Json wholeText(const std::optional<std::int64_t>& value) { return value ? Json(std::to_string(*value)) : Json(); }

// A cheque's day as "yyyy-MM-dd" in local time; today without a day.
std::string chequeDay(const std::optional<ChequesModel>& cheque) {
  // The moment is turned into local time before its day is cut off, because a late UTC hour can
  // already be the next local day: 22:00 UTC is 01:30 of the following day at UTC+3:30. A missing
  // cheque and a cheque without a date both take today.
  const QDate day = cheque && cheque->date ? cheque->date->toLocalDateTime().date() : appClock().now().date();
  return day.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

}  // namespace payment_parts_prefill_detail

namespace ppf = payment_parts_prefill_detail;

// An entry without a cheque id gives none without a query, so callers can pass the optional field
// as it is.
std::optional<ChequesModel> PaymentParts::chequeById(std::optional<std::int64_t> id) const {
  if (!id) return std::nullopt;
  return context_.cheque(*id);
}

// The cheque part of an entry: the expense's key order puts the cheque's
// date after its number; the person transaction's puts it last.
Json PaymentParts::chequePart(const FinancialCycleModel& entry, const std::optional<BankModel>& account,
                              std::int64_t type) const {
  // The cheque may be absent even when the entry names one, as when its read fails. The part is
  // still built then: the cheque's own fields are null, its date is today, and cheque_id keeps the
  // entry's value.
  const std::optional<ChequesModel> cheque = chequeById(entry.cheque_id);
  const bool dateLast = settings_.wording == PaymentPartsSettings::Wording::TransactionPayment ||
                        settings_.wording == PaymentPartsSettings::Wording::TransactionReceipt;
  Json part = Json::object();
  put(part, "id", ppf::optionalValue(entry.id));
  put(part, "type", type);
  put(part, "description", ppf::optionalText(entry.description));
  put(part, "bank_id", account ? ppf::optionalValue(account->id) : Json());
  // The loaded account's name is preferred; without an account, or with one that has no name, the
  // bank name stored in the entry itself is used. The two bank ids have no such fallback and
  // become null.
  put(part, "bank_name", account && account->name ? Json(*account->name) : ppf::optionalText(entry.bank_name));
  put(part, "bank_name_id", account ? ppf::wholeText(account->bank_id) : Json());
  put(part, "amount", ppf::optionalValue(entry.amount));
  put(part, "cheque_id", ppf::optionalValue(entry.cheque_id));
  put(part, "reference_number", nullptr);
  put(part, "number", cheque ? ppf::optionalText(cheque->number) : Json());
  if (!dateLast) put(part, "date", ppf::chequeDay(cheque));
  put(part, "social_id", cheque ? ppf::optionalText(cheque->social_id) : Json());
  put(part, "order_to", cheque ? ppf::optionalText(cheque->order_to) : Json());
  put(part, "serial_number", cheque ? ppf::optionalText(cheque->serial_number) : Json());
  if (dateLast) put(part, "date", ppf::chequeDay(cheque));
  return part;
}

// The part of an entry paid from (or into) an account, with its fee entry.
Json PaymentParts::accountPart(std::int64_t entryId, const FinancialCycleModel& entry, const BankModel& account) const {
  // The fee is a ledger entry of its own that points back at this one, so it needs a second lookup
  // by the paid entry's id.
  const std::optional<FinancialCycleModel> fee = context_.feeEntryOf(entryId);
  Json part = Json::object();
  put(part, "id", entryId);
  put(part, "type", ppf::optionalValue(account.type));
  put(part, "description", ppf::optionalText(entry.description));
  put(part, "bank_id", ppf::optionalValue(account.id));
  put(part, "bank_name", ppf::optionalText(account.name));
  put(part, "bank_name_id", ppf::wholeText(account.bank_id));
  put(part, "amount", ppf::optionalValue(entry.amount));
  // Without a fee entry both fee keys are null. A fee entry that has no amount still gives its id,
  // so the two keys can differ.
  put(part, "fee", fee ? ppf::optionalValue(fee->amount) : Json());
  put(part, "fee_id", fee ? ppf::optionalValue(fee->id) : Json());
  put(part, "reference_number", ppf::optionalText(entry.reference_number));
  return part;
}

// Adds one part for each usable id, in the order of the list. An id whose entry or account is
// missing goes to unbuilt_ instead, and the loop carries on with the rest: for "5,6" with 5
// missing, the editor holds the part of 6 and lists 5 as unbuilt.
void PaymentParts::prefillFromCycleIds(const std::optional<std::string>& cycleIds) {
  for (std::int64_t id : readCycleIdListTolerant(cycleIds)) {
    // Zero and negative ids are passed over without being counted as unbuilt.
    if (id <= 0) continue;
    const std::optional<FinancialCycleModel> entry = context_.ledgerEntry(id);
    const auto account = entry ? context_.accountById(entry->bank_id) : std::nullopt;
    // The account is required here for cheque entries too, although chequePart() itself can do
    // without one.
    if (!entry || !account) {
      qCDebug(lcVenue) << "payment parts: ledger entry" << id << (entry ? "has no loaded account" : "is not loaded");
      unbuilt_.push_back(id);
      continue;
    }
    if (entry->cheque_id) {
      parts_.push_back(chequePart(*entry, account, static_cast<std::int64_t>(PaymentPartType::ChequeIssued)));
    } else {
      parts_.push_back(accountPart(id, *entry, *account));
    }
    // keptKinds_ gets one slot for each part, even an empty one, so that the same index fits both
    // lists.
    keptKinds_.push_back(std::nullopt);
  }
}

// Fills the editor with the single part of the changed payment. A missing entry leaves the part
// list as it was and is noted in unbuilt_, which PurchasePayment::refusal() checks before a send.
void PaymentParts::prefillPurchasePayment(std::int64_t entryId) {
  const std::optional<FinancialCycleModel> entry = context_.ledgerEntry(entryId);
  if (!entry) {
    qCDebug(lcVenue) << "payment parts: the changed payment's ledger entry" << entryId << "is not loaded";
    unbuilt_.push_back(entryId);
    return;
  }
  // Every value is text; the fee is read back like the transaction form's.
  const std::optional<FinancialCycleModel> fee = context_.feeEntryOf(entryId);
  Json part = Json::object();
  put(part, "type", "8");
  put(part, "id", std::to_string(entryId));
  put(part, "bank_id", ppf::wholeText(entry->bank_id));
  put(part, "bank_name", ppf::optionalText(entry->bank_name));
  put(part, "bank_name_id", nullptr);
  // The amount goes through its JSON form to text, while the fee below is rounded to whole units
  // first.
  put(part, "amount", entry->amount ? Json(textForm(entry->amount->json())) : Json());
  put(part, "fee", fee && fee->amount ? Json(std::to_string(fee->amount->roundedUnits())) : Json());
  put(part, "fee_id", fee ? ppf::wholeText(fee->id) : Json());
  put(part, "reference_number", ppf::optionalText(entry->reference_number));
  parts_.push_back(std::move(part));
  // Without its account loaded the part shows no block until a kind is chosen.
  const auto account = context_.accountById(entry->bank_id);
  // An account without a type leaves the kind empty, just as a missing account does.
  keptKinds_.push_back(account ? account->type : std::nullopt);
}

void PaymentParts::prefillTransaction(std::int64_t entryId, int formType) {
  const std::optional<FinancialCycleModel> entry = context_.ledgerEntry(entryId);
  if (!entry) {
    qCDebug(lcVenue) << "payment parts: the edited ledger entry" << entryId << "is not loaded";
    unbuilt_.push_back(entryId);
    return;
  }
  // The opener's account, else the entry's own.
  std::optional<BankModel> account = context_.selectedAccount();
  // The selected account wins even when the entry names another one, so the opener has to set the
  // selection before this call.
  if (!account) account = context_.accountById(entry->bank_id);
  // The form's type decides whether this is a cheque, not the entry's cheque_id, and it becomes
  // the part's type. This branch comes before the account check because a cheque part can be built
  // without an account.
  if (formType == 3 || formType == 4) {
    parts_.push_back(chequePart(*entry, account, formType));
    keptKinds_.push_back(std::nullopt);
    return;
  }
  if (!account) {
    qCDebug(lcVenue) << "payment parts: the edited ledger entry" << entryId << "has no loaded account";
    unbuilt_.push_back(entryId);
    return;
  }
  parts_.push_back(accountPart(entryId, *entry, *account));
  keptKinds_.push_back(std::nullopt);
}

}  // namespace mezalo
