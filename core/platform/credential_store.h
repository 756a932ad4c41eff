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

// The store in use. Until one is installed a memory store serves.
CredentialStore& credentialStore();
// Installs a store; nullptr restores the memory store. The caller keeps ownership.
void setCredentialStore(CredentialStore* store);

}  // namespace mezalo
