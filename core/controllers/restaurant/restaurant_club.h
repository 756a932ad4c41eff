#pragma once

// The customer-club part of RestaurantController: its configuration, the
// wallet rules, the per-page information texts and the wallet rule chosen on
// the order screen. The sent messages grow with the history: they are read a
// page at a time (smsPage), never held. changed() is the one signal of the
// customer club and its messages.

#include <QObject>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "api/api_client.h"
#include "controllers/shell/sql_list_page.h"
#include "records/club/crm_config_model.h"
#include "records/club/crm_wallet_model.h"
#include "records/club/info_area_model.h"
#include "records/club/sms_model.h"
#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

class RestaurantRepo;

// One page of the sent messages, newest (highest id) first.
struct SmsPage {
  std::vector<SmsModel> messages;
  int page = 0;
  int lastPage = 0;
  std::int64_t total = 0;
};

class RestaurantClub : public QObject {
  Q_OBJECT
public:
  using Callback = ApiClient::Callback;

  RestaurantClub(RestaurantRepo& repo, DatabaseHelper& db, QObject* parent = nullptr);

  // Reads the settings row again. Keys edited on the settings page since its
  // fields were filled keep their edited values in the new record; every
  // other key takes the stored value.
  DbResult<void> getCrmConfig();
  DbResult<void> getCrmWallets();
  DbResult<void> getInfoAreas();
  // The sent messages changed in the database: signals (nothing is read).
  DbResult<void> getSmses();
  // One page of the sent messages, newest first; `columns` are the values
  // the list searches and sorts by (none: the query's searches and sort are
  // not applied).
  // The sent messages, newest first, as a list (its columns are the caller's).
  static SqlList smsList(std::vector<SqlListColumn> columns = {});
  DbResult<SmsPage> smsPage(const ListPageQuery& query = {}, std::vector<SqlListColumn> columns = {}) const;

  void setWallet(std::optional<std::int64_t> walletId);
  void updateCrmConfig(const Json& body, Callback done);

  const std::optional<CrmConfigModel>& crmConfig() const { return crmConfig_; }
  // Edits the held settings in place: `key` (one of the record's keys) takes
  // `value` as the row would carry it, and counts as edited. False (nothing
  // changes) without a record or when the record cannot take the value.
  // Signals nothing: the page that edits draws what it changed.
  bool editCrmConfig(const std::string& key, const Json& value);
  // The settings page filled its fields from the record: no key counts as
  // edited any more.
  void crmFieldsFilled() { crmEdited_.clear(); }
  const std::set<std::string>& crmEditedKeys() const { return crmEdited_; }
  const std::vector<InfoAreaModel>& infoAreas() const { return infoAreas_; }
  const std::vector<CrmWalletModel>& crmWallets() const { return crmWallets_; }
  const std::optional<CrmWalletModel>& selectedWallet() const { return selectedWallet_; }

Q_SIGNALS:
  void changed();

private:
  RestaurantRepo& repo_;
  DatabaseHelper& db_;
  std::optional<CrmConfigModel> crmConfig_;
  std::set<std::string> crmEdited_;
  std::vector<InfoAreaModel> infoAreas_;
  std::vector<CrmWalletModel> crmWallets_;
  std::optional<CrmWalletModel> selectedWallet_;
};

}  // namespace mezalo
