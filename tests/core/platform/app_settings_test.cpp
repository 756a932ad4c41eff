// Where the service lives: the settings file and the environment, and what
// becomes of an address that cannot be used.
#include <gtest/gtest.h>

#include <QSettings>

#include "platform/app_settings.h"
#include "support/log_capture.h"
#include "support/temp_paths.h"

using mezalo::ServiceSettings;

namespace {

// The order matters: held_ stores the earlier values by the same index. An address variable that a
// test sets must be listed here, or its value would stay behind for the following tests.
constexpr const char* kVariables[] = {"MEZALO_API_URL",  "MEZALO_SOCKET_URL", "MEZALO_SERVER_KEY",
                                      "MEZALO_MENU_URL", "MEZALO_WEB_URL",    "MEZALO_FILES_URL"};

// Each test starts with none of the variables set and gives them back after.
class ServiceSettingsTest : public ::testing::Test {
protected:
  // The check for being set keeps a variable that is absent apart from one that is set to nothing,
  // so that TearDown can restore either state exactly.
  void SetUp() override {
    for (const char* v : kVariables) {
      held_.push_back(qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt);
      qunsetenv(v);
    }
  }
  // Also clears what a test leaves set, as the last one here does with three variables, and it
  // runs even when an ASSERT ended the test early.
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (held_[i])
        qputenv(kVariables[i], *held_[i]);
      else
        qunsetenv(kVariables[i]);
    }
  }
  // Keys go into the "service" group, so "api_url" is stored as service/api_url. The QSettings
  // object writes its values out when it is destroyed at the end of this function, so the file is
  // complete before a following load() reads it.
  void writeFile(std::initializer_list<std::pair<const char*, const char*>> values) {
    QSettings file(paths.paths().configDir() + QStringLiteral("/mezalo.ini"), QSettings::IniFormat);
    for (const auto& [key, value] : values)
      file.setValue(QStringLiteral("service/") + QLatin1String(key), QString::fromUtf8(value));
  }

  testing_support::TempPaths paths;

private:
  // One entry for each name in kVariables, in that order; nullopt means the variable was not set.
  std::vector<std::optional<QByteArray>> held_;
};

TEST_F(ServiceSettingsTest, AcceptedAddressesAreUsedAsWritten) {
  const struct {
    const char* variable;
    const char* value;
    const char* used;
  } cases[] = {
      {"MEZALO_API_URL", "http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"MEZALO_API_URL", "  http://localhost:8080/  ", "http://localhost:8080"},
      {"MEZALO_API_URL", "http://[::1]:8080", "http://[::1]:8080"},
      {"MEZALO_API_URL", "https://api.example.test", "https://api.example.test"},
      {"MEZALO_API_URL", "api.example.test:8443", "https://api.example.test:8443"},  // no scheme: https
      {"MEZALO_API_URL", "localhost:8080/api/", "https://localhost:8080/api"},
      {"MEZALO_SOCKET_URL", "[::1]:3201", "wss://[::1]:3201"},
      {"MEZALO_SOCKET_URL", "ws://127.0.0.1:3201", "ws://127.0.0.1:3201"},
      {"MEZALO_SOCKET_URL", "live.example.test", "wss://live.example.test:3200"},  // the channel's port
      {"MEZALO_MENU_URL", "https://menu.example.test/", "https://menu.example.test"},
      {"MEZALO_WEB_URL", "https://web.example.test/shop", "https://web.example.test/shop"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.variable) + "=" + k.value);
    qputenv(k.variable, k.value);
    // load() reads the environment at the time of the call, so the variable can be unset right
    // after it and the next case starts clean.
    const ServiceSettings s = ServiceSettings::load();
    qunsetenv(k.variable);
    EXPECT_TRUE(s.refused.empty()) << s.refusalText().toStdString();
    const QString variable = QLatin1String(k.variable);
    // The chain ends in webSite, so a variable not named here would be compared with the wrong
    // address; a case for a further variable needs its own branch.
    const QUrl& used = variable == QLatin1String("MEZALO_API_URL")      ? s.apiBase
                       : variable == QLatin1String("MEZALO_SOCKET_URL") ? s.socketBase
                       : variable == QLatin1String("MEZALO_MENU_URL")   ? s.menuSite
                                                                        : s.webSite;
    EXPECT_EQ(used.toString(), QString::fromUtf8(k.used));
  }
}

// A refused address is never replaced by the service's own: it is left
// empty, the setting is named with why, and the log says so without the
// value (an address may carry a key).
TEST_F(ServiceSettingsTest, ARefusedAddressNamesTheSettingAndNeverFallsBackToTheService) {
  const struct {
    const char* variable;
    const char* value;
    const char* reason;
  } cases[] = {
      {"MEZALO_API_URL", "http://192.168.1.20:8080", "plain http is accepted only for a loopback host"},
      {"MEZALO_API_URL", "http://api.mezalo.ir", "plain http is accepted only for a loopback host"},
      {"MEZALO_API_URL", "http//127.0.0.1:8080", "its scheme is mistyped"},
      {"MEZALO_API_URL", "https:/api.example.test", "its scheme is mistyped"},
      {"MEZALO_API_URL", "htps://127.0.0.1:8080", "its scheme is not https (or http to a loopback host)"},
      // Without "://": a scheme of its own, or no address at all. Taken as
      // https, "htp:/bad" named the host "htp".
      {"MEZALO_API_URL", "htp:/bad", "its scheme is not https (or http to a loopback host)"},
      {"MEZALO_API_URL", "htp:bad", "its scheme is not https (or http to a loopback host)"},
      {"MEZALO_API_URL", "mailto:owner@example.test", "its scheme is not https (or http to a loopback host)"},
      {"MEZALO_API_URL", "localhost:http", "its scheme is not https (or http to a loopback host)"},
      {"MEZALO_API_URL", "htp//bad", "it is not a valid address"},
      {"MEZALO_API_URL", "api example.test", "it is not a valid address"},
      {"MEZALO_API_URL", "api.example.test/?key=secret-42", "it is not a valid address"},
      {"MEZALO_API_URL", ":8080", "it is not a valid address"},
      {"MEZALO_SOCKET_URL", "wws:/127.0.0.1:3200", "its scheme is not wss (or ws to a loopback host)"},
      {"MEZALO_MENU_URL", "menu..example.test", "it is not a valid address"},
      {"MEZALO_FILES_URL", "file:/etc/passwd", "its scheme is not https (or http to a loopback host)"},
      {"MEZALO_API_URL", "ws://127.0.0.1:8080", "its scheme is not https (or http to a loopback host)"},
      {"MEZALO_API_URL", "http://127.0.0.1:80800", "it is not a valid address"},
      {"MEZALO_API_URL", "https://", "it names no host"},
      {"MEZALO_API_URL", "https://api.example.test/?key=secret-42", "it carries a user name, a query or a fragment"},
      {"MEZALO_SOCKET_URL", "ws://10.0.0.5:3200", "plain ws is accepted only for a loopback host"},
      {"MEZALO_SOCKET_URL", "http://127.0.0.1:3200", "its scheme is not wss (or ws to a loopback host)"},
      {"MEZALO_MENU_URL", "http://menu.example.test", "plain http is accepted only for a loopback host"},
      {"MEZALO_WEB_URL", "ftp://web.example.test", "its scheme is not https (or http to a loopback host)"},
      {"MEZALO_FILES_URL", "http://files.example.test/", "plain http is accepted only for a loopback host"},
  };
  // Taken once, as the yardstick for the addresses that a refusal elsewhere must not touch.
  const ServiceSettings defaults = ServiceSettings::defaults();
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.variable) + "=" + k.value);
    qputenv(k.variable, k.value);
    // Created before load() so that it catches the refusal line, and anew for each case, so the
    // count of one below belongs to this address alone.
    testing_support::LogCapture log;
    const ServiceSettings s = ServiceSettings::load();
    qunsetenv(k.variable);
    // Fatal on a mismatch, since the following lines index refused[0].
    ASSERT_EQ(s.refused.size(), 1u);
    EXPECT_EQ(s.refused[0].setting, QLatin1String(k.variable));
    EXPECT_EQ(s.refused[0].reason, QString::fromUtf8(k.reason));
    EXPECT_EQ(s.refusalText(), QLatin1String(k.variable) + QStringLiteral(": ") + QString::fromUtf8(k.reason));
    // The other addresses stay in use; the refused one is empty, never the default.
    const QString variable = QLatin1String(k.variable);
    // MEZALO_FILES_URL has no entry here. For its cases no name matches, so the four addresses
    // must equal their defaults, and the refusal itself shows in refused and in the log.
    const struct {
      const char* variable;
      QUrl used, byDefault;
    } addresses[] = {{"MEZALO_API_URL", s.apiBase, defaults.apiBase},
                     {"MEZALO_SOCKET_URL", s.socketBase, defaults.socketBase},
                     {"MEZALO_MENU_URL", s.menuSite, defaults.menuSite},
                     {"MEZALO_WEB_URL", s.webSite, defaults.webSite}};
    for (const auto& a : addresses) {
      if (variable == QLatin1String(a.variable))
        EXPECT_TRUE(a.used.isEmpty()) << a.variable;
      else
        EXPECT_EQ(a.used, a.byDefault) << a.variable;
    }
    // Exactly one line, for example "service address refused: MEZALO_API_URL - it names no host".
    ASSERT_EQ(log.count(QStringLiteral("service address refused: ") + variable + QStringLiteral(" - ") +
                        QString::fromUtf8(k.reason)),
              1)
        << log.lines().join(QLatin1Char('\n')).toStdString();
    // Two checks of different reach: the full value must be absent from lines about a refusal,
    // while the key inside it must be absent from every captured line.
    for (const QString& line : log.lines()) {
      if (line.contains(QStringLiteral("refused"))) {
        EXPECT_FALSE(line.contains(QLatin1String(k.value))) << line.toStdString();
      }
      EXPECT_FALSE(line.contains(QStringLiteral("secret-42"))) << line.toStdString();
    }
  }
}

// The environment overrides the file, a refused value included; the file's
// own refusal names its key.
TEST_F(ServiceSettingsTest, TheEnvironmentOverridesTheFileAndAFilesRefusalNamesItsKey) {
  // The API address is plain http to a host that is not loopback and is refused; the other three
  // values are good and must be taken in spite of it.
  writeFile({{"api_url", "http://203.0.113.7:8080"},
             {"socket_url", "ws://127.0.0.1:4200"},
             {"server_key", "file-key"},
             {"max_update_code", "9000"}});
  ServiceSettings s = ServiceSettings::load();
  ASSERT_EQ(s.refused.size(), 1u);
  // The place is given with a literal "<config>" instead of the real folder, so the message is the
  // same on every machine.
  EXPECT_EQ(s.refused[0].setting, QStringLiteral("api_url in <config>/mezalo.ini"));
  EXPECT_TRUE(s.apiBase.isEmpty());
  EXPECT_EQ(s.socketBase, QUrl(QStringLiteral("ws://127.0.0.1:4200")));
  EXPECT_EQ(s.serverKey, QStringLiteral("file-key"));
  // The file holds the text "9000"; the setting is a number.
  EXPECT_EQ(s.maxUpdateCode, 9000);

  // The file stays as it is. The accepted variable takes the place of the refused file value, so
  // the refusal disappears along with it.
  qputenv("MEZALO_API_URL", "http://127.0.0.1:8080");
  qputenv("MEZALO_SERVER_KEY", "env-key");
  s = ServiceSettings::load();
  EXPECT_TRUE(s.refused.empty()) << s.refusalText().toStdString();
  EXPECT_EQ(s.apiBase, QUrl(QStringLiteral("http://127.0.0.1:8080")));
  EXPECT_EQ(s.serverKey, QStringLiteral("env-key"));

  // The file's socket address is usable, yet a mistyped variable still wins over it and leaves the
  // address empty. The API variable set above is still in force, so this is the only refusal.
  qputenv("MEZALO_SOCKET_URL", "wss//live.example.test");
  s = ServiceSettings::load();
  ASSERT_EQ(s.refused.size(), 1u);
  EXPECT_EQ(s.refused[0].setting, QStringLiteral("MEZALO_SOCKET_URL"));
  EXPECT_TRUE(s.socketBase.isEmpty()) << "not the file's address either";
}

}  // namespace
