/*
 * Two form cards shown in dialogs: one edits the name of a brand or unit, the other a stock item.
 * Each card owns an editor object that holds the form's state: the fields are filled from it,
 * typed text is written back at once, and sending hands over to it. The item card opens the name
 * card from its "+" buttons. Both work on the same RestaurantStock, whose change signal refills
 * the item card's pickers.
 */
#include "view/screens/stock/stock_dialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "controllers/restaurant/restaurant_controller.h"
#include "platform/registry.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/tables/management_list_page.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

constexpr int kStockDialogWidth = 500;
constexpr int kStockBrandHeight = 300;
constexpr int kStockUnitHeight = 400;
constexpr int kStockItemHeight = 480;
constexpr int kStockPlusSide = 40;

// Writes each edit straight into `text`, so the editor is up to date before sending. textEdited
// fires for the user's typing but not for setText, so filling a field from its editor does not
// write back. `text` must stay at its address while the field lives; here it is a string inside
// the card's own editor.
void followStockField(CustomTextField* field, QString* text) {
  QObject::connect(field->lineEdit(), &QLineEdit::textEdited, field, [text](const QString& typed) { *text = typed; });
}

// The pickers take their rows as Json, so the records are converted in their order; an empty list
// gives an empty picker.
template <class R>
std::vector<Json> stockMaps(const std::vector<R>& rows) {
  std::vector<Json> out;
  out.reserve(rows.size());
  for (const auto& r : rows) out.push_back(r.toJson());
  return out;
}

}  // namespace

// ---- Brands and units -------------------------------------------------------

StockNameAdd::StockNameAdd(RestaurantStock& restaurant, StockNameEditor::Kind kind, Json record, EditorOpenedFrom from,
                           QWidget* parent)
    : FormCard(kind == StockNameEditor::Kind::Brand ? QStringLiteral("inventoryBrandAdd")
                                                    : QStringLiteral("inventoryUnitAdd"),
               parent),
      editor_(restaurant, kind, std::move(record), from) {
  const auto words = StockNameEditor::wording(kind, editor_.mode());
  setTitle(words.title);
  name_ = addTextRow(words.nameLabel, words.nameHint, objectName() + QStringLiteral("Name"));
  name_->setText(editor_.name());
  followStockField(name_, &editor_.name());
  // Only a unit has a symbol. For a brand symbol_ stays null, which the handler below has to
  // check.
  if (kind == StockNameEditor::Kind::Unit) {
    symbol_ = addTextRow(words.symbolLabel, words.symbolHint, objectName() + QStringLiteral("Symbol"));
    symbol_->setText(editor_.symbol());
    followStockField(symbol_, &editor_.symbol());
  }
  // When the editor changes its values itself, the fields are refilled from it. setText raises no
  // textEdited, so this cannot loop.
  connect(&editor_, &StockNameEditor::changed, this, [this] {
    name_->setText(editor_.name());
    if (symbol_) symbol_->setText(editor_.symbol());
  });
  follow(editor_);
  addButtons(words.sendLabel, false);
}

// Nothing is collected from the fields here: the editor already holds what was typed.
void StockNameAdd::onSend() { editor_.send(); }

void StockNameAdd::onCancel() { Q_EMIT closeRequested(); }

QDialog* StockNameAdd::openDialog(QWidget* parent, RestaurantStock& restaurant, StockNameEditor::Kind kind, Json record,
                                  EditorOpenedFrom from) {
  // The card is made without a parent and handed to openFormDialog. The height follows the number
  // of fields: 300 for a brand's one, 400 for a unit's two.
  auto* view = new StockNameAdd(restaurant, kind, std::move(record), from);
  const bool brand = kind == StockNameEditor::Kind::Brand;
  QDialog* dialog =
      openFormDialog(parent, view, QSize(kStockDialogWidth, brand ? kStockBrandHeight : kStockUnitHeight),
                     brand ? QStringLiteral("inventoryBrandAddDialog") : QStringLiteral("inventoryUnitAddDialog"));
  return dialog;
}

// ---- Stock items ------------------------------------------------------------

InventoryItemAdd::InventoryItemAdd(RestaurantStock& restaurant, std::int64_t itemId, EditorOpenedFrom from,
                                   QWidget* parent)
    : FormCard(QStringLiteral("inventoryItemAdd"), parent), restaurant_(restaurant), editor_(restaurant, itemId, from) {
  const auto words = StockItemEditor::wording(editor_.isExisting());
  setTitle(words.title);
  name_ = addTextRow(QStringLiteral(" نام کالا"), QStringLiteral("نام  کالا را وارد کنید"),
                     QStringLiteral("inventoryItemName"));
  name_->setText(editor_.name());
  followStockField(name_, &editor_.name());
  brand_ = addPicker(true, addBrand_);
  unit_ = addPicker(false, addUnit_);
  // Connected after both pickers exist, because offerRows uses brand_ and unit_ without a null
  // check.
  connect(&restaurant_, &RestaurantStock::changed, this, &InventoryItemAdd::offerRows);
  follow(editor_);
  // Only the name is refilled here; the pickers get their text once, from the editor, when they
  // are built.
  connect(&editor_, &StockItemEditor::changed, this, [this] { name_->setText(editor_.name()); });
  addButtons(words.sendLabel, false);
}

// Builds one picker row, for the brand or the unit as `brand` says, and adds it to the form. The
// picker is returned and its "+" button handed out through `plus`. The handlers capture the flag
// by value because they run long after this call has ended.
SearchDropdown* InventoryItemAdd::addPicker(bool brand, QAbstractButton*& plus) {
  SearchDropdown::Options o;
  o.label = brand ? QStringLiteral("نام برند") : QStringLiteral("نام واحد");
  o.hint = brand ? QStringLiteral("نام برند خود را وارد کنید ") : QStringLiteral("نام واحد خود را وارد کنید ");
  o.kind = brand ? SearchKind::brand : SearchKind::unit;
  o.items = brand ? stockMaps(restaurant_.inventoryBrands()) : stockMaps(restaurant_.inventoryUnits());
  o.initialText = brand ? editor_.brandText() : editor_.unitText();
  // The field stands out from the card in the page's colour.
  o.fillColor = QColor(activeTheme().background);
  auto* picker = new SearchDropdown(o, this);
  picker->setObjectName(brand ? QStringLiteral("inventoryItemBrand") : QStringLiteral("inventoryItemUnit"));
  auto* button = new QPushButton(this);
  button->setObjectName(brand ? QStringLiteral("inventoryItemAddBrand") : QStringLiteral("inventoryItemAddUnit"));
  button->setIcon(AppIcons::icon(AppIcon::Add, 20, QColor(activeTheme().primary)));
  button->setToolTip(brand ? QStringLiteral("افزودن برند") : QStringLiteral("افزودن واحد"));
  button->setFixedSize(kStockPlusSide, kStockPlusSide);
  button->setCursor(Qt::PointingHandCursor);
  setRole(button, "transparent");
  plus = button;
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(picker, 1);
  // The picker takes the spare width; the button keeps its fixed size at the row's lower edge.
  row->addWidget(button, 0, Qt::AlignBottom);
  fieldColumn()->addLayout(row);
  // Typing clears the selection until a row is picked; a pick selects it.
  connect(picker->lineEdit(), &QLineEdit::textEdited, this,
          [this, brand](const QString& typed) { brand ? editor_.typeBrand(typed) : editor_.typeUnit(typed); });
  connect(picker, &SearchDropdown::picked, this,
          [this, brand](const Json& item) { brand ? editor_.pickBrand(item) : editor_.pickUnit(item); });
  // Opens the name editor with an empty record. A brand or unit added there reaches this picker
  // through RestaurantStock::changed and offerRows.
  connect(button, &QPushButton::clicked, this, [this, brand] {
    StockNameAdd::openDialog(this, restaurant_, brand ? StockNameEditor::Kind::Brand : StockNameEditor::Kind::Unit,
                             Json::object(), EditorOpenedFrom::Form);
  });
  return picker;
}

// Refills both pickers whichever list has changed, since the slot is not told which one it was.
void InventoryItemAdd::offerRows() {
  brand_->setItems(stockMaps(restaurant_.inventoryBrands()));
  unit_->setItems(stockMaps(restaurant_.inventoryUnits()));
}

// One call serves new and existing items alike: the editor was given the item's id when it was
// built.
void InventoryItemAdd::onSend() { editor_.add(); }

void InventoryItemAdd::onCancel() { Q_EMIT closeRequested(); }

QDialog* InventoryItemAdd::openDialog(QWidget* parent, RestaurantStock& restaurant, std::int64_t itemId,
                                      EditorOpenedFrom from) {
  auto* view = new InventoryItemAdd(restaurant, itemId, from);
  QDialog* dialog = openFormDialog(parent, view, QSize(kStockDialogWidth, kStockItemHeight),
                                   QStringLiteral("inventoryItemAddDialog"));
  return dialog;
}

}  // namespace mezalo
