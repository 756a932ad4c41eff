/*
 * Asks the user for existing files through Qt's static dialog calls and returns each as its path
 * with its bare file name. Both picks block until the dialog closes and start in the user's
 * pictures folder. A cancelled dialog gives an empty result, not an error.
 */
#include "platform/qt_file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace mezalo {

namespace {

PlatformFile entryOf(const QString& path) { return PlatformFile{path, QFileInfo(path).fileName()}; }

QString startFolder() { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); }

}  // namespace

// Extensions come without their dot: "png" becomes "*.png", while ".png" would become "*..png".
QString QtFileDialog::nameFilter(const QStringList& extensions) {
  if (extensions.isEmpty()) return {};
  QStringList patterns;
  for (const QString& e : extensions) patterns << QStringLiteral("*.") + e;
  return QStringLiteral("Files (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<PlatformFile> QtFileDialog::pickFile(const QString& title, const QStringList& extensions) {
  const QString path =
      QFileDialog::getOpenFileName(QApplication::activeWindow(), title, startFolder(), nameFilter(extensions));
  if (path.isEmpty()) return std::nullopt;
  return entryOf(path);
}

QList<PlatformFile> QtFileDialog::pickFiles(const QString& title, const QStringList& extensions) {
  QList<PlatformFile> out;
  // A cancelled dialog returns no paths, so the loop adds nothing.
  for (const QString& path :
       QFileDialog::getOpenFileNames(QApplication::activeWindow(), title, startFolder(), nameFilter(extensions)))
    out.append(entryOf(path));
  return out;
}

}  // namespace mezalo
