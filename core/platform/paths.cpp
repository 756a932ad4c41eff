/*
 * Resolves the application's folders through QStandardPaths, or through a replacement set held in
 * one global pointer. databaseDir() calls the virtual dataDir(), so a replacement moves the
 * databases too: data "/tmp/a" gives "/tmp/a/databases".
 */
#include "platform/paths.h"

#include <QDir>
#include <QStandardPaths>

namespace mezalo {

namespace {
const Paths* g_paths = nullptr;
}

QString Paths::dataDir() const { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }
QString Paths::cacheDir() const { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }
QString Paths::configDir() const { return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation); }
QString Paths::databaseDir() const { return dataDir() + QStringLiteral("/databases"); }

const Paths& appPaths() {
  static Paths standard;
  return g_paths ? *g_paths : standard;
}

void setAppPaths(const Paths* paths) { g_paths = paths; }

// mkpath also creates missing parents, and succeeds when the folder already exists.
bool ensureDir(const QString& path) { return QDir().mkpath(path); }

}  // namespace mezalo
