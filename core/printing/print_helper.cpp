#include "printing/print_helper.h"

#include <algorithm>

#include "platform/logging.h"

namespace mezalo {

namespace {

std::vector<AutoPrinter>& sharedSwitches() {
  static std::vector<AutoPrinter> switches = AutoPrinter::defaults();
  return switches;
}

// The switches of a stored settings value (JSON text of a list, or the list).
std::expected<std::vector<AutoPrinter>, QString> parseSwitches(const Json& settings) {
  Json list = settings;
  if (settings.is_string()) {
    auto decoded = decodeJson(settings.get_ref<const std::string&>());
    if (!decoded) return std::unexpected(QString::fromStdString(decoded.error()));
    list = std::move(*decoded);
  }
  if (!list.is_array()) return std::unexpected(QStringLiteral("the settings are not a list"));
  std::vector<AutoPrinter> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto one = AutoPrinter::fromMap(list[i]);
    if (!one) return std::unexpected(QStringLiteral("switch %1: %2").arg(i).arg(QString::fromStdString(one.error())));
    out.push_back(*one);
  }
  return out;
}

}  // namespace

DbResult<PrintHelper::LoadReport> PrintHelper::init(DatabaseHelper& db) {
  if (auto opened = db.initializeDatabase(); !opened) return std::unexpected(opened.error());
  auto rows = db.localConfigRows(kConfigName);
  if (!rows) return std::unexpected(rows.error());
  LoadReport report;
  if (rows->empty()) {
    sharedSwitches() = AutoPrinter::defaults();
    return report;
  }
  const Json& settings = rows->back()["settings"];
  auto parsed = parseSwitches(settings);
  if (!parsed) {
    report.problem = QStringLiteral("the automatic-printing switches cannot be read (") + parsed.error() +
                     QStringLiteral("); every kind stays on");
    qCWarning(lcPrinting).noquote() << report.problem;
    sharedSwitches() = AutoPrinter::defaults();
    return report;
  }
  report.fromStoredRow = true;
  sharedSwitches() = std::move(*parsed);
  return report;
}

const std::vector<AutoPrinter>& PrintHelper::autoPrinters() { return sharedSwitches(); }

void PrintHelper::setAutoPrinters(std::vector<AutoPrinter> switches) { sharedSwitches() = std::move(switches); }

bool PrintHelper::isOn(PrintingType type) {
  const auto& list = sharedSwitches();
  return std::any_of(list.begin(), list.end(),
                     [&](const AutoPrinter& p) { return p.type.value() == type.value() && p.status; });
}

DbResult<void> PrintHelper::saveAutoPrinters(std::vector<AutoPrinter> switches, DatabaseHelper& db) {
  Json list = Json::array();
  for (const auto& s : switches) list.push_back(s.toStoredMap());
  auto saved = db.saveLocalConfig(kConfigName, list);
  if (!saved) return std::unexpected(saved.error());
  sharedSwitches() = std::move(switches);
  return {};
}

AutoPrintState& PrintHelper::autoPrintState() {
  static AutoPrintState state;
  return state;
}

DbResult<std::set<std::int64_t>> PrintHelper::getAllSyncedOrders(DatabaseHelper& db) {
  auto rows = db.query("SELECT id FROM orders WHERE update_code IS NOT NULL");
  if (!rows) return std::unexpected(rows.error());
  std::set<std::int64_t> ids;
  for (const Json& row : *rows) {
    const Json& id = row["id"];
    if (id.is_number_integer()) ids.insert(id.get<std::int64_t>());
  }
  return ids;
}

DbResult<void> PrintHelper::setAutoPrintStatus(bool on, DatabaseHelper& db) {
  AutoPrintState& state = autoPrintState();
  if (on) {
    auto synced = getAllSyncedOrders(db);
    if (!synced) {
      qCWarning(lcPrinting).noquote() << "automatic printing stays off: the confirmed orders cannot be read:"
                                      << synced.error().message;
      return std::unexpected(synced.error());
    }
    state.dontPrint_.clear();
    state.printed_ = std::move(*synced);
  }
  if (state.on_ == on) return {};
  state.on_ = on;
  Q_EMIT state.statusChanged(on);
  return {};
}

void PrintHelper::addToDontPrint(std::int64_t localOrderId) { autoPrintState().dontPrint_.insert(localOrderId); }

void PrintHelper::removePrintedId(std::int64_t orderId) { autoPrintState().printed_.erase(orderId); }

}  // namespace mezalo
