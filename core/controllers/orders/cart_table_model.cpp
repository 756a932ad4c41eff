/*
 * Shows a cart as table rows of ready-made text and answers the views from that kept copy. Each
 * change signal of the cart runs refresh, which reads a fresh set of rows, matches it with the
 * kept one by line key, and announces removals, insertions and changed rows in that order. The
 * model roles and the typed getters read the same kept rows, so they agree with each other between
 * two refreshes. The two-line form of amounts is made on reading and never stored.
 */
#include "controllers/orders/cart_table_model.h"

#include <unordered_set>

#include "controllers/orders/order_entry.h"
#include "util/price_helper.h"

namespace mezalo {

const std::array<QString, CartTableModel::ColumnCount>& CartTableModel::titles() {
  // The order must follow the Column enum, since headerData picks a title by section number.
  static const std::array<QString, ColumnCount> texts{QStringLiteral("کد "),       QStringLiteral("نام "),
                                                      QStringLiteral("قیمت واحد"), QStringLiteral("توضیحات "),
                                                      QStringLiteral("جمع کل "),   QStringLiteral("عملیات ")};
  return texts;
}

const QString& CartTableModel::noChoiceText() {
  static const QString text = QStringLiteral("ندارد");
  return text;
}

CartTableModel::CartTableModel(OrderEntry& entry, QObject* parent)
    : QAbstractTableModel(parent), entry_(&entry), rows_(readRows()) {
  // The first rows were read in the initializer list, which needs entry_ to stay declared before
  // rows_.
  connect(&entry.cart(), &OrderCart::changed, this, &CartTableModel::refresh);
}

std::vector<CartTableModel::Row> CartTableModel::readRows() const {
  std::vector<Row> out;
  // The pointer turns null when the order entry is destroyed; refresh then removes all rows.
  if (!entry_) return out;
  const OrderCart& cart = entry_->cart();
  const auto& lines = cart.lines();
  out.reserve(lines.size());
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const SelectedFood& line = lines[i];
    Row row;
    row.key = cart.lineKey(i);
    row.kind = line.isAddOnLine() ? RowKind::addOn : (cart.selectedRow() == i ? RowKind::selected : RowKind::plain);
    row.hasChoice = cart.choiceLineOf(i) >= 0;
    row.cells[Code] = QString::number(line.id);
    row.cells[Name] = entry_->lineName(line);
    row.cells[UnitPrice] = PriceHelper::getPrice(line.price);
    // An add-on line from _addAddOns carries a present but empty choice list, so its description
    // is empty text, not the no-choice text.
    row.cells[Description] = line.variant ? cart._setVariantLabel(*line.variant) : noChoiceText();
    row.cells[Total] = PriceHelper::getPrice(line.total);
    // This is the text being typed, which can differ from the line's count for a while.
    row.cells[Actions] = cart.quantityTexts()[i];
    out.push_back(std::move(row));
  }
  return out;
}

void CartTableModel::refresh() {
  std::vector<Row> next = readRows();
  // Lines leave and join the cart but never change places, so the rows that
  // stay keep their order: remove the rows whose line went, then insert the
  // new lines' rows where they stand.
  std::unordered_set<std::uint64_t> staying;
  for (const Row& r : next) staying.insert(r.key);
  // Going from the end keeps the positions still to be visited valid. With rows A B C D and next A
  // D, B and C go as one run, first = 1 and i = 2.
  for (int i = static_cast<int>(rows_.size()) - 1; i >= 0;) {
    if (staying.count(rows_[i].key)) {
      --i;
      continue;
    }
    int first = i;
    while (first > 0 && !staying.count(rows_[first - 1].key)) --first;
    beginRemoveRows({}, first, i);
    rows_.erase(rows_.begin() + first, rows_.begin() + i + 1);
    endRemoveRows();
    i = first - 1;
  }
  for (int i = 0; i < static_cast<int>(next.size()); ++i) {
    // The kept rows are now a subsequence of next, so a mismatch can only mean new rows. With rows
    // A D and next A B C D, i = 1 and last grows to 2, where D stops it.
    if (i < static_cast<int>(rows_.size()) && rows_[i].key == next[i].key) continue;
    // A run of new rows: up to the row that stays next (rows_[i], when any).
    int last = i;
    while (last + 1 < static_cast<int>(next.size()) &&
           (i >= static_cast<int>(rows_.size()) || next[last + 1].key != rows_[i].key))
      ++last;
    beginInsertRows({}, i, last);
    // Copied, not moved, because the pass below still compares next with rows_.
    rows_.insert(rows_.begin() + i, next.begin() + i, next.begin() + last + 1);
    endInsertRows();
    i = last;
  }
  // Both lists now hold the same keys in the same order, so only contents can differ.
  for (int i = 0; i < static_cast<int>(next.size()); ++i) {
    if (rows_[i] == next[i]) continue;
    rows_[i] = std::move(next[i]);
    Q_EMIT dataChanged(index(i, 0), index(i, ColumnCount - 1));
  }
}

int CartTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CartTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CartTableModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Row& row = rows_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return shown(row, index.column());
    case RowKindRole:
      return static_cast<int>(row.kind);
    case Qt::ToolTipRole:  // a long name is elided in its cell
      return index.column() == Name ? QVariant(row.cells[Name]) : QVariant();
    case HasChoiceRole:
      return row.hasChoice;
    case LineKeyRole:
      // The key travels as qulonglong, a type QVariant knows, so readers can use toULongLong.
      return QVariant::fromValue<qulonglong>(row.key);
    default:
      return {};
  }
}

QVariant CartTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
  return titles()[section];
}

CartTableModel::RowKind CartTableModel::rowKind(int row) const {
  return row >= 0 && row < rowCount() ? rows_[row].kind : RowKind::plain;
}
bool CartTableModel::hasChoice(int row) const { return row >= 0 && row < rowCount() && rows_[row].hasChoice; }
// 0 stands for no such row, and OrderCart::positionOfKey finds no line for it.
std::uint64_t CartTableModel::lineKey(int row) const { return row >= 0 && row < rowCount() ? rows_[row].key : 0; }
QString CartTableModel::text(int row, Column column) const {
  return row >= 0 && row < rowCount() ? shown(rows_[row], column) : QString();
}

QString CartTableModel::shown(const Row& row, int column) const {
  // Works on a copy, so the kept cell stays on one line and switching the form needs no new read
  // of the cart.
  QString text = row.cells[column];
  if (twoLines_ && (column == UnitPrice || column == Total)) {
    // The figure, then the currency under it.
    if (const qsizetype space = text.lastIndexOf(QLatin1Char(' ')); space > 0) text[space] = QLatin1Char('\n');
  }
  return text;
}

void CartTableModel::setAmountsInTwoLines(bool twoLines) {
  if (twoLines == twoLines_) return;
  twoLines_ = twoLines;
  // An empty table has no last row to name in the range. The span from UnitPrice to Total also
  // takes in Description, which is harmlessly redrawn.
  if (!rows_.empty()) Q_EMIT dataChanged(index(0, UnitPrice), index(rowCount() - 1, Total));
}

}  // namespace mezalo
