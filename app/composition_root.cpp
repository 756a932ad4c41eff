#include "composition_root.h"

#include <QApplication>

#include "controllers/orders/order_entry.h"
#include "controllers/shell/localization_controller.h"
#include "platform/connectivity.h"
#include "platform/credential_store.h"
#include "platform/desktop_file_opener.h"
#include "platform/desktop_url_opener.h"
#include "platform/file_dialog.h"
#include "platform/file_opener.h"
#include "platform/keychain_credential_store.h"
#include "platform/log_format.h"
#include "platform/logging.h"
#include "platform/notifier.h"
#include "platform/qt_file_dialog.h"
#include "platform/qt_printer_service.h"
#include "platform/qt_translations.h"
#include "platform/registry.h"
#include "platform/tray_notifier.h"
#include "platform/ui_host.h"
#include "platform/url_opener.h"
#include "printing/document_renderer.h"
#include "printing/pdf_renderer.h"
#include "printing/printer_dispatch.h"
#include "printing/printer_service.h"
#include "printing/receipt_dispatch.h"
#include "storage/database_helper.h"

namespace mezalo {

CompositionRoot::CompositionRoot() : CompositionRoot(Options{}) {}

CompositionRoot::CompositionRoot(Options options) : arguments_(std::move(options.arguments)) {
  // Every line from here on carries its time.
  installLogFormat();
  // Probed as a sign-in uses it: a store that does not answer within a few
  // seconds is missing for this run (it serves from memory, and the sign-in
  // page says so from the first page on).
  keychain_ = std::make_unique<KeychainCredentialStore>();
  keychain_->isAvailable();
  setCredentialStore(keychain_.get());

  // Documents are drawn by the module itself, hosted or not.
  documents_ = std::make_unique<PdfRenderer>();
  setDocumentRenderer(documents_.get());
  files_ = std::make_unique<DesktopFileOpener>();
  setFileOpener(files_.get());
  addresses_ = std::make_unique<DesktopUrlOpener>();
  setUrlOpener(addresses_.get());
  receipts_ = std::make_unique<PrinterDispatch>();
  setReceiptDispatch(receipts_.get());
  fileDialog_ = std::make_unique<QtFileDialog>();
  setFileDialog(fileDialog_.get());

  if (!options.hosted) {
    installPrinters();
    installConnectivity();
    installNotifier();
  }

  session_ = std::make_unique<AppSession>(std::move(options.session));
}

bool CompositionRoot::keepsLogin() const { return keychain_ && !keychain_->keepsThisRunOnly(); }

void CompositionRoot::installPrinters() {
  if (printers_) return;
  printers_ = std::make_unique<QtPrinterService>();
  setPrinterService(printers_.get());
}

void CompositionRoot::installConnectivity() {
  if (connectivity_) return;
  connectivity_ = makeSystemConnectivityMonitor();
  setAppConnectivity(connectivity_.get());
}

void CompositionRoot::installNotifier() {
  if (notifier_) return;
  notifier_ = std::make_unique<TrayNotifier>(QApplication::applicationName());
  setAppNotifier(notifier_.get());
}

CompositionRoot::~CompositionRoot() {
  // The window and the services go before the seams they use; the database
  // closes last among them.
  session_.reset();
  Registry::instance().reset();
  DatabaseHelper::resetInstance();
  setAppNotifier(nullptr);
  setAppConnectivity(nullptr);
  setFileDialog(nullptr);
  setUrlOpener(nullptr);
  setFileOpener(nullptr);
  setDocumentRenderer(nullptr);
  setReceiptDispatch(nullptr);
  setPrinterService(nullptr);
  setCredentialStore(nullptr);
  removeQtTranslations();
}

void CompositionRoot::installQtTexts() {
  // The language the application was left in (the preferences), then each
  // language chosen while it runs.
  auto& localization = mezalo::find<LocalizationController>();
  installQtTranslations(LocalizationController::locale().languageCode);
  QObject::connect(&localization, &LocalizationController::changed, &localization,
                   [] { installQtTranslations(LocalizationController::locale().languageCode); });
}

Result<void> CompositionRoot::start() {
  auto started = session_->start();
  if (!started) return started;
  installQtTexts();
  return {};
}

}  // namespace mezalo
