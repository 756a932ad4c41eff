/*
 * Sends document output through one process-wide renderer pointer, with a built-in fallback that
 * answers each request with an error. Writing a whole document is treated as writing a page stream
 * made from it, so both ways of writing a file meet in renderTo, run inside the whole-file writer.
 */
#include "printing/document_renderer.h"

#include "platform/logging.h"
#include "platform/paths.h"
#include "platform/whole_file.h"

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
  Result<QByteArray> render(const doc::Document&) override {
    return failure(Error::Kind::Io, QStringLiteral("no document renderer is installed"));
  }
};

DocumentRenderer* g_renderer = nullptr;

}  // namespace

// Pages are pulled in index order and all held in memory before anything is drawn. A short write
// counts as a failure and carries the device's own error text.
Result<void> DocumentRenderer::renderTo(const doc::PageStream& pages, QIODevice& out) {
  doc::Document whole;
  whole.pages.reserve(pages.count);
  for (std::size_t i = 0; i < pages.count; ++i) whole.pages.push_back(pages.page(i));
  auto bytes = render(whole);
  if (!bytes) return std::unexpected(bytes.error());
  if (out.write(*bytes) != bytes->size()) return failure(Error::Kind::Io, out.errorString());
  return {};
}

DocumentRenderer& renderer() {
  static RefusingRenderer refusing;
  return g_renderer ? *g_renderer : refusing;
}

// Only the pointer is kept, so an installed renderer has to live until it is replaced.
void setDocumentRenderer(DocumentRenderer* r) { g_renderer = r; }

Result<QString> writeDocument(const doc::Document& document, const QString& path, const QString& what) {
  return writePages(doc::PageStream::of(document), path, what);
}

Result<QString> writePages(const doc::PageStream& pages, const QString& path, const QString& what) {
  auto written = writeWholeFile(path, what, [&pages](QIODevice& out) { return renderer().renderTo(pages, out); });
  if (!written) qCWarning(lcPrinting).noquote() << "document not made:" << written.error();
  return written;
}

}  // namespace mezalo
