/*
 * Turns the money controller's accounts and ledger into display rows, and runs the form that adds
 * or edits an account. The turnover and the transfers list are each described as SQL columns in
 * the order of their column enums. The ledger reads one page by that description, and the page
 * functions then format the same entries in C++. The SQL value and the C++ text of a cell have to
 * agree, or a search or sort would work on something other than what the row shows. The editor
 * fills its fields once, in its constructor, so an account to edit must be selected before that.
 */
#include "controllers/accounts/accounts.h"

#include <QPointer>
#include <algorithm>
#include <memory>

#include "api/api_response.h"
#include "controllers/forms/form_editor.h"
#include "controllers/restaurant/restaurant_money.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "reports/day_texts.h"
#include "routes/route_helper.h"
#include "storage/list_tables.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

template <class T>
std::optional<T> findRowById(const std::vector<T>& rows, std::optional<std::int64_t> id) {
  // Without this guard a null id would equal the null id of a row that has none, as a bank name
  // can.
  if (!id) return std::nullopt;
  for (const auto& r : rows)
    if (r.id == id) return r;
  return std::nullopt;
}

QString plainField(const std::optional<std::string>& value) {
  return QString::fromStdString(value.value_or(std::string()));
}

QString dateText(const std::optional<Timestamp>& date) { return date ? getJalali(date) : QString(); }

// An account that is found but has no name gives "", not the placeholder; accountNameColumn keeps
// the same distinction in SQL.
QString accountName(const RestaurantMoney& money, std::optional<std::int64_t> id) {
  auto account = money.getBankById(id);
  if (!account) return QStringLiteral("وارد نشده");
  return plainField(account->name);
}

}  // namespace

// ---- Accounts list ------------------------------------------------------------

std::vector<AccountRow> accountRows(const RestaurantMoney& money, std::int64_t kind) {
  std::vector<AccountRow> out;
  for (const auto& account : money.getBankTypes(kind)) {
    AccountRow row{account, std::nullopt, PriceHelper::getPrice(account.balance), PriceHelper::shown(account.balance)};
    // An empty logo text counts as no logo, so a logoUrl that is set holds some text.
    if (auto bank = money.getBankNameById(account.bank_id); bank && bank->logo_url && !bank->logo_url->empty())
      row.logoUrl = QString::fromStdString(*bank->logo_url);
    out.push_back(std::move(row));
  }
  return out;
}

// ---- Turnover ---------------------------------------------------------------

LedgerPlace ledgerPlace(std::optional<std::int64_t> type, std::optional<ChequeKind> chequeKind) {
  // An entry without a type stands in neither column and is not red, even when its cheque was
  // issued.
  if (!type) return {};
  namespace t = ledger_entry_type;
  LedgerPlace place;
  // The fee is named on its own here so that it lands in debit whatever isMoneyOut says of it.
  place.debit = t::isMoneyOut(*type, chequeKind) || *type == t::kFee;
  place.credit = t::isMoneyIn(*type, chequeKind);
  // Red is decided apart from debit: an issued cheque turns the row red whatever the entry's type
  // is.
  place.red = *type == t::kPayment || *type == t::kExpense || *type == t::kStockPurchase || *type == t::kFee ||
              chequeKind == ChequeKind::Issued;
  return place;
}

namespace {

// The SQL of a money column as the list shows it: the amount times the
// currency factor, in exact millionths.
SqlListColumn moneyColumn(const char* column) {
  SqlListColumn c{{}, ColumnKind::number, true};
  c.value << LedgerQuery::millionthsOf(std::string("financial_cycle.") + column) << " * ";
  // The factor is read when the column is built, so a list description kept across a change of the
  // factor would go on multiplying by the old one.
  c.value.bind(static_cast<std::int64_t>(PriceHelper::multiplier()));
  return c;
}

// The expression goes into the statement as it stands, so pass fixed SQL only; a value belongs in
// bind(), as textOrColumn does it.
SqlListColumn textColumn(std::string sql) {
  SqlListColumn c{{}, ColumnKind::text};
  c.value << sql;
  return c;
}

// A text column that shows `absent` where the value is null.
SqlListColumn textOrColumn(const char* column, const char* absent) {
  SqlListColumn c{{}, ColumnKind::text};
  c.value << "COALESCE(financial_cycle." << column << ", ";
  c.value.bind(std::string(absent)) << ")";
  return c;
}

// The name of the held account an entry's column names (not deleted), ""
// for an account without a name, "وارد نشده" for one that is not held.
SqlListColumn accountNameColumn(const char* column) {
  SqlListColumn c{{}, ColumnKind::text};
  // The inner COALESCE turns a held account's null name into '', so the outer one meets a null
  // only when the subquery found no row, and puts the placeholder there.
  c.value << "COALESCE((SELECT COALESCE(banks.name, '') FROM banks WHERE banks.id = financial_cycle." << column
          << " AND banks.deleted = 0), ";
  c.value.bind(std::string("وارد نشده")) << ")";
  return c;
}

// A column of a list read along its key's index (`prefix`, `name`:
// storage/list_tables.h).
SqlListColumn keyed(SqlListColumn c, std::string_view key, std::string_view prefix, std::string_view name,
                    ColumnSearch search) {
  // The cell's value stays as the caller built it; only sorting moves to the key. The index name
  // is made of the list's prefix and the key's short name, so the two must fit the list and the
  // key given.
  c.sortValue << key;
  c.index = listIndexName(prefix, name);
  c.search = search;
  return c;
}

// Adds a full-text source to a keyed column. Both lists search the same ledger source, and
// `textColumn` says which of its columns holds this cell's text.
SqlListColumn searchedText(SqlListColumn c, std::string_view key, std::string_view prefix, std::string_view name,
                           const char* textColumn) {
  c = keyed(std::move(c), key, prefix, name, ColumnSearch::text);
  c.fullText = std::string(list_search::kLedger);
  c.fullTextColumn = textColumn;
  return c;
}

// A money column, sorted and searched along its key's index, the amount's
// millionths: with a positive factor the shown amounts keep its order.
SqlListColumn keyedMoney(const char* column, std::string_view key, std::string_view prefix, std::string_view name) {
  SqlListColumn c = moneyColumn(column);
  const int factor = PriceHelper::multiplier();
  // With factor 10 the amounts 5 and 7 show as 50 and 70, in the same order. Factor 0 would make
  // them equal and a negative one would reverse them, so the key's order could not stand for the
  // shown one and the column stays without a key.
  if (factor <= 0) return c;
  c = keyed(std::move(c), key, prefix, name, ColumnSearch::key);
  // The key holds amounts before the factor and the cell holds them after it; the column carries
  // the factor to relate the two.
  c.factor = factor;
  return c;
}

// The lists differ in the date text they search (an ISO time or a Jalali day), but both sort by
// the same ledger date key.
SqlListColumn dateColumn(std::string value, std::string_view prefix, DateText shown) {
  SqlListColumn c = keyed(textColumn(std::move(value)), list_key::kLedgerDate, prefix, "date", ColumnSearch::date);
  c.dateText = shown;
  return c;
}

// The prefix of the turnover's index names; the transfers take theirs from keptListName.
constexpr std::string_view kTurnover = "ledger_bank";

// The position of a column is its number in TurnoverColumn, so a column added or moved here has to
// change there as well.
std::vector<SqlListColumn> turnoverColumns() {
  namespace k = list_key;
  std::vector<SqlListColumn> c;
  c.push_back(dateColumn(LedgerQuery::isoTimeOf("financial_cycle.date"), kTurnover, DateText::key));
  c.push_back(searchedText(textColumn("COALESCE(financial_cycle.description, '')"), k::kLedgerDescription, kTurnover,
                           "description", "description"));
  // Debit and credit are both the plain amount: sorting or searching either one goes by the
  // entry's amount, even where the row shows "0" on that side.
  c.push_back(keyedMoney("amount", k::kLedgerAmount, kTurnover, "amount"));
  c.push_back(keyedMoney("amount", k::kLedgerAmount, kTurnover, "amount"));
  c.push_back(keyedMoney("balance", k::kLedgerBalance, kTurnover, "balance"));
  // The text for a missing reference is the one turnoverPage writes into the row; change both
  // together.
  c.push_back(searchedText(textOrColumn("reference_number", "ندارد"), k::ledgerReference(), kTurnover, "reference",
                           "reference"));
  return c;
}

// Positions follow TransferColumn, as the turnover's follow its own enum. The two account names
// carry no key or index, unlike the columns before them.
std::vector<SqlListColumn> transferColumns() {
  namespace k = list_key;
  const std::string_view prefix = keptListName(KeptList::Transfers);
  std::vector<SqlListColumn> c;
  c.push_back(dateColumn(LedgerQuery::jalaliDayOf("financial_cycle.date"), prefix, DateText::jalaliDay));
  c.push_back(searchedText(textColumn("COALESCE(financial_cycle.description, '')"), k::kLedgerDescription, prefix,
                           "description", "description"));
  c.push_back(keyedMoney("amount", k::kLedgerAmount, prefix, "amount"));
  // The accounts' names are the accounts' rows: a sort or a search of them
  // reads the transfers.
  c.push_back(accountNameColumn("bank_id"));
  c.push_back(accountNameColumn("to_bank_id"));
  // The empty column holds the place of TransferColumn::Actions, so the list has as many columns
  // as the enum has values.
  c.push_back({});  // the actions
  return c;
}

// Copies the page's numbers and reserves room, but leaves `rows` empty: the caller fills them,
// moving the entries out of the page.
template <class Row>
LedgerRowsPage<Row> rowsPageOf(const LedgerPage& page) {
  LedgerRowsPage<Row> out;
  out.page = page.page;
  out.lastPage = page.lastPage;
  out.total = page.total;
  out.rows.reserve(page.entries.size());
  return out;
}

}  // namespace

SqlList turnoverList(std::int64_t accountId) {
  return LedgerQuery::list(LedgerFilter::ofAccount(accountId), turnoverColumns(), LedgerQuery::Order::NewestFirst);
}

SqlList transferList() {
  return LedgerQuery::list(LedgerFilter::transfers(), transferColumns(), LedgerQuery::Order::OldestFirst);
}

// Works in three steps: the page of entries, then their cheques, then one row for each entry in
// the page's order. An error in either read ends the call, so no page comes back with debit and
// credit decided without the cheques.
DbResult<LedgerRowsPage<TurnoverRow>> turnoverPage(const RestaurantMoney& money, std::int64_t accountId,
                                                   const ListPageQuery& query) {
  auto page = money.ledger().page(turnoverList(accountId), query);
  if (!page) return std::unexpected(page.error());
  // The cheques the page's entries name, in one read.
  std::vector<std::int64_t> chequeIds;
  // Entries that share a cheque add its id more than once; the lookup below takes the first row
  // with that id.
  for (const auto& entry : page->entries)
    if (entry.cheque_id) chequeIds.push_back(*entry.cheque_id);
  auto cheques = money.chequeQuery().cheques(chequeIds);
  if (!cheques) return std::unexpected(cheques.error());
  auto out = rowsPageOf<TurnoverRow>(*page);
  for (auto& entry : page->entries) {
    std::optional<ChequeKind> chequeKind;
    // The type is checked before the cast so that only 1 or 2 becomes a ChequeKind. A cheque that
    // was not found, or one of another type, leaves the kind empty and ledgerPlace goes by the
    // entry's type alone.
    if (auto cheque = findRowById(*cheques, entry.cheque_id); cheque && (cheque->type == 1 || cheque->type == 2))
      chequeKind = static_cast<ChequeKind>(*cheque->type);
    const Money amount = entry.amount.value_or(Money());
    const Money balance = entry.balance.value_or(Money());
    TurnoverRow row;
    row.place = ledgerPlace(entry.type, chequeKind);
    row.date = dateText(entry.date);
    // Undated: the key's text of no time, after every date.
    row.dateValue = entry.date ? QString::fromStdString(entry.date->toIso()) : QString(QChar(0xFFFF));
    row.description = plainField(entry.description);
    const QString shown = PriceHelper::getPrice(amount);
    // An entry that belongs to neither side shows "0" twice, while amountValue still keeps its
    // amount.
    row.debit = row.place.debit ? shown : QStringLiteral("0");
    row.credit = row.place.credit ? shown : QStringLiteral("0");
    row.amountValue = PriceHelper::shown(amount);
    row.balance = PriceHelper::getPrice(balance);
    row.balanceValue = PriceHelper::shown(balance);
    row.reference = entry.reference_number ? QString::fromStdString(*entry.reference_number) : QStringLiteral("ندارد");
    // The entry is moved last because the lines above still read it.
    row.entry = std::move(entry);
    out.rows.push_back(std::move(row));
  }
  return out;
}

// ---- Transfers list -----------------------------------------------------------

DbResult<LedgerRowsPage<TransferRow>> transferPage(const RestaurantMoney& money, const ListPageQuery& query) {
  auto page = money.ledger().page(LedgerFilter::transfers(), query, transferColumns(), LedgerQuery::Order::OldestFirst);
  if (!page) return std::unexpected(page.error());
  auto out = rowsPageOf<TransferRow>(*page);
  for (auto& entry : page->entries) {
    const Money amount = entry.amount.value_or(Money());
    // The amount was taken out before the entry moves into the row; from here on the entry has to
    // be read through row.entry.
    TransferRow row{std::move(entry), {}, {}, PriceHelper::getPrice(amount), PriceHelper::shown(amount), {}, {}};
    // The shown names come from the money controller's accounts, while sorting and searching use
    // the banks table through accountNameColumn.
    row.source = accountName(money, row.entry.bank_id);
    row.destination = accountName(money, row.entry.to_bank_id);
    row.date = dateText(row.entry.date);
    row.description = plainField(row.entry.description);
    out.rows.push_back(std::move(row));
  }
  return out;
}

std::optional<TransferEditKinds> selectTransferForEdit(RestaurantMoney& money, std::int64_t entryId) {
  auto entry = money.ledger().entry(entryId);
  if (!entry) {
    qCWarning(lcVenue).noquote() << "the transfer cannot be read:" << entry.error().message;
    return std::nullopt;
  }
  // The read worked but there is no such entry: nothing is logged, and the caller gets the same
  // empty result as after a failed read.
  if (!*entry) return std::nullopt;
  auto source = money.getBankById((*entry)->bank_id);
  auto destination = money.getBankById((*entry)->to_bank_id);
  // Both accounts are checked before the first set call, so a missing one cannot leave the
  // selection half changed.
  if (!source || !destination) return std::nullopt;
  money.setCycle(entryId);
  // Slot 0 is the source and slot 1 the destination, as TransferEditor reads them.
  money.setBank(0, source->id);
  money.setBank(1, destination->id);
  // An account without a type counts as kind 0, a bank account.
  return TransferEditKinds{source->type.value_or(0), destination->type.value_or(0)};
}

// ---- Account editor -----------------------------------------------------------

AccountEditor::AccountEditor(RestaurantMoney& money, std::int64_t kind, std::int64_t id, QObject* parent)
    : FormEditor(FormId::Account, parent), money_(money), kind_(kind), id_(id) {
  // A new account starts with empty fields, even if another account is still selected.
  if (id_ <= 0) return;
  const auto& account = money_.selectedBank();
  if (!account) return;
  texts_.name = plainField(account->name);
  if (kind_ != static_cast<std::int64_t>(AccountKind::BankAccount)) return;
  texts_.accountNumber = plainField(account->account_number);
  texts_.owner = plainField(account->account_owner);
  texts_.cardNumber = plainField(account->card_number);
  texts_.branch = plainField(account->branch);
  texts_.iban = plainField(account->iban);
  // The bank is looked up once, among the names held at this moment. With no match nothing is
  // picked, and body() posts a null bank_id.
  picked_ = findRowById(money_.bankNames(), account->bank_id);
}

// The comparison is exact, so a difference in case or spaces picks nothing, and of two banks with
// the same name the first wins. The typed text is kept either way and is what body() posts as the
// name.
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

// Trimming serves the check only: a name of spaces is refused, but body() posts an accepted name
// exactly as typed. Kinds outside 0 to 2, for which sendLabel is empty, are refused too.
bool AccountEditor::checkValuesToSend() const { return kind_ >= 0 && kind_ <= 2 && !texts_.name.trimmed().isEmpty(); }

// Numbers are posted as strings. A bank account without a picked bank sends bank_id as null
// instead of leaving it out, and the other kinds send only the name beside their type.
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
  // Only an edit carries an id; a new account's body has no such key.
  if (isEdit()) b["id"] = std::to_string(id_);
  return b;
}

void AccountEditor::send() {
  // The route and the record are worked out now, before the check runs, while the check and the
  // body read the fields when they are called.
  runSend({
      .check =
          [this] {
            // An empty message stands for a passed check.
            const bool complete = checkValuesToSend();
            return FormRefusal::notice(complete ? QString() : QStringLiteral("مشخصات را صحیح وارد کنید"));
          },
      .post = [this](ReplyHandler done) { money_.addBank(body(), std::move(done)); },
      .leave = [route = listRoute(kind_)] { uiHost().replaceAllRoutes(route); },
      .overlay = true,
      // A new account is found by its kind and name; an edit by its id
      // writes the same values again.
      .record = isEdit()
                    ? SentRecord::repeatHarmless()
                    : SentRecord::created(money_.database(), {"banks",
                                                              {{"type", kind_}, {"name", texts_.name.toStdString()}},
                                                              QStringLiteral("فهرست حساب‌ها")}),
  });
}

QString AccountEditor::listRoute(std::int64_t kind) { return RouteHelper::getBanksListRoute(static_cast<int>(kind)); }
QString AccountEditor::editorRoute(std::int64_t kind, std::int64_t id) {
  return RouteHelper::getBanksAddRoute(static_cast<int>(kind), id);
}

}  // namespace mezalo
