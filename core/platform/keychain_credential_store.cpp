#include "platform/keychain_credential_store.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>
#include <QTimer>

namespace mezalo {

namespace {

// Starts `job` and waits until it finishes or the guard time passes. Returns
// false on time-out (the job is then left to delete itself).
bool runToEnd(QKeychain::Job* job, int timeoutMs) {
  QEventLoop loop;
  bool finished = false;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job*) {
    finished = true;
    loop.quit();
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  job->setAutoDelete(false);
  job->start();
  if (!finished) {
    guard.start(timeoutMs);
    loop.exec();
  }
  return finished;
}

QString describe(const QKeychain::Job& job) {
  // The error text names the failure, never the secret.
  return QStringLiteral("credential store: ") + job.errorString();
}

const QString kNoAnswer = QStringLiteral("credential store: no answer");

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service, int timeoutMs)
    : service_(std::move(service)), timeoutMs_(timeoutMs) {}

Result<QString> KeychainCredentialStore::read(const QString& key) {
  auto* job = new QKeychain::ReadPasswordJob(service_);
  job->setInsecureFallback(false);
  job->setKey(key);
  if (!runToEnd(job, timeoutMs_)) {
    job->setAutoDelete(true);
    return failure(Error::Kind::Credential, kNoAnswer);
  }
  Result<QString> result;
  if (job->error() == QKeychain::NoError)
    result = job->textData();
  else if (job->error() == QKeychain::EntryNotFound)
    result = QString();
  else
    result = failure(Error::Kind::Credential, describe(*job));
  job->deleteLater();
  return result;
}

Result<void> KeychainCredentialStore::write(const QString& key, const QString& secret) {
  auto* job = new QKeychain::WritePasswordJob(service_);
  job->setInsecureFallback(false);
  job->setKey(key);
  job->setTextData(secret);
  if (!runToEnd(job, timeoutMs_)) {
    job->setAutoDelete(true);
    return failure(Error::Kind::Credential, kNoAnswer);
  }
  Result<void> result;
  if (job->error() != QKeychain::NoError) result = failure(Error::Kind::Credential, describe(*job));
  job->deleteLater();
  return result;
}

Result<void> KeychainCredentialStore::remove(const QString& key) {
  auto* job = new QKeychain::DeletePasswordJob(service_);
  job->setInsecureFallback(false);
  job->setKey(key);
  if (!runToEnd(job, timeoutMs_)) {
    job->setAutoDelete(true);
    return failure(Error::Kind::Credential, kNoAnswer);
  }
  Result<void> result;
  // Removing what is not there is not a failure.
  if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
    result = failure(Error::Kind::Credential, describe(*job));
  job->deleteLater();
  return result;
}

bool KeychainCredentialStore::isAvailable() { return read(QStringLiteral("probe")).has_value(); }

}  // namespace mezalo
