/*
 * Keeps at most one qtbase translator, owned by a function-local static and registered with the
 * application. Installing removes the current one first, so a failed load leaves Qt's texts in
 * English, not in the previous language.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "platform/logging.h"

namespace mezalo {

namespace {
std::unique_ptr<QTranslator>& installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}
}  // namespace

void removeQtTranslations() {
  auto& current = installed();
  if (!current) return;
  QCoreApplication::removeTranslator(current.get());
  current.reset();
}

bool installQtTranslations(const QString& languageCode) {
  removeQtTranslations();
  if (languageCode.isEmpty() || languageCode == QStringLiteral("en")) return true;
  auto translator = std::make_unique<QTranslator>();
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QStringLiteral("qtbase_") + languageCode, folder)) {
    qCWarning(lcUi).noquote() << "Qt's own texts stay in English: no qtbase translation for" << languageCode << "in"
                              << folder;
    return false;
  }
  // The application stores just the pointer. On failure the local unique_ptr frees the translator;
  // on success it moves to the static, which keeps it alive while registered.
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  installed() = std::move(translator);
  return true;
}

}  // namespace mezalo
