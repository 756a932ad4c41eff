/*
 * Shows one payer of a split bill and passes the user's input on. Account picks and typed amounts
 * are written straight into the shared BillSplit, while deleting the payer or changing its units
 * is only signalled, since the owner then has to make the cards anew. The unit panel is therefore
 * built once and not updated, whereas the account list and the amount can be refreshed in place
 * from the split.
 */
#include "view/screens/order_details/pay_add_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/restaurant/restaurant_controller.h"
#include "platform/registry.h"
#include "registration.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

constexpr int kFieldHeight = 44;
constexpr int kUnitLineHeight = 40;

QToolButton* iconButton(AppIcon icon, const QColor& colour, const QString& tip, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setToolTip(tip);
  b->setIcon(AppIcons::icon(icon, 22, colour));
  b->setIconSize(QSize(22, 22));
  b->setCursor(Qt::PointingHandCursor);
  setRole(b, "bareTool");
  return b;
}

}  // namespace

// The accounts of type 0 come first, followed by those of type 1. The list is empty when no
// restaurant controller is registered.
std::vector<BankModel> payAddAccounts(const Services& services) {
  if (!Registry::instance().isRegistered<RestaurantController>()) return {};
  const auto& restaurant = services.restaurant().money();
  std::vector<BankModel> accounts = restaurant.getBankTypes(0);
  for (BankModel& cash : restaurant.getBankTypes(1)) accounts.push_back(std::move(cash));
  return accounts;
}

// Keeps a reference to the split, which must outlive the card, and a fixed index counted from 0;
// the object name and the circle count from 1, so index 0 is "payerCard1". The frame comes first
// because the later parts add themselves through layout().
PayerCard::PayerCard(BillSplit& split, std::size_t index, QWidget* parent)
    : RoundedBox(parent), split_(split), index_(index) {
  setObjectName(QStringLiteral("payerCard%1").arg(index + 1));
  QVBoxLayout* column = framePaymentCard(this);
  column->addWidget(header());
  // A sole payer has no units to divide, so the panel is left out.
  if (split_.payerCount() > 1) buildUnitPanel();
  buildAccountField();
  buildAmountField();
}

QWidget* PayerCard::header() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  const ThemeData t = activeTheme();
  number_ = addNumberCircle(layout, row, QString::number(index_ + 1));
  number_->setObjectName(QStringLiteral("payerNumber"));
  layout->addStretch();
  delete_ = iconButton(AppIcon::Delete, QColor(t.schemeError), QStringLiteral("حذف"), row);
  delete_->setObjectName(QStringLiteral("payerDelete"));
  // Only asks for the removal. The split is left alone here, because the indexes of the other
  // cards change with it.
  connect(delete_, &QToolButton::clicked, this, [this] { Q_EMIT deleteRequested(index_); });
  layout->addWidget(delete_);
  return row;
}

// Lists the units this payer has chosen, then a link that opens the list of those still offered.
// Both are read from the split once; a choice or removal shows up when the owner replaces the
// card.
void PayerCard::buildUnitPanel() {
  const ThemeData t = activeTheme();
  unitPanel_ = new QWidget(this);
  unitPanel_->setObjectName(QStringLiteral("payerUnits"));
  auto* column = new QVBoxLayout(unitPanel_);
  column->setContentsMargins(0, 0, 0, 4);
  column->setSpacing(2);
  for (std::size_t unit : split_.chosenUnits(index_)) {
    auto* row = new QWidget(unitPanel_);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 0, 0, 0);
    auto* name = new QLabel(split_.unitName(unit), row);
    name->setObjectName(QStringLiteral("payerUnitName"));
    setTextRole(name, "primary");
    auto* remove = iconButton(AppIcon::Remove, QColor(t.schemeError), QStringLiteral("حذف"), row);
    remove->setObjectName(QStringLiteral("payerUnitRemove"));
    // Captures the unit's own number in the split, not its row in this panel, as the chosen units
    // need not be consecutive.
    connect(remove, &QToolButton::clicked, this, [this, unit] { Q_EMIT unitRemoved(index_, unit); });
    line->addWidget(name, 1);
    line->addWidget(remove);
    column->addWidget(row);
    unitNames_.append(name);
    unitRemove_.append(remove);
  }

  addUnit_ = new QPushButton(unitPanel_);
  addUnit_->setObjectName(QStringLiteral("payerAddUnit"));
  addUnit_->setText(QStringLiteral("افزودن غذا"));
  addUnit_->setIcon(AppIcons::icon(AppIcon::Add, 20, QColor(t.primary)));
  addUnit_->setCursor(Qt::PointingHandCursor);
  addUnit_->setMinimumHeight(kFieldHeight);
  setRole(addUnit_, "link");
  column->addWidget(addUnit_, 0, Qt::AlignLeading);

  unitList_ = new QListWidget(unitPanel_);
  unitList_->setObjectName(QStringLiteral("payerUnitList"));
  setRole(unitList_, "searchList");
  const std::vector<std::size_t> offered = split_.offeredUnits(index_);
  for (std::size_t unit : offered) {
    auto* item = new QListWidgetItem(split_.unitLabel(unit), unitList_);
    // The item carries the unit's number because its row says nothing about it: if units 2 and 5
    // are offered, row 1 stands for unit 5. The click handler reads it back as the same unsigned
    // type.
    item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(unit));
    item->setSizeHint(QSize(0, kUnitLineHeight));
  }
  // Tall enough for one to five rows, plus 4: no unit gives 44, three give 124, and eight give 204
  // with the rest reached by scrolling.
  unitList_->setFixedHeight(std::min<int>(5, std::max<int>(1, static_cast<int>(offered.size()))) * kUnitLineHeight + 4);
  unitList_->setVisible(false);
  column->addWidget(unitList_);
  // With nothing to offer the link is disabled, so the empty list cannot be opened.
  addUnit_->setEnabled(!offered.empty());
  connect(addUnit_, &QPushButton::clicked, this, [this] { unitList_->setVisible(!unitList_->isVisible()); });
  connect(unitList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Q_EMIT unitChosen(index_, static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong()));
  });
  layout()->addWidget(unitPanel_);
}

// Starts with the name of the payer's account, or empty text when it has none. The handlers below
// keep the split's account in step with what the field shows.
void PayerCard::buildAccountField() {
  SearchDropdown::Options o;
  o.label = QStringLiteral("نام پذیرنده");
  o.hint = QStringLiteral("نام پذیرنده را وارد کنید");
  o.kind = SearchKind::bank;
  o.items = dropdownItems(split_.accounts());
  o.initialText = QString::fromStdString(split_.payer(index_).bankName.value_or(std::string()));
  account_ = new SearchDropdown(o, this);
  account_->setObjectName(QStringLiteral("payerAccount"));
  layout()->addWidget(account_);
  // This payer's own pick, never the account picked last in another card.
  connect(account_, &SearchDropdown::picked, this, [this](const Json& item) {
    // The picked item is matched by id against the split's current accounts. An item without an
    // id, or with one that is not among them, ends in clearAccount() instead of leaving the
    // earlier account in place.
    const auto id = pickedItemId(item);
    for (const BankModel& account : split_.accounts()) {
      if (id && account.id == id) {
        split_.setAccount(index_, account);
        return;
      }
    }
    split_.clearAccount(index_);
  });
  // Typing without a pick leaves the payer without an account; the settled
  // pick reports the account's own name, which keeps it.
  connect(account_, &SearchDropdown::changed, this, [this](const QString& text) {
    const auto& name = split_.payer(index_).bankName;
    if (!name || QString::fromStdString(*name) != text) split_.clearAccount(index_);
  });
  // Passed on as the card's own signal, so that the dialog can hold its scrolling while the list
  // is open.
  connect(account_, &SearchDropdown::overlayChanged, this, &PayerCard::accountListShown);
}

// The amount comes from the split, which also decides whether it may be edited. What the user
// types goes back to the split as text.
void PayerCard::buildAmountField() {
  CustomTextField::Options o;
  o.title = QStringLiteral("مبلغ ");
  o.hintText = QStringLiteral("مبلغ را وارد کنید");
  o.isWholeAmount = true;
  o.height = kFieldHeight;
  o.showBorder = true;
  o.isEnabled = split_.canEdit();
  amount_ = new CustomTextField(o, this);
  amount_->setObjectName(QStringLiteral("payerAmount"));
  amount_->setEnabled(split_.canEdit());
  writing_ = true;
  amount_->setText(split_.amountText(index_));
  writing_ = false;
  layout()->addWidget(amount_);
  connect(amount_, &CustomTextField::changed, this, [this](const QString& text) {
    // Text set by the card itself is not typing. Without this test, refreshAmount() could record
    // it as the payer's entry and, through amountTyped, start another refresh from within the
    // first.
    if (writing_) return;
    split_.typeAmount(index_, text);
    // Emitted after the split has the new amount, because the dialog recomputes its texts from the
    // split on this signal.
    Q_EMIT amountTyped();
  });
}

// Reads the split, so the new accounts must have been set there before this call.
void PayerCard::refreshAccounts() { account_->setItems(dropdownItems(split_.accounts())); }

// Leaves the field alone while the user is typing in it, as writing the split's text back would
// disturb the entry and the cursor. When the amounts cannot be edited, focus does not matter and
// the text is written.
void PayerCard::refreshAmount() {
  if (amount_->lineEdit()->hasFocus() && split_.canEdit()) return;
  writing_ = true;
  amount_->setText(split_.amountText(index_));
  writing_ = false;
}

}  // namespace mezalo
