#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace mezalo {

// The key-value preferences store ("multivendor_token" is NOT kept here: the
// login token lives in the credential store). Values are plain QVariants.
class Preferences {
public:
  virtual ~Preferences() = default;
  virtual QVariant value(const QString& key, const QVariant& fallback = {}) const = 0;
  virtual void setValue(const QString& key, const QVariant& value) = 0;
  virtual bool contains(const QString& key) const = 0;
  virtual void remove(const QString& key) = 0;
  virtual void clear() = 0;
  virtual QStringList keys() const = 0;
  virtual void sync() {}

  QString string(const QString& key, const QString& fallback = {}) const { return value(key, fallback).toString(); }
  int integer(const QString& key, int fallback = 0) const;
  bool boolean(const QString& key, bool fallback = false) const { return value(key, fallback).toBool(); }
};

// QSettings in an INI file under the config folder ("<config>/preferences.ini").
std::unique_ptr<Preferences> makeFilePreferences(const QString& path = {});
// A store in memory (tests).
std::unique_ptr<Preferences> makeMemoryPreferences();

// The store in use: created from the config folder on first use unless one was installed.
Preferences& appPreferences();
// Installs a store; nullptr returns to the default. The caller keeps ownership.
void setAppPreferences(Preferences* preferences);

}  // namespace mezalo
