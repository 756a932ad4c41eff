/*
 * Hands out the credential store in use and tells whether a login outlives the run.
 */
#include "platform/credential_store.h"

namespace mezalo {

namespace {
CredentialStore* g_store = nullptr;
SecretsKept g_kept = SecretsKept::AcrossRuns;
}  // namespace

CredentialStore& credentialStore() {
  static MemoryCredentialStore fallback;
  return g_store ? *g_store : fallback;
}

void setCredentialStore(CredentialStore* store, SecretsKept kept) {
  g_store = store;
  // Removing the store also resets how long secrets are kept, whatever `kept` says.
  g_kept = store ? kept : SecretsKept::AcrossRuns;
}

bool loginKeptForThisRunOnly() {
  // The store is asked afresh rather than once, since it may turn memory-only during the run.
  return g_kept == SecretsKept::ThisRunOnly || (g_store && g_store->keepsThisRunOnly());
}

const QString& loginNotKeptNotice() {
  static const QString text = QStringLiteral(
      "ذخیره‌ی امن رمزها در دسترس نیست یا پاسخ نمی‌دهد: ورود شما فقط تا بستن برنامه باقی می‌ماند و در هر بار اجرا "
      "باید دوباره وارد شوید");
  return text;
}

}  // namespace mezalo
