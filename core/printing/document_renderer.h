#pragma once

// Turning a document model into PDF bytes, and writing them to a file. The
// application installs its renderer at start (the only code that knows fonts
// and painting); until then every document fails with an error.

#include <QByteArray>
#include <QString>
#include <expected>

#include "printing/document.h"
#include "util/error.h"

class QIODevice;

namespace mezalo {

class DocumentRenderer {
public:
  virtual ~DocumentRenderer() = default;
  // The PDF bytes of the document, or why it could not be made (a face of the
  // document font that cannot be loaded, an empty document, ...).
  virtual Result<QByteArray> render(const doc::Document& document) = 0;
  // Writes the PDF of the pages to `out` (open for writing), building and
  // drawing one page at a time. This default gathers the pages into one
  // document and writes what render() gives; a renderer that draws long
  // documents overrides it so that its memory does not grow with the pages.
  // Thread-safe in the application's renderer: long documents are drawn off
  // the UI thread.
  virtual Result<void> renderTo(const doc::PageStream& pages, QIODevice& out);
};

// The renderer in use; until one is installed, one that refuses every document.
DocumentRenderer& renderer();
// Installs a renderer; nullptr restores the refusing one. The caller keeps ownership.
void setDocumentRenderer(DocumentRenderer* renderer);

// Renders the document and writes it to `path`, whole or not at all
// (WholeFile; `what` names it in the log). On failure nothing is written and
// the error says why; on success the path.
Result<QString> writeDocument(const doc::Document& document, const QString& path,
                              const QString& what = QStringLiteral("a document"));
// The same for pages made one at a time; the PDF goes to the file as it is
// drawn and replaces the old file only when whole.
Result<QString> writePages(const doc::PageStream& pages, const QString& path,
                           const QString& what = QStringLiteral("a document"));

}  // namespace mezalo
