/*
 * Lays out the form for one stock purchase and ties its widgets to a StockPurchase, which keeps
 * the values. Input goes from the pickers and number fields into the purchase; the date, brand and
 * unit come back through refresh, and a computed total through its own signal. When the purchase
 * reports that the form was emptied, each input is refilled from it. The fields sit in one grid
 * that arrange fills for a narrow or a wide window, so it must run once before they have a place
 * and again whenever the width may have changed.
 */
#include "view/screens/stock/inventory_addition.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/registry.h"
#include "registration.h"
#include "reports/report_scope.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/frame/page_factory.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/money/payment_parts_editor.h"
#include "view/screens/people/user_add.h"
#include "view/screens/stock/stock_dialogs.h"

namespace mezalo {

namespace {

constexpr int kPurchasePlusSide = 44;
// Twelve divides by both three and four, so a row of three fields (4 columns each) and a row of
// four (3 columns each) fill the same grid exactly.
constexpr int kPurchaseGridColumns = 12;

// An empty label hides the title altogether rather than leaving a blank line above the field. A
// field made without a title label is left alone.
void setPurchaseFieldLabel(CustomTextField* field, const QString& label) {
  if (!field->titleLabel()) return;
  field->titleLabel()->setText(label);
  field->titleLabel()->setVisible(!label.isEmpty());
}

QString purchaseWithSymbol(const QString& label) {
  return label + QStringLiteral(" (") + PriceHelper::currencySymbol() + QStringLiteral(")");
}

}  // namespace

// The purchase is built from context_, so context_ must stay declared before purchase_ in the
// class: members are initialised in the order of declaration.
InventoryAddition::InventoryAddition(const Services& services, QWidget* parent)
    : FormCard(QStringLiteral("inventoryAddition"), PageId::InventoryAddition, parent),
      services_(services),
      context_(services.restaurant().money(), services.users()),
      purchase_(services.restaurant().stock(), services.users(), services.reportScope(), context_) {
  auto& restaurant = services.restaurant().stock();
  auto& people = services.users();
  auto& report = services.reportScope();

  date_ = addDateRow(QStringLiteral("inventoryAdditionDate"));
  date_->setText(purchase_.dateText());
  date_->setMinimumHeight(44);
  connect(date_, &QPushButton::clicked, this, [this] { purchase_.pickDate(); });

  SearchDropdown::Options itemOptions;
  itemOptions.label = QStringLiteral("نام کالا");
  itemOptions.hint = QStringLiteral("نام کالا را وارد کنید ");
  itemOptions.kind = SearchKind::item;
  itemOptions.items = purchase_.itemRows();
  item_ = new SearchDropdown(itemOptions);
  item_->setObjectName(QStringLiteral("inventoryAdditionItem"));
  itemBox_ = withPlus(item_, addItem_, QStringLiteral("inventoryAdditionAddItem"));

  // The fields stand in the grid (arrange), in the Enter path in the order
  // made: Enter moves from each number to the next and presses send in the
  // discount.
  auto* fields = new QWidget(this);
  setRole(fields, "transparent");
  grid_ = new QGridLayout(fields);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setHorizontalSpacing(12);
  grid_->setVerticalSpacing(12);
  // The row helpers put each field into the card's column. Taking it out of that layout neither
  // deletes it nor changes its parent, so it stays usable until arrange puts it into the grid.
  const auto gridRow = [this](CustomTextField* field) {
    fieldColumn()->removeWidget(field);
    return field;
  };
  brand_ = gridRow(addTextRow(QStringLiteral("برند کالا"), QStringLiteral("  برند کالا را وارد کنید"),
                              QStringLiteral("inventoryAdditionBrand")));
  unit_ = gridRow(addTextRow(QStringLiteral("واحد کالا"), QStringLiteral("  واحد کالا را وارد کنید"),
                             QStringLiteral("inventoryAdditionUnit")));
  // Brand and unit are never typed here: refresh fills them from the purchase.
  brand_->lineEdit()->setReadOnly(true);
  unit_->lineEdit()->setReadOnly(true);
  auto* quantity = gridRow(addAmountRow(QStringLiteral(" مقدار کالا"), QStringLiteral("مقدار  کالا را وارد کنید"),
                                        QStringLiteral("inventoryAdditionQuantity")));
  auto* price = gridRow(addAmountRow(QStringLiteral("قیمت واحد"), QStringLiteral("قیمت  کالا را وارد کنید"),
                                     QStringLiteral("inventoryAdditionUnitPrice")));
  auto* total = gridRow(addAmountRow(QStringLiteral("قیمت کل"), QStringLiteral("  مجموع قیمت کالا را وارد کنید"),
                                     QStringLiteral("inventoryAdditionTotal")));
  auto* discount = gridRow(addAmountRow(QStringLiteral("تخفیف کل"), QStringLiteral("تخفیف کالا را وارد کنید"),
                                        QStringLiteral("inventoryAdditionDiscount")));
  // The order must match the enum Number, whose value numberField uses as the index. The code in
  // arrange and showEmptiedForm relies on the same positions, for instance 1 for the unit price
  // and 2 for the total.
  numbers_ = {quantity, price, total, discount};
  const auto& t = purchase_.texts();
  // The starting texts are set before the changed signals are connected below, so they are not
  // handed back to the purchase as if the user had entered them.
  quantity->setText(t.quantity);
  price->setText(t.unitPrice);
  total->setText(t.total);
  discount->setText(t.discount);
  fieldColumn()->addWidget(fields);

  SearchDropdown::Options supplierOptions;
  supplierOptions.label = QStringLiteral("نام تامین کننده");
  supplierOptions.hint = QStringLiteral("نام تامین کننده را وارد کنید ");
  supplierOptions.kind = SearchKind::userName;
  supplierOptions.items = purchase_.supplierRows();
  supplierOptions.showLabel = false;
  supplier_ = new SearchDropdown(supplierOptions);
  supplier_->setObjectName(QStringLiteral("inventoryAdditionSupplier"));
  supplierBox_ = withPlus(supplier_, addSupplier_, QStringLiteral("inventoryAdditionAddSupplier"));
  fieldColumn()->addWidget(supplierBox_);

  partsEditor_ = new PaymentPartsEditor(purchase_.parts(), &services.restaurant().money(), this);
  fieldColumn()->addWidget(partsEditor_);

  addButtons(QStringLiteral("افزودن کالا"), false);

  // Typing without picking clears a picker's selection; a pick selects.
  connect(item_, &SearchDropdown::changed, this, [this](const QString& text) { purchase_.typeItem(text); });
  connect(item_, &SearchDropdown::picked, this, [this](const Json& item) { purchase_.pickItem(item); });
  connect(supplier_, &SearchDropdown::changed, this, [this](const QString& text) { purchase_.typeSupplier(text); });
  connect(supplier_, &SearchDropdown::picked, this, [this](const Json& person) { purchase_.pickSupplier(person); });
  connect(quantity, &CustomTextField::changed, this, [this](const QString& s) { purchase_.setQuantity(s); });
  connect(price, &CustomTextField::changed, this, [this](const QString& s) { purchase_.setUnitPrice(s); });
  connect(total, &CustomTextField::changed, this, [this](const QString& s) { purchase_.setTotal(s); });
  connect(discount, &CustomTextField::changed, this, [this](const QString& s) { purchase_.setDiscount(s); });
  follow(purchase_);
  connect(&purchase_, &StockPurchase::totalComputed, total, &CustomTextField::setText);
  connect(&purchase_, &StockPurchase::changed, this, &InventoryAddition::refresh);
  connect(&purchase_, &StockPurchase::formEmptied, this, &InventoryAddition::showEmptiedForm);
  connect(addItem_, &QPushButton::clicked, this,
          [this] { InventoryItemAdd::openDialog(this, services_.restaurant().stock(), 0, EditorOpenedFrom::Form); });
  connect(addSupplier_, &QPushButton::clicked, this, &InventoryAddition::addSupplier);
  // Queued: a pick hands its row to these controllers inside the picker's
  // own click, and the picker's list must not be refilled there.
  connect(
      &restaurant, &RestaurantStock::changed, this,
      [this] {
        item_->setItems(purchase_.itemRows());
        refresh();
      },
      Qt::QueuedConnection);
  connect(
      &people, &UserController::changed, this, [this] { supplier_->setItems(purchase_.supplierRows()); },
      Qt::QueuedConnection);
  // The form's date is tied to the report's, so a change there has to renew the text of the date
  // box.
  connect(&report, &ReportScope::changed, this, &InventoryAddition::refresh);
  // Places the fields for the first time. The card may not be in its final window yet, so the show
  // and resize events check the width again.
  arrange();
  refresh();
}

// Returns the box holding both widgets and hands the new button back through `plus`, which is a
// reference to the caller's member; the button can be connected only after this call. The box has
// no parent until the caller's layout takes it.
QWidget* InventoryAddition::withPlus(QWidget* field, QPushButton*& plus, const QString& name) {
  auto* box = new QWidget;
  setRole(box, "transparent");
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(field, 1);
  plus = new QPushButton;
  plus->setObjectName(name);
  plus->setIcon(AppIcons::icon(AppIcon::Add, 24, QColor(activeTheme().primary)));
  plus->setToolTip(QStringLiteral("افزودن"));
  plus->setIconSize(QSize(24, 24));
  plus->setFixedSize(kPurchasePlusSide, kPurchasePlusSide);
  plus->setCursor(Qt::PointingHandCursor);
  setRole(plus, "transparent");
  // Aligned to the bottom so that the button stays level with the input when the field shows a
  // title above it.
  row->addWidget(plus, 0, Qt::AlignBottom);
  return box;
}

void InventoryAddition::onSend() {
  // A press while a save is running is dropped, so one purchase is not sent twice by pressing
  // again.
  if (!purchase_.isSending()) purchase_.send();
}

void InventoryAddition::arrange() {
  const QWidget* top = window();
  // The width of the window decides, not that of the card, which may be smaller. While the card is
  // itself the top-level widget, its own width is used.
  const bool narrow = PlatformHelper::isMobileLike(top && top != this ? top->width() : width());
  // narrow_ starts as false, so without arranged_ the first call in a wide window would return
  // here and leave the grid empty. Afterwards this makes repeated resize events cheap.
  if (arranged_ && narrow == narrow_) return;
  arranged_ = true;
  narrow_ = narrow;
  QWidget* rowOne[] = {itemBox_, brand_, unit_};
  // Each widget leaves its old cell before it is added again, so that no widget is held by two
  // cells of the grid.
  for (QWidget* w : rowOne) grid_->removeWidget(w);
  for (CustomTextField* n : numbers_) grid_->removeWidget(n);
  if (narrow_) {
    int row = 0;
    // Item, brand and unit take rows 0 to 2 and the four numbers rows 3 to 6, each across all
    // twelve columns.
    for (QWidget* w : rowOne) grid_->addWidget(w, row++, 0, 1, kPurchaseGridColumns);
    for (CustomTextField* n : numbers_) grid_->addWidget(n, row++, 0, 1, kPurchaseGridColumns);
  } else {
    // The three fields start at columns 0, 4 and 8 of the first row; the four numbers start at 0,
    // 3, 6 and 9 of the second.
    for (int i = 0; i < 3; ++i) grid_->addWidget(rowOne[i], 0, i * 4, 1, 4, Qt::AlignBottom);
    for (int i = 0; i < 4; ++i) grid_->addWidget(numbers_[static_cast<std::size_t>(i)], 1, i * 3, 1, 3);
  }
  // Equal stretch makes a field's width follow its span: 4 of 12 columns is about a third of the
  // row, 3 of 12 about a quarter.
  for (int c = 0; c < kPurchaseGridColumns; ++c) grid_->setColumnStretch(c, 1);
  // Labels in the narrow layout; the wide one shows the hints of the first
  // row and names the currency beside the prices.
  setPurchaseFieldLabel(item_->field(), narrow_ ? QStringLiteral("نام کالا") : QString());
  setPurchaseFieldLabel(brand_, narrow_ ? QStringLiteral("برند کالا") : QString());
  setPurchaseFieldLabel(unit_, narrow_ ? QStringLiteral("واحد کالا") : QString());
  // Only the two prices change their label with the layout; quantity and discount keep the one
  // they were made with.
  setPurchaseFieldLabel(numbers_[1],
                        narrow_ ? QStringLiteral("قیمت واحد") : purchaseWithSymbol(QStringLiteral("قیمت واحد")));
  setPurchaseFieldLabel(numbers_[2],
                        narrow_ ? QStringLiteral("قیمت کل") : purchaseWithSymbol(QStringLiteral("قیمت کل")));
}

// Renews only what the user cannot type into. The pickers and number fields are left out, so a
// change signal during typing does not overwrite the input through this method.
void InventoryAddition::refresh() {
  date_->setText(purchase_.dateText());
  brand_->setText(purchase_.brandText());
  unit_->setText(purchase_.unitText());
}

void InventoryAddition::showEmptiedForm() {
  const auto& t = purchase_.texts();
  item_->setText(t.item);
  supplier_->setText(t.supplier);
  // Must list the texts in the order of numbers_, because the loop pairs them by index.
  const QString values[] = {t.quantity, t.unitPrice, t.total, t.discount};
  for (std::size_t i = 0; i < numbers_.size(); ++i) numbers_[i]->setText(values[i]);
  // The payment parts have widgets of their own, which setting the texts above does not reach, so
  // their editor is rebuilt as well.
  partsEditor_->rebuild();
  refresh();
}

void InventoryAddition::addSupplier() {
  // The earlier supplier is dropped from both the purchase and the picker before the dialog opens.
  // If the dialog is closed without being accepted, nothing restores it and the supplier stays
  // empty.
  purchase_.clearSupplierForNewPerson();
  supplier_->setText(QString());
  QDialog* dialog = UserAdd::openDialog(this, services_.users(), services_.orders(), PersonEditorMode::userUpdate,
                                        EditorOpenedFrom::Form);
  connect(dialog, &QDialog::accepted, this, [this] {
    // The purchase has to adopt the saved person first, since the picker's text is then read from
    // the purchase.
    purchase_.adoptSelectedSupplier();
    supplier_->setText(purchase_.texts().supplier);
  });
}

void InventoryAddition::resizeEvent(QResizeEvent* event) {
  FormCard::resizeEvent(event);
  arrange();
}

void InventoryAddition::showEvent(QShowEvent* event) {
  FormCard::showEvent(event);
  // By now the card stands in the window it is shown in, which may differ in width from what the
  // constructor saw.
  arrange();
}

}  // namespace mezalo
