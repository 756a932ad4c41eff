/*
 * Translates keys through one replaceable function, held in a function-local static so that it is
 * constructed before its first use.
 */
#include "platform/translate.h"

namespace mezalo {

namespace {
std::function<QString(const QString&)>& lookup() {
  static std::function<QString(const QString&)> f;
  return f;
}
}  // namespace

QString trKey(const QString& key) {
  if (const auto& f = lookup()) return f(key);
  return key;
}

void setTranslationLookup(std::function<QString(const QString&)> f) { lookup() = std::move(f); }

}  // namespace mezalo
