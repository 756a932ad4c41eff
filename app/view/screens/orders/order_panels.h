#pragma once

// The order screen's panels: the header card (table and customer), the
// cart table, the three drop-downs (payment, status, type), the totals panel
// and the action row (clear, save). Each reads an OrderEntry and calls its
// operations; refresh() shows the entry's state again.

#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <array>
#include <cstdint>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace mezalo {

class CartTableModel;
class CustomTextField;
class DurvanSwitch;
class OrderEntry;

// "میز" with the table's read-only field, and "مشتری" with the customer's
// field (a tap opens the person dialog) and its delete button.
class OrderHeaderCard : public QWidget {
  Q_OBJECT
public:
  OrderHeaderCard(OrderEntry& entry, bool narrow, QWidget* parent = nullptr);
  void refresh();
  CustomTextField* tableField() const { return table_; }
  CustomTextField* customerField() const { return customer_; }
  QToolButton* removeCustomerButton() const { return remove_; }

private:
  OrderEntry& entry_;
  CustomTextField* table_;
  CustomTextField* customer_;
  QToolButton* remove_;
};

// The cart: a table of six titled columns under a fixed header, one row per
// line. A plain line reads "ندارد" in its description, a line with a choice
// list its label over a small "تغییر"; add-on rows are grey, the selected
// row in the primary colour. The last cell holds plus, the count and minus.
class CartTable : public QTableView {
  Q_OBJECT
public:
  CartTable(OrderEntry& entry, CartTableModel& model, bool narrow, QWidget* parent = nullptr);

  // The cells' controls of a row (none past the end).
  QAbstractButton* changeButton(int row) const;
  QLabel* choiceLabel(int row) const;
  QAbstractButton* plusButton(int row) const;
  QAbstractButton* minusButton(int row) const;
  QLineEdit* quantityField(int row) const;
  // The fill a row is drawn with.
  QColor rowFill(int row) const;

  // The code's and the amounts' columns as wide as the widest line's text,
  // the count's cell as wide as its controls, the rows as tall as a
  // two-line choice and its link; again after every change of the lines.
  void fitColumns();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  static constexpr int kLeastRowHeight = 66;
  static constexpr int kChoiceWidth = 110;
  static constexpr int kNarrowChoiceWidth = 90;
  static constexpr int kTightChoiceWidth = 70;
  static constexpr int kLeastNameWidth = 40;
  static constexpr int kChangeLinkPx = 12;

  void makeCells(int first, int last);
  void updateCells(int first, int last);
  int choiceLabelHeight() const;
  int rowHeightNeeded();
  int textColumnWidth(int column) const;
  int actionsWidth() const;

  // Scrolls to the line just added, as often as the rows' heights change
  // until the event loop has settled them.
  void showAddedLine();

  OrderEntry& entry_;
  CartTableModel& model_;
  bool narrow_;
  bool fitting_ = false;
  std::uint64_t addedKey_ = 0;  // the line just added, 0 for none
};

// The payment account, the order's status and its type.
class OrderChoices : public QWidget {
  Q_OBJECT
public:
  // Wide: side by side in the top bar (sharing the width from 1300 pixels of
  // window, 150 each below, scrolling sideways); narrow: one under the other.
  OrderChoices(OrderEntry& entry, bool narrow, QWidget* parent = nullptr);
  void refresh();
  QComboBox* paymentBox() const { return payment_; }
  QComboBox* statusBox() const { return status_; }
  QComboBox* typeBox() const { return type_; }
  // Whether the three share the bar's width (else 150 each).
  bool sharesWidth() const { return shares_; }
  void setSharesWidth(bool shares);

private:
  OrderEntry& entry_;
  bool narrow_;
  bool shares_ = false;
  QComboBox* payment_;
  QComboBox* status_;
  QComboBox* type_;
};

// The twelve rows of the totals panel.
class OrderTotalsPanel : public QWidget {
  Q_OBJECT
public:
  enum Field { Subtotal, Discount, Club, ServiceCharge, Tax, Rounding, Payable, Paid, Remaining, FieldCount };
  OrderTotalsPanel(OrderEntry& entry, bool narrow, QWidget* parent = nullptr);
  void refresh();
  CustomTextField* field(Field f) const { return fields_[f]; }
  QWidget* row(Field f) const { return rows_[f]; }
  // Under the discount, while what was typed is not what applies (an amount
  // above the subtotal, a percentage above 100): the discount applied.
  QWidget* appliedRow() const { return appliedRow_; }
  CustomTextField* appliedField() const { return applied_; }
  DurvanSwitch* percentSwitch() const { return percent_; }
  DurvanSwitch* clubSwitch() const { return club_; }
  QWidget* clubSwitchRow() const { return clubRow_; }
  QWidget* listRow() const { return listRow_; }
  QToolButton* listButton() const { return list_; }
  // The remaining field's fill now.
  QColor remainingFill() const;

private:
  QWidget* valueRow(Field f, const QString& label, bool editable);
  QWidget* appliedDiscountRow();

  OrderEntry& entry_;
  bool narrow_;
  std::array<CustomTextField*, FieldCount> fields_{};
  std::array<QWidget*, FieldCount> rows_{};
  QWidget* appliedRow_ = nullptr;
  CustomTextField* applied_ = nullptr;
  DurvanSwitch* percent_;
  DurvanSwitch* club_;
  QWidget* clubRow_;
  QWidget* listRow_;
  QToolButton* list_;
};

// Clear (one part) and save (three parts; a plus for a new order, a pencil
// when editing: its property "iconName" says which, "add" or "edit").
class OrderActionRow : public QWidget {
  Q_OBJECT
public:
  OrderActionRow(OrderEntry& entry, QWidget* parent = nullptr);
  QAbstractButton* saveButton() const { return save_; }

private:
  QAbstractButton* clear_;
  QAbstractButton* save_;
};

}  // namespace mezalo
