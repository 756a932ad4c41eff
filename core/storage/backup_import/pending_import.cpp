/*
 * Keeps an import's address and download state as JSON text in local_configs, where read() finds
 * after a restart what record() wrote, until clear() deletes it.
 */
#include "storage/backup_import/pending_import.h"

#include "platform/logging.h"
#include "storage/database_helper.h"
#include "util/json.h"

namespace mezalo {

// A failed query gives none just as an absent record does; only the failure is logged.
std::optional<PendingImport> PendingImport::read(DatabaseHelper& db) {
  auto rows = db.localConfigRows(kHistoryImportConfig);
  if (!rows) {
    qCWarning(lcImport).noquote() << "the record of the first run's import cannot be read:" << rows.error();
    return std::nullopt;
  }
  if (rows->empty()) return std::nullopt;
  const Json& settings = rows->back()["settings"];
  // The type is checked first because get_ref throws on a value that is not a string.
  auto decoded = settings.is_string() ? decodeJson(settings.get_ref<const std::string&>())
                                      : Result<Json>(failure(Error::Kind::Format, QStringLiteral("not a text")));
  PendingImport pending;
  if (decoded && decoded->is_object()) {
    // Each field is taken on its own, so {"downloaded": true} gives an empty address with
    // downloaded set, and a field of the wrong type keeps its default.
    if (auto url = decoded->find("download_url"); url != decoded->end() && url->is_string())
      pending.downloadUrl = QUrl(QString::fromStdString(url->get<std::string>()));
    if (auto whole = decoded->find("downloaded"); whole != decoded->end() && whole->is_boolean())
      pending.downloaded = whole->get<bool>();
  }
  // A record that cannot be read still says the history is incomplete; its
  // import starts over from the sign-in's address, which it lacks: none.
  return pending;
}

Result<void> PendingImport::record(DatabaseHelper& db) const {
  Json settings = Json::object();
  settings["download_url"] = downloadUrl.toString().toStdString();
  settings["downloaded"] = downloaded;
  auto saved = db.saveLocalConfig(kHistoryImportConfig, settings);
  if (!saved) return std::unexpected(saved.error());
  return {};
}

Result<void> PendingImport::clear(DatabaseHelper& db) {
  // With no such row the DELETE changes nothing.
  return db.execute("DELETE FROM local_configs WHERE name = ?", {Json(kHistoryImportConfig)});
}

}  // namespace mezalo
