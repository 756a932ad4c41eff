// Fuzz target: one live-update frame's list of updates, applied to a
// throwaway database. A malformed entry is logged and skipped; nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "sync/owed_rows.h"
#include "sync/update_types.h"

using namespace mezalo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::store().clear();
  static const bool installed = [] {
    installRecordReaders();
    return true;
  }();
  (void)installed;
  auto frame = decodeJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!frame) return 0;
  OwedRows owed(mezalo::DatabaseHelper::instance());
  applyLiveUpdates(mezalo::DatabaseHelper::instance(), owed, *frame);
  return 0;
}
