#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "controllers/accounts/accounts.h"
#include "controllers/accounts/transfer_editor.h"
#include "view/base/dialogs/form_card.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace mezalo {

class ReportScope;

class RestaurantMoney;

class CustomButton;
class CustomImage;
class CustomTextField;
class SearchDropdown;

// "/bankAdd?type=&id=" (the page AddBank), a page's form card: the kind tabs
// and the form of the route's kind (a bank account: the bank picked by name
// with its picture, branch, account, card and IBAN numbers and the owner; a
// cash box or a petty-cash fund: a name), new or filled from the selected
// account.
class AddBankPage : public FormCard {
  Q_OBJECT
public:
  AddBankPage(RestaurantMoney& money, std::int64_t kind, std::int64_t id, QWidget* parent = nullptr);

  AccountEditor& editor() { return editor_; }
  SearchDropdown* bankName() const { return bankName_; }
  CustomTextField* nameField() const { return name_; }
  CustomImage* picture() const { return picture_; }

protected:
  void onSend() override { editor_.send(); }
  void onCancel() override {}

private:
  void syncFields();

  AccountEditor editor_;
  SearchDropdown* bankName_ = nullptr;
  CustomTextField* name_ = nullptr;
  CustomImage* picture_ = nullptr;
};

// The transfer dialog's card (AddTransaction): the date, the description,
// the source's kind and account, the amount, the fee, the reference and the
// destination's kind and account.
class TransferDialog : public FormCard {
  Q_OBJECT
public:
  TransferDialog(RestaurantMoney& money, ReportScope& report, std::int64_t sourceKind, std::int64_t destinationKind,
                 std::int64_t entryId, QWidget* parent = nullptr);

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

protected:
  void onSend() override { editor_.send(); }
  void onCancel() override { Q_EMIT closeRequested(); }

private:
  void refresh();
  SearchDropdown* addSide(TransferEditor::Side side, const QString& heading, const QString& label, const QString& name);

  RestaurantMoney& money_;
  TransferEditor editor_;
  QPushButton* date_ = nullptr;
  CustomTextField* description_ = nullptr;
  CustomTextField* amount_ = nullptr;
  CustomTextField* fee_ = nullptr;
  CustomTextField* reference_ = nullptr;
  SearchDropdown* source_ = nullptr;
  SearchDropdown* destination_ = nullptr;
  QPushButton* kinds_[2][3] = {};
};

// The transfer dialog over `parent`'s window (450 × 563).
QDialog* openTransferDialog(QWidget* parent, RestaurantMoney& money, ReportScope& report, std::int64_t sourceKind,
                            std::int64_t destinationKind, std::int64_t entryId);

}  // namespace mezalo
