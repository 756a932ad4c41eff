/*
 * Turns ledger entries into the rows of the people's payments and receipts lists and of one
 * account's turnover grid. For the two lists, userCycleColumns describes the columns to SQL,
 * userCycleList joins them with the ledger filter, and userCyclePage reads one page and formats
 * its entries. An edit starts in selectUserCycleForEdit, which leaves the person, the entry and
 * the account as selections in the two controllers; the form reads them from there, so the
 * selecting has to come before the form is built. A failed read goes back to the caller from the
 * lists, while the edit and the grid log it and give nothing.
 */
#include "controllers/money/user_cycles.h"

#include "controllers/restaurant/restaurant_money.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/logging.h"
#include "reports/day_texts.h"
#include "storage/list_tables.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

QString userCycleText(const std::optional<std::string>& value) {
  return QString::fromStdString(value.value_or(std::string()));
}

// The lists' columns, each read along its key's index (storage/list_tables.h).
std::vector<SqlListColumn> userCycleColumns(bool receipts) {
  namespace k = list_key;
  // The index names start with the list's own prefix, so this flag has to be the one given to the
  // ledger filter; userCycleList passes the same value to both.
  const std::string_view prefix = keptListName(receipts ? KeptList::Receipts : KeptList::Payments);
  // Sets the sort key and the index name together: an index can serve an ORDER BY only when it is
  // built over the same expression, so a changed key needs its index changed too.
  const auto keyed = [&](SqlListColumn c, std::string_view key, std::string_view name, ColumnSearch search) {
    c.sortValue << key;
    c.index = listIndexName(prefix, name);
    c.search = search;
    return c;
  };
  // A keyed column that is also searched through the ledger's full-text table; textColumn names
  // the column there.
  const auto text = [&](SqlListColumn c, std::string_view key, std::string_view name, const char* textColumn) {
    c = keyed(std::move(c), key, name, ColumnSearch::text);
    c.fullText = std::string(list_search::kLedger);
    c.fullTextColumn = textColumn;
    return c;
  };
  // Pushed in the order of UserCycleColumn, which names the columns by position: a column added or
  // moved here has to be added or moved there.
  std::vector<SqlListColumn> c;
  SqlListColumn date{{}, ColumnKind::text};
  date.value << LedgerQuery::localTimeOf("financial_cycle.date");
  c.push_back(keyed(std::move(date), k::kLedgerDate, "date", ColumnSearch::date));
  c.back().dateText = DateText::local;
  SqlListColumn description{{}, ColumnKind::text};
  description.value << "COALESCE(financial_cycle.description, '')";
  c.push_back(text(std::move(description), k::kLedgerDescription, "description", "description"));
  // Both lists: the amount in debit, 0 in credit.
  SqlListColumn debit{{}, ColumnKind::number, true};
  // The shown amount is computed in SQL as the stored amount times the currency's multiplier,
  // which is bound as a parameter.
  debit.value << LedgerQuery::millionthsOf("financial_cycle.amount") << " * ";
  const int factor = PriceHelper::multiplier();
  debit.value.bind(static_cast<std::int64_t>(factor));
  // The index holds the unmultiplied amount, and only a positive factor keeps its order: 2 and 5
  // become 20 and 50 with factor 10, but a factor of 0 would make them equal and a negative one
  // would reverse them. Without a positive factor the column stays without index and key.
  if (factor > 0) {
    debit = keyed(std::move(debit), k::kLedgerAmount, "amount", ColumnSearch::key);
    debit.factor = factor;
  }
  c.push_back(std::move(debit));
  SqlListColumn credit{{}, ColumnKind::number, true};
  // An expression, not the literal: ORDER BY 0 would name a column.
  credit.value << "(financial_cycle.id * 0)";
  // Tells the list that the column holds this one value in every row.
  credit.oneValue = 0;
  c.push_back(std::move(credit));
  SqlListColumn reference{{}, ColumnKind::text};
  // Entries without a reference get one bound text instead of NULL, so they sort together and can
  // be found by that text.
  reference.value << "COALESCE(financial_cycle.reference_number, ";
  reference.value.bind(std::string(kListNoneText)) << ")";
  c.push_back(text(std::move(reference), k::ledgerReference(), "reference", "reference"));
  c.push_back({});  // the actions
  return c;
}

// The kind of each stored cheque the entries name, in one read.
DbResult<std::vector<ChequesModel>> chequesNamedBy(const RestaurantMoney& money,
                                                   const std::vector<FinancialCycleModel>& entries) {
  // Entries without a cheque add no id, so the list may be empty; a cheque named by two entries is
  // asked for twice.
  std::vector<std::int64_t> ids;
  for (const auto& e : entries)
    if (e.cheque_id) ids.push_back(*e.cheque_id);
  return money.chequeQuery().cheques(ids);
}

// None for an entry without a cheque, a cheque not among those read, or one whose type is neither
// 1 nor 2. The type is checked before the cast, so no other number becomes a ChequeKind.
std::optional<ChequeKind> chequeKindOf(const std::vector<ChequesModel>& cheques, std::optional<std::int64_t> id) {
  if (!id) return std::nullopt;
  for (const auto& c : cheques)
    if (c.id == id && (c.type == 1 || c.type == 2)) return static_cast<ChequeKind>(*c.type);
  return std::nullopt;
}

// The amount in the currency's form with its symbol, a blank on each side.
QString gridMoney(Money amount) {
  return PriceHelper::formatShown(amount) + QLatin1Char(' ') + PriceHelper::currencySymbol() + QLatin1Char(' ');
}

}  // namespace

// ---- Payments and receipts lists ----------------------------------------------

SqlList userCycleList(bool receipts) {
  // Oldest first is the order until the query sorts by a column.
  return LedgerQuery::list(LedgerFilter::peopleList(receipts), userCycleColumns(receipts),
                           LedgerQuery::Order::OldestFirst);
}

DbResult<LedgerRowsPage<UserCycleRow>> userCyclePage(const RestaurantMoney& money, bool receipts,
                                                     const ListPageQuery& query) {
  // The page number and the totals below are taken from this result, not from the query.
  auto page = money.ledger().page(userCycleList(receipts), query);
  if (!page) return std::unexpected(page.error());
  LedgerRowsPage<UserCycleRow> out;
  out.page = page->page;
  out.lastPage = page->lastPage;
  out.total = page->total;
  out.rows.reserve(page->entries.size());
  for (auto& entry : page->entries) {
    // A missing amount counts as zero, in the text and in the value alike.
    const Money amount = entry.amount.value_or(Money());
    UserCycleRow row;
    row.date = QLatin1Char(' ') + getJalali(entry.date);
    // Year first and zero-padded, so comparing the texts compares the times.
    row.dateValue = entry.date ? entry.date->toLocalDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                               : QStringLiteral("null");
    row.description = userCycleText(entry.description);
    // Payments and receipts alike: the amount in debit, 0 in credit.
    row.debitValue = PriceHelper::shown(amount);
    row.creditValue = Money();
    row.debit = PriceHelper::getPrice(amount);
    row.credit = PriceHelper::getPrice(Money());
    row.reference = entry.reference_number ? QString::fromStdString(*entry.reference_number) : QStringLiteral("ندارد");
    // Moved last, because the lines above still read the entry.
    row.entry = std::move(entry);
    out.rows.push_back(std::move(row));
  }
  return out;
}

std::optional<UserCycleEditTarget> selectUserCycleForEdit(RestaurantMoney& money, UserController& users,
                                                          std::int64_t entryId) {
  // Two things can be empty here: the outer result when the read failed, which is logged as a
  // warning, and the inner one when no such entry is stored, which ends quietly.
  auto stored = money.ledger().entry(entryId);
  if (!stored) {
    qCWarning(lcVenue).noquote() << "the ledger entry to edit cannot be read:" << stored.error().message;
    return std::nullopt;
  }
  if (!*stored || !(*stored)->id) return std::nullopt;
  const FinancialCycleModel entry = std::move(**stored);
  namespace t = ledger_entry_type;
  int formType = 0;
  // An entry without a type becomes -1 and falls to the default, so it is refused like one of a
  // foreign type.
  switch (entry.type.value_or(-1)) {
    case t::kPayment:
      formType = 0;
      break;
    case t::kIncomeOther:
      formType = 1;
      break;
    case t::kCheque: {
      // The movement is edited as its cheque's entry, so saving keeps the cheque.
      const auto cheques = chequesNamedBy(money, {entry});
      if (!cheques) {
        qCWarning(lcVenue).noquote() << "the cheque of the entry to edit cannot be read:" << cheques.error().message;
        return std::nullopt;
      }
      const auto kind = chequeKindOf(*cheques, entry.cheque_id);
      // Also reached when the entry names no cheque or the cheque's type is unknown: without a
      // kind there is no telling form type 3 from 4.
      if (!kind) {
        qCDebug(lcVenue) << "the cheque of ledger entry" << entryId << "is not stored";
        return std::nullopt;
      }
      formType = *kind == ChequeKind::Issued ? 3 : 4;
      break;
    }
    default:
      qCDebug(lcVenue) << "ledger entry" << entryId << "is neither a payment nor a receipt of a person";
      return std::nullopt;
  }
  // An account that is not loaded cannot be selected: another screen's
  // account would stay the form's, so nothing opens.
  if (entry.bank_id && !money.getBankById(entry.bank_id)) {
    qCDebug(lcVenue) << "the account of ledger entry" << entryId << "is not loaded";
    return std::nullopt;
  }
  // The selections change only from here on, after the last return that refuses, so a refused edit
  // leaves the earlier ones as they were. An entry without a person is looked up as id 0.
  users.setItem(users.getUserById(entry.user_id.value_or(0)));
  // UserTransaction compares the selected entry's id with the one it is opened for and refuses to
  // send when they differ, so this id and the returned one must be the same.
  money.setCycle(entryId);
  // The form reads the first account selection.
  money.setBank(0, entry.bank_id);
  return UserCycleEditTarget{formType, entryId};
}

Json userCycleDeletionBody(std::int64_t entryId) {
  Json b = Json::object();
  b["id"] = std::to_string(entryId);
  return b;
}

// ---- Turnover grid -------------------------------------------------------------

DataGridRows turnoverGridRows(const RestaurantMoney& money, std::int64_t accountId) {
  // One page as large as the grid's limit stands for the whole grid: of 1,200 entries the newest
  // 1,000 are shown and the 200 older ones are left out.
  ListPageQuery query;
  query.pageSize = kTurnoverGridLimit;
  auto page = turnoverPage(money, accountId, query);
  // Stays empty when the read fails, so the grid still gets its columns, just no rows.
  std::vector<TurnoverRow> rows;
  if (page)
    rows = std::move(page->rows);
  else
    qCWarning(lcVenue).noquote() << "the turnover of account" << accountId << "cannot be read:" << page.error().message;

  using V = ColumnValue<TurnoverRow>;
  using K = DataGridColumn::Kind;
  // The cells format the entry's own amount, while the value functions below give the grid
  // amountValue.
  auto amountOf = [](const TurnoverRow& r) { return r.entry.amount.value_or(Money()); };
  // Where the grid is narrow it gives up the reference alone: the date, the
  // note (what the entry is, whom it concerns) and the amounts stay.
  std::vector<DataGridColumnOf<TurnoverRow>> c;
  c.push_back({{QStringLiteral("date"), QStringLiteral("تاریخ"), K::text, 0, 1, {}},
               [](const TurnoverRow& r) { return r.date; },
               V::text([](const TurnoverRow& r) { return r.date; })});
  c.push_back({{QStringLiteral("description"), QStringLiteral("شرح"), K::text, 0, 2, {}, ColumnFit::whoOrWhatColumn()},
               [](const TurnoverRow& r) { return r.description; },
               V::text([](const TurnoverRow& r) { return r.description; })});
  // The entry's place decides the column, and the other one shows zero instead of a blank: an
  // entry of 500 placed in debit reads 500 here and 0 under credit.
  c.push_back({{QStringLiteral("debit"), QStringLiteral("بدهکار"), K::number, 0, 1, {}},
               [amountOf](const TurnoverRow& r) { return gridMoney(r.place.debit ? amountOf(r) : Money()); },
               V::money([](const TurnoverRow& r) { return r.place.debit ? r.amountValue : Money(); })});
  c.push_back({{QStringLiteral("credit"), QStringLiteral("بستانکار"), K::number, 0, 1, {}},
               [amountOf](const TurnoverRow& r) { return gridMoney(r.place.credit ? amountOf(r) : Money()); },
               V::money([](const TurnoverRow& r) { return r.place.credit ? r.amountValue : Money(); })});
  // The balance is the one stored with the entry, not a sum over the rows shown, so the cut at the
  // limit does not change it.
  c.push_back({{QStringLiteral("money"), QStringLiteral("تراز"), K::number, 0, 1, {}},
               [](const TurnoverRow& r) { return gridMoney(r.entry.balance.value_or(Money())); },
               V::money([](const TurnoverRow& r) { return r.balanceValue; })});
  c.push_back({{QStringLiteral("number"),
                QStringLiteral("ارجاع"),
                K::text,
                0,
                1,
                {},
                ColumnFit::giveUp(1, "the entry's reference number, looked up rather than read along the turnover")},
               [](const TurnoverRow& r) { return r.reference; },
               V::text([](const TurnoverRow& r) { return r.reference; })});
  // The actions column has neither a cell text nor a value function, only its two buttons.
  c.push_back(
      {{QStringLiteral("action"),
        QStringLiteral("عملیات"),
        K::actions,
        0,
        1,
        {{QStringLiteral("edit"), QStringLiteral("ویرایش")}, {QStringLiteral("delete"), QStringLiteral("پاک کردن")}}},
       {},
       {}});
  // Rows are told apart by the entry's id; entries without one would share the key 0.
  return DataGridRows::of<TurnoverRow>(rows, c, [](const TurnoverRow& r) { return r.entry.id.value_or(0); });
}

}  // namespace mezalo
