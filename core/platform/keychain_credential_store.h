#pragma once

#include <QDeadlineTimer>
#include <QString>

#include "platform/credential_store.h"

namespace mezalo {

// The operating system's credential store through qtkeychain: the Secret
// Service on Linux, the Credential Manager on Windows, the Keychain on macOS.
// Each call runs its job to completion in a local event loop, for at most
// `answerWithinMs`. There is never a fallback to a plain file.
//
// A store that does not answer in that time (its prompt dismissed, a D-Bus
// service that hangs), or that refuses (no backend, no D-Bus session), is
// treated as missing for the rest of the run, from that call on: the call and
// every later one are served from memory at once, so the login lasts this run
// (keepsThisRunOnly(), which the sign-in page says) and no later call waits
// again. The start probes it the way a sign-in uses it (isAvailable: a write
// and a removal), so a store that would not answer a sign-in is found missing
// before the sign-in page shows, at every start.
class KeychainCredentialStore final : public CredentialStore {
public:
  static constexpr int kAnswerWithinMs = 5'000;

  explicit KeychainCredentialStore(QString service = QStringLiteral("mezalo_vendor"),
                                   int answerWithinMs = kAnswerWithinMs);

  Result<QString> read(const QString& key) override;
  Result<void> write(const QString& key, const QString& secret) override;
  Result<void> remove(const QString& key) override;
  bool keepsThisRunOnly() const override { return !answering_; }

  // Writes and removes a probe entry, both within the one time limit; false
  // (and missing from now on) when the store did not answer or refused.
  bool isAvailable();

private:
  // The store is given up: logged once; memory serves from now on.
  void fallBack(const QString& why);
  Result<QString> readFrom(const QString& key, QDeadlineTimer deadline);
  Result<void> writeTo(const QString& key, const QString& secret, QDeadlineTimer deadline);
  Result<void> removeFrom(const QString& key, QDeadlineTimer deadline);

  QString service_;
  int answerWithinMs_;
  bool answering_ = true;
  MemoryCredentialStore memory_;
};

}  // namespace mezalo
