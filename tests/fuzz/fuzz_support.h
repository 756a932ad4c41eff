#pragma once
// A throwaway data folder and database for the fuzz targets that store rows.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "platform/paths.h"
#include "storage/database_helper.h"

namespace fuzz_support {

class ThrowawayStore {
public:
  ThrowawayStore()
      : paths_(std::make_unique<mezalo::FixedPaths>(dir_.path() + QStringLiteral("/data"),
                                                    dir_.path() + QStringLiteral("/cache"),
                                                    dir_.path() + QStringLiteral("/config"))) {
    mezalo::ensureDir(paths_->dataDir());
    mezalo::setAppPaths(paths_.get());
    mezalo::DatabaseHelper::resetInstance();
    (void)mezalo::DatabaseHelper::instance().initializeDatabase();
    // A throwaway file: no need to wait for the disk on every input.
    (void)mezalo::DatabaseHelper::instance().execute("PRAGMA synchronous = OFF");
  }
  // Every run starts on empty tables; the file itself is kept for speed.
  void clear() {
    auto& db = mezalo::DatabaseHelper::instance();
    auto tables = db.tableNames();
    if (!tables) return;
    for (const std::string& t : *tables) (void)db.execute("DELETE FROM \"" + t + "\"");
  }

private:
  QTemporaryDir dir_;
  std::unique_ptr<mezalo::FixedPaths> paths_;
};

inline ThrowawayStore& store() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static ThrowawayStore s;
  return s;
}

}  // namespace fuzz_support
