#pragma once

#include <QWidget>
#include <cstdint>

#include "controllers/expenses/expense_form.h"
#include "controllers/expenses/expenses_list.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/tables/management_list_page.h"

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QToolButton;

namespace mezalo {

struct Services;

class CustomTextField;
class ReportScope;
class PaymentPartsEditor;
class RestaurantMoney;
class SearchDropdown;
class UserController;

// "/expenses" (the page Expenses): the expenses of the shared Jalali month,
// the month bar above the table (the previous month, the year and month
// choosers, the next month), and the new, edit and delete of an expense.
// The rows come from expenseMonthRows (core); the form opens in a dialog.
class Expenses : public ManagementListPage {
  Q_OBJECT
public:
  Expenses(const Services& services, QWidget* parent = nullptr);

  QToolButton* previousMonthButton() const { return previous_; }
  QToolButton* nextMonthButton() const { return next_; }
  QPushButton* yearButton() const { return year_; }
  QPushButton* monthButton() const { return month_; }
  std::vector<DurvanTableColumn<ExpenseRow>> tableColumns();

  // The month bar's labels: " :سال" beside the year from 950 pixels on.
  static QString yearLabel() { return QStringLiteral(" :سال"); }
  static QString monthLabel() { return QStringLiteral("  ماه : "); }

protected:
  void build() override;
  void add() override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QWidget* monthBar();
  void refreshMonthBar();
  void backToTheTop();
  void step(int delta);
  void choose(bool year);
  void edit(const VendorExpenseModel& expense);
  void remove(std::int64_t expenseId);

  RestaurantMoney& money_;
  ReportScope& report_;
  UserController& people_;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
  QPushButton* year_ = nullptr;
  QPushButton* month_ = nullptr;
};

// The expense form's card (AddExpense): the title, the expense type, the
// description, the amount, the date, the person, the split-payment editor
// and the send button. Everything it shows and sends is ExpenseForm's; an
// accepted reply closes the dialog and leaves for a fresh "/expenses".
class AddExpense : public FormCard {
  Q_OBJECT
public:
  static constexpr int kWidth = 600;
  static constexpr int kNewHeight = 500;
  static constexpr int kEditHeight = 450;

  AddExpense(const Services& services, std::int64_t expenseId, QWidget* parent = nullptr);

  ExpenseForm& form() { return form_; }
  QComboBox* typeBox() const { return type_; }
  CustomTextField* descriptionField() const { return description_; }
  CustomTextField* amountField() const { return amount_; }
  QPushButton* dateButton() const { return date_; }
  SearchDropdown* personPicker() const { return person_; }
  PaymentPartsEditor* editor() const { return editor_; }

protected:
  void onSend() override;
  void onCancel() override;

private:
  void refresh();
  void fillFields();

  ExpenseForm form_;
  QComboBox* type_ = nullptr;
  CustomTextField* description_ = nullptr;
  CustomTextField* amount_ = nullptr;
  QPushButton* date_ = nullptr;
  SearchDropdown* person_ = nullptr;
  PaymentPartsEditor* editor_ = nullptr;
};

// The expense form in a dialog over `parent`'s window (600 × 500 for a new
// expense, 600 × 450 for an edit), deleted once closed.
QDialog* openAddExpense(QWidget* parent, const Services& services, std::int64_t expenseId);

void registerExpensePages(const Services& services);

}  // namespace mezalo
