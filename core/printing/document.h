#pragma once

// The model of a printed document: pages of blocks with every text, face,
// size and colour already decided. The builders (receipts, tickets, invoices,
// statements) produce it without a window, and tests read it as it is; one
// renderer in the application module turns it into PDF bytes
// (printing/document_renderer.h).
//
// Units are PDF points (1/72 inch). Text is always laid out right to left.
// Columns and the cells of a table row are listed from left to right, as they
// stand on the paper; a labelled row and a spread row list their items in
// reading order, the first at the right.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace mezalo::doc {

// The two faces of the document font: every run is drawn with the bundled
// Arabic face and, for what it lacks (brackets, "/", Latin letters), its Latin
// companion of the same weight.
enum class Face { regular, bold };

// Where a line of text stands across its width.
enum class Align { right, center, left };

// A piece of text in one face and size.
struct Run {
  QString text;
  Face face = Face::regular;
  double size = 8;  // points
  bool operator==(const Run&) const = default;
};

inline Run regular(QString text, double size) { return {std::move(text), Face::regular, size}; }
inline Run bold(QString text, double size) { return {std::move(text), Face::bold, size}; }

// Runs that flow and wrap as one paragraph. maxLines > 0 cuts the paragraph
// after that many lines.
struct Paragraph {
  std::vector<Run> runs;
  Align align = Align::center;
  int maxLines = 0;
  bool operator==(const Paragraph&) const = default;
};

// "label : value" on one row: the label at the right, the value to its left.
// A value too long for the row wraps in the width left beside the label.
struct LabelledRow {
  Run label;
  Run value;
  Align align = Align::right;
  bool operator==(const LabelledRow&) const = default;
};

// Items spread across the width: the first at the right edge, the last at the
// left edge, the space between shared equally.
struct SpreadRow {
  std::vector<Run> items;
  bool operator==(const SpreadRow&) const = default;
};

// How wide a table column is.
struct Column {
  enum class Kind { fixed, flex, content };
  Kind kind = Kind::flex;
  double value = 1;  // points for fixed, the weight for flex; unused for content

  static Column fixed(double points) { return {Kind::fixed, points}; }
  static Column flex(double weight) { return {Kind::flex, weight}; }
  static Column content() { return {Kind::content, 0}; }
  bool operator==(const Column&) const = default;
};

struct Cell {
  std::vector<Run> runs;  // one wrapping paragraph
  Align align = Align::center;
  bool operator==(const Cell&) const = default;
};

struct TableRow {
  std::vector<Cell> cells;  // left to right, one per column
  QString background;       // "#rrggbb"; empty: the table's background
  bool operator==(const TableRow&) const = default;
};

// Content columns are as wide as their widest cell; a table without a flex
// column stretches (or narrows) its content columns in proportion so that it
// always takes the full width.
struct Table {
  std::vector<Column> columns;  // left to right
  std::vector<TableRow> rows;
  // The first rows (the column heads), drawn again at the top of every
  // further sheet the table carries on to.
  int headerRows = 0;
  QString background = QStringLiteral("#ffffff");
  QString borderColor = QStringLiteral("#000000");
  double borderWidth = 0.5;    // 0: no borders
  double cellPaddingX = 1.5;   // at the left and right of a cell's text
  double cellPaddingY = 0.75;  // above and below it
  bool operator==(const Table&) const = default;
};

// A horizontal line across the width, with space above and below.
struct Divider {
  double thickness = 0.5;
  double space = 3;
  QString color = QStringLiteral("#000000");
  bool operator==(const Divider&) const = default;
};

struct Gap {
  double height = 0;
  bool operator==(const Gap&) const = default;
};

// A picture scaled to fit the height (and the width), centred: a file, or
// the bytes of an image file in memory (`data`, read in place of `path` when
// not empty). A picture that cannot be read is left out. Without smoothing
// its pixels stay sharp squares however far it is scaled (QR codes).
struct Image {
  QString path;
  double height = 0;
  QByteArray data;
  bool smooth = true;

  static Image file(QString path, double height) {
    Image i;
    i.path = std::move(path);
    i.height = height;
    return i;
  }
  static Image inMemory(QByteArray data, double height, bool smooth) {
    Image i;
    i.data = std::move(data);
    i.height = height;
    i.smooth = smooth;
    return i;
  }
  bool operator==(const Image&) const = default;
};

struct Block;

// Blocks inside a border with padding.
struct Box {
  std::vector<Block> children;
  QString borderColor = QStringLiteral("#000000");
  double borderWidth = 0.5;
  double padding = 4;
  bool operator==(const Box&) const;
};

// Where the contents of a side-by-side row stand in its height.
enum class VAlign { top, center };

// One part of a side-by-side row: a column of blocks of its own width.
// A content part is as wide as its widest paragraph, row or picture.
struct Part {
  Column width = Column::flex(1);
  std::vector<Block> blocks;
  bool operator==(const Part&) const;
};

// Parts side by side, listed from left to right; the row is as high as its
// highest part (or `height` when above 0) and is never split over sheets.
struct SideBySide {
  std::vector<Part> parts;
  double height = 0;
  VAlign valign = VAlign::top;
  bool operator==(const SideBySide&) const = default;
};

// One block of a page: read it with std::get_if, std::holds_alternative or
// std::visit.
struct Block : std::variant<Paragraph, LabelledRow, SpreadRow, Table, Divider, Gap, Image, Box, SideBySide> {
  using variant::variant;
};

inline bool Box::operator==(const Box& other) const {
  return children == other.children && borderColor == other.borderColor && borderWidth == other.borderWidth &&
         padding == other.padding;
}

inline bool Part::operator==(const Part& other) const { return width == other.width && blocks == other.blocks; }

struct Margins {
  double left = 0, top = 0, right = 0, bottom = 0;
  static Margins all(double m) { return {m, m, m, m}; }
  bool operator==(const Margins&) const = default;
};

// A border round the area inside a page's margins, on every sheet of the
// page; the page's blocks stand `padding` points inside it.
struct PageBorder {
  double width = 1;
  QString color = QStringLiteral("#000000");
  double padding = 0;
  bool operator==(const PageBorder&) const = default;
};

// One page as built. When its blocks need more height than the page has, the
// renderer carries on over further pages of the same size (between blocks,
// and between the rows of a table), so nothing is lost. The border and the
// footer (blocks standing at the foot of the page, such as signature rows)
// are drawn on every such sheet.
struct Page {
  double width = 0;
  double height = 0;
  Margins margins;
  std::vector<Block> blocks;
  std::optional<PageBorder> border;
  std::vector<Block> footer;
  // A roll of paper has no sheets: the page is drawn as one sheet as long as
  // its blocks need, never shorter than `height`.
  bool roll = false;

  double contentWidth() const { return width - margins.left - margins.right; }
  // The width the blocks are laid out in: inside the margins and the border.
  double innerWidth() const { return contentWidth() - (border ? 2 * (border->width + border->padding) : 0); }
  bool operator==(const Page&) const = default;
};

struct Document {
  std::vector<Page> pages;
  bool operator==(const Document&) const = default;
};

// The pages of a document made one at a time, so that a long document (a
// year's report) is never held whole: `page(i)` builds page i, 0 <= i < count.
struct PageStream {
  std::size_t count = 0;
  std::function<Page(std::size_t index)> page;

  // The pages of a document that outlives the stream.
  static PageStream of(const Document& document) {
    return {document.pages.size(), [&document](std::size_t i) { return document.pages[i]; }};
  }
};

// The text of every run of a block, joined in reading order (tests, logs).
QString plainText(const std::vector<Run>& runs);

}  // namespace mezalo::doc
