#pragma once

#include <QString>
#include <functional>

namespace mezalo {

// Looks a translation key up in the current language's table. The
// localisation controller installs the lookup; until then the key itself is
// returned.
QString trKey(const QString& key);
void setTranslationLookup(std::function<QString(const QString&)> lookup);

}  // namespace mezalo
