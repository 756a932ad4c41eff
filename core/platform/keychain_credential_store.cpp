/*
 * Turns qtkeychain's asynchronous jobs into blocking calls with a time limit, and moves to an
 * in-memory store at the first failure. The public calls try readFrom, writeTo or removeFrom, each
 * of which starts a job and waits in runToEnd. An error result goes to fallBack, which clears
 * answering_, and the same call is then answered from memory_. Nothing sets answering_ again, so
 * the switch lasts as long as the object.
 */
#include "platform/keychain_credential_store.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>
#include <QTimer>

#include "platform/logging.h"

namespace mezalo {

namespace {

// Starts `job` and waits until it finishes or the deadline passes. Returns
// false on time-out (the job is then left to delete itself).
bool runToEnd(QKeychain::Job* job, QDeadlineTimer deadline) {
  QEventLoop loop;
  bool finished = false;
  // With loop as the context object, the connection ends when this function returns. A job that
  // finishes after the time-out therefore can't write to `finished`, which is gone by then.
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job*) {
    finished = true;
    loop.quit();
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  // A job that deleted itself on finishing would be gone before the caller could read its error
  // and text, so a finished job is left to the caller's deleteLater.
  job->setAutoDelete(false);
  job->start();
  // A job may finish inside start(); quit() would then have come before exec(), and the loop would
  // wait for the whole time limit.
  if (!finished && !deadline.hasExpired()) {
    guard.start(std::max<qint64>(deadline.remainingTime(), 0));
    loop.exec();
  }
  // From here the job belongs to itself, and the caller must not touch the pointer after a false
  // return.
  if (!finished) job->setAutoDelete(true);
  return finished;
}

QString describe(const QKeychain::Job& job) {
  // The error text names the failure, never the secret.
  return QStringLiteral("credential store: ") + job.errorString();
}

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service, int answerWithinMs)
    : service_(std::move(service)), answerWithinMs_(answerWithinMs) {}

void KeychainCredentialStore::fallBack(const QString& why) {
  if (!answering_) return;
  answering_ = false;
  qCWarning(lcPlatform).noquote() << "the credential store is taken as missing for this run:" << why
                                  << "- the login is kept in memory until the program closes";
}

Result<QString> KeychainCredentialStore::readFrom(const QString& key, QDeadlineTimer deadline) {
  auto* job = new QKeychain::ReadPasswordJob(service_);
  job->setInsecureFallback(false);
  job->setKey(key);
  if (!runToEnd(job, deadline))
    return failure(Error::Kind::Credential,
                   QStringLiteral("credential store: no answer within %1 ms").arg(answerWithinMs_));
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

Result<void> KeychainCredentialStore::writeTo(const QString& key, const QString& secret, QDeadlineTimer deadline) {
  auto* job = new QKeychain::WritePasswordJob(service_);
  job->setInsecureFallback(false);
  job->setKey(key);
  job->setTextData(secret);
  if (!runToEnd(job, deadline))
    return failure(Error::Kind::Credential,
                   QStringLiteral("credential store: no answer within %1 ms").arg(answerWithinMs_));
  Result<void> result;
  if (job->error() != QKeychain::NoError) result = failure(Error::Kind::Credential, describe(*job));
  job->deleteLater();
  return result;
}

Result<void> KeychainCredentialStore::removeFrom(const QString& key, QDeadlineTimer deadline) {
  auto* job = new QKeychain::DeletePasswordJob(service_);
  job->setInsecureFallback(false);
  job->setKey(key);
  if (!runToEnd(job, deadline))
    return failure(Error::Kind::Credential,
                   QStringLiteral("credential store: no answer within %1 ms").arg(answerWithinMs_));
  Result<void> result;
  // Removing what is not there is not a failure.
  if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
    result = failure(Error::Kind::Credential, describe(*job));
  job->deleteLater();
  return result;
}

Result<QString> KeychainCredentialStore::read(const QString& key) {
  if (answering_) {
    auto read = readFrom(key, QDeadlineTimer(answerWithinMs_));
    if (read) return read;
    fallBack(read.error().message);
  }
  // memory_ holds only what was written since the switch; values read from the system store
  // earlier are not copied into it.
  return memory_.read(key);
}

Result<void> KeychainCredentialStore::write(const QString& key, const QString& secret) {
  if (answering_) {
    auto written = writeTo(key, secret, QDeadlineTimer(answerWithinMs_));
    if (written) return written;
    fallBack(written.error().message);
  }
  return memory_.write(key, secret);
}

Result<void> KeychainCredentialStore::remove(const QString& key) {
  if (answering_) {
    auto removed = removeFrom(key, QDeadlineTimer(answerWithinMs_));
    if (removed) return removed;
    fallBack(removed.error().message);
  }
  return memory_.remove(key);
}

bool KeychainCredentialStore::isAvailable() {
  if (!answering_) return false;
  // A sign-in writes: a store that answers a read but whose writes prompt
  // and never return is found here.
  const QDeadlineTimer deadline(answerWithinMs_);
  const QString probe = QStringLiteral("probe");
  auto written = writeTo(probe, QStringLiteral("1"), deadline);
  if (!written) {
    fallBack(written.error().message);
    return false;
  }
  if (auto removed = removeFrom(probe, deadline); !removed) {
    fallBack(removed.error().message);
    return false;
  }
  return true;
}

}  // namespace mezalo
