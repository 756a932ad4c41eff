#pragma once

#include <QString>
#include <QStringList>
#include <expected>

#include <memory>
#include "util/error.h"

#include "app_session.h"

namespace mezalo {

class ConnectivityMonitor;
class CredentialStore;
class DesktopFileOpener;
class DesktopUrlOpener;
class KeychainCredentialStore;
class PdfRenderer;
class PrinterDispatch;
class QtFileDialog;
class QtPrinterService;
class TrayNotifier;

// The one place where the running application is put together. It installs
// the production implementation of every seam the core offers, then lets the
// session register the services, open the local database and show the window.
// The module builds it when the host creates the engine (app_module.cpp),
// and so do the tests that start the whole application as a user would.
//
// The seams, each wired here (add the next one to this list and to the
// constructor):
//  - credential store: the OS store through qtkeychain, probed at the start;
//    when it does not answer within a few seconds (at the start or later) it
//    serves from memory for the rest of the run, and the sign-in page says,
//    for as long as it is shown, that the login lasts this run only;
//  - printers: QtPrinterService (CUPS, or the Windows spooler);
//  - documents: PdfRenderer (the document model to PDF, with the bundled fonts);
//  - receipt dispatch (Receipt::generateThermalPDF, an order printed on
//    demand and by automatic printing): PrinterDispatch, the documents of a
//    print kind sent to the printers of their roles, one print at a time;
//  - file opener: DesktopFileOpener (a written document or workbook handed to
//    the system's default program);
//  - URL opener: DesktopUrlOpener (a web address, such as the update
//    banner's, handed to the system's browser);
//  - connectivity: the system's network information;
//  - notifier: the system tray;
//    these three are installed by installPrinters, installConnectivity and
//    installNotifier: the constructor calls them when the application runs on
//    its own; started by the host program (Options::hosted), the host's
//    plug-in registrations call them in the host's order (connectivity,
//    notifications, printing) and until then each seam keeps its inert
//    default;
//  - file dialog: QtFileDialog (the system's file-open dialog, for the
//    pictures of the menu editors and the venue settings); the host's
//    file_selector and url_launcher plug-ins register without binding
//    anything (the dialog and the file and URL openers are the module's own
//    and bound at once);
//  - UI host: the main window's QtUiHost (installed by the window it serves);
//  - translation rows and category names: the local database and the menu
//    (installed with the core's services, see registerServices);
//  - Qt's own texts: Qt's translation of its base module for the
//    application's language (installQtTranslations), installed at start and
//    again when the language is chosen;
//  - clock, paths, preferences, service settings: the system's own, read from
//    QStandardPaths, the settings file and the environment (their defaults);
//  - the log's form: each line begins with its time to the millisecond in the
//    machine's zone (installLogFormat, first of all).
class CompositionRoot {
public:
  struct Options {
    AppSession::Options session;
    // The application's command line, without the program name.
    QStringList arguments;
    // Started by the host program: its plug-ins bind the printers, the
    // connectivity and the notifier (see the list above).
    bool hosted = false;
  };

  CompositionRoot();
  explicit CompositionRoot(Options options);
  ~CompositionRoot();
  CompositionRoot(const CompositionRoot&) = delete;
  CompositionRoot& operator=(const CompositionRoot&) = delete;

  // Starts the session (registration, database, window, start-up steps).
  Result<void> start();

  // Each installs its seam's production implementation; a second call does
  // nothing.
  void installPrinters();
  void installConnectivity();
  void installNotifier();

  AppSession& session() { return *session_; }
  const QStringList& arguments() const { return arguments_; }
  // False when the OS credential store did not answer: the login lasts this run only.
  bool keepsLogin() const;

private:
  // Qt's own texts (its dialogs and standard buttons) in the application's
  // language, now and whenever the language is chosen again.
  void installQtTexts();

  QStringList arguments_;
  std::unique_ptr<KeychainCredentialStore> keychain_;
  std::unique_ptr<QtPrinterService> printers_;
  std::unique_ptr<PdfRenderer> documents_;
  std::unique_ptr<DesktopFileOpener> files_;
  std::unique_ptr<DesktopUrlOpener> addresses_;
  std::unique_ptr<PrinterDispatch> receipts_;
  std::unique_ptr<QtFileDialog> fileDialog_;
  std::unique_ptr<ConnectivityMonitor> connectivity_;
  std::unique_ptr<TrayNotifier> notifier_;
  std::unique_ptr<AppSession> session_;
};

}  // namespace mezalo
