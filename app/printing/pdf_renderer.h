#pragma once

// The document renderer: the model of printing/document.h to PDF bytes, with
// QPdfWriter and QPainter and Qt's text layout (shaped Persian, right to
// left). Page sizes are exactly the model's; the faces are embedded as
// subsets. It is the only code that knows fonts and painting.

#include <QString>
#include <QStringList>

#include "printing/document_renderer.h"
#include "util/error.h"

namespace mezalo {

// The font files of documents: the bundled Arabic face in two weights and its
// Latin companion, which draws what the Arabic face lacks (brackets, "/",
// Latin letters), so no glyph comes from the machine's fonts.
struct DocumentFaces {
  QString arabicRegular = QStringLiteral(":/fonts/sans-regular.ttf");
  QString arabicBold = QStringLiteral(":/fonts/sans-bold.ttf");
  QString latinRegular = QStringLiteral(":/fonts/latin-regular.ttf");
  QString latinBold = QStringLiteral(":/fonts/latin-bold.ttf");

  QStringList files() const { return {arabicRegular, arabicBold, latinRegular, latinBold}; }
};

class PdfRenderer final : public DocumentRenderer {
public:
  explicit PdfRenderer(DocumentFaces faces = {});

  // Needs a QGuiApplication. Fails (and writes nothing) when a face cannot
  // be loaded or the document has no page.
  Result<QByteArray> render(const doc::Document& document) override;
  // Draws one page at a time straight into `out`: neither the pages nor the
  // PDF are held whole. Safe on any thread once a QGuiApplication runs.
  Result<void> renderTo(const doc::PageStream& pages, QIODevice& out) override;

  // The families every run is drawn with: the Arabic face's, then the
  // companion's. Loads the faces on first use; each file is loaded once per
  // process.
  Result<QStringList> families();

private:
  DocumentFaces faces_;
};

}  // namespace mezalo
