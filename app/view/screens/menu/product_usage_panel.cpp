/*
 * Shows recipe rows as tiles, for the menu item and for a single option, with dialogs that add a
 * row. The item's panel changes the editor's recipe itself and then calls back; the option's panel
 * leaves adding and removing to its caller's callbacks. In both dialogs the picked stock item is
 * held by the shared ProductController and read when the user sends, while the amount comes from
 * the dialog's own field. A panel draws its rows once, so a change shows only after a new panel is
 * built.
 */
#include "view/screens/menu/product_usage_panel.h"
#include "view/base/controls/text_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/menu/product_controller.h"
#include "controllers/menu/product_editor.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/registry.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/menu/product_form_parts.h"

namespace mezalo {

namespace {

constexpr int kRecipeDialogWidth = 500;
constexpr int kRecipeDialogHeight = 360;

// The stock items the pickers offer: those not deleted, as their maps.
std::vector<Json> offeredStockItems() {
  std::vector<Json> out;
  // With no restaurant controller the picker simply gets an empty list.
  if (!Registry::instance().isRegistered<RestaurantController>()) return out;
  // A missing `deleted` value counts as 0, so such an item is offered; a value of 1 keeps it out.
  for (const InventoryItemModel& item : mezalo::find<RestaurantController>().stock().inventoryItems())
    if (item.deleted.value_or(0) != 1) out.push_back(item.toJson());
  return out;
}

// The header of a panel: its title and, on the far side, the add button.
QToolButton* panelHeader(QVBoxLayout* column, const QString& title, bool bold, QWidget* parent,
                         const QString& addName) {
  auto* header = new QHBoxLayout;
  header->addWidget(textLabel(title, 17, bold, parent));
  // The stretch takes all spare width and so pushes the button to the far end. The button is
  // returned unconnected, for the panel to wire.
  header->addStretch();
  QToolButton* add = iconButton(AppIcon::Add, {}, parent, addName);
  header->addWidget(add);
  column->addLayout(header);
  return add;
}

// The menu item's tile: the text and a white delete icon on a small rounded
// square of the focus colour.
RatioTile* productTile(const QString& text, QWidget* parent, QToolButton** remove) {
  const ThemeData t = activeTheme();
  // Ten times as wide as high within 40 and 60: a tile 450 wide becomes 45 high, while one 900
  // wide stops at 60.
  auto* tile = new RatioTile(10.0, 40, 60, parent);
  tile->setObjectName(QStringLiteral("usageTile"));
  tile->setBorder(QColor(t.primary));
  tile->setFill(QColor(t.card));
  tile->setRadius(8);
  auto* row = new QHBoxLayout(tile);
  row->setContentsMargins(10, 2, 6, 2);
  auto* label = textLabel(text, 14, false, tile);
  label->setObjectName(QStringLiteral("usageTileText"));
  row->addWidget(label, 1);
  auto* square = new RoundedBox(tile);
  square->setFill(QColor(t.focus));
  square->setRadius(6);
  // The square has the same fixed size as its button, so the whole coloured area can be clicked.
  square->setFixedSize(28, 28);
  auto* squareLayout = new QHBoxLayout(square);
  squareLayout->setContentsMargins(0, 0, 0, 0);
  auto* button = new QToolButton(square);
  button->setObjectName(QStringLiteral("usageRemove"));
  button->setIcon(AppIcons::icon(AppIcon::Delete, 18, Qt::white));
  button->setToolTip(QStringLiteral("حذف"));
  button->setFixedSize(28, 28);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  setRole(button, "bareTool");
  squareLayout->addWidget(button);
  row->addWidget(square, 0, Qt::AlignVCenter);
  *remove = button;
  return tile;
}

}  // namespace

// The returned function looks the controller up at each call instead of holding a reference to it,
// and gives an empty name when none is registered.
StockNames stockNames() {
  return [](std::int64_t itemId, std::string_view kind) -> std::string {
    if (!Registry::instance().isRegistered<RestaurantController>()) return {};
    return mezalo::find<RestaurantController>().stock().inventoryName(itemId, kind);
  };
}

// ---- The menu item's panel ----------------------------------------------------

ProductUsagePanel::ProductUsagePanel(ProductEditor& editor, ProductController& products, std::function<void()> changed,
                                     QWidget* dialogOwner, QWidget* parent)
    : QWidget(parent), editor_(editor), changed_(std::move(changed)) {
  setObjectName(QStringLiteral("productUsagePanel"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  RoundedBox* card = formCard(this, "productUsageCard");
  card->setRadius(15);
  outer->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(10);
  add_ = panelHeader(column, QStringLiteral("مواد اولیه غذا"), true, card, QStringLiteral("usageAdd"));
  // The dialog receives a copy of the callback and has the page, not this panel, as its owner. A
  // rebuild may therefore delete the panel while the dialog is still open.
  connect(add_, &QToolButton::clicked, this,
          [this, &products, dialogOwner] { AddItemDialog::open(dialogOwner, editor_, products, changed_); });

  // _day: the rows in two columns.
  auto* grid = new QGridLayout;
  grid->setSpacing(10);
  const StockNames names = stockNames();
  int i = 0;
  // Tiles are numbered from 0 without gaps, which tiles() and deleteButton() depend on. The
  // numbered names replace the general ones productTile gave.
  for (const ProductUsageModel& row : editor_.recipe().shown()) {
    QToolButton* remove = nullptr;
    RatioTile* tile = productTile(recipeTileText(row.amount, row.item_id, names), card, &remove);
    tile->setObjectName(QStringLiteral("usageTile_%1").arg(i));
    remove->setObjectName(QStringLiteral("usageRemove_%1").arg(i));
    // The row is removed by its id and not by its place in the grid; an absent id is passed on as
    // 0.
    const std::int64_t id = row.id.value_or(0);
    connect(remove, &QToolButton::clicked, this, [this, id] { removeRow(id); });
    // Two tiles to a grid row: the fifth, i = 4, goes to row 2, column 0.
    grid->addWidget(tile, i / 2, i % 2);
    ++i;
  }
  // Equal stretch keeps both columns the same width, even when the last row holds a single tile.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  column->addLayout(grid);
}

// The recipe changes before the callback runs, so a build started by it already sees the row gone.
// The callback stays last because it may lead to this panel being replaced.
void ProductUsagePanel::removeRow(std::int64_t rowId) {
  editor_.recipe().remove(rowId);
  if (changed_) changed_();
}

QList<QWidget*> ProductUsagePanel::tiles() const {
  QList<QWidget*> out;
  // Counts up until a number has no tile, so a gap in the numbering would hide the tiles after it.
  for (int i = 0;; ++i) {
    auto* tile = findChild<QWidget*>(QStringLiteral("usageTile_%1").arg(i));
    if (!tile) return out;
    out.append(tile);
  }
}

QStringList ProductUsagePanel::tileTexts() const {
  QStringList out;
  for (QWidget* tile : tiles()) out << tile->findChild<QLabel*>(QStringLiteral("usageTileText"))->text();
  return out;
}

// Returns null when there is no tile with this number.
QToolButton* ProductUsagePanel::deleteButton(int tile) const {
  return findChild<QToolButton*>(QStringLiteral("usageRemove_%1").arg(tile));
}

// ---- An option's panel --------------------------------------------------------

OptionUsagePanel::OptionUsagePanel(const std::vector<ProductUsageVariationValueModel>& rows, bool twoColumns,
                                   ProductController& products, Add add, Remove remove, const QString& name,
                                   QWidget* dialogOwner, QWidget* parent)
    : QWidget(parent), columns_(twoColumns ? 2 : 1) {
  // The given name becomes the prefix of the names of the add button, the tiles and the delete
  // buttons, so panels with different names can share a page without their controls being
  // confused.
  setObjectName(name);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(10);
  add_ = panelHeader(column, QStringLiteral("مواد اولیه گزینه"), false, this, name + QStringLiteral("_add"));
  // `add` is captured by value and passed on to the dialog, which can thus call it after this
  // panel has been deleted. The products controller is held by reference and must outlive both.
  connect(add_, &QToolButton::clicked, this,
          [&products, add, dialogOwner] { AddItemVariationValueDialog::open(dialogOwner, products, add); });

  const ThemeData t = activeTheme();
  auto* grid = new QGridLayout;
  grid->setSpacing(10);
  const StockNames names = stockNames();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto* tile = new RatioTile(4.0, 44, 64, this);
    tile->setObjectName(name + QStringLiteral("_tile_%1").arg(i));
    tile->setFill(QColor(t.card));
    tile->setBorder(QColor(t.divider));
    tile->setRadius(8);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(10, 2, 4, 2);
    auto* label = textLabel(recipeTileText(rows[i].amount, rows[i].item_id, names), 14, false, tile);
    label->setObjectName(QStringLiteral("optionUsageText"));
    row->addWidget(label, 1, Qt::AlignVCenter);
    QToolButton* del =
        iconButton(AppIcon::Delete, {}, tile, name + QStringLiteral("_remove_%1").arg(i), QColor(t.schemeError));
    del->setIconSize(QSize(24, 24));
    // Unlike the item's panel, this one reports the row's position at build time. After a row is
    // removed the later positions shift, so the caller has to build the panel again before another
    // removal.
    connect(del, &QToolButton::clicked, this, [remove, i] { remove(i); });
    row->addWidget(del, 0, Qt::AlignVCenter);
    // With two columns i = 3 lands in row 1, column 1; with one column it lands in row 3, column
    // 0.
    grid->addWidget(tile, static_cast<int>(i) / columns_, static_cast<int>(i) % columns_);
  }
  for (int c = 0; c < columns_; ++c) grid->setColumnStretch(c, 1);
  column->addLayout(grid);
  column->addWidget(formDivider(this));
}

// Depends on the gapless tile numbers and on objectName() still being the name given at
// construction, since the tiles are looked up by that prefix.
QStringList OptionUsagePanel::tileTexts() const {
  QStringList out;
  for (int i = 0;; ++i) {
    auto* tile = findChild<QWidget*>(objectName() + QStringLiteral("_tile_%1").arg(i));
    if (!tile) return out;
    out << tile->findChild<QLabel*>(QStringLiteral("optionUsageText"))->text();
  }
}

// ---- The dialogs --------------------------------------------------------------

RecipeItemDialog::RecipeItemDialog(ProductController& products, QWidget* parent)
    : FormCard(QStringLiteral("recipeItemDialog"), parent), products_(products) {
  // Every dialog starts with no stock item: an earlier pick is not reused.
  products_.setItem(Json::object());
  // The form has no title.
  titleLabel()->hide();

  SearchDropdown::Options pick;
  pick.label = QStringLiteral("نام مواد اولیه");
  pick.hint = QStringLiteral("نام مواد اولیه را وارد کنید ");
  pick.items = offeredStockItems();
  pick.kind = SearchKind::productItem;
  // The fields stand out from the card in the page's colour.
  pick.fillColor = QColor(activeTheme().background);
  picker_ = addPickerRow(pick, QStringLiteral("recipeItemPicker"));
  amount_ = addTextRow(QStringLiteral("میزان مواد اولیه"), QStringLiteral("  میزان مواد اولیه را وارد کنید"),
                       QStringLiteral("recipeAmount"));
  amount_->setFillColor(pick.fillColor);
  addButtons(QStringLiteral("افزودن کالا "), false);
  sendButton()->setObjectName(QStringLiteral("recipeAddButton"));
}

QPushButton* RecipeItemDialog::addButton() const { return sendButton(); }

// The derived dialog's newItem() decides: true closes the dialog, false leaves it open with the
// input in place for another try.
void RecipeItemDialog::onSend() {
  if (newItem()) Q_EMIT closeRequested();
}

void RecipeItemDialog::openOver(QWidget* parent, RecipeItemDialog* card) {
  // The card is the whole dialog, with room at its foot for the picker's list.
  openFormDialog(parent, card, QSize(kRecipeDialogWidth, kRecipeDialogHeight), QStringLiteral("recipeDialog"), 15);
}

AddItemDialog::AddItemDialog(ProductEditor& editor, ProductController& products, std::function<void()> added,
                             QWidget* parent)
    : RecipeItemDialog(products, parent), editor_(editor), added_(std::move(added)) {
  setObjectName(QStringLiteral("addItemDialog"));
}

AddItemDialog* AddItemDialog::open(QWidget* parent, ProductEditor& editor, ProductController& products,
                                   std::function<void()> added) {
  // The card is made without a parent; openOver then puts it into a dialog over `parent`.
  auto* card = new AddItemDialog(editor, products, std::move(added), nullptr);
  openOver(parent, card);
  return card;
}

// Offers the picked stock item and the amount text to the editor. If the editor refuses them,
// nothing is reported and the dialog stays open; otherwise the callback runs after the row is in
// the recipe, so a rebuild will show it.
bool AddItemDialog::newItem() {
  if (!editor_.addRecipeRow(products_.usageItem(), amountField()->text())) return false;
  if (added_) added_();
  return true;
}

AddItemVariationValueDialog::AddItemVariationValueDialog(ProductController& products, OptionUsagePanel::Add add,
                                                         QWidget* parent)
    : RecipeItemDialog(products, parent), add_(std::move(add)) {
  setObjectName(QStringLiteral("addItemVariationValueDialog"));
}

AddItemVariationValueDialog* AddItemVariationValueDialog::open(QWidget* parent, ProductController& products,
                                                               OptionUsagePanel::Add add) {
  auto* card = new AddItemVariationValueDialog(products, std::move(add), nullptr);
  openOver(parent, card);
  return card;
}

// Makes the row without storing it in the editor's recipe: the callback receives it and decides
// where it goes. Input that yields no row keeps the dialog open. With an empty callback the row is
// dropped, yet the dialog still closes.
bool AddItemVariationValueDialog::newItem() {
  auto row = ProductEditor::optionRecipeRow(products_.usageItem(), amountField()->text());
  if (!row) return false;
  if (add_) add_(std::move(*row));
  return true;
}

}  // namespace mezalo
