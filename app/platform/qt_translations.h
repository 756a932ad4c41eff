#pragma once

// Qt's own texts (the file dialog's "Look in:", "Open", "Cancel", the
// standard buttons, the context menus of text fields) in the application's
// language: the translation Qt ships for its base module ("qtbase_<code>.qm"
// in Qt's translations folder, Debian's qt6-translations-l10n), installed on
// the application. One at a time: installing another language takes the
// previous one away.

#include <QString>

namespace mezalo {

// Installs Qt's translation for `languageCode` ("fa", "en", "ar"). English
// needs none (Qt's texts are English): it only takes the previous one away.
// False when no translation for the language could be loaded (Qt then speaks
// English).
bool installQtTranslations(const QString& languageCode);
// Takes the installed translation away.
void removeQtTranslations();

}  // namespace mezalo
