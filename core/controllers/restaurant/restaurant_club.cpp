/*
 * Holds the customer club's records and reads its sent messages from the database on request. A
 * loader that reads replaces its held records only after the read succeeded, then signals, so a
 * failure leaves the old data in place. The settings have a second path: editCrmConfig changes the
 * held record and notes the key, and the next getCrmConfig lays the noted values over the stored
 * row.
 */
#include "controllers/restaurant/restaurant_club.h"

#include "api/restaurant_repo.h"
#include "controllers/restaurant/ledger_query.h"
#include "platform/logging.h"
#include "storage/list_tables.h"
#include "storage/local_records.h"

namespace mezalo {

namespace {
constexpr const char* kClubWho = "RestaurantClub:";
}

RestaurantClub::RestaurantClub(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent)
    : QObject(parent), repo_(repo), db_(db) {
  // The sent messages' list sorts by the local time of each message.
  registerLedgerFunctions(db_);
}

DbResult<void> RestaurantClub::getCrmConfig() {
  auto list = loadLocalRecords<CrmConfigModel>(db_, "SELECT * FROM crm_config ", kClubWho);
  if (!list) return std::unexpected(list.error());
  // An empty table keeps the configuration held (the service creates it).
  if (!list->empty()) {
    CrmConfigModel stored = list->front();
    // Only edited keys are carried over, so other settings still follow the table. With held {a:
    // 5, b: 1}, a edited, and stored {a: 2, b: 3}, the merge gives {a: 5, b: 3}.
    if (crmConfig_ && !crmEdited_.empty()) {
      const Json held = crmConfig_->toJson();
      Json merged = stored.toJson();
      for (const std::string& key : crmEdited_)
        if (held.contains(key)) merged[key] = held[key];
      // If the merged object is refused, the stored row is taken without the edits.
      if (auto read = CrmConfigModel::fromJson(merged))
        stored = std::move(*read);
      else
        qCWarning(lcStorage).noquote() << kClubWho << "the edited settings could not be kept:" << read.error().message;
    }
    crmConfig_ = std::move(stored);
  }
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantClub::getCrmWallets() {
  auto list = loadLocalRecords<CrmWalletModel>(db_, "SELECT * FROM crm_wallet ", kClubWho);
  if (!list) return std::unexpected(list.error());
  crmWallets_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantClub::getInfoAreas() {
  auto list = loadLocalRecords<InfoAreaModel>(db_, "SELECT * FROM info_areas ", kClubWho);
  if (!list) return std::unexpected(list.error());
  infoAreas_ = std::move(*list);
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantClub::getSmses() {
  Q_EMIT changed();
  return {};
}

SqlList RestaurantClub::smsList(std::vector<SqlListColumn> columns) {
  SqlList list;
  list.from = "smses";
  list.order = "id DESC";
  list.columns = std::move(columns);
  // Counted as they are written (storage/list_tables.h).
  list.keptTotal << "SELECT n FROM list_counts WHERE list = ";
  list.keptTotal.bind(std::string(list_count::kSms)) << " AND key = 0";
  return list;
}

DbResult<SmsPage> RestaurantClub::smsPage(const ListPageQuery& query, std::vector<SqlListColumn> columns) const {
  auto read = readListPage(db_, smsList(std::move(columns)), query);
  if (!read) return std::unexpected(read.error());
  SmsPage out;
  out.page = read->page;
  out.lastPage = read->lastPage;
  out.total = read->total;
  // An unreadable message is left out, but total and lastPage keep the query's numbers: a page of
  // 20 rows with one bad row gives 19 messages.
  for (const Json& row : read->rows) {
    auto message = SmsModel::fromJson(row);
    if (!message) {
      qCWarning(lcStorage).noquote() << kClubWho << "skipped a row that cannot be read:" << message.error().message;
      continue;
    }
    out.messages.push_back(std::move(*message));
  }
  return out;
}

bool RestaurantClub::editCrmConfig(const std::string& key, const Json& value) {
  if (!crmConfig_) return false;
  // The value is tried on a JSON copy, so a refused one leaves both the record and the edited keys
  // alone.
  Json row = crmConfig_->toJson();
  if (!row.contains(key)) return false;
  row[key] = value;
  auto read = CrmConfigModel::fromJson(row);
  if (!read) return false;
  crmConfig_ = std::move(*read);
  crmEdited_.insert(key);
  return true;
}

void RestaurantClub::setWallet(std::optional<std::int64_t> walletId) {
  // Cleared first, so an id no held wallet has ends with no selection. The selection is a copy
  // that a later getCrmWallets does not refresh.
  selectedWallet_.reset();
  if (walletId) {
    for (const auto& wallet : crmWallets_)
      if (wallet.id == walletId) {
        selectedWallet_ = wallet;
        break;
      }
  }
  Q_EMIT changed();
}

void RestaurantClub::updateCrmConfig(const Json& b, Callback d) { repo_.updateCrmConfig(b, this, std::move(d)); }

}  // namespace mezalo
