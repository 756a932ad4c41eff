/*
 * Holds one process-wide pointer to the printing service and answers with a silent fake while it
 * is null.
 */
#include "printing/printer_service.h"

namespace mezalo {

namespace {
// Not owned: whoever installs a service must reset this before destroying it.
PrinterService* g_service = nullptr;
}

PrinterService& printerService() {
  static FakePrinterService silent;
  return g_service ? *g_service : silent;
}

void setPrinterService(PrinterService* service) { g_service = service; }

}  // namespace mezalo
