#include <gtest/gtest.h>

#include "platform/keychain_credential_store.h"
#include "support/log_capture.h"
#include "support/stopped_process.h"

using mezalo::KeychainCredentialStore;

// The real OS store: runs where a Secret Service answers (CI starts one under
// dbus-run-session); skips itself elsewhere.
TEST(KeychainCredentialStoreTest, RoundTripsASecret) {
  KeychainCredentialStore store(QStringLiteral("mezalo_vendor_test"), 5'000);
  if (!store.isAvailable()) GTEST_SKIP() << "no Secret Service answers here";
  EXPECT_FALSE(store.keepsThisRunOnly());
  const QString key = QStringLiteral("login_token_test");
  ASSERT_TRUE(store.write(key, QStringLiteral("s3cret-توکن")).has_value());
  EXPECT_EQ(store.read(key).value_or(QString()), QStringLiteral("s3cret-توکن"));
  ASSERT_TRUE(store.remove(key).has_value());
  EXPECT_EQ(store.read(key).value_or(QStringLiteral("x")), QString());
  EXPECT_TRUE(store.remove(key).has_value());
  EXPECT_FALSE(store.keepsThisRunOnly());
}

// A Secret Service that is there but never answers (stopped, as one whose
// prompt was dismissed is left): the call that meets it gives up within the
// store's time and is served from memory, and so is every later call, so a
// sign-in keeps its login for the run without waiting again; a new start's
// probe finds it missing at once. Waits for the store's real time limit (a
// second here).
TEST(KeychainCredentialStoreTest, AStoreThatStopsAnsweringIsMissingForTheRestOfTheRunAndAtTheNextStart) {
  const pid_t service = testing_support::secretServiceProcess();
  KeychainCredentialStore store(QStringLiteral("mezalo_vendor_test_silent"), 1'000);
  if (service <= 0 || !store.isAvailable()) GTEST_SKIP() << "no Secret Service of our own here";
  const QString key = QStringLiteral("login_token");
  testing_support::LogCapture log;
  {
    testing_support::StoppedProcess stopped(service);
    ASSERT_TRUE(store.write(key, QStringLiteral("token-2")));
    EXPECT_TRUE(store.keepsThisRunOnly());
    EXPECT_EQ(store.read(key).value_or(QString()), QStringLiteral("token-2"));
    ASSERT_TRUE(store.write(QStringLiteral("password"), QStringLiteral("narenj1234")));
    ASSERT_TRUE(store.remove(QStringLiteral("password")));
    EXPECT_EQ(store.read(QStringLiteral("password")).value_or(QStringLiteral("x")), QString());
    EXPECT_EQ(log.count(QStringLiteral("the credential store is taken as missing for this run")), 1)
        << log.lines().join(QLatin1Char('\n')).toStdString();
    // Given up at the store's own limit, not at the one the bus sets (tens of
    // seconds, a sign-in's whole wait): the line names the store's limit.
    EXPECT_EQ(log.count(QStringLiteral("taken as missing for this run: credential store: no answer within 1000 ms")), 1)
        << log.lines().join(QLatin1Char('\n')).toStdString();

    // The next start: its probe (a write, as a sign-in's) gets no answer.
    KeychainCredentialStore next(QStringLiteral("mezalo_vendor_test_silent"), 1'000);
    EXPECT_FALSE(next.isAvailable());
    EXPECT_TRUE(next.keepsThisRunOnly());
    EXPECT_EQ(next.read(key).value_or(QStringLiteral("x")), QString());
  }
  // Answering again, it is still missing for this run: no call waits on it twice.
  EXPECT_TRUE(store.keepsThisRunOnly());
  EXPECT_EQ(store.read(key).value_or(QString()), QStringLiteral("token-2"));
}
