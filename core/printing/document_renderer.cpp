#include "printing/document_renderer.h"

#include <QFileInfo>
#include <QSaveFile>

#include "platform/logging.h"
#include "platform/paths.h"

namespace mezalo {

namespace doc {

QString plainText(const std::vector<Run>& runs) {
  QString text;
  for (const Run& r : runs) text += r.text;
  return text;
}

}  // namespace doc

namespace {

class RefusingRenderer final : public DocumentRenderer {
public:
  std::expected<QByteArray, QString> render(const doc::Document&) override {
    return std::unexpected(QStringLiteral("no document renderer is installed"));
  }
};

DocumentRenderer* g_renderer = nullptr;

}  // namespace

DocumentRenderer& renderer() {
  static RefusingRenderer refusing;
  return g_renderer ? *g_renderer : refusing;
}

void setDocumentRenderer(DocumentRenderer* r) { g_renderer = r; }

std::expected<QString, QString> writeDocument(const doc::Document& document, const QString& path) {
  auto bytes = renderer().render(document);
  if (!bytes) {
    qCWarning(lcPrinting) << "document not made:" << bytes.error();
    return std::unexpected(bytes.error());
  }
  if (!ensureDir(QFileInfo(path).absolutePath()))
    return std::unexpected(QStringLiteral("cannot make the folder of ") + path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
    qCWarning(lcPrinting) << "cannot write" << path << file.errorString();
    return std::unexpected(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString());
  }
  return path;
}

}  // namespace mezalo
