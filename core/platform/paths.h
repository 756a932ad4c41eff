#pragma once

#include <QString>

namespace mezalo {

// The application's folders. By default they come from QStandardPaths, so
// XDG_DATA_HOME, XDG_CACHE_HOME and XDG_CONFIG_HOME isolate a run; tests may
// set them directly.
class Paths {
public:
  virtual ~Paths() = default;
  virtual QString dataDir() const;
  virtual QString cacheDir() const;
  virtual QString configDir() const;
  // Where the local database and the service's file copies live: "<data>/databases".
  QString databaseDir() const;
};

// A fixed set of folders (tests, tools).
class FixedPaths final : public Paths {
public:
  FixedPaths(QString data, QString cache, QString config)
      : data_(std::move(data)), cache_(std::move(cache)), config_(std::move(config)) {}
  QString dataDir() const override { return data_; }
  QString cacheDir() const override { return cache_; }
  QString configDir() const override { return config_; }

private:
  QString data_, cache_, config_;
};

const Paths& appPaths();
// Installs other folders; nullptr restores the standard ones. The caller keeps ownership.
void setAppPaths(const Paths* paths);

// Makes sure a folder exists; false when it cannot be made.
bool ensureDir(const QString& path);

}  // namespace mezalo
