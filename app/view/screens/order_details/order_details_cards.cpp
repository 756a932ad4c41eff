/*
 * Draws the order details as cards: the head cells, the order lines and the price breakdown. The
 * cards take texts that are already formatted and lay them out once in their constructors; they
 * have no update path, so new data means new cards. A flag given by the caller picks the wide or
 * the narrow arrangement. The head, line and price cards also keep a copy of their input, which
 * their accessors hand out after construction.
 */
#include "view/screens/order_details/order_details_cards.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "view/base/controls/custom_image.h"
#include "view/base/controls/text_label.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

QFrame* detailsDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setObjectName(QStringLiteral("priceDivider"));
  setRole(line, "divider");
  return line;
}

RoundedBox* detailsSecondaryBox(QWidget* parent) {
  auto* box = new RoundedBox(parent);
  box->setFill(QColor(activeTheme().secondaryHeader));
  box->setRadius(15);
  return box;
}

}  // namespace

// ---- Head ------------------------------------------------------------------------

DetailsHeadCard::DetailsHeadCard(const std::array<HeadCell, 6>& cells, bool twoRows, QWidget* parent)
    : RoundedBox(parent), cells_(cells) {
  setObjectName(QStringLiteral("detailsHeadCard"));
  setFill(QColor(activeTheme().card));
  setRadius(15);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(16, 12, 16, 12);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(6);
  // Each cell takes two grid rows, the label above its value. With two rows of three, cell 4 gets
  // row (4 / 3) * 2 = 2 and column 4 % 3 = 1, so its label sits in grid row 2 and its value in row
  // 3. In the single-row form 4 / 6 is 0, which leaves every label in row 0 and every value in row
  // 1.
  const int perRow = twoRows ? 3 : 6;
  for (int i = 0; i < 6; ++i) {
    const int row = (i / perRow) * 2;
    const int column = i % perRow;
    auto* label = textLabel(cells[i].label, 14, true, this);
    auto* value = textLabel(cells[i].value, 14, false, this);
    label->setObjectName(QStringLiteral("headLabel%1").arg(i));
    value->setObjectName(QStringLiteral("headValue%1").arg(i));
    label->setAlignment(Qt::AlignCenter);
    value->setAlignment(Qt::AlignCenter);
    grid->addWidget(label, row, column);
    grid->addWidget(value, row + 1, column);
    // Equal stretch shares the width evenly among the columns, whatever the length of their texts.
    // In the two-row form each column is set twice, to the same value.
    grid->setColumnStretch(column, 1);
  }
}

// Built from the stored cells, not read back from the labels on screen.
QStringList DetailsHeadCard::texts() const {
  QStringList out;
  for (const HeadCell& cell : cells_) out << cell.label + QLatin1Char('=') + cell.value;
  return out;
}

// ---- Lines -----------------------------------------------------------------------

OrderLineEntry::OrderLineEntry(const LineEntryTexts& texts, bool compact, QWidget* parent)
    : RoundedBox(parent), texts_(texts) {
  setObjectName(QStringLiteral("orderLineEntry"));
  setFill(QColor(activeTheme().secondaryHeader));
  setRadius(15);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(12);
  picture_ = new CustomImage(texts.image, kPictureSide, kPictureSide, this);
  picture_->setFixedSize(kPictureSide, kPictureSide);
  row->addWidget(picture_, 0, Qt::AlignVCenter);

  auto* column = new QVBoxLayout;
  column->setSpacing(6);
  auto* name = textLabel(texts.name, 13, false, this);
  name->setObjectName(QStringLiteral("lineName"));
  name->setWordWrap(true);
  column->addWidget(name);
  for (const QString& text : {texts.unitPrice, texts.quantity}) column->addWidget(textLabel(text, 13, false, this));
  auto* addOns = textLabel(texts.addOns, 13, false, this);
  addOns->setObjectName(QStringLiteral("lineAddOns"));
  addOns->setToolTip(texts.addOns);
  addOns->setWordWrap(true);  // a long list of add-ons goes on to the next line
  // An explicit minimum replaces the one the layout would take from the text, so a long unbroken
  // piece cannot force the entry wider than its card.
  addOns->setMinimumWidth(1);
  column->addWidget(addOns);
  auto* total = textLabel(texts.total, 15, true, this);
  total->setObjectName(QStringLiteral("lineTotal"));
  // The total is created once and placed in exactly one of two spots: last in the text column when
  // compact, otherwise at the far end of the row, centred vertically.
  if (compact) column->addWidget(total);
  column->addStretch(1);
  // Stretch 1 gives the texts all the width left over by the fixed picture and, in the wide form,
  // the total.
  row->addLayout(column, 1);
  if (!compact) row->addWidget(total, 0, Qt::AlignVCenter);
}

OrderLinesCard::OrderLinesCard(const std::vector<LineEntryTexts>& lines, bool compact, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("orderLinesCard"));
  setRole(this, "transparent");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  for (const LineEntryTexts& texts : lines) {
    auto* entry = new OrderLineEntry(texts, compact, this);
    column->addWidget(entry);
    // The list only refers to the entries; as children of this card they are deleted with it.
    entries_.append(entry);
  }
}

// ---- Prices ----------------------------------------------------------------------

OrderPriceCard::OrderPriceCard(const PriceBreakdown& prices, bool wide, QWidget* parent)
    : QWidget(parent), prices_(prices) {
  setObjectName(QStringLiteral("orderPriceCard"));
  setRole(this, "transparent");
  // Appends to `labels_` and `amounts_` together, so the same index in both lists is the same row.
  // texts() relies on that pairing, and a row added any other way would be missing from it.
  const auto addRow = [this](QVBoxLayout* into, const PriceRow& row, bool bold, int px) {
    auto* line = new QHBoxLayout;
    auto* label = textLabel(row.label, px, bold, this);
    auto* amount = textLabel(row.amount, px, bold, this);
    line->addWidget(label);
    line->addStretch(1);
    line->addWidget(amount);
    into->addLayout(line);
    labels_.append(label);
    amounts_.append(amount);
  };

  if (wide) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    auto* noteCard = detailsSecondaryBox(this);
    noteCard->setObjectName(QStringLiteral("priceNoteCard"));
    noteCard->setMinimumHeight(kWideHeight);
    auto* noteColumn = new QVBoxLayout(noteCard);
    noteColumn->setContentsMargins(16, 16, 16, 16);
    noteColumn->addWidget(textLabel(prices.noteLabel, 17, false, noteCard));
    auto* note = textLabel(prices.note, 17, false, noteCard);
    note->setObjectName(QStringLiteral("priceNote"));
    note->setWordWrap(true);
    noteColumn->addWidget(note);
    noteColumn->addStretch(1);
    auto* amountsCard = detailsSecondaryBox(this);
    amountsCard->setObjectName(QStringLiteral("priceAmountsCard"));
    amountsCard->setMinimumHeight(kWideHeight);  // grows with its rows, never cuts them
    auto* amountsColumn = new QVBoxLayout(amountsCard);
    amountsColumn->setContentsMargins(16, 10, 16, 10);
    for (std::size_t i = 0; i < prices.rows.size(); ++i) {
      // Stretch goes between rows but not before the first or after the last, which spreads them
      // over the full card height. Nine rows get eight stretches, and only the row with i + 1 ==
      // 9, the last one, is bold.
      if (i > 0) amountsColumn->addStretch(1);
      addRow(amountsColumn, prices.rows[i], i + 1 == prices.rows.size(), 17);
    }
    row->addWidget(noteCard, 1);
    row->addWidget(amountsCard, 2);
    // The widget already has its layout here; going on would try to install a second one on it.
    return;
  }

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(8);
  column->addWidget(textLabel(prices.noteLabel, 15, false, this));
  auto* note = textLabel(prices.note, 15, false, this);
  note->setObjectName(QStringLiteral("priceNote"));
  note->setWordWrap(true);
  column->addWidget(note);
  column->addWidget(detailsDivider(this));
  // The narrow list is cut into groups by position: rows 0 and 1, then the middle rows, then the
  // last one in bold. With nine rows the loop below draws 2 to 7 and back() is row 8. The fixed
  // indexes need at least two rows, and three for no row to appear twice.
  addRow(column, prices.rows[0], false, 15);
  addRow(column, prices.rows[1], false, 15);
  column->addWidget(detailsDivider(this));
  for (std::size_t i = 2; i + 1 < prices.rows.size(); ++i) addRow(column, prices.rows[i], false, 15);
  column->addWidget(detailsDivider(this));
  addRow(column, prices.rows.back(), true, 15);
}

QStringList OrderPriceCard::texts() const {
  QStringList out{prices_.noteLabel + QLatin1Char('|') + prices_.note};
  // Taken from the labels themselves, so the result shows the rows in the order they were added.
  for (int i = 0; i < labels_.size(); ++i) out << labels_[i]->text() + QLatin1Char('|') + amounts_[i]->text();
  return out;
}

}  // namespace mezalo
