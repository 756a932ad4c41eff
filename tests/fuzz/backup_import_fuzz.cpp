// Fuzz target: the first-run import. The input is a backup file's text; it is
// read as a stream and every batch is stored through the application's own
// storage, as the import does. Malformed input must fail or skip, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "storage/backup_import/backup_reader.h"
#include "storage/backup_import/installation_process.h"
#include "sync/update_type_storage.h"

using namespace mezalo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::store().clear();
  static const InstallationProcess::Storage storage = updateTypeStorage(mezalo::DatabaseHelper::instance());
  Json batch = Json::array();
  BackupReader::Handler handler;
  handler.isKnown = storage.isKnown;
  handler.beginKey = [&](const std::string&) -> Result<void> {
    batch = Json::array();
    return {};
  };
  handler.row = [&](const std::string&, Json row) -> Result<void> {
    batch.push_back(std::move(row));
    return {};
  };
  handler.endKey = [&](const std::string& key) -> Result<void> {
    if (auto stored = storage.storeBatch(key, batch); !stored) return std::unexpected(stored.error());
    return {};
  };
  handler.unknownKey = [](const std::string&) {};
  (void)BackupReader::readText(std::string_view(reinterpret_cast<const char*>(data), size), handler);
  return 0;
}
