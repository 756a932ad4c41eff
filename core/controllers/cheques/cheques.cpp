/*
 * Builds the cheques list and carries a cheque through its status changes, edit and deposit. The
 * list's columns are described once in chequeColumns, which both chequeList and chequePage use, so
 * search and sort agree; chequePage then turns the cheques into display rows. The status controls
 * derive what a press does from what they show. Editing and the pass dialog work through
 * selections held by RestaurantMoney: selectChequeForEdit fills them for the payment dialog, while
 * ChequePassForm clears the first one, lets the user pick a bank account into it, and reads it
 * back when checking and sending.
 */
#include "controllers/cheques/cheques.h"

#include <QPointer>
#include <memory>

#include "api/api_response.h"
#include "controllers/forms/form_editor.h"
#include "controllers/restaurant/restaurant_money.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/clock.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "reports/day_texts.h"
#include "reports/order_reports.h"
#include "storage/bound_sql.h"
#include "storage/list_tables.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

QString chequeFieldText(const std::optional<std::string>& value) {
  return QString::fromStdString(value.value_or(std::string()));
}

// Only null becomes the placeholder; an empty text stays empty, as COALESCE does in the payee and
// bank columns, so the row and its search text agree.
QString chequeFieldOrNone(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QStringLiteral("ندارد");
}

std::optional<ChequesModel> loadedChequeOf(const RestaurantMoney& money, std::int64_t id) {
  auto cheque = money.chequeQuery().cheque(id);
  if (!cheque) {
    qCWarning(lcVenue).noquote() << "the cheque cannot be read:" << cheque.error().message;
    return std::nullopt;
  }
  return std::move(*cheque);
}

// A text column that shows `absent` where the value is null.
SqlListColumn chequeText(const char* column, const char* absent) {
  SqlListColumn c{{}, ColumnKind::text};
  c.value << "COALESCE(" << column << ", ";
  c.value.bind(std::string(absent)) << ")";
  return c;
}

// The columns, each read along its key's index under the cheques' kind
// (storage/list_tables.h); the status a search finds among its labels,
// counted as the cheques are written.
std::vector<SqlListColumn> chequeColumns(std::int64_t kind) {
  namespace k = list_key;
  // Static, so the bank's choices lambda can still name it after this function has returned.
  static constexpr std::string_view prefix = "cheques_type";
  // Ties a column's sort expression to an index; key and name must describe the same index, or the
  // order could not be read along it.
  const auto keyed = [&](SqlListColumn c, std::string_view key, std::string_view name, ColumnSearch search) {
    c.sortValue << key;
    c.index = listIndexName(prefix, name);
    c.search = search;
    return c;
  };
  const auto text = [&](SqlListColumn c, std::string_view key, std::string_view name) {
    c = keyed(std::move(c), key, name, ColumnSearch::text);
    c.fullText = std::string(list_search::kCheques);
    c.fullTextColumn = std::string(name);
    return c;
  };
  std::vector<SqlListColumn> c;
  SqlListColumn date{{}, ColumnKind::text};
  date.value << LedgerQuery::localTimeOf("date");
  c.push_back(keyed(std::move(date), k::kChequeDate, "date", ColumnSearch::date));
  c.back().dateText = DateText::local;
  c.push_back(text(chequeText("number", ""), k::kChequeNumber, "number"));
  c.push_back(text(chequeText("serial_number", ""), k::kChequeSerial, "serial"));
  SqlListColumn amount{{}, ColumnKind::number, true};
  amount.value << LedgerQuery::millionthsOf("amount") << " * ";
  const int factor = PriceHelper::multiplier();
  amount.value.bind(static_cast<std::int64_t>(factor));
  // A positive factor keeps the order of the stored amounts: 2 and 5 with factor 10 become 20 and
  // 50, so the amount index still sorts them. Zero would make them all equal and a negative factor
  // would reverse them, so the column is then left without the keyed setup.
  if (factor > 0) {
    amount = keyed(std::move(amount), k::kChequeAmount, "amount", ColumnSearch::key);
    amount.factor = factor;
  }
  c.push_back(std::move(amount));
  c.push_back(text(chequeText("order_to", "ندارد"), k::chequePayee(), "payee"));
  // A bank's name is one of few: the names of the kind's cheques that hold
  // the text, read one by one along the index, each counted by bank.
  SqlListColumn bank = keyed(chequeText("bank_name", "ندارد"), k::chequeBank(), "bank", ColumnSearch::choices);
  bank.choices = [kind](DatabaseHelper& db, const QString& typed) -> DbResult<ListChoices> {
    ListChoices out;
    const std::string key = k::chequeBank();
    BoundSql names;
    // Walks the distinct names without reading each cheque: the first MIN gives the smallest key
    // of the kind, and each step the smallest one above it. For names A, A, B the steps give A, B,
    // then null, which ends the recursion. INDEXED BY makes the statement fail if the named index
    // cannot be used.
    names << "WITH RECURSIVE s(v) AS (SELECT (SELECT MIN(" << key << ") FROM cheques INDEXED BY "
          << listIndexName(prefix, "bank") << " WHERE type = ";
    names.bind(kind) << ") UNION ALL SELECT (SELECT MIN(" << key << ") FROM cheques INDEXED BY "
                     << listIndexName(prefix, "bank") << " WHERE type = ";
    names.bind(kind) << " AND " << key << " > s.v) FROM s WHERE s.v IS NOT NULL) SELECT v FROM s WHERE v IS NOT NULL "
                     << "AND instr(v, ";
    names.bind(typed.toStdString()) << ") > 0";
    auto read = db.forEachRow(names.text, names.params, [&](const DatabaseHelper::RowView& row) {
      out.values.push_back(std::string(row.text(0)));
      return true;
    });
    if (!read) return std::unexpected(read.error());
    if (out.values.empty()) return out;
    BoundSql sql;
    sql << "SELECT COALESCE(SUM(n), 0) AS n FROM list_counts WHERE list = ";
    // Each name's key as chequeBankKey writes it, of the kind's text.
    sql.bind(std::string(list_count::kChequeBanks)) << " AND key IN (SELECT order_list_customer_key(";
    sql.bind(std::to_string(kind)) << " || ' ' || value) FROM json_each(";
    sql.bind(encodeCompact(out.values)) << "))";
    auto n = countOf(db, sql);
    if (!n) return std::unexpected(n.error());
    out.rows = *n;
    return out;
  };
  c.push_back(std::move(bank));
  SqlListColumn status{{}, ColumnKind::text};
  status.value << k::chequeStatus();
  status = keyed(std::move(status), k::chequeStatus(), "status", ColumnSearch::choices);
  status.choices = [kind](DatabaseHelper& db, const QString& typed) -> DbResult<ListChoices> {
    ListChoices out;
    Json keys = Json::array();
    for (std::optional<std::int64_t> value :
         {std::optional<std::int64_t>(0), std::optional<std::int64_t>(1), std::optional<std::int64_t>()}) {
      const QString label = chequeStatusLabel(value);
      if (!label.contains(typed)) continue;
      out.values.push_back(label.toStdString());
      keys.push_back(chequeStatusCountKey(kind, chequeStatusGroup(value)));
    }
    if (out.values.empty()) return out;
    BoundSql sql;
    sql << "SELECT COALESCE(SUM(n), 0) AS n FROM list_counts WHERE list = ";
    sql.bind(std::string(list_count::kChequeStatuses)) << " AND key IN (SELECT value FROM json_each(";
    sql.bind(encodeCompact(keys)) << "))";
    auto n = countOf(db, sql);
    if (!n) return std::unexpected(n.error());
    out.rows = *n;
    return out;
  };
  c.push_back(std::move(status));
  // The empty entry keeps positions equal to the ChequeColumn values, with Actions at 7; a new
  // column needs the same place in both.
  c.push_back({});  // the actions
  return c;
}

QString accountNameOf(const std::optional<BankModel>& account) {
  return account ? QString::fromStdString(account->name.value_or(std::string())) : QString();
}

}  // namespace

// ---- Cheques list -------------------------------------------------------------

ChequeKind chequeListKind(int routeType) { return routeType == 1 ? ChequeKind::Issued : ChequeKind::Received; }

QString chequesRoute(int routeType) { return QStringLiteral("/cheques?type=%1").arg(routeType); }

QString chequeStatusLabel(std::optional<std::int64_t> status) {
  const std::string_view text = chequeStatusText(status);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

SqlList chequeList(int routeType) {
  const auto kind = static_cast<std::int64_t>(chequeListKind(routeType));
  return ChequeQuery::list(kind, chequeColumns(kind));
}

DbResult<ChequeRowsPage> chequePage(const RestaurantMoney& money, int routeType, const ListPageQuery& query) {
  const auto kind = static_cast<std::int64_t>(chequeListKind(routeType));
  auto page = money.chequeQuery().page(kind, query, chequeColumns(kind));
  if (!page) return std::unexpected(page.error());
  ChequeRowsPage out{{}, page->page, page->lastPage, page->total};
  for (auto& cheque : page->cheques) {
    const Money amount = cheque.amount.value_or(Money());
    ChequeRow row;
    row.date = getJalali(cheque.date);
    // Fixed-width local text, largest unit first, so comparing the strings orders the dates.
    row.dateValue = cheque.date ? cheque.date->toLocalDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                : QStringLiteral("null");
    row.number = chequeFieldText(cheque.number);
    row.serialNumber = chequeFieldText(cheque.serial_number);
    row.amount = PriceHelper::getPrice(amount);
    row.amountValue = PriceHelper::shown(amount);
    row.payee = chequeFieldOrNone(cheque.order_to);
    row.bank = chequeFieldOrNone(cheque.bank_name);
    row.statusText = chequeStatusLabel(cheque.status);
    // The move comes last because the fields above are read from cheque.
    row.cheque = std::move(cheque);
    out.rows.push_back(std::move(row));
  }
  return out;
}

// ---- Status controls ----------------------------------------------------------

ChequeControlLook chequeControlLook(ChequeControl control, std::optional<std::int64_t> status) {
  // An absent status compares unequal to Passed, so a cheque with null shows the same pair as one
  // with status 0: a box above, the decline picture below.
  const bool passed = status == static_cast<std::int64_t>(ChequeStatus::Passed);
  using P = ChequeControlLook::Picture;
  if (control == ChequeControl::Upper)
    return passed ? ChequeControlLook{P::Accept, {}} : ChequeControlLook{P::None, chequeStatusLabel(1)};
  return passed ? ChequeControlLook{P::None, chequeStatusLabel(0)} : ChequeControlLook{P::Decline, {}};
}

ChequeStatusAction chequeStatusAction(int routeType, ChequeControl control, std::optional<std::int64_t> status) {
  // Asking the look first means a press acts only on a drawn box. With status 0 the lower control
  // is a picture and does nothing, while the upper one posts on route type 1 and opens the pass
  // dialog on type 0.
  if (chequeControlLook(control, status).picture != ChequeControlLook::Picture::None) return ChequeStatusAction::None;
  if (control == ChequeControl::Lower) return ChequeStatusAction::PostNotPassed;
  return chequeListKind(routeType) == ChequeKind::Issued ? ChequeStatusAction::PostPassed
                                                         : ChequeStatusAction::OpenPass;
}

Json chequeStatusBody(std::int64_t chequeId, std::int64_t status) {
  Json b = Json::object();
  // Both numbers travel as text: cheque 12 set to 1 gives id "12" and status "1".
  b["id"] = std::to_string(chequeId);
  b["status"] = std::to_string(status);
  return b;
}

void postChequeStatus(RestaurantMoney& money, std::int64_t chequeId, std::int64_t status,
                      std::function<void(bool accepted)> done) {
  // Shared with the reply callback, which keeps the guard alive after this function returns; it is
  // released before done runs, so done starts without this overlay.
  auto busy = std::make_shared<LoadingGuard>();
  money.statusCheque(chequeStatusBody(chequeId, status), [busy, done = std::move(done)](const ApiResponse& reply) {
    ErrorSnackBar::showErrorSnackBar(replyBodyText(reply));
    busy->release();
    if (done) done(isAccepted(reply));
  });
}

Json chequeDeletionBody(std::int64_t chequeId) {
  Json b = Json::object();
  b["id"] = std::to_string(chequeId);
  return b;
}

// ---- Edit -----------------------------------------------------------------------

std::optional<ChequeEditTarget> selectChequeForEdit(RestaurantMoney& money, UserController& users,
                                                    const ChequesModel& cheque) {
  std::optional<FinancialCycleModel> entry;
  // A cheque without an id has no entry to look up and leaves at the check below, before any
  // selection changes.
  if (cheque.id) {
    auto named = money.ledger().ofCheque(*cheque.id);
    if (!named) {
      qCWarning(lcVenue).noquote() << "the ledger entry of a cheque cannot be read:" << named.error().message;
      return std::nullopt;
    }
    entry = std::move(*named);
  }
  if (!entry || !entry->id) {
    qCDebug(lcVenue) << "no ledger entry names cheque" << cheque.id.value_or(0);
    return std::nullopt;
  }
  users.setItem(users.getUserById(entry->user_id.value_or(0)));
  // The entry must be selected first, because the account is read from selectedCycle just below.
  // An entry without an account leaves accountId empty, which skips the loaded check and clears
  // the first selection.
  money.setCycle(*entry->id);
  const auto& selected = money.selectedCycle();
  const std::optional<std::int64_t> accountId = selected ? selected->bank_id : std::nullopt;
  if (accountId && !money.getBankById(accountId)) {
    qCDebug(lcVenue) << "the account of ledger entry" << *entry->id << "is not loaded";
    return std::nullopt;
  }
  // The payment dialog reads the first account selection, whatever the entry's type.
  money.setBank(0, accountId);
  const int formType = cheque.type == static_cast<std::int64_t>(ChequeKind::Issued) ? 3 : 4;
  return ChequeEditTarget{formType, *entry->id};
}

// ---- Pass dialog ------------------------------------------------------------------

ChequePassForm::ChequePassForm(RestaurantMoney& money, std::int64_t chequeId, QObject* parent)
    : FormEditor(FormId::ChequePass, parent), money_(money), chequeId_(chequeId), date_(appClock().now()) {
  // Only an account picked in this dialog is the deposit account.
  money_.setBank(0, std::nullopt);
  // An id of 0 or below is not looked up; the form then has no cheque and, as for a cheque without
  // a date, keeps the current time as its date.
  if (chequeId_ > 0) cheque_ = loadedChequeOf(money_, chequeId_);
  if (cheque_ && cheque_->date) date_ = cheque_->date->toLocalDateTime();
}

// An empty picker text is contained in every name, so all bank accounts are offered before typing
// starts.
std::vector<BankModel> ChequePassForm::accounts() const {
  std::vector<BankModel> out;
  for (auto& account : money_.getBankTypes(static_cast<std::int64_t>(AccountKind::BankAccount)))
    if (accountNameOf(account).contains(pickerText_, Qt::CaseInsensitive)) out.push_back(std::move(account));
  return out;
}

void ChequePassForm::typeAccount(const QString& text) {
  pickerText_ = text;
  // The comparison is exact: with Main picked, typing Mai clears the account and Main keeps it.
  // Without this, a half-typed name would still send the earlier pick.
  if (account() && accountNameOf(account()) != text) money_.setBank(0, std::nullopt);
  Q_EMIT changed();
}

void ChequePassForm::pickAccount(std::int64_t accountId) {
  auto picked = money_.getBankById(accountId);
  // An unknown id or an account of another type changes nothing and sends no signal.
  if (!picked || picked->type != static_cast<std::int64_t>(AccountKind::BankAccount)) return;
  money_.setBank(0, accountId);
  pickerText_ = accountNameOf(account());
  Q_EMIT changed();
}

// The form keeps no account of its own: the selection lives in the money controller, so a change
// made there shows here.
const std::optional<BankModel>& ChequePassForm::account() const { return money_.selectedBank(); }

void ChequePassForm::setDate(const QDateTime& date) {
  date_ = date;
  Q_EMIT changed();
}

QString ChequePassForm::dateText() const { return QString::fromStdString(jalaliText(toJalali(date_.date()))); }

void ChequePassForm::pickDate() {
  QPointer<ChequePassForm> self(this);
  uiHost().pickDate(UiHost::DateRequest::formDays(date_.date()), [self](std::optional<QDate> day) {
    // The form may be destroyed while the picker is open, and an empty day means none was picked;
    // neither case sets a date.
    if (!self || !day) return;
    self->setDate(QDateTime(*day, QTime(0, 0), Qt::LocalTime));
  });
}

QString ChequePassForm::checkMessage() const {
  if (!account()) return QStringLiteral("بانک مبدا را صحیح وارد کنید");
  return {};
}

Json ChequePassForm::body() const {
  const auto& deposit = account();
  auto idText = [](const std::optional<std::int64_t>& id) { return id ? Json(std::to_string(*id)) : Json(); };
  Json b = Json::object();
  b["id"] = std::to_string(chequeId_);
  b["status"] = "1";
  b["bank_name"] = deposit && deposit->name ? Json(*deposit->name) : Json();
  // The names cross here: bank_name_id takes the account's bank_id, while bank_id takes the
  // account's own id. With account id 7 and bank_id 3, the body holds bank_name_id "3" and bank_id
  // "7".
  b["bank_name_id"] = idText(deposit ? deposit->bank_id : std::nullopt);
  b["bank_id"] = idText(deposit ? deposit->id : std::nullopt);
  b["date"] = Timestamp::fromDateTime(date_).toIso();
  return b;
}

void ChequePassForm::send() {
  runSend({
      .check =
          [this] {
            // The cheque as it stands now: a live update may have passed it since the dialog opened.
            const auto current = loadedChequeOf(money_, chequeId_);
            // A cheque that cannot be read or found is not refused here; the account check alone
            // then decides.
            if (current && current->status == static_cast<std::int64_t>(ChequeStatus::Passed))
              return FormRefusal::snackBar(alreadyPassedMessage());
            return FormRefusal::notice(checkMessage());
          },
      .post = [this](ReplyHandler done) { money_.statusCheque(body(), std::move(done)); },
      .accepted =
          [this] {
            // The selection belongs to the money controller and not to the form, so it is emptied
            // here along with the picker text; otherwise a later reader of the first selection
            // would get this deposit account.
            money_.setBank(0, std::nullopt);
            pickerText_.clear();
          },
      .leave = [] { uiHost().replaceAllRoutes(chequesRoute(0)); },
      // Found when the list shows the cheque passed by a write after the send.
      .record = SentRecord::changed(money_.database(),
                                    {"cheques",
                                     {{"id", chequeId_}, {"status", static_cast<std::int64_t>(ChequeStatus::Passed)}},
                                     QStringLiteral("فهرست چک‌ها")}),
  });
}

}  // namespace mezalo
