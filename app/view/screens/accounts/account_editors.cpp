/*
 * Builds the two entry forms of the money pages: the account editor page and the transfer dialog.
 * Each card owns its editor, an AccountEditor or a TransferEditor. Field signals write what is
 * typed into the editor's texts, and the editor's changed signal brings state back to the card,
 * through syncFields() in the one and refresh() in the other. Sending goes from the card's
 * onSend() to the editor's send(). Both cards also listen to RestaurantMoney, so their name
 * pickers take new items while the form is open. The first sync call comes after the rows it
 * touches have been added.
 */
#include "view/screens/accounts/account_editors.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/compose/search_choice.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "reports/report_scope.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_image.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/layout/modal_barrier.h"
#include "view/base/tables/management_list_page.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/accounts/account_pages.h"

namespace mezalo {

namespace {

constexpr int kBankPictureSide = 200;
// Side of a picked bank's logo in syncFields(), smaller than the 200 the drawn bank takes while
// none is picked.
constexpr int kAccountLogoSide = 60;
const QSize kTransferArea(450, 563);

// accountKindTabs() takes a plain function pointer with the kind as its one argument, so the id is
// fixed here: a tab opens the editor with id 0, not with the id of the account being edited. Kind
// 1, for instance, gives editorRoute(1, 0).
QString editorRouteOf(std::int64_t kind) { return AccountEditor::editorRoute(kind, 0); }

}  // namespace

// ---- Account editor -----------------------------------------------------------

AddBankPage::AddBankPage(RestaurantMoney& money, std::int64_t kind, std::int64_t id, QWidget* parent)
    : FormCard(QStringLiteral("addBank"), PageId::AddBank, parent), editor_(money, kind, id) {
  fieldColumn()->addWidget(accountKindTabs(kind, &editorRouteOf, QStringLiteral("addBankTab")));
  // A kind outside 0 to 2 gets the tabs alone, none of them checked, and bankName_, name_ and
  // picture_ stay null. Even with a valid kind the getters can return null: kind 0 has no name
  // field, kinds 1 and 2 have no picker and no picture.
  if (kind < 0 || kind > 2) return;

  const auto& t = editor_.texts();
  if (kind == 0) {
    // The picture beside the bank's name and branch, the numbers and the
    // owner two by two under them.
    auto* top = new QHBoxLayout;
    picture_ = new CustomImage(QString(), kBankPictureSide, kBankPictureSide, this);
    picture_->setObjectName(QStringLiteral("addBankPicture"));
    top->addWidget(picture_);
    auto* right = new QVBoxLayout;
    SearchDropdown::Options o;
    o.label = QStringLiteral("نام بانک");
    o.hint = QStringLiteral("نام بانک را وارد کنید ");
    o.items = dropdownItems(money.bankNames());
    o.kind = searchKindFrom("bankName");
    o.initialText = t.name;
    bankName_ = addPickerRow(o, QStringLiteral("addBankBankName"));
    auto* branch = addTextRow(QStringLiteral("شعبه بانک"), QStringLiteral("  شعبه بانک را وارد کنید"),
                              QStringLiteral("addBankBranch"));
    // The row helpers append to the field column, but these two belong beside the picture.
    // removeWidget() takes a widget out of the layout without deleting it, so it can go straight
    // into the right column.
    for (QWidget* w : {static_cast<QWidget*>(bankName_), static_cast<QWidget*>(branch)}) {
      fieldColumn()->removeWidget(w);
      right->addWidget(w);
    }
    right->addStretch(1);
    top->addLayout(right, 1);
    fieldColumn()->addLayout(top);
    auto [account, card] =
        addTextPairRow(QStringLiteral("شماره حساب"), QStringLiteral("  شماره حساب را وارد کنید"),
                       QStringLiteral("addBankAccountNumber"), QStringLiteral("شماره کارت"),
                       QStringLiteral("  شماره کارت را وارد کنید"), QStringLiteral("addBankCardNumber"));
    auto [iban, owner] = addTextPairRow(QStringLiteral("شماره شبا"), QStringLiteral("  شماره شبا را وارد کنید"),
                                        QStringLiteral("addBankIban"), QStringLiteral("نام صاحب حساب"),
                                        QStringLiteral("  نام صاحب حساب را وارد کنید"), QStringLiteral("addBankOwner"));
    // Pairs each field with the member of Texts it edits. Another text field of the bank form
    // needs an entry here as well as its row, or what is typed in it does not reach the editor.
    const std::pair<CustomTextField*, QString AccountEditor::Texts::*> bound[] = {
        {branch, &AccountEditor::Texts::branch},
        {account, &AccountEditor::Texts::accountNumber},
        {card, &AccountEditor::Texts::cardNumber},
        {iban, &AccountEditor::Texts::iban},
        {owner, &AccountEditor::Texts::owner}};
    for (auto [f, member] : bound) {
      // The text is set before the signal is connected, so filling the form is not written back as
      // if it were typing.
      f->setText(t.*member);
      connect(f, &CustomTextField::changed, this, [this, member](const QString& s) { editor_.texts().*member = s; });
    }
    connect(bankName_, &SearchDropdown::changed, this, [this](const QString& s) { editor_.setBankNameText(s); });
    // A pick replaces whatever was typed with the item's name, in the field and in the editor
    // alike. An item without a name empties both.
    connect(bankName_, &SearchDropdown::picked, this, [this](const Json& item) {
      const QString name = QString::fromStdString(item.value("name", std::string()));
      bankName_->setText(name);
      editor_.setBankNameText(name);
    });
    connect(&editor_, &AccountEditor::changed, this, &AddBankPage::syncFields);
    // The account may already have its bank when the page opens, so the picture is set once
    // without waiting for a change.
    syncFields();
  } else {
    const bool box = kind == 1;
    name_ = addTextRow(box ? QStringLiteral("نام صندوق") : QStringLiteral("نام تنخواه"),
                       box ? QStringLiteral("  نام صندوق را وارد کنید") : QStringLiteral("  نام تنخواه را وارد کنید"),
                       QStringLiteral("addBankName"));
    name_->setText(t.name);
    connect(name_, &CustomTextField::changed, this, [this](const QString& s) { editor_.texts().name = s; });
  }
  addButtons(editor_.sendLabel(), false);
  FormCard::follow(editor_);
  // For a cash box or a fund bankName_ is null and there is nothing to renew. The captured
  // reference holds as long as the connection does, since money is also the sender.
  connect(&money, &RestaurantMoney::changed, this, [this, &money] {
    if (bankName_) bankName_->setItems(dropdownItems(money.bankNames()));
  });
}

// Both branches set the size because a bank can be picked and dropped again: 200 to 60 and back to
// 200. A bank without a logo address passes an empty string to setImage(). The forms without a
// picture return at once.
void AddBankPage::syncFields() {
  if (!picture_) return;
  const auto& bank = editor_.pickedBank();
  if (bank) {
    picture_->setImage(QString::fromStdString(bank->logo_url.value_or(std::string())));
    picture_->setFixedSize(kAccountLogoSide, kAccountLogoSide);
  } else {
    // No bank picked: our own drawing of a bank stands in for its logo.
    picture_->setPicture(PaintedIcons::bank(kBankPictureSide, QColor(activeTheme().schemePrimary)));
    picture_->setFixedSize(kBankPictureSide, kBankPictureSide);
  }
}

// ---- Transfer dialog ------------------------------------------------------------

TransferDialog::TransferDialog(RestaurantMoney& money, ReportScope& report, std::int64_t sourceKind,
                               std::int64_t destinationKind, std::int64_t entryId, QWidget* parent)
    : FormCard(QStringLiteral("addTransaction"), parent),
      money_(money),
      editor_(money, report, sourceKind, destinationKind, entryId) {
  setTitle(editor_.title());
  date_ = addDateRow(QStringLiteral("addTransactionDate"));
  // The click only asks the editor for a date; the button's text is written in refresh(), when the
  // editor reports a change.
  connect(date_, &QPushButton::clicked, this, [this] { editor_.pickDate(); });
  // Ties a field to one member of the editor's texts: first the stored text, then the signal, so
  // that filling is not taken for typing.
  const auto follow = [this](CustomTextField* field, QString TransferEditor::Texts::*text) {
    field->setText(editor_.texts().*text);
    connect(field, &CustomTextField::changed, this, [this, text](const QString& s) { editor_.texts().*text = s; });
  };
  description_ = addTextRow(QStringLiteral(" شرح"), QStringLiteral("شرح انتقال را وارد کنید"),
                            QStringLiteral("addTransactionDescription"));
  follow(description_, &TransferEditor::Texts::description);
  source_ = addSide(TransferEditor::Side::Source, QStringLiteral("از"), QStringLiteral("نام بانک"),
                    QStringLiteral("addTransactionSource"));
  amount_ = addAmountRow(QStringLiteral("مبلغ  (") + PriceHelper::currencySymbol() + QStringLiteral(")"),
                         QStringLiteral("مبلغ را وارد کنید"), QStringLiteral("addTransactionAmount"));
  follow(amount_, &TransferEditor::Texts::amount);
  fee_ = addAmountRow(QStringLiteral("کارمزد خدمات بانکی"), QStringLiteral("کارمزد خدمات بانکی را وارد کنید"),
                      QStringLiteral("addTransactionFee"));
  follow(fee_, &TransferEditor::Texts::fee);
  reference_ = addTextRow(QStringLiteral("ارجاع"), QStringLiteral("شماره ارجاع را وارد کنید"),
                          QStringLiteral("addTransactionReference"));
  follow(reference_, &TransferEditor::Texts::reference);
  destination_ = addSide(TransferEditor::Side::Destination, QStringLiteral("به"), QStringLiteral(" نام بانک"),
                         QStringLiteral("addTransactionDestination"));
  addButtons(editor_.sendLabel(), false);

  connect(&editor_, &TransferEditor::changed, this, &TransferDialog::refresh);
  // The local lambda named follow hides the base class's method, so the qualified name is needed
  // here.
  FormCard::follow(editor_);
  connect(&money_, &RestaurantMoney::changed, this, &TransferDialog::refresh);
  // refresh() uses the date button, the six kind buttons and both pickers without a null check, so
  // its first run has to come after both addSide() calls.
  refresh();
}

// One side of the transfer: its heading, the three account kinds and the
// account picked by name among the chosen kind's.
SearchDropdown* TransferDialog::addSide(TransferEditor::Side s, const QString& heading, const QString& label,
                                        const QString& name) {
  auto* title = new QLabel(heading, this);
  setTextRole(title, "secondary");
  fieldColumn()->addWidget(title);
  auto* row = new QHBoxLayout;
  // Row of kinds_: 0 for the source, 1 for the destination. refresh() and kindButton() use the
  // same mapping, so the destination's button of kind 1 is kinds_[1][1].
  const int at = s == TransferEditor::Side::Source ? 0 : 1;
  for (std::int64_t kind = 0; kind < 3; ++kind) {
    auto* button = new QPushButton(QString::fromUtf8(accountKindLabel(kind)), this);
    button->setObjectName(QStringLiteral("%1Kind%2").arg(name).arg(kind));
    button->setCursor(Qt::PointingHandCursor);
    setRole(button, "kindChip");
    // Here picker is the member function, called at click time: the dropdown is made further down,
    // and source_ or destination_ is assigned only after addSide() returns. The field is emptied
    // because its name belonged to an account of the former kind.
    connect(button, &QPushButton::clicked, this, [this, s, kind] {
      editor_.setKind(s, kind);
      picker(s)->setText(QString());
    });
    kinds_[at][kind] = button;
    row->addWidget(button);
  }
  fieldColumn()->addLayout(row);
  SearchDropdown::Options o;
  o.label = label;
  o.hint = QStringLiteral("نام بانک را وارد کنید ");
  o.kind = s == TransferEditor::Side::Source ? SearchKind::bank : SearchKind::toBank;
  o.items = dropdownItems(editor_.accounts(s));
  o.initialText = s == TransferEditor::Side::Source ? editor_.texts().source : editor_.texts().destination;
  auto* picker = addPickerRow(o, name);
  connect(picker, &SearchDropdown::changed, this, [this, s](const QString& text) { editor_.typeAccount(s, text); });
  // The editor gets the id first, then the field shows the text the editor holds for that side. An
  // item without a usable id picks nothing, and the field goes back to that text.
  connect(picker, &SearchDropdown::picked, this, [this, s, picker](const Json& item) {
    if (auto id = pickedItemId(item)) editor_.pickAccount(s, *id);
    picker->setText(s == TransferEditor::Side::Source ? editor_.texts().source : editor_.texts().destination);
  });
  return picker;
}

// Null for a kind outside 0 to 2, which would index past the three buttons of a side.
QPushButton* TransferDialog::kindButton(TransferEditor::Side side, std::int64_t kind) const {
  if (kind < 0 || kind > 2) return nullptr;
  return kinds_[side == TransferEditor::Side::Source ? 0 : 1][kind];
}

// Each picker's items depend on the kind chosen on its own side, so a change of kind swaps the
// list as well as the marked button.
void TransferDialog::refresh() {
  date_->setText(editor_.dateText());
  for (int at = 0; at < 2; ++at) {
    const auto s = at == 0 ? TransferEditor::Side::Source : TransferEditor::Side::Destination;
    for (int kind = 0; kind < 3; ++kind) {
      const bool current = editor_.kind(s) == kind;
      setCurrent(kinds_[at][kind], current);
    }
    picker(s)->setItems(dropdownItems(money_.getBankTypes(editor_.kind(s))));
  }
  // Typing copies the amount into the editor, so field and editor agree while the user works, and
  // erasing the amount leaves both empty. A field still showing 500 against an empty amount in the
  // editor means the editor emptied its texts itself.
  if (editor_.texts().amount.isEmpty() && !amount_->text().isEmpty()) {
    // An accepted send emptied the form.
    amount_->setText(QString());
    description_->setText(QString());
    reference_->setText(QString());
    source_->setText(QString());
    destination_->setText(QString());
  }
}

QDialog* openTransferDialog(QWidget* parent, RestaurantMoney& money, ReportScope& report, std::int64_t sourceKind,
                            std::int64_t destinationKind, std::int64_t entryId) {
  return openFormDialog(parent, new TransferDialog(money, report, sourceKind, destinationKind, entryId), kTransferArea,
                        QStringLiteral("addTransactionDialog"));
}

}  // namespace mezalo
