/*
 * Turns the ledger data held by a RestaurantController into display rows for accounts, turnover
 * and transfers, and runs the form that adds or changes one account. The row builders return
 * finished copies that hold both the shown text and the amount times the display multiplier, so a
 * table needs no further lookup. The two edit paths share the controller's selection:
 * selectTransferForEdit writes it, and AccountEditor reads the selected bank while it is being
 * constructed, so that selection must be made first. Sending goes from the check through the body
 * to addBank, and the reply comes back through finishSend, which opens the list on success.
 */
#include "controllers/money/accounts.h"

#include <QPointer>
#include <algorithm>
#include <memory>

#include "api/api_response.h"
#include "controllers/orders/order_rows.h"
#include "controllers/people/employee_editor.h"
#include "controllers/venue/restaurant_controller.h"
#include "platform/ui_host.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

template <class T>
std::optional<T> findRowById(const std::vector<T>& rows, std::optional<std::int64_t> id) {
  // Two empty optionals compare equal, so without this return an empty id would match the first
  // row that has no id.
  if (!id) return std::nullopt;
  for (const auto& r : rows)
    if (r.id == id) return r;
  return std::nullopt;
}

QString plainField(const std::optional<std::string>& value) {
  return QString::fromStdString(value.value_or(std::string()));
}

QString dateText(const std::optional<Timestamp>& date) { return date ? getJalali(date) : QString(); }

// An account that isn't found gives the placeholder text, while one that is found but has no name
// gives empty text.
QString accountName(const RestaurantController& money, std::optional<std::int64_t> id) {
  auto account = money.getBankById(id);
  if (!account) return QStringLiteral("وارد نشده");
  return plainField(account->name);
}

}  // namespace

// ---- Accounts list ------------------------------------------------------------

std::vector<AccountRow> accountRows(const RestaurantController& money, std::int64_t kind) {
  std::vector<AccountRow> out;
  for (const auto& account : money.getBankTypes(kind)) {
    AccountRow row{account, std::nullopt, PriceHelper::getPrice(account.balance),
                   account.balance * PriceHelper::multiplier()};
    // The logo is set only when the account's bank is found and its logo text is not empty.
    if (auto bank = money.getBankNameById(account.bank_id); bank && bank->logo_url && !bank->logo_url->empty())
      row.logoUrl = QString::fromStdString(*bank->logo_url);
    out.push_back(std::move(row));
  }
  return out;
}

// ---- Turnover ---------------------------------------------------------------

LedgerPlace ledgerPlace(std::optional<std::int64_t> type, std::optional<ChequeKind> chequeKind) {
  // Without a type the cheque kind is ignored too, and the default place comes back.
  if (!type) return {};
  namespace t = ledger_entry_type;
  LedgerPlace place;
  // Debit and credit are worked out independently, and a fee is added to the debit side
  // explicitly. Red follows its own list, so an issued cheque is red whatever the entry's type.
  place.debit = t::isMoneyOut(*type, chequeKind) || *type == t::kFee;
  place.credit = t::isMoneyIn(*type, chequeKind);
  place.red = *type == t::kPayment || *type == t::kExpense || *type == t::kStockPurchase || *type == t::kFee ||
              chequeKind == ChequeKind::Issued;
  return place;
}

std::vector<TurnoverRow> turnoverRows(const RestaurantController& money, std::int64_t accountId) {
  auto entries = money.getBankCycles(accountId);
  // Highest id first; a missing id counts as 0 and so falls behind the positive ones. The stable
  // sort keeps entries with equal ids in the order they came.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.id.value_or(0) > b.id.value_or(0); });
  std::vector<TurnoverRow> out;
  out.reserve(entries.size());
  for (auto& entry : entries) {
    std::optional<ChequeKind> chequeKind;
    // Only 1 and 2 are cast, so the enum never takes another number from a record; any other
    // cheque type leaves the kind empty.
    if (auto cheque = findRowById(money.cheques(), entry.cheque_id); cheque && (cheque->type == 1 || cheque->type == 2))
      chequeKind = static_cast<ChequeKind>(*cheque->type);
    const double amount = entry.amount.value_or(0);
    const double balance = entry.balance.value_or(0);
    TurnoverRow row;
    row.place = ledgerPlace(entry.type, chequeKind);
    row.date = dateText(entry.date);
    row.dateValue = entry.date ? QString::fromStdString(entry.date->toIso()) : QString();
    row.description = plainField(entry.description);
    const QString shown = PriceHelper::getPrice(amount);
    // The side an entry does not belong to shows "0", but amountValue below carries the amount
    // whichever side it is on.
    row.debit = row.place.debit ? shown : QStringLiteral("0");
    row.credit = row.place.credit ? shown : QStringLiteral("0");
    row.amountValue = amount * PriceHelper::multiplier();
    row.balance = PriceHelper::getPrice(balance);
    row.balanceValue = balance * PriceHelper::multiplier();
    row.reference = entry.reference_number ? QString::fromStdString(*entry.reference_number) : QStringLiteral("ندارد");
    // Moved last, because the lines above still read the entry's fields.
    row.entry = std::move(entry);
    out.push_back(std::move(row));
  }
  return out;
}

// ---- Transfers list -----------------------------------------------------------

std::vector<TransferRow> transferRows(const RestaurantController& money) {
  std::vector<FinancialCycleModel> entries;
  // A payment entry that names no user is what counts as a transfer here.
  for (auto& entry : money.getCycles(ledger_entry_type::kPayment))
    if (!entry.user_id) entries.push_back(std::move(entry));
  // Lowest id first, the reverse of the turnover rows.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.id.value_or(0) < b.id.value_or(0); });
  std::vector<TransferRow> out;
  for (auto& entry : entries) {
    // Read before the next line moves the entry into the row; from there on only row.entry may be
    // used.
    const double amount = entry.amount.value_or(0);
    TransferRow row{std::move(entry), {}, {}, PriceHelper::getPrice(amount), amount * PriceHelper::multiplier(), {}};
    row.source = accountName(money, row.entry.bank_id);
    row.destination = accountName(money, row.entry.to_bank_id);
    row.date = dateText(row.entry.date);
    out.push_back(std::move(row));
  }
  return out;
}

// All three lookups come before the first write, so a failure leaves the controller's selection as
// it was. On success slot 0 holds the source account and slot 1 the destination, and a missing
// account type is returned as 0.
std::optional<TransferEditKinds> selectTransferForEdit(RestaurantController& money, std::int64_t entryId) {
  auto entry = findRowById(money.cycles(), entryId);
  if (!entry) return std::nullopt;
  auto source = money.getBankById(entry->bank_id);
  auto destination = money.getBankById(entry->to_bank_id);
  if (!source || !destination) return std::nullopt;
  money.setCycle(entryId);
  money.setBank(0, source->id);
  money.setBank(1, destination->id);
  return TransferEditKinds{source->type.value_or(0), destination->type.value_or(0)};
}

// ---- Account editor -----------------------------------------------------------

AccountEditor::AccountEditor(RestaurantController& money, std::int64_t kind, std::int64_t id, QObject* parent)
    : QObject(parent), money_(money), kind_(kind), id_(id) {
  // An id of 0 or less is a new account and starts with empty fields. Otherwise the values come
  // from the controller's selected bank, not from a lookup by id, so the selection has to belong
  // to that id.
  if (id_ <= 0) return;
  const auto& account = money_.selectedBank();
  if (!account) return;
  texts_.name = plainField(account->name);
  // The other kinds have only a name, which is also all that body() sends for them.
  if (kind_ != static_cast<std::int64_t>(AccountKind::BankAccount)) return;
  texts_.accountNumber = plainField(account->account_number);
  texts_.owner = plainField(account->account_owner);
  texts_.cardNumber = plainField(account->card_number);
  texts_.branch = plainField(account->branch);
  texts_.iban = plainField(account->iban);
  picked_ = findRowById(money_.bankNames(), account->bank_id);
}

// The typed text must equal a bank's name exactly, and the first match wins. Without a match the
// name is kept and picked_ stays empty, so body() sends a null bank_id.
void AccountEditor::setBankNameText(const QString& typed) {
  texts_.name = typed;
  picked_.reset();
  const std::string wanted = typed.toStdString();
  for (const auto& bank : money_.bankNames()) {
    if (bank.name && *bank.name == wanted) {
      picked_ = bank;
      break;
    }
  }
  Q_EMIT changed();
}

QString AccountEditor::sendLabel() const {
  switch (kind_) {
    case 0:
      return isEdit() ? QStringLiteral("بروزرسانی بانک") : QStringLiteral("افزودن بانک ");
    case 1:
      return isEdit() ? QStringLiteral("بروزرسانی صندوق") : QStringLiteral("افزودن صندوق ");
    case 2:
      return isEdit() ? QStringLiteral("بروزرسانی تنخواه") : QStringLiteral("افزودن تنخواه ");
    default:
      return {};
  }
}

// Trimming serves the check only: a name of blanks is refused, but an accepted one is sent as
// typed.
bool AccountEditor::checkValuesToSend() const { return kind_ >= 0 && kind_ <= 2 && !texts_.name.trimmed().isEmpty(); }

// Ids and the kind go out as text: an edit of the kind 1 account with id 7 gives type "1", its
// name and id "7".
Json AccountEditor::body() const {
  Json b = Json::object();
  b["type"] = std::to_string(kind_);
  if (kind_ == 0) {
    b["bank_id"] = picked_ && picked_->id ? Json(std::to_string(*picked_->id)) : Json();
    b["name"] = texts_.name.toStdString();
    b["branch"] = texts_.branch.toStdString();
    b["account_number"] = texts_.accountNumber.toStdString();
    b["card_number"] = texts_.cardNumber.toStdString();
    b["iban"] = texts_.iban.toStdString();
    b["account_owner"] = texts_.owner.toStdString();
  } else {
    b["name"] = texts_.name.toStdString();
  }
  if (isEdit()) b["id"] = std::to_string(id_);
  return b;
}

void AccountEditor::send() {
  // A second send while one is under way is dropped without a signal.
  if (sending_) return;
  if (!checkValuesToSend()) {
    showValidationNotice(QStringLiteral("مشخصات را صحیح وارد کنید"));
    // A refusal is signalled too, so a listener gets an answer even though no request was made.
    Q_EMIT sendFinished(false);
    return;
  }
  sending_ = true;
  Q_EMIT changed();
  // The callback shares ownership of the guard and releases it on the reply. The editor may be
  // gone by then, so it is held through a QPointer: the notice still appears, and only finishSend
  // is skipped.
  auto guard = std::make_shared<LoadingGuard>();
  QPointer<AccountEditor> self(this);
  money_.addBank(body(), [self, guard](const ApiResponse& reply) {
    guard->release();
    ErrorSnackBar::showErrorSnackBar(replyBodyText(reply));
    if (self) self->finishSend(reply);
  });
}

void AccountEditor::finishSend(const ApiResponse& reply) {
  // Cleared before the signals, so a listener that reads the state or sends again does not find
  // the editor busy. The route change comes after both signals.
  sending_ = false;
  const bool accepted = isAccepted(reply);
  Q_EMIT changed();
  Q_EMIT sendFinished(accepted);
  if (accepted) uiHost().replaceAllRoutes(listRoute(kind_));
}

QString AccountEditor::listRoute(std::int64_t kind) { return QStringLiteral("/banksList?type=%1").arg(kind); }
QString AccountEditor::editorRoute(std::int64_t kind, std::int64_t id) {
  return QStringLiteral("/bankAdd?type=%1&id=%2").arg(kind).arg(id);
}

}  // namespace mezalo
