#pragma once

#include <QHash>
#include <QString>
#include <expected>

#include <memory>
#include "util/error.h"

namespace mezalo {

// The operating system's protected per-user store of secrets (the login
// token, a remembered password). Never the preferences file or the database.
class CredentialStore {
public:
  virtual ~CredentialStore() = default;
  // The secret under `key`: empty text when there is none; an error when the
  // store cannot be reached.
  virtual Result<QString> read(const QString& key) = 0;
  virtual Result<void> write(const QString& key, const QString& secret) = 0;
  virtual Result<void> remove(const QString& key) = 0;
  // Whether what it keeps lasts this run only: an OS store found missing
  // (it did not answer) serves from memory from then on.
  virtual bool keepsThisRunOnly() const { return false; }
};

// Secrets kept in memory only (tests; and the fallback when no store answers).
class MemoryCredentialStore final : public CredentialStore {
public:
  Result<QString> read(const QString& key) override {
    if (failing) return failure(Error::Kind::Credential, QStringLiteral("credential store unavailable"));
    return secrets.value(key);
  }
  Result<void> write(const QString& key, const QString& secret) override {
    if (failing) return failure(Error::Kind::Credential, QStringLiteral("credential store unavailable"));
    secrets.insert(key, secret);
    return {};
  }
  Result<void> remove(const QString& key) override {
    if (failing) return failure(Error::Kind::Credential, QStringLiteral("credential store unavailable"));
    secrets.remove(key);
    return {};
  }
  QHash<QString, QString> secrets;
  bool failing = false;  // behave like a store that does not answer
};

// How long the store in use keeps a secret: the OS store across runs; the
// memory store the application falls back on when none answers, for this run
// only.
enum class SecretsKept { AcrossRuns, ThisRunOnly };

// The store in use. Until one is installed a memory store serves.
CredentialStore& credentialStore();
// Installs a store; nullptr restores the memory store. The caller keeps
// ownership. `kept` says how long the store keeps the login (nullptr: across
// runs, as a test's memory store stands in for the OS one).
void setCredentialStore(CredentialStore* store, SecretsKept kept = SecretsKept::AcrossRuns);
// Whether the login lasts this run only (no OS credential store answered, at
// the start or since): the sign-in page says so, for as long as it is shown.
bool loginKeptForThisRunOnly();
// What it says.
const QString& loginNotKeptNotice();

}  // namespace mezalo
