/*
 * Builds the panels of the order screen: header card, cart table, drop-downs, totals, and the
 * clear and save buttons. They share one order entry and keep no copy of the order's state to work
 * from: a tap or typed text goes to the entry or its cart, and the widgets are written from what
 * those hold. The cart table follows its model's signals, while the header, the drop-downs and the
 * totals have a refresh() for their owner to call after a change. The entry is held by reference,
 * so it must outlive the panels.
 */
#include "view/screens/orders/order_panels.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/orders/cart_table_model.h"
#include "controllers/orders/order_entry.h"
#include "util/bidi_text.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/text_label.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// Grey 400 of the standard palette: the rows of add-ons.
const QColor kCartAddOnRowFill(0xBD, 0xBD, 0xBD);

QToolButton* panelIconButton(AppIcon icon, int size, const QColor& colour, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setIcon(AppIcons::icon(icon, size, colour));
  button->setIconSize(QSize(size, size));
  button->setCursor(Qt::PointingHandCursor);
  setRole(button, "bareTool");
  return button;
}

// The background of the cart's rows by their kind; the cells' own text.
class CartRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The fill is painted first over the full cell, so the text of a plain cell and the transparent
  // widgets of the other two columns stand on the same row colour.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto kind = static_cast<CartTableModel::RowKind>(index.data(CartTableModel::RowKindRole).toInt());
    const QColor fill = fillOf(kind);
    if (fill.isValid()) painter->fillRect(option.rect, fill);
    // These two columns carry widgets of their own (makeCells); drawing the model's text as well
    // would show it behind them.
    if (index.column() == CartTableModel::Description || index.column() == CartTableModel::Actions) return;
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The selected row is a row kind of the model and not a selection of the view, so the style's
    // own highlight and focus frame are kept off the fill.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opt.backgroundBrush = Qt::NoBrush;
    if (index.column() == CartTableModel::Name) opt.font.setBold(true);
    opt.textElideMode = Qt::ElideRight;
    opt.displayAlignment = Qt::AlignCenter;
    opt.palette.setColor(QPalette::Text, QColor(activeTheme().schemeSecondary));
    QStyledItemDelegate::paint(painter, opt, index);
  }

  // An invalid colour means no fill. rowFill() answers from here too, so it agrees with what is
  // painted.
  static QColor fillOf(CartTableModel::RowKind kind) {
    if (kind == CartTableModel::RowKind::addOn) return kCartAddOnRowFill;
    if (kind == CartTableModel::RowKind::selected) return QColor(activeTheme().primary);
    return {};
  }
};

// The row in the model whose line has that key; -1 when it went.
int cartRowOfKey(const CartTableModel& model, std::uint64_t key) {
  // Handlers keep a line's key because rows shift: when the first of three lines goes, the last
  // moves from row 2 to row 1, and a stored 2 would point past the end.
  for (int r = 0; r < model.rowCount(); ++r)
    if (model.lineKey(r) == key) return r;
  return -1;
}

}  // namespace

// ---- Header card ----------------------------------------------------------------------

OrderHeaderCard::OrderHeaderCard(OrderEntry& entry, bool narrow, QWidget* parent) : QWidget(parent), entry_(entry) {
  setObjectName(QStringLiteral("orderHeaderCard"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 6, 8, 6);
  column->setSpacing(6);
  const int height = narrow ? 40 : 45;

  auto* tableRow = new QHBoxLayout;
  tableRow->addWidget(textLabel(QStringLiteral("میز"), 14, false, this), 1);
  CustomTextField::Options tableOptions;
  tableOptions.showTitle = false;
  tableOptions.isEnabled = false;
  tableOptions.height = height;
  tableOptions.fontSize = 14;
  table_ = new CustomTextField(tableOptions, this);
  table_->setObjectName(QStringLiteral("tableField"));
  tableRow->addWidget(table_, 4);
  // Stands where the customer row has its remove button, 36 wide as well, so the two fields end at
  // about the same place.
  tableRow->addSpacing(36);
  column->addLayout(tableRow);

  auto* customerRow = new QHBoxLayout;
  customerRow->addWidget(textLabel(QStringLiteral("مشتری"), 14, false, this), 1);
  CustomTextField::Options customerOptions;
  customerOptions.showTitle = false;
  customerOptions.height = height;
  customerOptions.fontSize = 14;
  customer_ = new CustomTextField(customerOptions, this);
  customer_->setObjectName(QStringLiteral("customerField"));
  // The person dialog sets the customer; the field only shows it.
  customer_->lineEdit()->setReadOnly(true);
  customer_->lineEdit()->setCursor(Qt::PointingHandCursor);
  // The field is read only, so a tap on it does not start typing but asks the entry for a
  // customer.
  connect(customer_, &CustomTextField::tapped, this, [this] { entry_.addUser(); });
  customerRow->addWidget(customer_, 4);
  remove_ = panelIconButton(AppIcon::Delete, 22, QColor(activeTheme().focus), this);
  remove_->setToolTip(QStringLiteral("حذف"));
  remove_->setObjectName(QStringLiteral("removeCustomer"));
  remove_->setFixedWidth(36);
  connect(remove_, &QToolButton::clicked, this, [this] { entry_.removeCustomer(); });
  customerRow->addWidget(remove_);
  column->addLayout(customerRow);
  refresh();
}

void OrderHeaderCard::refresh() {
  // Take-away is table -1: its minus stays at the left of the digit.
  const QString table = withSignedNumbersLeftToRight(entry_.tableText());
  // Written only when different, as setText would otherwise move the cursor and drop a selection
  // for nothing.
  if (table_->text() != table) table_->setText(table);
  if (customer_->text() != entry_.customerText()) customer_->setText(entry_.customerText());
}

// ---- Cart table ----------------------------------------------------------------------------

CartTable::CartTable(OrderEntry& entry, CartTableModel& model, bool narrow, QWidget* parent)
    : QTableView(parent), entry_(entry), model_(model), narrow_(narrow) {
  setObjectName(QStringLiteral("cartTable"));
  setModel(&model);
  setItemDelegate(new CartRowDelegate(this));
  setShowGrid(false);
  // Selecting belongs to the cart: the click handler below passes it the row, and the colour comes
  // back as the model's row kind.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView* head = horizontalHeader();
  head->setHighlightSections(false);
  head->setSectionsClickable(false);
  head->setMinimumSectionSize(30);
  head->setSectionResizeMode(QHeaderView::Fixed);
  // The name takes the rest, elided with its hover; the other columns are
  // sized by fitColumns from every line's text, not only the rows shown.
  head->setSectionResizeMode(CartTableModel::Name, QHeaderView::Stretch);
  QFont headFont = head->font();
  headFont.setBold(true);
  headFont.setPixelSize(13);
  head->setFont(headFont);

  connect(this, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { entry_.cart()._selectRow(index.row()); });
  connect(&model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    // A line just added is shown, with its code, price and total, wherever
    // it went: again while its choice and the others make the rows taller.
    addedKey_ = model_.lineKey(last);
    // The key is stored before this call, because makeCells ends in fitColumns, which scrolls to
    // the added line.
    makeCells(first, last);
    showAddedLine();
    // The key is kept until the event loop comes round, so further changes in this pass still
    // scroll to the line as heights move. Clearing it to 0 then leaves the scroll position to the
    // cashier; a key left set would pull the view back at each fitting.
    QTimer::singleShot(0, this, [this] {
      showAddedLine();
      addedKey_ = 0;
    });
  });
  // A reset makes the view drop its cell widgets, so they are made again for each row. For an
  // empty model the range is 0 to -1: no cell is made, but the columns are still fitted.
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] { makeCells(0, model_.rowCount() - 1); });
  connect(&model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex& to) { updateCells(from.row(), to.row()); });
  // The view drops the widgets of removed rows by itself; only the widths and the height, which
  // depend on the longest texts, have to be worked out again.
  connect(&model_, &QAbstractItemModel::rowsRemoved, this, &CartTable::fitColumns);
  connect(&model_, &QAbstractItemModel::layoutChanged, this, &CartTable::fitColumns);
  // The model may already have lines when the view is made, and for those no rowsInserted will
  // come.
  makeCells(0, model_.rowCount() - 1);
}

// With a line spacing of 16 this is 34. It is both the height a new label starts with and the
// least that rowHeightNeeded() gives it.
int CartTable::choiceLabelHeight() const { return 2 * QFontMetrics(font()).lineSpacing() + 2; }

// One height serves all rows, so the tallest choice decides. If a label needs 50 and the link's
// font is 15 high, the result is 50 + 15 + 8 = 73, or kLeastRowHeight if that is more. It also
// sets the labels' heights on the way.
int CartTable::rowHeightNeeded() {
  // Each choice's lines at the column's width (two at least) over its link,
  // with the cell's margins.
  QFont small = font();
  small.setPixelSize(kChangeLinkPx);
  // The 8 is the cell's left and right margin, 4 each in makeCells; the two must change together
  // or the wrapped lines are counted for a wrong width.
  const int textWidth = horizontalHeader()->sectionSize(CartTableModel::Description) - 8;
  int tallest = choiceLabelHeight();
  for (int row = 0; row < model_.rowCount(); ++row)
    if (QLabel* label = choiceLabel(row)) {
      const int needed = std::max(choiceLabelHeight(), label->heightForWidth(textWidth));
      if (label->height() != needed) label->setFixedHeight(needed);
      tallest = std::max(tallest, needed);
    }
  // The 8 covers the cell's margins of 2 above and 2 below and leaves 4 to spare.
  return std::max(kLeastRowHeight, tallest + QFontMetrics(small).height() + 8);
}

int CartTable::textColumnWidth(int column) const {
  // The widest of the title and every line's text (the view measures only
  // the rows it shows, so a line just added would be cut), with the
  // delegate's margins either side.
  const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 12;
  // With a focus margin of 2 the margin above is 2 * (2 + 1) + 12 = 18, so a widest text of 70
  // gives a column of 88. The title is measured in the header's bold font, the cells in the
  // view's.
  int widest =
      QFontMetrics(horizontalHeader()->font()).horizontalAdvance(model_.headerData(column, Qt::Horizontal).toString());
  const QFontMetrics cells(font());
  // An amount set in two lines is split at its line break and counts with its wider half, which is
  // how the tight layout saves width.
  for (int row = 0; row < model_.rowCount(); ++row)
    for (const QString& line : model_.text(row, static_cast<CartTableModel::Column>(column)).split(QLatin1Char('\n')))
      widest = std::max(widest, cells.horizontalAdvance(line));
  return widest + margin;
}

int CartTable::actionsWidth() const {
  // Plus, the count and minus, whole: as the first row's cell lays them out.
  int controls = (narrow_ ? 60 : 50) + 2 * 26 + 8;
  // The first row stands for the others, as makeCells builds them alike. Until it has a cell the
  // estimate above holds: 50 + 52 + 8 = 110 in the wide layout, 60 + 52 + 8 = 120 in the narrow
  // one.
  if (model_.rowCount() > 0)
    if (QWidget* cell = indexWidget(model_.index(0, CartTableModel::Actions)))
      controls = cell->minimumSizeHint().width();
  // The column is never narrower than its title with 12 to spare.
  return std::max(QFontMetrics(horizontalHeader()->font())
                          .horizontalAdvance(model_.headerData(CartTableModel::Actions, Qt::Horizontal).toString()) +
                      12,
                  controls);
}

void CartTable::fitColumns() {
  // Changing the row height can bring or remove the scroll bar, which resizes the viewport and
  // comes back here through resizeEvent. The flag stops that nested call from fitting again in the
  // middle of this one.
  if (fitting_) return;
  fitting_ = true;
  QHeaderView* head = horizontalHeader();
  // One line for the amounts while every column has its room beside a
  // readable name; else the amounts in two lines and the choice narrower.
  const auto lay = [&](bool tight) {
    // Has to come first: the widths below are measured from the model's texts, and this decides
    // whether an amount is one line or two.
    model_.setAmountsInTwoLines(tight);
    for (int column : {CartTableModel::Code, CartTableModel::UnitPrice, CartTableModel::Total})
      head->resizeSection(column, textColumnWidth(column));
    head->resizeSection(CartTableModel::Description, tight     ? kTightChoiceWidth
                                                     : narrow_ ? kNarrowChoiceWidth
                                                               : kChoiceWidth);
    head->resizeSection(CartTableModel::Actions, actionsWidth());
    // The name column is left out, as it stretches over what remains. With 400 for the others and
    // a viewport of 500, the layout passes when kLeastNameWidth is 100 or less.
    int others = 0;
    for (int c = 0; c < CartTableModel::ColumnCount; ++c)
      if (c != CartTableModel::Name) others += head->sectionSize(c);
    return others + kLeastNameWidth <= viewport()->width();
  };
  // The second result is not looked at: the tight layout is the last one, and the name takes
  // whatever is left even if that is below its least width.
  if (!lay(false)) lay(true);
  // Comes after the widths, since the choice texts wrap at the width their column has just been
  // given.
  verticalHeader()->setDefaultSectionSize(rowHeightNeeded());
  fitting_ = false;
  // New row heights move the lines, so a line just added is scrolled to once more; without one
  // this does nothing.
  showAddedLine();
}

void CartTable::showAddedLine() {
  // Zero stands for no added line, so a real line's key must not be 0. A line removed in the
  // meantime is not found and nothing scrolls.
  if (!addedKey_) return;
  if (const int row = cartRowOfKey(model_, addedKey_); row >= 0) scrollTo(model_.index(row, CartTableModel::Name));
}

void CartTable::resizeEvent(QResizeEvent* event) {
  // The base class goes first, so the header and the scroll bars are settled before the columns
  // are fitted to the viewport.
  QTableView::resizeEvent(event);
  fitColumns();
}

// Makes the widgets of the rows first to last, both included, and leaves their texts to
// updateCells. Giving an index a new widget replaces the one it had, so a row can be made again
// without leaving a second cell behind.
void CartTable::makeCells(int first, int last) {
  const ThemeData t = activeTheme();
  for (int row = first; row <= last; ++row) {
    // Captured by the handlers below in place of the row, which may have changed by the time one
    // of them runs.
    const std::uint64_t key = model_.lineKey(row);

    auto* description = new QWidget;
    setRole(description, "transparent");
    auto* descColumn = new QVBoxLayout(description);
    descColumn->setContentsMargins(4, 2, 4, 2);
    descColumn->setSpacing(0);
    auto* label = new QLabel(description);
    label->setObjectName(QStringLiteral("choiceLabel"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // Whole: the row is as tall as its lines and the link need (fitColumns).
    label->setFixedHeight(choiceLabelHeight());
    setTextRole(label, "secondary");
    descColumn->addWidget(label);
    auto* change = new QPushButton(QStringLiteral("تغییر"), description);
    change->setObjectName(QStringLiteral("changeChoice"));
    setRole(change, "link");
    change->setCursor(Qt::PointingHandCursor);
    QFont small = change->font();
    small.setPixelSize(kChangeLinkPx);
    change->setFont(small);
    // The row is looked up at the click; when the line is gone the click has no effect.
    connect(change, &QPushButton::clicked, this, [this, key] {
      const int at = cartRowOfKey(model_, key);
      if (at >= 0) entry_.cart()._changeProductVariations(at);
    });
    descColumn->addWidget(change, 0, Qt::AlignHCenter);
    // The view takes ownership of the widget, and the label, the link and their layout go with it.
    setIndexWidget(model_.index(row, CartTableModel::Description), description);

    auto* actions = new QWidget;
    setRole(actions, "transparent");
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(2, 0, 2, 0);
    actionRow->setSpacing(2);
    auto* plus = panelIconButton(AppIcon::Add, 18, QColor(t.schemeSecondary), actions);
    plus->setToolTip(QStringLiteral("یکی بیشتر"));
    plus->setObjectName(QStringLiteral("plusButton"));
    auto* field = new QLineEdit(actions);
    field->setObjectName(QStringLiteral("quantityField"));
    field->setFixedWidth(narrow_ ? 60 : 50);
    field->setAlignment(Qt::AlignCenter);
    QFont qf = field->font();
    qf.setPixelSize(narrow_ ? 13 : 12);
    field->setFont(qf);
    // The field is the validator's parent, so it goes with the cell. Typed input is held to
    // digits; texts written by updateCells do not pass through a validator.
    field->setValidator(makeDigitsOnlyFilter(field));
    auto* minus = panelIconButton(AppIcon::Remove, 18, QColor(t.schemeSecondary), actions);
    minus->setToolTip(QStringLiteral("یکی کمتر"));
    minus->setObjectName(QStringLiteral("minusButton"));
    actionRow->addWidget(plus);
    actionRow->addWidget(field);
    actionRow->addWidget(minus);
    connect(plus, &QToolButton::clicked, this, [this, key] {
      const int at = cartRowOfKey(model_, key);
      if (at >= 0) entry_.cart()._addProductAddon(at);
    });
    connect(minus, &QToolButton::clicked, this, [this, key] {
      const int at = cartRowOfKey(model_, key);
      if (at >= 0) entry_.cart()._removeProductAddon(at);
    });
    // textEdited comes from the user's typing and not from setText, so the quantities written back
    // by updateCells do not return to the cart as new input.
    connect(field, &QLineEdit::textEdited, this, [this, key](const QString& text) {
      const int at = cartRowOfKey(model_, key);
      if (at >= 0) entry_.cart().typeQuantity(at, text);
    });
    // Comes with Enter or when the field loses the focus. The cart is told separately from the
    // typing, so it can tell a half-typed quantity from a finished one.
    connect(field, &QLineEdit::editingFinished, this, [this, key] {
      const int at = cartRowOfKey(model_, key);
      if (at >= 0) entry_.cart().quantityEditFinished(at);
    });
    setIndexWidget(model_.index(row, CartTableModel::Actions), actions);
  }
  // Must follow the setIndexWidget calls: the labels and fields are found through the index
  // widgets, so before them there would be nothing to fill.
  updateCells(first, last);
}

// Writes the model's current texts into the cells of the given rows and fits the table again. The
// range is cut to the rows that exist, and a row without its widgets yet is passed over.
void CartTable::updateCells(int first, int last) {
  // The texts first: the rows are made as tall as the choices they now show.
  for (int row = std::max(first, 0); row <= last && row < model_.rowCount(); ++row) {
    if (QLabel* label = choiceLabel(row)) label->setText(model_.text(row, CartTableModel::Description));
    if (QAbstractButton* change = changeButton(row)) {
      // A line without a choice to make keeps its label but shows no link.
      change->setVisible(model_.hasChoice(row));
      // On the selected row's primary fill the link is drawn white.
      const char* ink = model_.rowKind(row) == CartTableModel::RowKind::selected ? "onPrimary" : "";
      // A link never given a role has an empty property, which equals "", so it is left alone.
      // Setting the role again for each update would restyle the button for nothing.
      if (change->property("textRole").toByteArray() != ink) setTextRole(change, ink);
    }
    if (QLineEdit* field = quantityField(row)) {
      const QString text = model_.text(row, CartTableModel::Actions);
      // The quantity being typed comes back from the model while the cursor is still in the field.
      // Writing the same text would put the cursor at the end, so a digit typed in the middle
      // would throw it out of place.
      if (field->text() != text) field->setText(text);
    }
  }
  // Once for the whole range and not per row, as the fitting measures each line of the cart.
  fitColumns();
  // A change of the row kind recolours cells in every column, so the whole viewport is painted
  // again.
  viewport()->update();
}

// This and the lookups after it give null for a row that has no cell widget, which their callers
// test.
QAbstractButton* CartTable::changeButton(int row) const {
  QWidget* w = indexWidget(model_.index(row, CartTableModel::Description));
  return w ? w->findChild<QAbstractButton*>(QStringLiteral("changeChoice")) : nullptr;
}
QLabel* CartTable::choiceLabel(int row) const {
  QWidget* w = indexWidget(model_.index(row, CartTableModel::Description));
  return w ? w->findChild<QLabel*>(QStringLiteral("choiceLabel")) : nullptr;
}
QAbstractButton* CartTable::plusButton(int row) const {
  QWidget* w = indexWidget(model_.index(row, CartTableModel::Actions));
  return w ? w->findChild<QAbstractButton*>(QStringLiteral("plusButton")) : nullptr;
}
QAbstractButton* CartTable::minusButton(int row) const {
  QWidget* w = indexWidget(model_.index(row, CartTableModel::Actions));
  return w ? w->findChild<QAbstractButton*>(QStringLiteral("minusButton")) : nullptr;
}
QLineEdit* CartTable::quantityField(int row) const {
  QWidget* w = indexWidget(model_.index(row, CartTableModel::Actions));
  return w ? w->findChild<QLineEdit*>(QStringLiteral("quantityField")) : nullptr;
}
QColor CartTable::rowFill(int row) const { return CartRowDelegate::fillOf(model_.rowKind(row)); }

// ---- Drop-downs ------------------------------------------------------------------------------

OrderChoices::OrderChoices(OrderEntry& entry, bool narrow, QWidget* parent)
    : QWidget(parent), entry_(entry), narrow_(narrow) {
  setObjectName(QStringLiteral("orderChoices"));
  // The boxes are left empty here: status and type get their fixed entries just below, the
  // accounts come with refresh().
  const auto makeBox = [this](const QString& hint, const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setPlaceholderText(hint);
    box->setMinimumHeight(36);
    return box;
  };
  payment_ = makeBox(QStringLiteral("نوع پرداخت"), "paymentBox");
  status_ = makeBox(QStringLiteral("وضعیت سفارش"), "statusBox");
  type_ = makeBox(QStringLiteral("نوع سفارش"), "typeBox");
  // The label is shown and the key is stored as a QString beside it. refresh() searches by the
  // same form, so the two conversions have to agree.
  for (const auto& [key, label] : OrderEntry::statusLabels()) status_->addItem(label, QString::fromStdString(key));
  for (const auto& [key, label] : OrderEntry::typeLabels()) type_->addItem(label, QString::fromStdString(key));

  // activated is sent for a pick by the user and not for setCurrentIndex, so refresh() does not
  // choose an account by showing one.
  connect(payment_, &QComboBox::activated, this, [this](int i) {
    const QVariant id = payment_->itemData(i);
    // An entry without a stored id is passed on as no account.
    entry_.choosePaymentAccount(id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt);
  });
  connect(status_, &QComboBox::activated, this,
          [this](int i) { entry_.chooseOrderStatus(status_->itemData(i).toString().toStdString()); });
  connect(type_, &QComboBox::activated, this,
          [this](int i) { entry_.chooseOrderType(type_->itemData(i).toString().toStdString()); });

  const QList<std::pair<QString, QComboBox*>> blocks{
      {QStringLiteral("پرداخت"), payment_}, {QStringLiteral("وضعیت"), status_}, {QStringLiteral("نوع"), type_}};
  if (narrow) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    for (const auto& [title, box] : blocks) {
      column->addWidget(textLabel(title, 14, false, this));
      column->addWidget(box);
    }
  } else {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    for (const auto& [title, box] : blocks) {
      row->addWidget(textLabel(title, 14, false, this));
      row->addWidget(box, 1);
    }
    setSharesWidth(false);
  }
  refresh();
}

// Lets the boxes of the wide layout share the free width or holds them at 150 each. In the narrow
// layout they stand in a column and take its width, so there the flag is only stored.
void OrderChoices::setSharesWidth(bool shares) {
  shares_ = shares;
  if (narrow_) return;
  for (QComboBox* box : {payment_, status_, type_}) {
    // setFixedWidth sets the minimum and the maximum together, so sharing has to undo both;
    // lifting only the maximum would leave the boxes at least 150 wide.
    if (shares) {
      box->setMinimumWidth(0);
      box->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
      box->setFixedWidth(150);
    }
  }
}

void OrderChoices::refresh() {
  const auto& accounts = entry_.accounts();
  // The counts are compared first, so the index below stays inside the accounts. A list that is
  // the same is not filled again, which would close and empty a box the cashier may have open. A
  // missing name counts as empty and a missing id as 0, just as they are stored when filling.
  bool same = payment_->count() == static_cast<int>(accounts.size());
  for (int i = 0; same && i < payment_->count(); ++i)
    same = payment_->itemText(i) == QString::fromStdString(accounts[i].name.value_or("")) &&
           payment_->itemData(i).toLongLong() == accounts[i].id.value_or(0);
  // Filling and choosing below would otherwise send index changes to listeners; the blockers last
  // until the function ends.
  const QSignalBlocker blockPayment(payment_);
  if (!same) {
    payment_->clear();
    for (const BankModel& account : accounts)
      payment_->addItem(QString::fromStdString(account.name.value_or("")),
                        QVariant::fromValue<qlonglong>(account.id.value_or(0)));
  }
  // -1 shows the placeholder. It stays so without an account or without an id, and findData gives
  // it too when the account is not in the list. With ids 4, 7 and 9 and the account 7, the index
  // is 1.
  int chosen = -1;
  if (const auto& account = entry_.cart().paymentAccount(); account && account->id)
    chosen = payment_->findData(QVariant::fromValue<qlonglong>(*account->id));
  payment_->setCurrentIndex(chosen);

  const QSignalBlocker blockStatus(status_);
  // A status that matches no key gives -1, so the box shows its placeholder rather than a wrong
  // entry; the type below behaves the same.
  status_->setCurrentIndex(status_->findData(QString::fromStdString(entry_.cart().orderStatus())));
  const QSignalBlocker blockType(type_);
  type_->setCurrentIndex(type_->findData(QString::fromStdString(entry_.cart().orderType())));
}

// ---- Totals panel -----------------------------------------------------------------------------

OrderTotalsPanel::OrderTotalsPanel(OrderEntry& entry, bool narrow, QWidget* parent)
    : QWidget(parent), entry_(entry), narrow_(narrow) {
  setObjectName(QStringLiteral("totalsPanel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 6, 8, 6);
  column->setSpacing(narrow ? 4 : 2);

  // Hands back the row and sets the caller's switch pointer through the reference. The switch
  // starts as off; refresh() gives it the cart's state.
  const auto switchRow = [this](const QString& label, DurvanSwitch*& control, const char* name) {
    auto* row = new QWidget(this);
    setRole(row, "transparent");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(textLabel(label, 14, false, row), 1);
    control = new DurvanSwitch(false, row);
    control->setObjectName(QString::fromLatin1(name));
    layout->addWidget(control);
    return row;
  };
  column->addWidget(switchRow(QStringLiteral("تخفیف درصدی"), percent_, "percentSwitch"));
  // The request goes to the cart, which decides; refresh() then shows what the cart holds, so the
  // switch does not become a second source of the state.
  connect(percent_, &DurvanSwitch::changeRequested, this, [this](bool on) { entry_.cart().setPercentDiscount(on); });
  clubRow_ = switchRow(QStringLiteral("باشگاه مشتریان"), club_, "clubSwitch");
  column->addWidget(clubRow_);
  // The wanted position is not passed on: this call takes no argument, unlike the percent switch
  // above.
  connect(club_, &DurvanSwitch::changeRequested, this, [this] { entry_.cart()._changeCrmWallet(); });

  listRow_ = new QWidget(this);
  setRole(listRow_, "transparent");
  auto* listLayout = new QHBoxLayout(listRow_);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->addWidget(textLabel(QStringLiteral("لیست تخفیف"), 14, false, listRow_), 1);
  list_ = panelIconButton(AppIcon::List, 22, QColor(activeTheme().schemeSecondary), listRow_);
  list_->setToolTip(QStringLiteral("فهرست"));
  list_->setObjectName(QStringLiteral("clubListButton"));
  connect(list_, &QToolButton::clicked, this, [this] { entry_.cart()._walletList(); });
  listLayout->addWidget(list_);
  column->addWidget(listRow_);

  // The rows stand in the order they are made. A row has to be made for each field before
  // refresh() runs at the end, as that writes to them all without a test.
  column->addWidget(valueRow(Subtotal, QStringLiteral(" جمع کل"), false));
  column->addWidget(valueRow(Discount, QStringLiteral(" تخفیف"), true));
  // Has to follow the discount's row, whose field gives this one its minimum width.
  appliedRow_ = appliedDiscountRow();
  column->addWidget(appliedRow_);
  column->addWidget(valueRow(Club, QStringLiteral("باشگاه مشتریان"), false));
  column->addWidget(valueRow(ServiceCharge, narrow ? QStringLiteral(" هزینه سرویس") : QStringLiteral("سرویس"), false));
  column->addWidget(valueRow(Tax, QStringLiteral(" مالیات"), false));
  column->addWidget(valueRow(Rounding, QStringLiteral(" گرد کردن"), false));
  column->addWidget(valueRow(Payable, QStringLiteral(" قابل پرداخت"), false));
  column->addWidget(valueRow(Paid, QStringLiteral("  پرداختی"), false));
  column->addWidget(valueRow(Remaining, QStringLiteral("  باقی مانده"), false));
  column->addStretch();

  // Sent for typing only, so the text that refresh() writes into the field is not taken for a
  // newly typed discount.
  connect(fields_[Discount]->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { entry_.cart().typeDiscount(text); });
  refresh();
}

// Makes a label and a field in the proportion 3 to 5 and files both under f, for refresh() to
// reach. A field that is not editable is made disabled and only shows the cart's amount.
QWidget* OrderTotalsPanel::valueRow(Field f, const QString& label, bool editable) {
  auto* row = new QWidget(this);
  setRole(row, "transparent");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(textLabel(label, 14, false, row), 3);
  CustomTextField::Options options;
  options.showTitle = false;
  options.isEnabled = editable;
  options.height = narrow_ ? 38 : 32;
  options.fontSize = 14;
  if (editable) {
    // Digits only: grouped while typing in the wide layout.
    options.isWholeAmount = !narrow_;
    options.isNumber = narrow_;
  }
  auto* field = new CustomTextField(options, row);
  field->setObjectName(QStringLiteral("totalsField%1").arg(static_cast<int>(f)));
  // Room for a nine-digit amount with its separators.
  field->setMinimumWidth(QFontMetrics(field->lineEdit()->font()).horizontalAdvance(QStringLiteral("999,999,999")) + 28);
  layout->addWidget(field, 5);
  fields_[f] = field;
  rows_[f] = row;
  return row;
}

// The discount applied where it differs from the typed one: read only, in
// the focus colour, so the cashier sees the field's amount is not what counts.
QWidget* OrderTotalsPanel::appliedDiscountRow() {
  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("appliedDiscountRow"));
  setRole(row, "transparent");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(textLabel(QStringLiteral("تخفیف اعمال شده"), 14, false, row), 3);
  CustomTextField::Options options;
  options.showTitle = false;
  options.isEnabled = false;
  options.height = narrow_ ? 38 : 32;
  options.fontSize = 14;
  applied_ = new CustomTextField(options, row);
  applied_->setObjectName(QStringLiteral("appliedDiscount"));
  // Lines up with the typed discount's field above it.
  applied_->setMinimumWidth(fields_[Discount]->minimumWidth());
  applied_->setFillColor(QColor(activeTheme().focus));
  layout->addWidget(applied_, 5);
  // Hidden until refresh() finds an applied discount to show.
  row->hide();
  return row;
}

QColor OrderTotalsPanel::remainingFill() const { return fields_[Remaining]->fillColor(); }

// Writes the totals, the switches and the visible rows from the cart and the entry. It sends
// nothing to the cart itself, so it can be called after any change.
void OrderTotalsPanel::refresh() {
  const OrderCart& cart = entry_.cart();
  const TotalsPanel& t = cart.totals();
  // Pointers into the cart's totals in the order of Field: index i picks both the text and the
  // widget, so a new field has to be put at the same place in both. They are used within this
  // call, while the totals stay as they are.
  const std::array<const QString*, FieldCount> texts{&t.subtotal, &t.discount, &t.club, &t.serviceCharge, &t.tax,
                                                     &t.rounding, &t.payable,  &t.paid, &t.remaining};
  for (int i = 0; i < FieldCount; ++i) {
    // A negative amount shown (not the typed discount) keeps its minus at the left.
    const QString text = i == Discount ? *texts[i] : withSignedNumbersLeftToRight(*texts[i]);
    // The discount may be the field being typed in; leaving an equal text alone keeps the cursor
    // where the cashier has it.
    if (fields_[i]->text() != text) fields_[i]->setText(text);
  }
  if (applied_->text() != t.appliedDiscount) applied_->setText(t.appliedDiscount);
  // An empty text means there is nothing to tell apart from the typed discount, so the row goes
  // away.
  appliedRow_->setVisible(!t.appliedDiscount.isEmpty());
  percent_->setStatus(cart.percentDiscount());
  club_->setStatus(cart.clubOn());
  clubRow_->setVisible(entry_.showsClubSwitch());
  // Beside the cart the panel grows upwards: while the switch is shown, the
  // club's rows keep their room when hidden, so the switch stays under the
  // pointer that turned them off (a second tap finds it).
  for (QWidget* clubPart : {listRow_, rows_[Club]}) {
    // A size policy is a value: the copy is changed and has to be set again to count. In the wide
    // layout with the switch shown, hidden club rows leave a gap of their own height; in the
    // narrow one, or without the switch, the rows below close up.
    QSizePolicy policy = clubPart->sizePolicy();
    const bool keep = !narrow_ && entry_.showsClubSwitch();
    // Setting a policy makes the layout work again, so it is done only when the wish has changed.
    if (policy.retainSizeWhenHidden() != keep) {
      policy.setRetainSizeWhenHidden(keep);
      clubPart->setSizePolicy(policy);
    }
    clubPart->setVisible(entry_.showsClubRows());
  }
  const ThemeData th = activeTheme();
  const int sign = entry_.remainingSign();
  // A negative remainder takes the focus colour and a positive one the canvas colour. At zero an
  // invalid colour is passed, which takes back either of them.
  fields_[Remaining]->setFillColor(sign < 0 ? QColor(th.focus) : (sign > 0 ? QColor(th.canvas) : QColor()));
}

// ---- Action row -------------------------------------------------------------------------------

OrderActionRow::OrderActionRow(OrderEntry& entry, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("orderActionRow"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 4, 6, 4);
  row->setSpacing(8);
  const ThemeData t = activeTheme();
  auto* clear = new QPushButton(this);
  clear->setObjectName(QStringLiteral("clearCart"));
  clear->setIcon(AppIcons::icon(AppIcon::DeleteForever, 24, QColor(t.schemeOnPrimary)));
  clear->setToolTip(QStringLiteral("خالی کردن سبد"));
  clear->setIconSize(QSize(24, 24));
  clear->setCursor(Qt::PointingHandCursor);
  clear->setMinimumHeight(40);
  auto* save = new QPushButton(this);
  save->setObjectName(QStringLiteral("saveOrder"));
  // Whether an order is being edited is asked once, while the row is made. The icon, the tool tip
  // and the iconName property do not follow a later change, so another mode needs a new row.
  save->setIcon(AppIcons::icon(entry.editing() ? AppIcon::Edit : AppIcon::Add, 26, QColor(t.schemeOnPrimary)));
  save->setToolTip(entry.editing() ? QStringLiteral("ثبت ویرایش سفارش") : QStringLiteral("ثبت سفارش"));
  save->setIconSize(QSize(26, 26));
  save->setProperty("iconName", entry.editing() ? QStringLiteral("edit") : QStringLiteral("add"));
  save->setCursor(Qt::PointingHandCursor);
  save->setMinimumHeight(40);
  row->addWidget(clear, 1);
  row->addWidget(save, 3);
  // Both handlers capture the entry by reference and no member keeps it, so the entry has to live
  // as long as these buttons can be clicked.
  connect(clear, &QPushButton::clicked, this, [&entry] { entry.cart()._reset(); });
  connect(save, &QPushButton::clicked, this, [&entry] { entry.save(); });
  clear_ = clear;
  save_ = save;
}

}  // namespace mezalo
