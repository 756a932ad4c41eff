#pragma once

// The split-payment editor's state, without a window: the ordered list of
// payment parts a money form sends under the body key `parts`, the pop-up
// flag, the unpaid rest, what each field of a block shows and stores, the
// automatic descriptions, the check before sending, the encoding and the edit
// prefills. One class for every host form, configured by its
// PaymentPartsSettings; the widget (app/view/screens/money/) lays it out.
//
// A part is a Json map whose keys keep the order in which they were first set:
// a new part's keys come from the settings, later keys (description, cheque
// fields, the prefill's id, fee_id and cheque_id) are appended when first set.
// The value forms are the service's: `bank_id` is a number when picked in an
// account block and text when picked in a cheque block; a cheque's `date` is
// "yyyy-MM-dd" until a day is picked and ISO-8601 date-time text after.
//
// Money in a part: `amount` is a decimal in stored units (text in the
// purchase-payment form); `fee` is the text of a whole stored amount (the
// prefill keeps the fee entry's amount as it reads it). Both are shown times
// the display currency's factor with separators, without the symbol, so a
// shown text typed back stores the same value.

#include <QDate>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controllers/money/payment_parts_context.h"
#include "controllers/money/payment_parts_settings.h"
#include "util/json.h"

namespace mezalo {

class PaymentParts {
public:
  enum class Block { None, Account, Cheque };
  // The cheque block's typed fields and the keys they store in.
  enum class ChequeField { SerialNumber, OrderTo, SocialId, Number };
  static const char* keyOf(ChequeField field);

  PaymentParts(PaymentPartsSettings settings, const PaymentPartsContext& context);

  const PaymentPartsSettings& settings() const { return settings_; }
  const std::vector<Json>& parts() const { return parts_; }
  std::size_t size() const { return parts_.size(); }
  const Json& part(std::size_t index) const { return parts_.at(index); }

  // ---- The "نوع پرداخت" pop-up and the list ----------------------------------
  bool isPopUpOpen() const { return popUpOpen_; }
  void togglePopUp() { popUpOpen_ = !popUpOpen_; }
  // A pick in the pop-up: closes it and appends a new part of that entry, or,
  // in an edited purchase payment, makes the entry the kind of its one part.
  // False (nothing changes but the pop-up) for an entry the form does not offer.
  bool pickKind(std::int64_t entryId);
  // Removes a part; those behind it move up one place.
  void remove(std::size_t index);

  // ---- The unpaid rest --------------------------------------------------------
  // The host's total field, read whenever a new part needs an amount; forms
  // without a total leave it unset.
  void setTotalSource(std::function<QString()> totalText) { totalText_ = std::move(totalText); }
  // The total (its text without "," read as a number, 0 when empty or not a
  // number, divided by the factor) minus the amounts of the parts that have
  // one. 0 for a form without total. It may be 0 or negative.
  Money paymentLeft() const;
  // Gives each part whose amount is still null the unpaid rest, in list
  // order; the widget does it before it builds the blocks.
  void assignUnpaidRest();

  // ---- What a block shows -----------------------------------------------------
  // The part's kind: its `type` read as a whole number, or the kind kept
  // beside the list in the purchase-payment form; none when it has none.
  std::optional<std::int64_t> kindOf(std::size_t index) const;
  Block blockOf(std::size_t index) const;
  // Whether the block has the number and the delete control.
  bool hasHeader(std::size_t index) const;
  // The accounts its picker offers: those of the part's kind (0 to 2), the
  // bank accounts for an issued cheque (3), none otherwise.
  std::vector<BankModel> accountsOffered(std::size_t index) const;
  // The name of the part's account (`bank_id` read as a whole number); "" when none is loaded.
  QString accountName(std::size_t index) const;
  QString amountText(std::size_t index) const;
  QString feeText(std::size_t index) const;
  // A stored text as typed ("" when missing or null): description,
  // reference_number, bank_name and the cheque fields.
  QString textOf(std::size_t index, const char* key) const;
  // The cheque's day: `date` read as "yyyy-MM-dd" or ISO-8601; today when none.
  QDate chequeDate(std::size_t index) const;
  // The same as Jalali year/month/day without leading zeros ("1403/1/5").
  QString chequeDateText(std::size_t index) const;

  // ---- What typing stores (nothing rebuilds) ------------------------------------
  void setDescription(std::size_t index, const QString& text);
  // Without ",", read as a number and divided by the factor; an emptied field
  // stores 0; a text that is no number leaves the amount as it was.
  void setAmountText(std::size_t index, const QString& text);
  // Money like the amount: the text of the whole stored amount; an emptied
  // field clears the fee (null).
  void setFeeText(std::size_t index, const QString& text);
  void setReferenceText(std::size_t index, const QString& text);
  void setChequeText(std::size_t index, ChequeField field, const QString& text);
  // A received cheque's issuing bank, stored as typed in `bank_name`.
  void setIssuingBank(std::size_t index, const QString& text);
  // The account picked in the part's block: `bank_id`, `bank_name`,
  // `bank_name_id`. False (the part unchanged) when the account is not loaded.
  bool takeAccount(std::size_t index, std::int64_t accountId);
  // A day picked for the cheque: ISO-8601 text of its local midnight.
  void setChequeDate(std::size_t index, QDate day);

  // ---- Sending ----------------------------------------------------------------
  // The automatic description of one part, in the form's wording; `subject`
  // is the stock item's name (purchase) or the expense type's (expense).
  QString makeDescription(std::size_t index, const QString& subject) const;
  // Writes it into every part whose description is missing, null or empty.
  void fillDescriptions(const QString& subject);
  // The positions of the parts the check refuses: a part needs an account
  // (kinds 0 to 3) or a typed bank (kind 4), and an amount above 0.
  std::vector<std::size_t> failingParts() const;
  // Why the form must not send: the check's notice while a part fails it, or
  // the notice of an edit whose parts could not all be rebuilt; none when it may.
  std::optional<QString> sendRefusal() const;
  static QString checkNotice();    // "مشخصات را صحیح وارد کنید"
  static QString unbuiltNotice();  // the edit's entries are not all loaded
  // The JSON text of the whole list, for the body key `parts` ("[]" when empty).
  std::string encode() const;

  // ---- Edit prefills (payment_parts_prefill.cpp) ----------------------------------
  // The ledger entries whose parts could not be rebuilt (entry or account not
  // loaded), in the order met.
  const std::vector<std::int64_t>& unbuiltEntries() const { return unbuilt_; }
  // An expense: one part per id above 0 of its CycleIdList text ("[12,13]"
  // or "12,13"): an account part, or a cheque part for an entry naming a cheque.
  void prefillFromCycleIds(const std::optional<std::string>& cycleIds);
  // A purchase payment being changed: the one part of that ledger entry, with its fee.
  void prefillPurchasePayment(std::int64_t entryId);
  // A person transaction being changed: the one part of the edited ledger
  // entry with the opener's account (the entry's own when none is
  // selected); a cheque edit (formType 3 or 4) from the entry's cheque.
  void prefillTransaction(std::int64_t entryId, int formType);

  // A person's name in the generated texts: the alias, else first name, a
  // blank and last name (a missing name as empty text).
  static QString personName(const UserModel& person);

private:
  Json newPart(std::int64_t entryId) const;
  Json& at(std::size_t index) { return parts_.at(index); }
  // Sets a key (appended when new).
  static void put(Json& part, const char* key, Json value);
  Json asValue(Json value) const;  // text in the purchase-payment form
  std::optional<Money> moneyAt(std::size_t index, const char* key) const;
  std::optional<ChequesModel> chequeById(std::optional<std::int64_t> id) const;
  Json chequePart(const FinancialCycleModel& entry, const std::optional<BankModel>& account, std::int64_t type) const;
  Json accountPart(std::int64_t entryId, const FinancialCycleModel& entry, const BankModel& account) const;

  PaymentPartsSettings settings_;
  const PaymentPartsContext& context_;
  std::vector<Json> parts_;
  std::vector<std::optional<std::int64_t>> keptKinds_;  // the purchase-payment form's kinds
  std::function<QString()> totalText_;
  std::vector<std::int64_t> unbuilt_;
  bool popUpOpen_ = false;
};

}  // namespace mezalo
