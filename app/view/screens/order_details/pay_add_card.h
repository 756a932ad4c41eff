#pragma once

#include <QList>
#include <cstddef>

#include "controllers/orders/bill_split.h"
#include "view/base/layout/rounded_box.h"

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace mezalo {

struct Services;

class CustomTextField;
class SearchDropdown;

// The card of one payer in the payment dialog: its number and delete icon;
// with more than one payer, its unit panel (a row per chosen unit with a
// remove button, then "افزودن غذا", which opens the list of the units it may
// still choose); the receiving-account field "نام پذیرنده"; and the amount
// field "مبلغ ", enabled only while amounts are typed. Typing and picking go
// straight into the BillSplit; what changes the cards (a unit chosen or
// removed, the payer deleted) is asked of the dialog, which rebuilds.
class PayerCard : public RoundedBox {
  Q_OBJECT
public:
  PayerCard(BillSplit& split, std::size_t index, QWidget* parent = nullptr);

  std::size_t index() const { return index_; }
  QLabel* numberLabel() const { return number_; }
  QToolButton* deleteButton() const { return delete_; }
  // The unit panel (none with a single payer).
  QWidget* unitPanel() const { return unitPanel_; }
  // The remove buttons of the chosen units, in the order chosen.
  const QList<QToolButton*>& unitRemoveButtons() const { return unitRemove_; }
  const QList<QLabel*>& unitNames() const { return unitNames_; }
  QPushButton* addUnitButton() const { return addUnit_; }
  // The units offered, shown after a press on "افزودن غذا"; each line's
  // Qt::UserRole holds the unit's position.
  QListWidget* unitList() const { return unitList_; }
  SearchDropdown* accountField() const { return account_; }
  CustomTextField* amountField() const { return amount_; }

  // The field takes the accounts offered now.
  void refreshAccounts();
  // Writes the payer's amount into the field unless the cashier is typing in it.
  void refreshAmount();

Q_SIGNALS:
  void deleteRequested(std::size_t index);
  void unitChosen(std::size_t index, std::size_t unit);
  void unitRemoved(std::size_t index, std::size_t unit);
  // The typed amount changed (nothing rebuilds).
  void amountTyped();
  // The account field's list appeared (true) or went (false).
  void accountListShown(bool shown);

private:
  QWidget* header();
  void buildUnitPanel();
  void buildAccountField();
  void buildAmountField();

  BillSplit& split_;
  std::size_t index_;
  QLabel* number_ = nullptr;
  QToolButton* delete_ = nullptr;
  QWidget* unitPanel_ = nullptr;
  QList<QToolButton*> unitRemove_;
  QList<QLabel*> unitNames_;
  QPushButton* addUnit_ = nullptr;
  QListWidget* unitList_ = nullptr;
  SearchDropdown* account_ = nullptr;
  CustomTextField* amount_ = nullptr;
  bool writing_ = false;  // the card is writing the amount field itself
};

// The receiving accounts a payer may pick: bank accounts, then cash boxes.
std::vector<BankModel> payAddAccounts(const Services& services);

}  // namespace mezalo
