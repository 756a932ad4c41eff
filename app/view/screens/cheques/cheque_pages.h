#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "controllers/cheques/cheques.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/tables/management_list_page.h"

class QDialog;
class QLabel;
class QPushButton;

namespace mezalo {

struct Services;

class CustomButton;
class RestaurantMoney;
class SearchDropdown;
class UserController;

// "/cheques?type=" (the page Cheques): the received cheques (type 0 and any
// type other than 1) or the issued ones (type 1), with the kind tabs, the two
// status controls of each row, the edit that opens the payment or receipt
// the cheque belongs to, and the delete. The add control opens a new payment
// to a person.
class Cheques : public ManagementListPage {
  Q_OBJECT
public:
  // Opens the person payment dialog (form type, ledger entry id).
  using TransactionOpener = std::function<void(QWidget* parent, int formType, std::int64_t entryId)>;

  Cheques(const Services& services, int type, QWidget* parent = nullptr);
  int type() const { return type_; }
  std::vector<DurvanTableColumn<ChequeRow>> tableColumns();
  // Replaces the person payment dialog's entry point (tests record the calls).
  void setTransactionOpener(TransactionOpener opener) { openTransaction_ = std::move(opener); }

protected:
  void build() override;
  void add() override;

private:
  QWidget* statusCell(const ChequeRow& row);
  void pressStatus(ChequeControl control, const ChequesModel& cheque);
  void editTransaction(const ChequesModel& cheque);
  void deleteCheque(std::int64_t id);

  int type_;
  RestaurantMoney& money_;
  UserController& users_;
  TransactionOpener openTransaction_;
};

// The cheque pass dialog's card (ChequePass).
class ChequePassDialog : public FormCard {
  Q_OBJECT
public:
  ChequePassDialog(RestaurantMoney& money, std::int64_t chequeId, QWidget* parent = nullptr);

  ChequePassForm& form() { return form_; }
  QPushButton* dateButton() const { return date_; }
  SearchDropdown* picker() const { return picker_; }

protected:
  void onSend() override { form_.send(); }
  void onCancel() override { Q_EMIT closeRequested(); }

private:
  void refresh();

  RestaurantMoney& money_;
  ChequePassForm form_;
  QPushButton* date_ = nullptr;
  SearchDropdown* picker_ = nullptr;
};

// The pass dialog over `parent`'s window (500 wide).
QDialog* openChequePass(QWidget* parent, RestaurantMoney& money, std::int64_t chequeId);

void registerChequePages(const Services& services);

}  // namespace mezalo
