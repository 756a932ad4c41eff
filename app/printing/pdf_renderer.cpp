#include "printing/pdf_renderer.h"

#include <QBuffer>
#include <QColor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numeric>

#include "platform/logging.h"
#include "util/bidi_text.h"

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

// A slice that ends this close below the bottom of its sheet still fits
// (rows that share a page's height exactly).
constexpr double kFitTolerance = 1e-6;

// Font files already added to the process's font database, with their family.
QHash<QString, QString>& loadedFaces() {
  static QHash<QString, QString> faces;
  return faces;
}

// Documents may be drawn on several threads at once.
QMutex& facesLock() {
  static QMutex lock;
  return lock;
}

Result<QString> loadFace(const QString& file) {
  QMutexLocker locker(&facesLock());
  auto& faces = loadedFaces();
  if (const auto it = faces.constFind(file); it != faces.constEnd()) return *it;
  const int id = QFontDatabase::addApplicationFont(file);
  if (id < 0) return failure(Error::Kind::Io, QStringLiteral("cannot load the font face ") + file);
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) return failure(Error::Kind::Io, QStringLiteral("the font file names no family: ") + file);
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
      // A negative amount keeps its minus at the left of its digits.
      QString t = withSignedNumbersLeftToRight(run.text);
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
  using Draw = std::function<void(QPainter&, double x, double y)>;
  Slice(double h, Draw d) : height(h), draw(std::move(d)) {}

  double height = 0;
  Draw draw;
  // For a row of a table with column heads: the heads, drawn first when the
  // row begins a further sheet.
  std::shared_ptr<const std::vector<Slice>> heads;
};

double heightOf(const std::vector<Slice>& slices) {
  double h = 0;
  for (const Slice& s : slices) h += s.height;
  return h;
}

class PageComposer {
public:
  explicit PageComposer(Typesetter& type) : type_(type), k_(type.k()) {}

  // The slices of the blocks at that width, in order.
  void compose(const std::vector<Block>& blocks, double width, std::vector<Slice>& out) {
    for (const Block& block : blocks) std::visit([&](const auto& b) { add(b, width, out); }, block);
  }

private:
  // The width of the runs' widest line when nothing wraps.
  double naturalWidth(const std::vector<Run>& runs) { return type_.text(runs, 1e6, Align::right).naturalWidth; }

  // How wide a block wants to be within `width`: its text or picture; blocks
  // that fill whatever width they get want none of their own.
  double naturalWidth(const Block& block, double width) {
    if (const auto* p = std::get_if<Paragraph>(&block)) return std::min(naturalWidth(p->runs), width);
    if (const auto* r = std::get_if<LabelledRow>(&block))
      return std::min(naturalWidth({r->label}) + naturalWidth({r->value}), width);
    if (const auto* s = std::get_if<SpreadRow>(&block)) {
      double sum = 0;
      for (const Run& run : s->items) sum += naturalWidth({run});
      return std::min(sum, width);
    }
    if (const auto* i = std::get_if<Image>(&block)) {
      const auto size = pictureSize(pictureOf(*i), *i, width);
      return size ? size->width() : 0;
    }
    return 0;
  }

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

  // The column widths of a table at that width (see doc::Table).
  std::vector<double> columnWidths(const Table& table, double width) {
    const std::size_t n = table.columns.size();
    std::vector<double> widths(n, 0);
    double fixed = 0, content = 0, weights = 0;
    for (std::size_t c = 0; c < n; ++c) {
      const Column& col = table.columns[c];
      if (col.kind == Column::Kind::fixed) {
        widths[c] = col.value;
        fixed += col.value;
      } else if (col.kind == Column::Kind::content) {
        for (const TableRow& row : table.rows)
          if (c < row.cells.size())
            widths[c] = std::max(widths[c], naturalWidth(row.cells[c].runs) + 2 * table.cellPaddingX);
        content += widths[c];
      } else {
        weights += col.value;
      }
    }
    if (weights > 0) {
      const double rest = std::max(width - fixed - content, 0.0);
      for (std::size_t c = 0; c < n; ++c)
        if (table.columns[c].kind == Column::Kind::flex) widths[c] = rest * table.columns[c].value / weights;
    } else if (content > 0) {
      // Stretched (or narrowed) to the full width, each in proportion.
      const double scale = std::max(width - fixed, 0.0) / content;
      for (std::size_t c = 0; c < n; ++c)
        if (table.columns[c].kind == Column::Kind::content) widths[c] *= scale;
    }
    return widths;
  }

  void add(const Table& table, double width, std::vector<Slice>& out) {
    const std::size_t n = table.columns.size();
    if (n == 0) return;
    const double pad = table.cellPaddingX;
    const double padY = table.cellPaddingY;
    const std::vector<double> widths = columnWidths(table, width);
    std::vector<double> lefts(n, 0);
    for (std::size_t c = 1; c < n; ++c) lefts[c] = lefts[c - 1] + widths[c - 1];

    const QColor tableBackground = colorOf(table.background, Qt::white);
    const QColor border = colorOf(table.borderColor, Qt::black);
    const double borderWidth = table.borderWidth;
    const double k = k_;
    auto heads = std::make_shared<std::vector<Slice>>();
    const std::size_t headerRows = static_cast<std::size_t>(std::max(table.headerRows, 0));
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      const TableRow& row = table.rows[r];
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
      Slice slice{height, [=](QPainter& p, double x, double y) {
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
                  }};
      if (r < headerRows) {
        heads->push_back(slice);
      } else if (headerRows > 0) {
        slice.heads = heads;
      }
      out.push_back(std::move(slice));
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

  // A picture is read once per document: every page that shows it (a logo
  // in each page's heading) draws the same image, which the PDF holds once.
  QImage pictureOf(const Image& image) {
    const QByteArray key = image.data.isEmpty() ? QByteArrayLiteral("file:") + image.path.toUtf8() : image.data;
    if (const auto it = pictures_.constFind(key); it != pictures_.constEnd()) return *it;
    QImage picture = image.data.isEmpty() ? QImage(image.path) : QImage::fromData(image.data);
    pictures_.insert(key, picture);
    return picture;
  }
  // The same for an enlarged sharp picture of a drawn width.
  QImage sharpenedOf(const Image& image, const QImage& picture, double drawnWidth) {
    const QByteArray key = (image.data.isEmpty() ? QByteArrayLiteral("file:") + image.path.toUtf8() : image.data) +
                           QByteArrayLiteral("@") + QByteArray::number(drawnWidth, 'f', 3);
    if (const auto it = sharpPictures_.constFind(key); it != sharpPictures_.constEnd()) return *it;
    QImage sharp = sharpened(picture, drawnWidth);
    sharpPictures_.insert(key, sharp);
    return sharp;
  }

  // The drawn size of a picture in that width; empty when it cannot be read.
  static std::optional<QSizeF> pictureSize(const QImage& picture, const Image& image, double width) {
    if (picture.isNull() || picture.height() == 0) return std::nullopt;
    const double aspect = static_cast<double>(picture.width()) / picture.height();
    double h = image.height, w = h * aspect;
    if (w > width) {
      w = width;
      h = w / aspect;
    }
    return QSizeF(w, h);
  }

  // A picture drawn without smoothing is enlarged here, pixel by pixel, to
  // about 300 dpi at its drawn size: the PDF writer never asks a viewer to
  // smooth pictures, and at that grain no viewer's smoothing blurs the
  // squares. A black-and-white picture stays one bit deep, so it is stored
  // without loss.
  static QImage sharpened(const QImage& picture, double drawnWidth) {
    const int factor = std::max(1, static_cast<int>(std::ceil(drawnWidth / 72.0 * 300.0 / picture.width())));
    const bool mono = picture.depth() == 1;
    QImage big = picture.scaled(picture.width() * factor, picture.height() * factor, Qt::IgnoreAspectRatio,
                                Qt::FastTransformation);
    // The PDF writer keeps a one-bit picture as such only with black first in
    // its colour table.
    if (!mono) return big;
    return big.convertToFormat(QImage::Format_Grayscale8)
        .convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, Qt::ThresholdDither);
  }

  void add(const Image& image, double width, std::vector<Slice>& out) {
    QImage picture = pictureOf(image);
    const auto size = pictureSize(picture, image, width);
    if (!size) {
      qCDebug(lcPrinting) << "a picture that cannot be read is left out:" << image.path;
      return;
    }
    const double w = size->width(), h = size->height();
    if (!image.smooth) picture = sharpenedOf(image, picture, w);
    const double k = k_;
    const bool smooth = image.smooth;
    out.push_back({h, [picture, w, h, width, k, smooth](QPainter& p, double x, double y) {
                     p.save();
                     p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
                     // Sharp pictures are stored without loss, never as JPEG.
                     p.setRenderHint(QPainter::LosslessImageRendering, !smooth);
                     p.drawImage(QRectF((x + (width - w) / 2) * k, y * k, w * k, h * k), picture);
                     p.restore();
                   }});
  }

  void add(const SideBySide& row, double width, std::vector<Slice>& out) {
    const std::size_t n = row.parts.size();
    if (n == 0) return;
    std::vector<double> widths(n, 0);
    double taken = 0, weights = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Part& part = row.parts[i];
      if (part.width.kind == Column::Kind::fixed) widths[i] = part.width.value;
      if (part.width.kind == Column::Kind::content)
        for (const Block& b : part.blocks) widths[i] = std::max(widths[i], naturalWidth(b, width));
      if (part.width.kind == Column::Kind::flex) weights += part.width.value;
      taken += widths[i];
    }
    const double rest = std::max(width - taken, 0.0);
    for (std::size_t i = 0; i < n; ++i)
      if (row.parts[i].width.kind == Column::Kind::flex && weights > 0)
        widths[i] = rest * row.parts[i].width.value / weights;

    std::vector<std::vector<Slice>> parts(n);
    std::vector<double> lefts(n, 0), heights(n, 0);
    double height = row.height;
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) lefts[i] = lefts[i - 1] + widths[i - 1];
      compose(row.parts[i].blocks, std::max(widths[i], 1.0), parts[i]);
      heights[i] = heightOf(parts[i]);
      if (row.height <= 0) height = std::max(height, heights[i]);
    }
    const bool centred = row.valign == VAlign::center;
    out.push_back({height, [parts, lefts, heights, height, centred](QPainter& p, double x, double y) {
                     for (std::size_t i = 0; i < parts.size(); ++i) {
                       double at = y + (centred ? (height - heights[i]) / 2 : 0);
                       for (const Slice& s : parts[i]) {
                         s.draw(p, x + lefts[i], at);
                         at += s.height;
                       }
                     }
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
  QHash<QByteArray, QImage> pictures_;
  QHash<QByteArray, QImage> sharpPictures_;
};

QPageLayout pageLayoutOf(const QSizeF& size) {
  return QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// The PDF writer keeps page sizes in whole points. This device passes the
// PDF on to the real output as it is written, putting the exact size of each
// page into its /MediaBox on the way (padded with blanks, so no offset in the
// file moves). The size of a sheet is known when the sheet starts; its
// /MediaBox is written when it ends.
class ExactPageSizes final : public QIODevice {
public:
  ExactPageSizes(QIODevice& out, const std::vector<QSizeF>& sizes) : out_(out), sizes_(sizes) {
    open(QIODevice::WriteOnly);
  }

  // Writes what is still held; false when the output failed.
  bool finish() {
    pass(true);
    return ok_;
  }
  QString outputError() const { return out_.errorString(); }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 length) override {
    held_.append(data, length);
    pass(false);
    return ok_ ? length : -1;
  }

private:
  static const QByteArray& key() {
    static const QByteArray k = QByteArrayLiteral("/MediaBox [0 0 ");
    return k;
  }

  void forward(qsizetype length) {
    if (length <= 0) return;
    if (ok_ && out_.write(held_.constData(), length) != length) ok_ = false;
    held_.remove(0, length);
  }

  void pass(bool last) {
    for (;;) {
      const qsizetype at = held_.indexOf(key());
      if (at < 0) break;
      const qsizetype start = at + key().size();
      const qsizetype end = held_.indexOf(']', start);
      if (end < 0) {
        forward(at);  // the rest of the box is still to come
        if (!last) return;
        break;
      }
      if (page_ < sizes_.size()) patch(start, end - start, sizes_[page_]);
      ++page_;
      forward(end);
    }
    // Keep what could be the beginning of a key.
    forward(last ? held_.size() : held_.size() - (key().size() - 1));
  }

  void patch(qsizetype start, qsizetype room, const QSizeF& size) {
    for (int decimals = 6; decimals >= 2; --decimals) {
      QByteArray exact =
          QByteArray::number(size.width(), 'f', decimals) + ' ' + QByteArray::number(size.height(), 'f', decimals);
      if (exact.size() > room) continue;
      exact.append(QByteArray(room - exact.size(), ' '));
      held_.replace(start, room, exact);
      return;
    }
  }

  QIODevice& out_;
  const std::vector<QSizeF>& sizes_;
  QByteArray held_;
  std::size_t page_ = 0;
  bool ok_ = true;
};

// Draws the pages' sheets one after the other.
class SheetWriter {
public:
  // `sizes` gets the size of each sheet as it starts.
  SheetWriter(QPdfWriter& writer, Typesetter& type, std::vector<QSizeF>& sizes)
      : writer_(writer), composer_(type), k_(type.k()), sizes_(sizes) {}

  Result<void> draw(const Page& page) {
    if (!(page.width > 0 && page.height > 0 && page.innerWidth() > 0))
      return failure(Error::Kind::Io, QStringLiteral("a page has no room inside its margins"));
    const double inset = page.border ? page.border->width + page.border->padding : 0;
    const double left = page.margins.left + inset;
    const double width = page.innerWidth();
    std::vector<Slice> slices, footer;
    composer_.compose(page.blocks, width, slices);
    composer_.compose(page.footer, width, footer);
    const double top = page.margins.top + inset;
    // A roll has no sheets: one sheet as long as everything on it.
    const double height =
        page.roll ? std::max(page.height, top + heightOf(slices) + heightOf(footer) + page.margins.bottom + inset)
                  : page.height;
    const double footerTop = height - page.margins.bottom - inset - heightOf(footer);
    const double bottom = footerTop + kFitTolerance;

    const auto startSheet = [&]() -> Result<void> {
      if (!start(QSizeF(page.width, height)))
        return failure(Error::Kind::Io, QStringLiteral("the PDF writer refused a page"));
      drawFrame(page, height, footer, left, footerTop);
      return {};
    };
    if (auto started = startSheet(); !started) return started;
    double y = top;
    for (const Slice& s : slices) {
      if (y + s.height > bottom && y > top) {
        // Carried on over a further sheet of the same size.
        if (auto started = startSheet(); !started) return started;
        y = top;
        if (s.heads)
          for (const Slice& head : *s.heads) {
            head.draw(painter_, left, y);
            y += head.height;
          }
      }
      s.draw(painter_, left, y);
      y += s.height;
    }
    return {};
  }

  bool end() { return !painter_.isActive() || painter_.end(); }

private:
  // Starts a sheet of the page's size; the painter works in device units
  // with its origin moved so that y counts from the sheet's real top.
  bool start(const QSizeF& size) {
    const QPageLayout layout = pageLayoutOf(size);
    writer_.setPageLayout(layout);
    if (painter_.isActive()) {
      if (!writer_.newPage()) return false;
    } else {
      if (!painter_.begin(&writer_)) return false;
      painter_.setRenderHint(QPainter::Antialiasing);
    }
    painter_.resetTransform();
    const double roundedHeight = writer_.pageLayout().fullRectPoints().height();
    painter_.translate(0, (roundedHeight - size.height()) * k_);
    sizes_.push_back(size);
    return true;
  }

  // The page's border and footer on the current sheet.
  void drawFrame(const Page& page, double height, const std::vector<Slice>& footer, double left, double footerTop) {
    if (const auto& b = page.border; b && b->width > 0) {
      const double x = page.margins.left + b->width / 2, y = page.margins.top + b->width / 2;
      const double w = page.contentWidth() - b->width;
      const double h = height - page.margins.top - page.margins.bottom - b->width;
      painter_.save();
      painter_.setPen(QPen(colorOf(b->color, Qt::black), b->width * k_));
      painter_.setBrush(Qt::NoBrush);
      painter_.drawRect(QRectF(x * k_, y * k_, w * k_, h * k_));
      painter_.restore();
    }
    double y = footerTop;
    for (const Slice& s : footer) {
      s.draw(painter_, left, y);
      y += s.height;
    }
  }

  QPdfWriter& writer_;
  PageComposer composer_;
  double k_;
  QPainter painter_;
  std::vector<QSizeF>& sizes_;
};

}  // namespace

PdfRenderer::PdfRenderer(DocumentFaces faces) : faces_(std::move(faces)) {}

Result<QStringList> PdfRenderer::families() {
  if (!qGuiApp) return failure(Error::Kind::Io, QStringLiteral("documents need a running QGuiApplication"));
  QStringList loaded;
  for (const QString& file : faces_.files()) {
    auto family = loadFace(file);
    if (!family) return std::unexpected(family.error());
    loaded.append(*family);
  }
  // The Arabic family (regular and bold are one family), then the companion.
  return QStringList{loaded[0], loaded[2]};
}

Result<QByteArray> PdfRenderer::render(const Document& document) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (auto drawn = renderTo(PageStream::of(document), buffer); !drawn) return std::unexpected(drawn.error());
  return buffer.data();
}

Result<void> PdfRenderer::renderTo(const PageStream& pages, QIODevice& out) {
  if (pages.count == 0) return failure(Error::Kind::Io, QStringLiteral("the document has no page"));
  auto fams = families();
  if (!fams) return std::unexpected(fams.error());

  std::vector<QSizeF> sizes;
  ExactPageSizes exact(out, sizes);
  {
    QPdfWriter writer(&exact);
    writer.setCreator(QStringLiteral("Mezalo Vendor"));
    Typesetter type(writer, *fams);
    SheetWriter sheets(writer, type, sizes);
    for (std::size_t i = 0; i < pages.count; ++i) {
      auto drawn = sheets.draw(pages.page(i));
      if (!drawn) {
        sheets.end();
        return drawn;
      }
    }
    if (!sheets.end()) return failure(Error::Kind::Io, QStringLiteral("the PDF writer failed"));
  }
  if (!exact.finish())
    return failure(Error::Kind::Io, QStringLiteral("the PDF cannot be written: ") + exact.outputError());
  return {};
}

}  // namespace mezalo
