#pragma once

#include <QString>
#include <expected>
#include <memory>

#include "app_session.h"

namespace mezalo {

class ConnectivityMonitor;
class CredentialStore;
class KeychainCredentialStore;
class MemoryCredentialStore;
class PdfRenderer;
class QtPrinterService;
class TrayNotifier;

// The one place where the running application is put together. It installs
// the production implementation of every seam the core offers, then lets the
// session register the services, open the local database and show the window.
// The host's entry calls it, and so do the tests that start the whole
// application as a user would.
//
// The seams, each wired here (add the next one to this list and to the
// constructor):
//  - credential store: the OS store through qtkeychain; only when none answers
//    a store in memory, with a notice once per start that the login cannot be
//    kept;
//  - printers: QtPrinterService (CUPS, or the Windows spooler);
//  - documents: PdfRenderer (the document model to PDF, with the bundled fonts);
//  - connectivity: the system's network information;
//  - notifier: the system tray;
//  - UI host: the main window's QtUiHost (installed by the window it serves);
//  - translation rows and category names: the local database and the menu
//    (installed with the core's services, see registerServices);
//  - clock, paths, preferences, service settings: the system's own, read from
//    QStandardPaths, the settings file and the environment (their defaults).
class CompositionRoot {
public:
  struct Options {
    AppSession::Options session;
  };

  CompositionRoot();
  explicit CompositionRoot(Options options);
  ~CompositionRoot();
  CompositionRoot(const CompositionRoot&) = delete;
  CompositionRoot& operator=(const CompositionRoot&) = delete;

  // Starts the session (registration, database, window, start-up steps).
  std::expected<void, QString> start();

  AppSession& session() { return *session_; }
  // False when no OS credential store answered: the login lasts this run only.
  bool keepsLogin() const { return keychain_ != nullptr; }

  static const QString& loginNotKeptNotice();

private:
  std::unique_ptr<KeychainCredentialStore> keychain_;
  std::unique_ptr<MemoryCredentialStore> memorySecrets_;
  std::unique_ptr<QtPrinterService> printers_;
  std::unique_ptr<PdfRenderer> documents_;
  std::unique_ptr<ConnectivityMonitor> connectivity_;
  std::unique_ptr<TrayNotifier> notifier_;
  std::unique_ptr<AppSession> session_;
};

}  // namespace mezalo
