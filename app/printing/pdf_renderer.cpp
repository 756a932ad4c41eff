#include "printing/pdf_renderer.h"

#include <QBuffer>
#include <QColor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <numeric>

#include "platform/logging.h"

namespace mezalo {

using namespace doc;

namespace {

// Line metrics, in multiples of the largest size of a paragraph. The Arabic
// face's own ascent and descent (1.37 and 0.74 of its size) make room for
// stacked marks that Persian text does not use; its letters and the
// companion's brackets and Latin letters stay within about 0.85 above and
// 0.4 below the baseline. Lines of 1.25 sizes keep a receipt's rows close to
// the 10 points per row that the roll height allows.
constexpr double kAscent = 0.88;
constexpr double kLineHeight = 1.25;

// Font files already added to the process's font database, with their family.
QHash<QString, QString>& loadedFaces() {
  static QHash<QString, QString> faces;
  return faces;
}

std::expected<QString, QString> loadFace(const QString& file) {
  auto& faces = loadedFaces();
  if (const auto it = faces.constFind(file); it != faces.constEnd()) return *it;
  const int id = QFontDatabase::addApplicationFont(file);
  if (id < 0) return std::unexpected(QStringLiteral("cannot load the font face ") + file);
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) return std::unexpected(QStringLiteral("the font file names no family: ") + file);
  faces.insert(file, families.first());
  return families.first();
}

Qt::Alignment qtAlign(Align align) {
  switch (align) {
    case Align::left:
      return Qt::AlignAbsolute | Qt::AlignLeft;
    case Align::center:
      return Qt::AlignHCenter;
    case Align::right:
      break;
  }
  return Qt::AlignAbsolute | Qt::AlignRight;
}

// A laid-out paragraph, in points.
struct Text {
  std::shared_ptr<QTextLayout> layout;
  double boxWidth = 0;      // the width it was laid out in
  double naturalWidth = 0;  // the widest line
  double height = 0;

  // Draws it with its box's top-left at (x, y), in device units.
  void draw(QPainter& p, double k, double x, double y) const { layout->draw(&p, QPointF(x * k, y * k)); }
};

// Lays out runs on the PDF device. All results are in points; k converts
// points to device units.
class Typesetter {
public:
  Typesetter(QPaintDevice& device, QStringList families)
      : device_(device), families_(std::move(families)), k_(device.logicalDpiY() / 72.0) {}

  double k() const { return k_; }

  const QFont& font(Face face, double size) {
    const auto key = std::make_pair(face == Face::bold, size);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      QFont f;
      f.setFamilies(families_);
      f.setPointSizeF(size);
      f.setWeight(face == Face::bold ? QFont::Bold : QFont::Normal);
      f.setHintingPreference(QFont::PreferNoHinting);
      it = fonts_.emplace(key, QFont(f, &device_)).first;
    }
    return it->second;
  }

  Text text(const std::vector<Run>& runs, double width, Align align, int maxLines = 0) {
    QString all;
    QList<QTextLayout::FormatRange> ranges;
    double size = 0;
    Face firstFace = runs.empty() ? Face::regular : runs.front().face;
    for (const Run& run : runs) {
      QString t = run.text;
      t.replace(QLatin1Char('\n'), QChar::LineSeparator);
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(all.size());
      range.length = static_cast<int>(t.size());
      range.format.setFont(font(run.face, run.size));
      ranges.append(range);
      all += t;
      size = std::max(size, run.size);
    }
    if (size <= 0) size = 8;

    Text out;
    out.boxWidth = std::max(width, 1.0);
    out.layout = std::make_shared<QTextLayout>(all, font(firstFace, size), &device_);
    QTextOption option(qtAlign(align));
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.layout->setTextOption(option);
    out.layout->setFormats(ranges);
    out.layout->setCacheEnabled(true);

    const double lineHeight = kLineHeight * size * k_;
    const double ascent = kAscent * size * k_;
    double y = 0;
    int lines = 0;
    out.layout->beginLayout();
    for (;;) {
      QTextLine line = out.layout->createLine();
      if (!line.isValid()) break;
      line.setLineWidth(out.boxWidth * k_);
      line.setPosition(QPointF(0, y + ascent - line.ascent()));
      out.naturalWidth = std::max(out.naturalWidth, line.naturalTextWidth() / k_);
      y += lineHeight;
      if (++lines == maxLines) break;
    }
    out.layout->endLayout();
    out.height = lines * kLineHeight * size;
    return out;
  }

private:
  QPaintDevice& device_;
  QStringList families_;
  double k_;
  std::map<std::pair<bool, double>, QFont> fonts_;
};

QColor colorOf(const QString& text, const QColor& fallback) {
  const QColor c = QColor::fromString(text);
  return c.isValid() ? c : fallback;
}

// A horizontal slice of a page that is never split: a block, or one row of a
// table. It draws itself with its top-left at (x, y) in points.
struct Slice {
  double height = 0;
  std::function<void(QPainter&, double x, double y)> draw;
};

class PageComposer {
public:
  explicit PageComposer(Typesetter& type) : type_(type), k_(type.k()) {}

  // The slices of the blocks at that width, in order.
  void compose(const std::vector<Block>& blocks, double width, std::vector<Slice>& out) {
    for (const Block& block : blocks) std::visit([&](const auto& b) { add(b, width, out); }, block);
  }

private:
  void add(const Paragraph& p, double width, std::vector<Slice>& out) {
    Text t = type_.text(p.runs, width, p.align, p.maxLines);
    const double k = k_;
    out.push_back({t.height, [t, k](QPainter& painter, double x, double y) { t.draw(painter, k, x, y); }});
  }

  void add(const LabelledRow& row, double width, std::vector<Slice>& out) {
    Text label = type_.text({row.label}, width, Align::right);
    const double labelWidth = std::min(label.naturalWidth, width);
    Text value = type_.text({row.value}, std::max(width - labelWidth, 1.0), Align::right);
    const double used = labelWidth + std::min(value.naturalWidth, value.boxWidth);
    double right = width;  // where the label ends, from the left edge
    if (row.align == Align::center) right = width - (width - used) / 2;
    if (row.align == Align::left) right = used;
    const double k = k_;
    out.push_back(
        {std::max(label.height, value.height), [label, value, right, labelWidth, k](QPainter& p, double x, double y) {
           label.draw(p, k, x + right - label.boxWidth, y);
           value.draw(p, k, x + right - labelWidth - value.boxWidth, y);
         }});
  }

  void add(const SpreadRow& row, double width, std::vector<Slice>& out) {
    if (row.items.empty()) return;
    std::vector<Text> items;
    double sum = 0;
    for (const Run& r : row.items) {
      items.push_back(type_.text({r}, width, Align::right));
      sum += items.back().naturalWidth;
    }
    double gap = 0;
    if (sum > width) {
      // Too wide for one row: each item wraps in its share of the width.
      for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = type_.text({row.items[i]}, width * items[i].naturalWidth / sum, Align::right);
    } else if (items.size() > 1) {
      gap = (width - sum) / static_cast<double>(items.size() - 1);
    }
    std::vector<double> rights;
    double height = 0;
    double right = width;
    for (const Text& t : items) {
      rights.push_back(right);
      right -= std::min(t.naturalWidth, t.boxWidth) + gap;
      height = std::max(height, t.height);
    }
    const double k = k_;
    out.push_back({height, [items, rights, k](QPainter& p, double x, double y) {
                     for (std::size_t i = 0; i < items.size(); ++i)
                       items[i].draw(p, k, x + rights[i] - items[i].boxWidth, y);
                   }});
  }

  void add(const Table& table, double width, std::vector<Slice>& out) {
    const std::size_t n = table.columns.size();
    if (n == 0) return;
    const double pad = table.cellPaddingX;
    const double padY = table.cellPaddingY;
    std::vector<double> widths(n, 0);
    double taken = 0, weights = 0;
    for (std::size_t c = 0; c < n; ++c) {
      const Column& col = table.columns[c];
      if (col.kind == Column::Kind::fixed) widths[c] = col.value;
      if (col.kind == Column::Kind::content) {
        for (const TableRow& row : table.rows)
          if (c < row.cells.size())
            widths[c] = std::max(widths[c], type_.text(row.cells[c].runs, width, Align::right).naturalWidth + 2 * pad);
      }
      if (col.kind == Column::Kind::flex) weights += col.value;
      taken += widths[c];
    }
    const double rest = std::max(width - taken, 0.0);
    for (std::size_t c = 0; c < n; ++c)
      if (table.columns[c].kind == Column::Kind::flex && weights > 0)
        widths[c] = rest * table.columns[c].value / weights;
    std::vector<double> lefts(n, 0);
    for (std::size_t c = 1; c < n; ++c) lefts[c] = lefts[c - 1] + widths[c - 1];

    const QColor tableBackground = colorOf(table.background, Qt::white);
    const QColor border = colorOf(table.borderColor, Qt::black);
    const double borderWidth = table.borderWidth;
    const double k = k_;
    for (const TableRow& row : table.rows) {
      std::vector<Text> cells;
      double height = 0;
      for (std::size_t c = 0; c < n; ++c) {
        const Cell empty;
        const Cell& cell = c < row.cells.size() ? row.cells[c] : empty;
        cells.push_back(type_.text(cell.runs, std::max(widths[c] - 2 * pad, 1.0), cell.align));
        height = std::max(height, cells.back().height);
      }
      height += 2 * padY;
      const QColor background = row.background.isEmpty() ? tableBackground : colorOf(row.background, tableBackground);
      out.push_back({height, [=](QPainter& p, double x, double y) {
                       p.fillRect(QRectF(x * k, y * k, width * k, height * k), background);
                       for (std::size_t c = 0; c < n; ++c)
                         cells[c].draw(p, k, x + lefts[c] + pad, y + (height - cells[c].height) / 2);
                       if (borderWidth <= 0) return;
                       p.save();
                       p.setPen(QPen(border, borderWidth * k));
                       p.setBrush(Qt::NoBrush);
                       for (std::size_t c = 0; c < n; ++c)
                         p.drawRect(QRectF((x + lefts[c]) * k, y * k, widths[c] * k, height * k));
                       p.restore();
                     }});
    }
  }

  void add(const Divider& d, double width, std::vector<Slice>& out) {
    const double k = k_;
    const QColor color = colorOf(d.color, Qt::black);
    out.push_back({2 * d.space + d.thickness, [d, width, color, k](QPainter& p, double x, double y) {
                     p.fillRect(QRectF(x * k, (y + d.space) * k, width * k, d.thickness * k), color);
                   }});
  }

  void add(const Gap& g, double, std::vector<Slice>& out) {
    out.push_back({g.height, [](QPainter&, double, double) {}});
  }

  void add(const Image& image, double width, std::vector<Slice>& out) {
    QImage picture(image.path);
    if (picture.isNull() || picture.height() == 0) {
      qCDebug(lcPrinting) << "a picture that cannot be read is left out:" << image.path;
      return;
    }
    const double aspect = static_cast<double>(picture.width()) / picture.height();
    double h = image.height, w = h * aspect;
    if (w > width) {
      w = width;
      h = w / aspect;
    }
    const double k = k_;
    out.push_back({h, [picture, w, h, width, k](QPainter& p, double x, double y) {
                     p.drawImage(QRectF((x + (width - w) / 2) * k, y * k, w * k, h * k), picture);
                   }});
  }

  void add(const Box& box, double width, std::vector<Slice>& out) {
    const double inset = box.padding + box.borderWidth;
    std::vector<Slice> inner;
    compose(box.children, std::max(width - 2 * inset, 1.0), inner);
    double height = 2 * inset;
    for (const Slice& s : inner) height += s.height;
    const QColor border = colorOf(box.borderColor, Qt::black);
    const double k = k_;
    out.push_back(
        {height, [inner, inset, width, height, border, k, bw = box.borderWidth](QPainter& p, double x, double y) {
           double at = y + inset;
           for (const Slice& s : inner) {
             s.draw(p, x + inset, at);
             at += s.height;
           }
           if (bw <= 0) return;
           p.save();
           p.setPen(QPen(border, bw * k));
           p.setBrush(Qt::NoBrush);
           p.drawRect(QRectF((x + bw / 2) * k, (y + bw / 2) * k, (width - bw) * k, (height - bw) * k));
           p.restore();
         }});
  }

  Typesetter& type_;
  double k_;
};

QPageLayout pageLayoutOf(const Page& page) {
  return QPageLayout(QPageSize(QSizeF(page.width, page.height), QPageSize::Point, QString(), QPageSize::ExactMatch),
                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// The PDF writer keeps page sizes in whole points. Writes the exact size of
// each page into its /MediaBox in place (padded with blanks, so no offset in
// the file moves).
void writeExactPageSizes(QByteArray& pdf, const std::vector<QSizeF>& sizes) {
  static const QByteArray key = QByteArrayLiteral("/MediaBox [0 0 ");
  qsizetype from = 0;
  for (const QSizeF& size : sizes) {
    const qsizetype at = pdf.indexOf(key, from);
    if (at < 0) return;
    const qsizetype start = at + key.size();
    const qsizetype end = pdf.indexOf(']', start);
    if (end < 0) return;
    const qsizetype room = end - start;
    for (int decimals = 6; decimals >= 2; --decimals) {
      QByteArray exact =
          QByteArray::number(size.width(), 'f', decimals) + ' ' + QByteArray::number(size.height(), 'f', decimals);
      if (exact.size() > room) continue;
      exact.append(QByteArray(room - exact.size(), ' '));
      pdf.replace(start, room, exact);
      break;
    }
    from = end;
  }
}

}  // namespace

PdfRenderer::PdfRenderer(DocumentFaces faces) : faces_(std::move(faces)) {}

std::expected<QStringList, QString> PdfRenderer::families() {
  if (!qGuiApp) return std::unexpected(QStringLiteral("documents need a running QGuiApplication"));
  QStringList loaded;
  for (const QString& file : faces_.files()) {
    auto family = loadFace(file);
    if (!family) return std::unexpected(family.error());
    loaded.append(*family);
  }
  // The Arabic family (regular and bold are one family), then the companion.
  return QStringList{loaded[0], loaded[2]};
}

std::expected<QByteArray, QString> PdfRenderer::render(const Document& document) {
  if (document.pages.empty()) return std::unexpected(QStringLiteral("the document has no page"));
  for (const Page& page : document.pages)
    if (!(page.width > 0 && page.height > 0 && page.contentWidth() > 0))
      return std::unexpected(QStringLiteral("a page has no room inside its margins"));
  auto fams = families();
  if (!fams) return std::unexpected(fams.error());

  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  std::vector<QSizeF> sizes;
  {
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Mezalo Vendor"));
    Typesetter type(writer, *fams);
    PageComposer composer(type);
    const double k = type.k();
    QPainter painter;

    // Starts a sheet of the page's size; the painter works in device units
    // with its origin moved so that y counts from the sheet's real top.
    const auto startSheet = [&](const Page& page) -> bool {
      const QPageLayout layout = pageLayoutOf(page);
      if (painter.isActive()) {
        writer.setPageLayout(layout);
        if (!writer.newPage()) return false;
      } else {
        writer.setPageLayout(layout);
        if (!painter.begin(&writer)) return false;
        painter.setRenderHint(QPainter::Antialiasing);
      }
      painter.resetTransform();
      const double roundedHeight = writer.pageLayout().fullRectPoints().height();
      painter.translate(0, (roundedHeight - page.height) * k);
      sizes.emplace_back(page.width, page.height);
      return true;
    };

    for (const Page& page : document.pages) {
      std::vector<Slice> slices;
      composer.compose(page.blocks, page.contentWidth(), slices);
      if (!startSheet(page)) return std::unexpected(QStringLiteral("the PDF writer refused a page"));
      const double top = page.margins.top;
      const double bottom = page.height - page.margins.bottom;
      double y = top;
      for (const Slice& s : slices) {
        if (y + s.height > bottom && y > top) {
          // Carried on over a further sheet of the same size.
          if (!startSheet(page)) return std::unexpected(QStringLiteral("the PDF writer refused a page"));
          y = top;
        }
        s.draw(painter, page.margins.left, y);
        y += s.height;
      }
    }
    if (!painter.end()) return std::unexpected(QStringLiteral("the PDF writer failed"));
  }
  QByteArray pdf = buffer.data();
  writeExactPageSizes(pdf, sizes);
  return pdf;
}

}  // namespace mezalo
