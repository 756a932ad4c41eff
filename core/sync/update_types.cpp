#include "sync/update_types.h"

#include <map>
#include <set>

#include "platform/logging.h"
#include "storage/database_helper.h"
#include "util/text.h"

namespace mezalo {

namespace {

std::map<std::string, RowReader>& readers() {
  static std::map<std::string, RowReader> r;
  return r;
}

std::map<std::string, std::function<void()>>& hooks() {
  static std::map<std::string, std::function<void()>> h;
  return h;
}

// The local ids of orders whose "add_new_order" request is still queued,
// with the id of that request.
std::map<std::int64_t, std::int64_t> queuedOrders(DatabaseHelper& db) {
  std::map<std::int64_t, std::int64_t> out;
  auto rows = db.query("SELECT id, data_id, data FROM requests WHERE name = ? ORDER BY id", {Json("add_new_order")});
  if (!rows) return out;
  for (const Json& row : *rows) {
    auto requestId = wholeValue(row.value("id", Json()));
    if (!requestId) continue;
    std::optional<std::int64_t> orderId;
    const Json data = row.value("data", Json());
    if (data.is_string()) {
      auto decoded = decodeJson(data.get<std::string>());
      if (decoded && decoded->is_array() && !decoded->empty() && (*decoded)[0].is_object())
        orderId = wholeValue((*decoded)[0].value("order_id", Json()));
    }
    if (!orderId) orderId = wholeValue(row.value("data_id", Json()));
    if (orderId) out[*orderId] = *requestId;
  }
  return out;
}

// Deletes unconfirmed rows of `table` whose `column` is one of `values`.
void deleteUnconfirmed(DatabaseHelper& db, const std::string& table, const std::string& column,
                       const std::set<std::int64_t>& values, const std::map<std::int64_t, std::int64_t>& keepOrders,
                       const std::string& orderColumn) {
  for (std::int64_t v : values) {
    std::string sql = "DELETE FROM \"" + table + "\" WHERE update_code IS NULL AND \"" + column + "\" = ?";
    DbParams params{Json(v)};
    if (!keepOrders.empty()) {
      sql += " AND \"" + orderColumn + "\" NOT IN (";
      bool first = true;
      for (const auto& [orderId, requestId] : keepOrders) {
        sql += first ? "?" : ", ?";
        first = false;
        params.push_back(Json(orderId));
      }
      sql += ")";
    }
    if (auto r = db.execute(sql, params); !r)
      qCDebug(lcLive).noquote() << "Error removing superseded rows of" << qstr(table) << ":" << r.error().message;
  }
}

}  // namespace

std::optional<std::int64_t> wholeValue(const Json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_string()) return parseWhole(value.get<std::string>());
  return std::nullopt;
}

const std::vector<UpdateType>& updateTypes() {
  static const std::vector<UpdateType> table = [] {
    const std::string getorders = "OrderController::getorders";
    const std::string getProducts = "ProductController::getProducts";
    const std::string business = "RestaurantController::getBuisinessSetting";
    const std::string inventory = "RestaurantController::getInventory";
    std::vector<std::pair<std::string, std::vector<std::string>>> rows{
        {"orders", {getorders}},
        {"food", {getProducts}},
        {"categories", {getProducts}},
        {"add_ons", {getProducts}},
        {"translations", {}},
        {"restaurants", {business}},
        {"restaurant_schedule", {business}},
        {"rest_tables", {"RestaurantController::getTabels"}},
        {"inventory_units", {inventory}},
        {"inventory_items", {inventory}},
        {"inventory_brands", {inventory}},
        {"inventory", {inventory}},
        {"inventory_list", {inventory}},
        {"inventory_update", {inventory}},
        {"product_usage", {getProducts}},
        {"order_details", {getorders}},
        {"users", {"UserController::getUsers"}},
        {"business_settings", {}},
        {"data_settings", {}},
        {"calling_waiters", {"OrderController::getWaiterCalls"}},
        {"employee_roles", {"UserController::getRoles", "UserController::getPermitions"}},
        {"vendor_expenses", {"RestaurantController::getExpenses"}},
        {"expenses_type", {"RestaurantController::getExpensesTypes"}},
        {"vendor_employees", {"UserController::getEmployees"}},
        {"app_update", {"RestaurantController::getAppUpdate"}},
        {"bank_names", {"RestaurantController::getBankNames"}},
        {"banks", {"RestaurantController::getBanks"}},
        {"financial_cycle", {"RestaurantController::getFinancialCycles"}},
        {"cheques", {"RestaurantController::getCheques"}},
        {"crm_config", {"RestaurantController::getCrmConfig"}},
        {"info_areas", {"RestaurantController::getInfoAreas"}},
        {"crm_wallet", {"RestaurantController::getCrmWallets"}},
        {"smses", {"RestaurantController::getSmses"}},
        {"tickets", {"RestaurantController::getTickets"}},
        {"ticket_replies", {"RestaurantController::getTickets"}},
        {"attachments", {"RestaurantController::getAttachment"}},
    };
    std::vector<UpdateType> out;
    for (auto& [type, reloads] : rows) out.push_back(UpdateType{type, type, std::move(reloads)});
    return out;
  }();
  return table;
}

const UpdateType* findUpdateType(std::string_view type) {
  for (const auto& t : updateTypes())
    if (t.type == type) return &t;
  return nullptr;
}

void setRowReader(const std::string& type, RowReader reader) { readers()[type] = std::move(reader); }

RowReader rowReaderFor(const std::string& type) {
  installRecordReaders();
  auto it = readers().find(type);
  return it == readers().end() ? RowReader() : it->second;
}

void setReloadHook(const std::string& name, std::function<void()> hook) { hooks()[name] = std::move(hook); }
void clearReloadHooks() { hooks().clear(); }

void runReload(const std::string& name) {
  auto it = hooks().find(name);
  if (it != hooks().end() && it->second) it->second();
}

std::expected<StoreOutcome, std::string> storeUpdate(const UpdateType& type, const Json& data,
                                                     const std::function<bool(const Json&)>& keep) {
  auto outcome = storeRows(type, data, keep);
  if (!outcome) return outcome;
  for (const auto& reload : type.reloads) runReload(reload);
  return outcome;
}

std::expected<StoreOutcome, std::string> storeRows(const UpdateType& type, const Json& data,
                                                   const std::function<bool(const Json&)>& keep) {
  if (!data.is_array()) return std::unexpected("the rows of " + type.type + " are not a list");
  RowReader reader = rowReaderFor(type.type);
  if (!reader) return std::unexpected("no record reads " + type.type);
  StoreOutcome outcome;
  std::vector<Json> rows;
  rows.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    auto row = reader(data[i]);
    if (!row) {
      ++outcome.skipped;
      qCDebug(lcLive).noquote() << "Skipped a bad" << qstr(type.type) << "row" << i << ":" << qstr(row.error());
      continue;
    }
    if (keep && !keep(*row)) continue;
    rows.push_back(std::move(*row));
  }
  if (!rows.empty()) {
    auto report = DatabaseHelper::instance().insertEach(type.table, rows);
    if (!report) {
      qCDebug(lcLive).noquote() << "error insertWithTransactionModel:" << report.error().message;
    } else {
      outcome.stored = report->stored;
      outcome.skipped += report->failures.size();
      for (const auto& f : report->failures)
        qCDebug(lcLive).noquote() << "Skipped a" << qstr(type.type) << "row the table refused:" << f.error.message;
    }
  }
  return outcome;
}

void applyLiveUpdates(const Json& updates) {
  if (!updates.is_array()) return;
  DatabaseHelper& db = DatabaseHelper::instance();
  std::map<std::int64_t, std::int64_t> queued = queuedOrders(db);

  // A placed order whose reply was lost: the server's row carries our local
  // id as its timestamp. The order is placed; move it to the server's id.
  for (const Json& entry : updates) {
    if (!entry.is_object() || entry.value("type", Json()) != "orders") continue;
    const Json rows = entry.value("data", Json());
    if (!rows.is_array()) continue;
    for (const Json& row : rows) {
      if (!row.is_object()) continue;
      auto serverId = wholeValue(row.value("id", Json()));
      auto localId = wholeValue(row.value("timestamp", Json()));
      if (!serverId || !localId || *serverId == *localId) continue;
      auto it = queued.find(*localId);
      if (it == queued.end()) continue;
      const Json map{{"id", *serverId}, {"date", row.value("created_at", Json())}};
      auto moved = db.updateData("orders", map, *localId, "id");
      auto movedLines = db.updateData("order_details", map, *localId, "order_id");
      if (!moved || !movedLines) {
        qCDebug(lcLive) << "Error renumbering an order placed earlier";
        continue;
      }
      // The order's later queued requests follow it to its new id.
      if (auto r = db.execute("UPDATE requests SET data_id = ? WHERE data_id = ? AND name IN "
                              "('add_new_order', 'order_status_update')",
                              {Json(*serverId), Json(*localId)});
          !r)
        qCDebug(lcLive).noquote() << "Error moving the order's queued requests:" << r.error().message;
      if (auto r = db.deleteRequestById(it->second); !r)
        qCDebug(lcLive).noquote() << "Error dropping a completed request:" << r.error().message;
      else
        qCDebug(lcLive) << "order" << *localId << "was already placed as" << *serverId << "- its request is complete";
      queued.erase(it);
    }
  }

  for (const Json& entry : updates) {
    if (!entry.is_object()) {
      qCDebug(lcLive) << "Error in socket_controller _handleNewUpdate: an entry is not a map";
      continue;
    }
    const Json typeValue = entry.value("type", Json());
    const std::string typeName = typeValue.is_string() ? typeValue.get<std::string>() : textForm(typeValue);
    const UpdateType* type = findUpdateType(typeName);
    if (!type) {
      qCDebug(lcLive).noquote() << "Unknown update type:" << qstr(typeName);
      continue;
    }
    const Json data = entry.value("data", Json());
    std::function<bool(const Json&)> keep;
    if (data.is_array() && (type->table == "orders" || type->table == "order_details")) {
      const bool isOrders = type->table == "orders";
      std::set<std::int64_t> ids, byOrder;
      for (const Json& row : data) {
        if (!row.is_object()) continue;
        if (auto id = wholeValue(row.value("id", Json()))) ids.insert(*id);
        if (isOrders) {
          if (auto ts = wholeValue(row.value("timestamp", Json()))) ids.insert(*ts);
        } else if (auto order = wholeValue(row.value("order_id", Json()))) {
          byOrder.insert(*order);
        }
      }
      const std::string orderColumn = isOrders ? "id" : "order_id";
      deleteUnconfirmed(db, type->table, "id", ids, queued, orderColumn);
      if (!isOrders) deleteUnconfirmed(db, type->table, "order_id", byOrder, queued, orderColumn);
      // The local copy of an order with a queued placement stays until that
      // request is settled: the server's older copy must not overwrite it.
      keep = [queued, orderColumn](const Json& row) {
        auto id = wholeValue(row.value(orderColumn, Json()));
        return !id || !queued.contains(*id);
      };
    }
    auto done = storeUpdate(*type, data, keep);
    if (!done) qCDebug(lcLive).noquote() << "Error in socket_controller _handleNewUpdate" << qstr(done.error());
  }
}

std::optional<Json> collectUpdateCodes() {
  auto codes = DatabaseHelper::instance().getLastUpdate();
  if (!codes) {
    qCDebug(lcLive).noquote() << "Error reading update codes:" << codes.error().message;
    return std::nullopt;
  }
  return *codes;
}

}  // namespace mezalo
