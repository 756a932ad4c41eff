/*
 * Keeps the customer club's configuration, wallets and info areas in memory, read from the local
 * tables, and tells listeners through `changed` when they were reloaded. Text messages are not
 * held by these loaders: `smsPage` reads them from the table page by page. A configuration change
 * is posted through the repository and does not touch the held copy, which follows at the next
 * `getCrmConfig`.
 */
#include "controllers/venue/restaurant_club.h"

#include "api/restaurant_repo.h"
#include "platform/logging.h"
#include "storage/local_records.h"

namespace mezalo {

namespace {
constexpr const char* kClubWho = "RestaurantClub:";
}

RestaurantClub::RestaurantClub(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent)
    : QObject(parent), repo_(repo), db_(db) {}

DbResult<void> RestaurantClub::getCrmConfig() {
  auto list = loadLocalRecords<CrmConfigModel>(db_, "SELECT * FROM crm_config ", kClubWho);
  if (!list) return std::unexpected(list.error());
  // An empty table keeps the configuration held (the service creates it).
  if (!list->empty()) crmConfig_ = list->front();
  Q_EMIT changed();
  return {};
}

DbResult<void> RestaurantClub::getCrmWallets() {
  auto list = loadLocalRecords<CrmWalletModel>(db_, "SELECT * FROM crm_wallet ", kClubWho);
  // Leaving before the assignment keeps the old list when the read fails. A successful read of an
  // empty table does empty it.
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
  // No rows are loaded here; the signal lets a listener ask `smsPage` for its page again.
  Q_EMIT changed();
  return {};
}

DbResult<SmsPage> RestaurantClub::smsPage(const ListPageQuery& query) const {
  SqlList list;
  list.from = "smses";
  list.order = "id DESC";
  auto read = readListPage(db_, list, query);
  if (!read) return std::unexpected(read.error());
  SmsPage out;
  out.page = read->page;
  out.lastPage = read->lastPage;
  out.total = read->total;
  for (const Json& row : read->rows) {
    auto message = SmsModel::fromJson(row);
    if (!message) {
      qCWarning(lcStorage).noquote() << kClubWho
                                     << "skipped a row that cannot be read:" << QString::fromStdString(message.error());
      // A skipped row still counts in `total` and `lastPage`, so a page of 20 rows with one
      // unreadable gives 19 messages.
      continue;
    }
    out.messages.push_back(std::move(*message));
  }
  return out;
}

void RestaurantClub::setWallet(std::optional<std::int64_t> walletId) {
  // Cleared first, so no id, or an id that is not among the loaded wallets, leaves nothing
  // selected. The wallets must therefore be loaded before one is chosen.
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
