#include <gtest/gtest.h>

#include "platform/keychain_credential_store.h"

using mezalo::KeychainCredentialStore;

// The real OS store: runs where a Secret Service answers (CI starts one under
// dbus-run-session); skips itself elsewhere.
TEST(KeychainCredentialStoreTest, RoundTripsASecret) {
  KeychainCredentialStore store(QStringLiteral("mezalo_vendor_test"), 5'000);
  if (!store.isAvailable()) GTEST_SKIP() << "no Secret Service answers here";
  const QString key = QStringLiteral("login_token_test");
  ASSERT_TRUE(store.write(key, QStringLiteral("s3cret-توکن")).has_value());
  EXPECT_EQ(store.read(key).value_or(QString()), QStringLiteral("s3cret-توکن"));
  ASSERT_TRUE(store.remove(key).has_value());
  EXPECT_EQ(store.read(key).value_or(QStringLiteral("x")), QString());
  EXPECT_TRUE(store.remove(key).has_value());
}
