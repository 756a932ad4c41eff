#pragma once

// The order screen's cart table as a list model: one row per cart line, in
// cart order, with the six columns of the table. The rows' texts are read
// once per change of the cart and kept, so the views read no cart line
// twice; lines that come and go are inserted and removed as rows (a line
// keeps its row while it stays in the cart), the others are updated in place.

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace mezalo {

class OrderEntry;

class CartTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column { Code = 0, Name, UnitPrice, Description, Total, Actions, ColumnCount };
  enum class RowKind { plain, addOn, selected };
  enum Role {
    RowKindRole = Qt::UserRole + 1,  // a RowKind, as int
    HasChoiceRole,                   // "تغییر" under the description changes a choice (OrderCart::choiceLineOf)
    LineKeyRole,                     // OrderCart::lineKey of the row's line
  };

  // The column titles, as the table's header shows them.
  static const std::array<QString, ColumnCount>& titles();
  // The description of a line without a choice list.
  static const QString& noChoiceText();  // "ندارد"

  explicit CartTableModel(OrderEntry& entry, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  RowKind rowKind(int row) const;
  bool hasChoice(int row) const;
  std::uint64_t lineKey(int row) const;
  QString text(int row, Column column) const;

  // Reads the cart again (it runs on every change of the cart).
  void refresh();

  // Whether the amounts read in two lines, the figure over the currency
  // (a cart too narrow for them on one); one line by default.
  void setAmountsInTwoLines(bool twoLines);

private:
  struct Row {
    std::uint64_t key = 0;
    std::array<QString, ColumnCount> cells;
    RowKind kind = RowKind::plain;
    bool hasChoice = false;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> readRows() const;

  QString shown(const Row& row, int column) const;

  QPointer<OrderEntry> entry_;
  std::vector<Row> rows_;
  bool twoLines_ = false;
};

}  // namespace mezalo
