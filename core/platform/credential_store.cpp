#include "platform/credential_store.h"

namespace mezalo {

namespace {
CredentialStore* g_store = nullptr;
}

CredentialStore& credentialStore() {
  static MemoryCredentialStore fallback;
  return g_store ? *g_store : fallback;
}

void setCredentialStore(CredentialStore* store) { g_store = store; }

}  // namespace mezalo
