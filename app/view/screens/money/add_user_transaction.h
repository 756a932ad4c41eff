#pragma once

#include <QWidget>
#include <cstdint>

#include "controllers/money/user_transaction.h"
#include "view/base/dialogs/form_card.h"

class QDialog;
class QLabel;
class QPushButton;

namespace mezalo {

struct Services;

class CustomButton;
class PaymentPartsEditor;
class SearchDropdown;

// The person payment dialog's card (AddUserTransaction), 500 pixels wide and
// scrolling: the title, the report date's button, the person picker, the
// split-payment editor (its "نوع پرداخت" control, then one block per part)
// and the send button. Everything it shows and sends is UserTransaction's;
// an accepted reply asks for the dialog to close.
class AddUserTransaction : public FormCard {
  Q_OBJECT
public:
  static constexpr int kCardWidth = 500;

  AddUserTransaction(const Services& services, int formType, std::int64_t entryId, QWidget* parent = nullptr);

  UserTransaction& form() { return form_; }
  QPushButton* dateButton() const { return date_; }
  SearchDropdown* personPicker() const { return person_; }
  PaymentPartsEditor* editor() const { return editor_; }

protected:
  void onSend() override { form_.send(); }
  void onCancel() override { Q_EMIT closeRequested(); }

private:
  void refresh();

  UserTransaction form_;
  QPushButton* date_ = nullptr;
  SearchDropdown* person_ = nullptr;
  PaymentPartsEditor* editor_ = nullptr;
};

// The person payment dialog: a payment to a person (form types 0 and 3) or a
// receipt from one (1 and 4); 3 and 4 edit the ledger entry `entryId`, 0 and
// 1 start a new transaction. Shown over `parent`'s window and deleted once
// closed; nullptr when nothing opens (an edit whose entry is not loaded).
QDialog* openAddUserTransaction(QWidget* parent, const Services& services, int formType, std::int64_t entryId);

}  // namespace mezalo
