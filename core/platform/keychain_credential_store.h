#pragma once

#include <QString>

#include "platform/credential_store.h"

namespace mezalo {

// The operating system's credential store through qtkeychain: the Secret
// Service on Linux, the Credential Manager on Windows, the Keychain on macOS.
// Each call runs its job to completion in a local event loop. When no store
// answers (no backend, no D-Bus session, a store that does not reply within
// `timeoutMs`), the call reports an error; there is never a fallback to a
// plain file.
class KeychainCredentialStore final : public CredentialStore {
public:
  explicit KeychainCredentialStore(QString service = QStringLiteral("mezalo_vendor"), int timeoutMs = 10'000);

  Result<QString> read(const QString& key) override;
  Result<void> write(const QString& key, const QString& secret) override;
  Result<void> remove(const QString& key) override;

  // True when a store answers (a read of a probe key succeeds or finds nothing).
  bool isAvailable();

private:
  QString service_;
  int timeoutMs_;
};

}  // namespace mezalo
