/*
 * Provides the preferences store in two forms, an INI file through QSettings and a map in memory,
 * and decides which one the application gets. An installed store wins; otherwise a file store is
 * built on first lookup and kept for later ones.
 */
#include "platform/preferences.h"

#include <QSettings>

#include "platform/paths.h"
#include "platform/whole_file.h"

namespace mezalo {

int Preferences::integer(const QString& key, int fallback) const {
  bool ok = false;
  // toInt reports through `ok` whether the value converts, so a stored "abc" with fallback 5 gives
  // 5 and not the 0 that toInt returns.
  const int v = value(key, fallback).toInt(&ok);
  return ok ? v : fallback;
}

namespace {

class FilePreferences final : public Preferences {
public:
  explicit FilePreferences(const QString& path) : settings_(path, QSettings::IniFormat) {}
  QVariant value(const QString& key, const QVariant& fallback) const override { return settings_.value(key, fallback); }
  void setValue(const QString& key, const QVariant& value) override { settings_.setValue(key, value); }
  bool contains(const QString& key) const override { return settings_.contains(key); }
  void remove(const QString& key) override { settings_.remove(key); }
  void clear() override { settings_.clear(); }
  QStringList keys() const override { return settings_.allKeys(); }
  void sync() override {
    // QSettings writes the file whole or not at all (a temporary renamed into
    // place; a write the disk refuses leaves the old file) and keeps the
    // first failure it met: said once.
    settings_.sync();
    if (settings_.status() == QSettings::AccessError && !failed_) {
      failed_ = true;
      qCWarning(lcFiles).noquote() << "not written: the preferences" << settings_.fileName()
                                   << "- the file cannot be written (a full disk or a folder that refuses it); the "
                                      "changes last this run";
    }
  }

private:
  mutable QSettings settings_;
  bool failed_ = false;
};

class MemoryPreferences final : public Preferences {
public:
  QVariant value(const QString& key, const QVariant& fallback) const override { return map_.value(key, fallback); }
  void setValue(const QString& key, const QVariant& value) override { map_.insert(key, value); }
  bool contains(const QString& key) const override { return map_.contains(key); }
  void remove(const QString& key) override { map_.remove(key); }
  void clear() override { map_.clear(); }
  QStringList keys() const override { return map_.keys(); }

private:
  QVariantMap map_;
};

Preferences* g_installedPreferences = nullptr;
// Owned here, unlike the installed store, and kept while another store is installed over it.
std::unique_ptr<Preferences> g_default;

}  // namespace

std::unique_ptr<Preferences> makeFilePreferences(const QString& path) {
  QString file = path;
  // Only the default location has its folder created first; a path given by the caller is used as
  // it stands.
  if (file.isEmpty()) {
    ensureDir(appPaths().configDir());
    file = appPaths().configDir() + QStringLiteral("/preferences.ini");
  }
  return std::make_unique<FilePreferences>(file);
}

std::unique_ptr<Preferences> makeMemoryPreferences() { return std::make_unique<MemoryPreferences>(); }

Preferences& appPreferences() {
  if (g_installedPreferences) return *g_installedPreferences;
  // The config folder is read at this moment, so replacement paths must be installed before the
  // first lookup; a later change does not move a store already built.
  if (!g_default) g_default = makeFilePreferences();
  return *g_default;
}

void setAppPreferences(Preferences* preferences) {
  g_installedPreferences = preferences;
  // Destroys the default store, so references obtained from appPreferences() to it end here. The
  // next lookup builds another from the folder in force then.
  if (!preferences) g_default.reset();
}

}  // namespace mezalo
