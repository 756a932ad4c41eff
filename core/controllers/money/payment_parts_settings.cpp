/*
 * Builds the editor settings for the four forms that pay in parts. Each factory starts from a
 * default-constructed value and overrides some members, so a default changed in the header reaches
 * the forms that leave it alone. The offered kinds come from one shared list whose order matters.
 */
#include "controllers/money/payment_parts_settings.h"

namespace mezalo {

const std::vector<PaymentKindEntry>& paymentKindEntries() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<PaymentKindEntry> entries{
      {0, QStringLiteral("بانک")},
      {1, QStringLiteral("صندوق")},
      {2, QStringLiteral("تنخواه گردان")},
      {kChequeEntryId, QStringLiteral("چک")},
  };
  return entries;
}

PaymentPartsSettings PaymentPartsSettings::stockPurchase() {
  PaymentPartsSettings s;
  s.kinds = paymentKindEntries();
  s.wording = Wording::StockPurchase;
  s.gridOnWideWindows = true;
  s.bankLessAsNullText = true;
  return s;
}

PaymentPartsSettings PaymentPartsSettings::expense() {
  PaymentPartsSettings s;
  s.kinds = paymentKindEntries();
  s.wording = Wording::Expense;
  s.numberInCircle = false;
  return s;
}

PaymentPartsSettings PaymentPartsSettings::purchasePayment(bool edited) {
  PaymentPartsSettings s;
  // Takes the first three entries and so leaves out the cheque; an entry inserted before it would
  // shift what this form offers.
  s.kinds.assign(paymentKindEntries().begin(), paymentKindEntries().begin() + 3);
  s.purchasePaymentForms = true;
  s.editedPayment = edited;
  s.lastChequeType = -1;  // no cheque block
  s.numberInCircle = false;
  s.amountLabelWithSymbol = false;
  s.hasTotal = false;
  s.wording = Wording::PurchasePayment;
  return s;
}

PaymentPartsSettings PaymentPartsSettings::personTransaction(bool receipt) {
  PaymentPartsSettings s;
  s.kinds = paymentKindEntries();
  s.popUpHeight = 150;
  s.chequeType = receipt ? 4 : 3;
  s.newKeys = NewKeys::Every;
  s.lastChequeType = 5;
  s.hasTotal = false;
  s.wording = receipt ? Wording::TransactionReceipt : Wording::TransactionPayment;
  return s;
}

}  // namespace mezalo
