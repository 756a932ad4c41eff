#pragma once

// Turning a document model into PDF bytes, and writing them to a file. The
// application installs its renderer at start (the only code that knows fonts
// and painting); until then every document fails with an error.

#include <QByteArray>
#include <QString>
#include <expected>

#include "printing/document.h"

namespace mezalo {

class DocumentRenderer {
public:
  virtual ~DocumentRenderer() = default;
  // The PDF bytes of the document, or why it could not be made (a face of the
  // document font that cannot be loaded, an empty document, ...).
  virtual std::expected<QByteArray, QString> render(const doc::Document& document) = 0;
};

// The renderer in use; until one is installed, one that refuses every document.
DocumentRenderer& renderer();
// Installs a renderer; nullptr restores the refusing one. The caller keeps ownership.
void setDocumentRenderer(DocumentRenderer* renderer);

// Renders the document and writes it to `path` (replacing the file whole).
// On failure nothing is written and the error says why; on success the path.
std::expected<QString, QString> writeDocument(const doc::Document& document, const QString& path);

}  // namespace mezalo
