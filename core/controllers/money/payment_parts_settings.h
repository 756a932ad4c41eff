#pragma once

// How one money form configures the split-payment editor (PaymentParts and
// its widget): the kinds its pop-up offers, the keys and value forms of a new
// part, which block a part shows, the header, the picked account's forms, the
// amount field's label, where the unpaid rest comes from, the wording of the
// automatic descriptions and the layout. One value per host form; the four
// forms that pay in parts each take theirs from a factory below.

#include <QString>
#include <cstdint>
#include <vector>

namespace mezalo {

// One entry of the "نوع پرداخت" pop-up.
struct PaymentKindEntry {
  std::int64_t id = 0;  // 0 bank account, 1 cash box, 2 petty cash, 3 cheque
  QString name;         // "بانک", "صندوق", "تنخواه گردان", "چک"
};

// The four entries in their order; the pop-ups offer all or the first three.
const std::vector<PaymentKindEntry>& paymentKindEntries();
inline constexpr std::int64_t kChequeEntryId = 3;

struct PaymentPartsSettings {
  // Whose wording the automatic descriptions take.
  enum class Wording { StockPurchase, Expense, PurchasePayment, TransactionPayment, TransactionReceipt };
  // The keys a new part starts with (all null but `type`; a cheque adds `date`):
  // Basic: type, bank_id, bank_name, bank_name_id, amount, fee, reference_number;
  // Every: the same and serial_number, social_id, order_to, number.
  enum class NewKeys { Basic, Every };

  std::vector<PaymentKindEntry> kinds;
  int popUpHeight = 200;
  // The `type` a "چک" entry gives a new part: 3 issued, 4 received.
  std::int64_t chequeType = 3;
  NewKeys newKeys = NewKeys::Basic;
  // The purchase-payment form's forms: every part's `type` is the text "8"
  // and its kind is kept beside the list (unsent); every value is text or
  // null; a cash box or petty-cash fund sends `bank_name_id` "0".
  bool purchasePaymentForms = false;
  // The stock purchase: an account picked that has no bank (a cash box, a
  // petty-cash fund) gives `bank_name_id` the text "null", which is what the
  // service reads there; elsewhere it stays JSON null.
  bool bankLessAsNullText = false;
  // An edited purchase payment: a pop-up pick sets the kind of its one part
  // instead of adding one, and the block has no header.
  bool editedPayment = false;
  // The highest `type` that shows the cheque block (4, or 5 in the person
  // transaction form); types 0 to 2 show the account block.
  std::int64_t lastChequeType = 4;
  bool numberInCircle = true;
  // The amount field's label names the currency symbol ("مبلغ (تومان)");
  // otherwise "مبلغ ".
  bool amountLabelWithSymbol = true;
  // Whether the form has a total that new parts take their unpaid rest from.
  bool hasTotal = true;
  Wording wording = Wording::Expense;
  // Two blocks a row on desktop-like windows (the stock purchase form);
  // otherwise one.
  bool gridOnWideWindows = false;

  // The stock purchase form: the purchase's total ("قیمت کل").
  static PaymentPartsSettings stockPurchase();
  // The expense form: the expense amount.
  static PaymentPartsSettings expense();
  // The purchase-payment form, for a new payment or an edited one.
  static PaymentPartsSettings purchasePayment(bool edited);
  // The person transaction form: a payment to the person or a receipt from them.
  static PaymentPartsSettings personTransaction(bool receipt);
};

}  // namespace mezalo
