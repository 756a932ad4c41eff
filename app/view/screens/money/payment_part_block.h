#pragma once

#include <QString>
#include <cstddef>
#include <map>

#include "controllers/money/payment_parts.h"
#include "view/base/layout/rounded_box.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace mezalo {

class CustomTextField;
class SearchDropdown;

// The block of one payment part: a framed box with the header (the part's
// number, in a circle where the form wants it, and the delete control) and
// the account block's or the cheque block's fields. Every field is filled
// from the part when the block is made; what is typed goes straight into the
// part (PaymentParts) and rebuilds nothing. Deleting and the cheque's date
// are asked of the editor, which rebuilds.
class PaymentPartBlock : public RoundedBox {
  Q_OBJECT
public:
  PaymentPartBlock(PaymentParts& parts, std::size_t index, QWidget* parent = nullptr);

  std::size_t index() const { return index_; }
  PaymentParts::Block kind() const { return block_; }

  // Header (none when the form has no header for the part).
  QLabel* numberLabel() const { return number_; }
  QToolButton* deleteButton() const { return delete_; }
  // Fields; nullptr where the block has none.
  CustomTextField* descriptionField() const { return description_; }
  SearchDropdown* accountPicker() const { return account_; }
  CustomTextField* issuingBankField() const { return issuingBank_; }
  CustomTextField* amountField() const { return amount_; }
  CustomTextField* feeField() const { return fee_; }
  CustomTextField* referenceField() const { return reference_; }
  CustomTextField* chequeField(PaymentParts::ChequeField field) const;
  QPushButton* dateButton() const { return date_; }

  // The account picker takes the accounts as they are loaded now.
  void refreshAccounts();

  // The picker's label and hint for a part's kind ("نام بانک", ...).
  static QString accountLabel(std::int64_t kind);
  static QString accountHint(std::int64_t kind);

Q_SIGNALS:
  void deleteRequested(std::size_t index);
  void dateRequested(std::size_t index);

private:
  QWidget* header();
  CustomTextField* field(const QString& label, const QString& hint, bool amount, const QString& text);
  void addAccountPicker(const QString& label, const QString& hint);
  void buildAccountBlock();
  void buildChequeBlock();

  PaymentParts& parts_;
  std::size_t index_;
  PaymentParts::Block block_;
  QLabel* number_ = nullptr;
  QToolButton* delete_ = nullptr;
  CustomTextField* description_ = nullptr;
  SearchDropdown* account_ = nullptr;
  CustomTextField* issuingBank_ = nullptr;
  CustomTextField* amount_ = nullptr;
  CustomTextField* fee_ = nullptr;
  CustomTextField* reference_ = nullptr;
  std::map<PaymentParts::ChequeField, CustomTextField*> cheque_;
  QPushButton* date_ = nullptr;
};

}  // namespace mezalo
