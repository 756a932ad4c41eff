/*
 * Builds the widgets for one payment part and ties each of them to the shared PaymentParts store.
 * The constructor asks the store which block the part needs, then lays out the account fields or
 * the cheque fields, or nothing beyond the frame. Each text field is filled first and connected
 * afterwards, and its handler writes the new text back under the block's index. That index never
 * changes during the block's life, so the owner has to make new blocks once parts are added or
 * removed. Deleting and date picking are only signalled from here, never carried out.
 */
#include "view/screens/money/payment_part_block.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "records/orders/order_codes.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

constexpr int kPartFieldHeight = 44;

// "مبلغ (تومان)", or "مبلغ " where the form names no currency.
QString partAmountLabel(const PaymentPartsSettings& settings) {
  if (!settings.amountLabelWithSymbol) return QStringLiteral("مبلغ ");
  return QStringLiteral("مبلغ (") + PriceHelper::currencySymbol() + QStringLiteral(")");
}

}  // namespace

// Only kinds 0, 1 and 2 have names of their own; every other value, negative ones included, falls
// to the issuing bank's text. accountHint() splits the kinds the same way, so change both
// together.
QString PaymentPartBlock::accountLabel(std::int64_t kind) {
  switch (kind) {
    case 0:
      return QStringLiteral("نام بانک");
    case 1:
      return QStringLiteral("نام صندوق");
    case 2:
      return QStringLiteral("نام تنخواه");
    default:
      return QStringLiteral("نام بانک صادر کننده");
  }
}

QString PaymentPartBlock::accountHint(std::int64_t kind) {
  switch (kind) {
    case 0:
      return QStringLiteral("نام بانک را وارد کنید ");
    case 1:
      return QStringLiteral("نام صندوق را وارد کنید ");
    case 2:
      return QStringLiteral("نام تنخواه را وارد کنید ");
    default:
      return QStringLiteral("نام بانک صادر کننده را وارد کنید ");
  }
}

// The store is held by reference and must outlive the block. The block type is read once here, so
// a part whose kind changes later needs a new block.
PaymentPartBlock::PaymentPartBlock(PaymentParts& parts, std::size_t index, QWidget* parent)
    : RoundedBox(parent), parts_(parts), index_(index), block_(parts.blockOf(index)) {
  setObjectName(QStringLiteral("paymentPartBlock"));
  // field() and addAccountPicker() append through layout(), so the frame's layout has to be in
  // place before any field is built.
  QVBoxLayout* column = framePaymentCard(this);
  // The frame exists but every widget pointer stays null, so callers of the getters must check
  // them.
  if (block_ == PaymentParts::Block::None) return;
  if (parts_.hasHeader(index_)) column->addWidget(header());
  if (block_ == PaymentParts::Block::Account)
    buildAccountBlock();
  else
    buildChequeBlock();
}

// Makes the row but does not place it; the constructor adds it ahead of the fields, so it stands
// on top. Without a header, number_ and delete_ stay null.
QWidget* PaymentPartBlock::header() {
  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("paymentPartHeader"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  const ThemeData t = activeTheme();
  // Indexes count from 0 and the shown numbers from 1: index 0 shows "1", index 2 shows "3".
  const QString number = QString::number(index_ + 1);
  // Both branches must set number_, because it is used right after them without a null check.
  if (parts_.settings().numberInCircle) {
    number_ = addNumberCircle(layout, row, number, QStringLiteral("paymentPartCircle"));
  } else {
    number_ = new QLabel(number, row);
    QFont f = number_->font();
    f.setBold(true);
    number_->setFont(f);
    setTextRole(number_, "secondary");
    layout->addWidget(number_);
  }
  number_->setObjectName(QStringLiteral("paymentPartNumber"));
  layout->addStretch();
  delete_ = new QToolButton(row);
  delete_->setObjectName(QStringLiteral("paymentPartDelete"));
  delete_->setToolTip(QStringLiteral("حذف"));
  delete_->setIcon(AppIcons::icon(AppIcon::Delete, 22, QColor(t.schemeError)));
  delete_->setIconSize(QSize(22, 22));
  delete_->setCursor(Qt::PointingHandCursor);
  setRole(delete_, "bareTool");
  // The block does not remove itself. The editor answers by dropping the part and rebuilding,
  // which retires this block with deleteLater(), so it still exists while this click is being
  // handled.
  connect(delete_, &QToolButton::clicked, this, [this] { Q_EMIT deleteRequested(index_); });
  layout->addWidget(delete_);
  return row;
}

// Appends the new field at the end of the block's layout, so the order of the calls in the build
// methods is the order on screen. The caller connects `changed` itself.
CustomTextField* PaymentPartBlock::field(const QString& label, const QString& hint, bool amount, const QString& text) {
  CustomTextField::Options o;
  o.title = label;
  o.hintText = hint;
  o.isAmount = amount;
  o.height = kPartFieldHeight;
  o.showBorder = true;
  auto* f = new CustomTextField(o, this);
  // Filled before it reports changes: the part is the only copy of the text.
  f->setText(text);
  layout()->addWidget(f);
  return f;
}

// Offered accounts and the shown name are both read once, here; refreshAccounts() later replaces
// the items only.
void PaymentPartBlock::addAccountPicker(const QString& label, const QString& hint) {
  SearchDropdown::Options o;
  o.label = label;
  o.hint = hint;
  o.kind = SearchKind::bank;
  o.items = dropdownItems(parts_.accountsOffered(index_));
  o.initialText = parts_.accountName(index_);
  account_ = new SearchDropdown(o, this);
  account_->setObjectName(QStringLiteral("paymentPartAccount"));
  layout()->addWidget(account_);
  // Typing alone leaves the part's account as it was; a pick sets it.
  connect(account_, &SearchDropdown::picked, this, [this](const Json& item) {
    // An item that yields no id is ignored, and the part keeps the account it had.
    if (auto id = pickedItemId(item)) parts_.takeAccount(index_, *id);
  });
}

void PaymentPartBlock::buildAccountBlock() {
  // A part without a kind is treated as kind 0, so its picker reads "نام بانک".
  const std::int64_t kind = parts_.kindOf(index_).value_or(0);
  const std::size_t i = index_;
  description_ =
      field(QStringLiteral("شرح"), QStringLiteral("میتوانید خالی بگذارید"), false, parts_.textOf(i, "description"));
  addAccountPicker(accountLabel(kind), accountHint(kind));
  amount_ = field(partAmountLabel(parts_.settings()), QStringLiteral("مبلغ را وارد کنید"), true, parts_.amountText(i));
  fee_ = field(QStringLiteral("کارمزد "), QStringLiteral("کارمزد را وارد کنید"), true, parts_.feeText(i));
  reference_ = field(QStringLiteral("ارجاع "), QStringLiteral("شماره ارجاع را وارد کنید"), false,
                     parts_.textOf(i, "reference_number"));
  // The handlers are connected after field() has set the starting text, so filling the form does
  // not write back into the part. They capture `this` and read index_, since the local `i` is gone
  // by the time they run.
  connect(description_, &CustomTextField::changed, this,
          [this](const QString& t) { parts_.setDescription(index_, t); });
  connect(amount_, &CustomTextField::changed, this, [this](const QString& t) { parts_.setAmountText(index_, t); });
  connect(fee_, &CustomTextField::changed, this, [this](const QString& t) { parts_.setFeeText(index_, t); });
  connect(reference_, &CustomTextField::changed, this,
          [this](const QString& t) { parts_.setReferenceText(index_, t); });
}

void PaymentPartBlock::buildChequeBlock() {
  using F = PaymentParts::ChequeField;
  // A part without a kind falls back to 3 here, not to 0 as in the account block.
  const std::int64_t kind = parts_.kindOf(index_).value_or(3);
  const std::size_t i = index_;
  description_ = field(QStringLiteral("شرح"), QStringLiteral(" شرح وارد کنید"), false, parts_.textOf(i, "description"));
  connect(description_, &CustomTextField::changed, this,
          [this](const QString& t) { parts_.setDescription(index_, t); });
  // An issued cheque picks one of the offered accounts by id, while a received one takes the
  // bank's name as free text. Any other kind gets neither, so both account_ and issuingBank_ can
  // be null.
  if (kind == static_cast<std::int64_t>(PaymentPartType::ChequeIssued)) {
    addAccountPicker(accountLabel(kind), accountHint(kind));
  } else if (kind == static_cast<std::int64_t>(PaymentPartType::ChequeReceived)) {
    issuingBank_ = field(QStringLiteral("نام بانک صادر کننده "), QStringLiteral("نام بانک صادر کننده را وارد کنید"),
                         false, parts_.textOf(i, "bank_name"));
    connect(issuingBank_, &CustomTextField::changed, this,
            [this](const QString& t) { parts_.setIssuingBank(index_, t); });
  }
  amount_ = field(partAmountLabel(parts_.settings()), QStringLiteral("مبلغ را وارد کنید"), true, parts_.amountText(i));
  connect(amount_, &CustomTextField::changed, this, [this](const QString& t) { parts_.setAmountText(index_, t); });
  // The order of this table is the order on screen. A new cheque text needs a row here and a key
  // from PaymentParts::keyOf(), which finds its stored text.
  const struct {
    F field;
    const char* label;
    const char* hint;
  } texts[] = {
      {F::SerialNumber, "شماره صیاد ", "شماره صیاد را وارد کنید"},
      {F::OrderTo, "در وجه ", "در وجه وارد کنید"},
      {F::SocialId, "شناسه ملی ", "شناسه ملی را وارد کنید"},
      {F::Number, "شماره ", "شماره را وارد کنید"},
  };
  for (const auto& t : texts) {
    // The labels are plain char literals holding Persian text, so they must be decoded as UTF-8;
    // reading them as Latin-1 would garble them.
    CustomTextField* f = field(QString::fromUtf8(t.label), QString::fromUtf8(t.hint), false,
                               parts_.textOf(i, PaymentParts::keyOf(t.field)));
    cheque_[t.field] = f;
    // The field's id is copied into the handler because `t` refers to the local table, which is
    // gone once this method returns.
    connect(f, &CustomTextField::changed, this,
            [this, which = t.field](const QString& text) { parts_.setChequeText(index_, which, text); });
  }
  auto* row = new QWidget(this);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 6, 0, 0);
  auto* label = new QLabel(QStringLiteral("تاریخ"), row);
  setTextRole(label, "secondary");
  // The date text is read once. A newly picked date shows up because the editor rebuilds and makes
  // a new button.
  date_ = new QPushButton(parts_.chequeDateText(i), row);
  date_->setObjectName(QStringLiteral("paymentPartDate"));
  date_->setMinimumWidth(120);
  date_->setCursor(Qt::PointingHandCursor);
  line->addWidget(label);
  line->addStretch();
  line->addWidget(date_);
  layout()->addWidget(row);
  connect(date_, &QPushButton::clicked, this, [this] { Q_EMIT dateRequested(index_); });
}

// In an account block the map is empty, so the result is nullptr for each field. The lookup uses
// find() because operator[] would insert a null entry and cannot be called on a const map.
CustomTextField* PaymentPartBlock::chequeField(PaymentParts::ChequeField field) const {
  auto it = cheque_.find(field);
  return it == cheque_.end() ? nullptr : it->second;
}

// The picker is missing in received cheques and in empty blocks, hence the check. The part's
// chosen account is not touched.
void PaymentPartBlock::refreshAccounts() {
  if (account_) account_->setItems(dropdownItems(parts_.accountsOffered(index_)));
}

}  // namespace mezalo
