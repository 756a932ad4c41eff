#pragma once

#include <QString>
#include <QWidget>

#include "registration.h"
#include "storage/backup_import/installation_process.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace mezalo {

// The first-run page: downloads the restaurant's backup and imports it, with
// a progress bar (moving without a value while the size is unknown), the
// status text and, at the end, a green check. Once imported it opens the
// live-update channel, loads the people and rights and replaces the whole
// stack with the dashboard. A failure stays on the page with its error and
// two ways on: "retry", and "continue" without the backup after a failed
// download or "sign out" after a failed import.
class InstallationProgressScreen : public QWidget {
  Q_OBJECT
public:
  InstallationProgressScreen(const Services& services, QString downloadUrl, QWidget* parent = nullptr);
  ~InstallationProgressScreen() override;

  InstallationProcess& process() { return *process_; }
  const QString& downloadUrl() const { return downloadUrl_; }
  bool isIndeterminate() const;

  QProgressBar* progressBar() const { return bar_; }
  QLabel* statusLabel() const { return status_; }
  QLabel* checkMark() const { return check_; }
  QPushButton* retryButton() const { return retry_; }
  QPushButton* continueButton() const { return continue_; }
  QPushButton* signOutButton() const { return signOut_; }

private:
  void refresh();
  void openApplication();
  void signOut();

  Services services_;
  QString downloadUrl_;
  InstallationProcess* process_;
  QProgressBar* bar_;
  QLabel* status_;
  QLabel* check_;
  QWidget* failureButtons_;
  QPushButton* retry_;
  QPushButton* continue_;
  QPushButton* signOut_;
};

}  // namespace mezalo
