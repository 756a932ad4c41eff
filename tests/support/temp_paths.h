/*
 * Builds a data, cache and config folder under one temporary directory and hands their paths to
 * the application until the object is destroyed.
 */
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "platform/paths.h"

namespace testing_support {

// A throwaway data/cache/config folder set, installed for the test's life.
class TempPaths {
public:
  TempPaths()
      : paths_(std::make_unique<mezalo::FixedPaths>(dir_.path() + QStringLiteral("/data"),
                                                    dir_.path() + QStringLiteral("/cache"),
                                                    dir_.path() + QStringLiteral("/config"))) {
    mezalo::ensureDir(paths_->dataDir());
    mezalo::ensureDir(paths_->cacheDir());
    mezalo::ensureDir(paths_->configDir());
    mezalo::setAppPaths(paths_.get());
  }
  // The body runs before the members are destroyed, so paths_ still exists during this call.
  ~TempPaths() { mezalo::setAppPaths(nullptr); }
  const mezalo::Paths& paths() const { return *paths_; }
  QString root() const { return dir_.path(); }

private:
  // Must stay declared before paths_, whose initializer reads dir_.path().
  QTemporaryDir dir_;
  std::unique_ptr<mezalo::FixedPaths> paths_;
};

}  // namespace testing_support
