/*
 * Hands out the file dialog in use, an inert one until another is installed, and turns chosen
 * paths into entries with a base name. The scripted dialog records each request, then spends its
 * one prepared answer; without a fresh one, the next call counts as cancelled.
 */
#include "platform/file_dialog.h"

#include "platform/logging.h"

namespace mezalo {

namespace {

FileDialog* g_fileDialog = nullptr;

// Cuts at the last separator of either style: "a/b\c.png" gives "c.png", a path without one comes
// back whole, and one ending in a separator gives an empty name.
QString baseNameOf(const QString& path) {
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return cut < 0 ? path : path.mid(cut + 1);
}

PlatformFile entryOf(const QString& path) { return PlatformFile{path, baseNameOf(path)}; }

}  // namespace

QString XFile::name() const { return baseNameOf(path); }

XFile platformFileToXFile(const PlatformFile& picked) { return XFile{picked.path}; }

std::optional<PlatformFile> InertFileDialog::pickFile(const QString&, const QStringList&) {
  qCDebug(lcPlatform) << "no file dialog is installed; nothing picked";
  return std::nullopt;
}

QList<PlatformFile> InertFileDialog::pickFiles(const QString&, const QStringList&) {
  qCDebug(lcPlatform) << "no file dialog is installed; nothing picked";
  return {};
}

std::optional<PlatformFile> ScriptedFileDialog::pickFile(const QString& title, const QStringList& extensions) {
  requests.append({title, extensions, false});
  const auto next = std::exchange(next_, std::nullopt);
  // Only the first of several scripted paths is used, and an empty list means cancelled.
  // `extensions` is recorded but not checked against the path.
  if (!next || next->isEmpty()) return std::nullopt;
  return entryOf(next->first());
}

QList<PlatformFile> ScriptedFileDialog::pickFiles(const QString& title, const QStringList& extensions) {
  requests.append({title, extensions, true});
  const auto next = std::exchange(next_, std::nullopt);
  QList<PlatformFile> out;
  if (next)
    for (const QString& path : *next) out.append(entryOf(path));
  return out;
}

const QStringList& pictureExtensions() {
  static const QStringList list{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                QStringLiteral("webp")};
  return list;
}

FileDialog& fileDialog() {
  static InertFileDialog inert;
  return g_fileDialog ? *g_fileDialog : inert;
}

void setFileDialog(FileDialog* dialog) { g_fileDialog = dialog; }

}  // namespace mezalo
