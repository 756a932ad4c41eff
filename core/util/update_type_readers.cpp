#include "util/update_types.h"

namespace mezalo {

// The record that reads each update type's rows. Filled in as the records
// are declared.
void installRecordReaders() {
  static bool installed = false;
  if (installed) return;
  installed = true;
}

}  // namespace mezalo
