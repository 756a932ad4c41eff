#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "controllers/money/accounts.h"
#include "controllers/money/transfer_editor.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace mezalo {

class CustomButton;
class CustomImage;
class CustomTextField;
class SearchDropdown;

// "/bankAdd?type=&id=" (the page AddBank): the kind tabs and the form of the
// route's kind (a bank account: the bank picked by name with its picture,
// branch, account, card and IBAN numbers and the owner; a cash box or a
// petty-cash fund: a name), new or filled from the selected account.
class AddBankPage : public QWidget {
  Q_OBJECT
public:
  AddBankPage(std::int64_t kind, std::int64_t id, QWidget* parent = nullptr);

  AccountEditor& editor() { return editor_; }
  SearchDropdown* bankName() const { return bankName_; }
  CustomTextField* nameField() const { return name_; }
  CustomButton* sendButton() const { return send_; }
  CustomImage* picture() const { return picture_; }

private:
  void syncFields();

  AccountEditor editor_;
  SearchDropdown* bankName_ = nullptr;
  CustomTextField* name_ = nullptr;
  CustomImage* picture_ = nullptr;
  CustomButton* send_ = nullptr;
};

// The transfer dialog's card (AddTransaction).
class TransferDialog : public QWidget {
  Q_OBJECT
public:
  TransferDialog(std::int64_t sourceKind, std::int64_t destinationKind, std::int64_t entryId,
                 QWidget* parent = nullptr);

  TransferEditor& editor() { return editor_; }
  SearchDropdown* picker(TransferEditor::Side side) const {
    return side == TransferEditor::Side::Source ? source_ : destination_;
  }
  CustomTextField* amountField() const { return amount_; }
  CustomTextField* feeField() const { return fee_; }
  CustomTextField* descriptionField() const { return description_; }
  CustomTextField* referenceField() const { return reference_; }
  QPushButton* dateButton() const { return date_; }
  QPushButton* kindButton(TransferEditor::Side side, std::int64_t kind) const;
  CustomButton* sendButton() const { return send_; }

Q_SIGNALS:
  void closeRequested();

private:
  void refresh();

  TransferEditor editor_;
  QLabel* title_ = nullptr;
  QPushButton* date_ = nullptr;
  CustomTextField* description_ = nullptr;
  CustomTextField* amount_ = nullptr;
  CustomTextField* fee_ = nullptr;
  CustomTextField* reference_ = nullptr;
  SearchDropdown* source_ = nullptr;
  SearchDropdown* destination_ = nullptr;
  QPushButton* kinds_[2][3] = {};
  CustomButton* send_ = nullptr;
};

// The transfer dialog over `parent`'s window (450 × 563).
QDialog* openTransferDialog(QWidget* parent, std::int64_t sourceKind, std::int64_t destinationKind,
                            std::int64_t entryId);

}  // namespace mezalo
