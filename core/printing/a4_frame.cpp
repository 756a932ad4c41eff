/*
 * Builds the pages of a bordered A4 document as blocks, without drawing them. framePages takes a
 * Sheet whose header and totals are already made, has pageRanges cut its lines into pages by their
 * units, and repeats the header, column heads and signature row on each page. headerBlocks,
 * totalsTable and totalsWithWords produce blocks that fit those places in the Sheet, and the small
 * text helpers decide what an absent value prints. The functions keep no state of their own
 * between calls.
 */
#include "printing/a4_frame.h"

#include <QFileInfo>

#include "platform/logging.h"
#include "util/bidi_text.h"
#include "util/country_codes.h"
#include "util/json.h"
#include "util/price_helper.h"

namespace mezalo::a4 {

using namespace doc;

namespace {

// Absent text becomes a null QString, which adds nothing when joined to a label, so the label is
// still printed alone.
QString q(const std::optional<std::string>& text) { return text ? QString::fromStdString(*text) : QString(); }

Paragraph text(QString t, Align align = Align::center, double size = 9, Face face = Face::regular) {
  return Paragraph{{Run{std::move(t), face, size}}, align};
}

}  // namespace

Page page() {
  Page p;
  p.width = kPageWidth;
  p.height = kPageHeight;
  p.margins = Margins::all(kMargin);
  return p;
}

// Cuts greedily in row order and never splits a row. With 30 units a page and one-unit rows, the
// heads take 1, so 29 rows give {0, 29, full}, while a 30th row starts a second range {29, 30, not
// full}. A three-unit row met at count 29 stays on that page, which closes at 32.
std::vector<PageRange> pageRanges(std::span<const int> units, int unitsPerPage) {
  std::vector<PageRange> ranges;
  int count = 0;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (count == 0) {
      count = 1;  // the column heads
      begin = i;
    }
    count += units[i];
    if (count >= unitsPerPage) {
      ranges.push_back({begin, i + 1, true});
      count = 0;
    }
  }
  // The count goes back to 0 only when a page closes, so a count above 0 here means that rows
  // since begin still wait for their range.
  if (count > 0) ranges.push_back({begin, units.size(), false});
  return ranges;
}

QString ownerMobileText(const std::optional<std::string>& ownerPhone) {
  QString national;
  const QString phone = q(ownerPhone);
  if (phone.size() >= 4)
    if (auto rest = CountryCodes::withoutDialCode(phone)) national = *rest;
  return QStringLiteral(" موبایل : 0") + national;
}

// Only an absent value is replaced by the fixed words; one that is present but empty prints as
// empty.
QString personValue(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString::fromUtf8(kNoInformation);
}

// A phone number, drawn as written (its "+" at the left of its digits).
QString phoneValue(const std::optional<std::string>& value) {
  return value ? leftToRightRun(QString::fromStdString(*value)) : QString::fromUtf8(kNoInformation);
}

// A string is taken out of its JSON form, so it prints without quotes; any other value except null
// prints as compact JSON.
QString personValue(const Json& value) {
  if (value.is_null()) return QString::fromUtf8(kNoInformation);
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(encodeCompact(value));
}

std::vector<Block> headerBlocks(const Header& header, const DocumentSources& sources) {
  std::vector<Block> blocks;
  const std::optional<RestaurantModel>& r = sources.restaurant;

  // The number and the date at the left, the restaurant and the title in the
  // middle, the logo at the right.
  SideBySide first;
  first.valign = VAlign::center;
  first.parts.push_back(Part{Column::content(),
                             {text(QStringLiteral("شماره فاکتور : ") + header.number, Align::right),
                              text(QStringLiteral("تاریخ : ") + header.date, Align::right)}});
  first.parts.push_back(
      Part{Column::flex(1),
           {text(r ? q(r->name) : QString(), Align::center, 12, Face::bold), text(header.title, Align::center, 12)}});
  // The part is added even when it has no logo, so the row always has three parts. A missing path
  // is passed over silently, while a path that cannot be read leaves a debug line.
  Part logo{Column::content(), {}};
  if (sources.logoPath) {
    if (QFileInfo(*sources.logoPath).isReadable())
      logo.blocks.push_back(Image::file(*sources.logoPath, 75));
    else
      qCDebug(lcPrinting) << "the logo file cannot be read; the document goes without it:" << *sources.logoPath;
  }
  first.parts.push_back(std::move(logo));
  blocks.push_back(std::move(first));
  if (header.gapAfterFirstRow > 0) blocks.push_back(Gap{header.gapAfterFirstRow});

  // Items of a spread row are listed from the right.
  blocks.push_back(SpreadRow{{regular(QStringLiteral(" آدرس : ") + (r ? q(r->address) : QString()), 9),
                              regular(ownerMobileText(sources.ownerPhone), 9),
                              regular(QStringLiteral(" تلفن : ") + (r ? leftToRightRun(q(r->phone)) : QString()), 9)}});
  if (header.gapBeforeDivider > 0) blocks.push_back(Gap{header.gapBeforeDivider});
  blocks.push_back(Divider{0.5, 3});

  const QString none = QString::fromUtf8(kNoInformation);
  const auto& p = header.person;
  // Each half of the name is replaced on its own: a person without a last name prints the first
  // name, two spaces and the fixed words. With no person at all the words appear once.
  const QString name = p ? personValue(p->f_name) + QStringLiteral("  ") + personValue(p->l_name) : none;
  blocks.push_back(SpreadRow{{regular(header.personLabel + name, 9),
                              regular(QStringLiteral(" موبایل : ") + (p ? phoneValue(p->phone) : none), 9),
                              regular(QStringLiteral("تلفن : ") + (p ? phoneValue(p->land_phone) : none), 9)}});
  blocks.push_back(SpreadRow{{regular(QStringLiteral("آدرس : ") + (p ? personValue(p->address) : none), 9),
                              regular(QStringLiteral(" شناسه ملی : ") + (p ? personValue(p->social_id) : none), 9),
                              regular(QStringLiteral(" کد پستی : ") + (p ? personValue(p->zone_id) : none), 9)}});
  if (header.gapAfter > 0) blocks.push_back(Gap{header.gapAfter});
  return blocks;
}

// The empty fixed columns make the inset at both sides, and the trailing gap keeps the row above
// the foot. The seller's text is listed first because a spread row is filled from the right.
std::vector<Block> signatureRow() {
  SideBySide row;
  row.parts.push_back(Part{Column::fixed(20), {}});
  row.parts.push_back(Part{
      Column::flex(1),
      {SpreadRow{{bold(QStringLiteral("مهر و امضای فروشنده"), 8), bold(QStringLiteral("مهر و امضای خریدار"), 8)}}}});
  row.parts.push_back(Part{Column::fixed(20), {}});
  return {row, Gap{50}};
}

QString moneyText(Money amount) { return PriceHelper::format(amount); }

QString symbolHead(const char* label) {
  return QStringLiteral("(") + PriceHelper::currencySymbol() + QStringLiteral(") ") + QString::fromUtf8(label);
}

Cell cell(QString t) { return Cell{{regular(std::move(t), 8)}, Align::center}; }

Table borderedTable(std::vector<Column> columns, double paddingY) {
  Table t;
  t.columns = std::move(columns);
  t.borderWidth = 1;
  t.cellPaddingX = 3;
  t.cellPaddingY = paddingY;
  return t;
}

// Pages are cut by the units each line declares, not by a measured height, so a line with text
// under it must count that text in its units or its page will hold more than planned.
std::vector<Page> framePages(const Sheet& sheet) {
  std::vector<int> units;
  units.reserve(sheet.lines.size());
  for (const Line& l : sheet.lines) units.push_back(l.units);
  std::vector<PageRange> ranges = pageRanges(units, kUnitsPerPage);
  // The default range is 0 to 0 and not full, so the loop below runs once, adds no lines, and
  // treats that page as the last one.
  if (ranges.empty()) ranges.push_back({});  // the heads and the totals alone

  std::vector<Page> pages;
  pages.reserve(ranges.size());
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const PageRange& range = ranges[i];
    const bool last = i + 1 == ranges.size();
    Page p = page();
    // The last page can also be full: 29 one-unit lines make a single page that reaches 30 units,
    // and it takes the full-page padding although the totals follow on it.
    p.border =
        PageBorder{1, QStringLiteral("#000000"), last && !range.full ? sheet.lastPagePadding : sheet.fullPagePadding};
    p.blocks = sheet.header;
    Table table = borderedTable(sheet.columns);
    table.headerRows = 1;
    // One more than the lines in the range, for the row of heads pushed first.
    table.rows.reserve(range.end - range.begin + 1);
    table.rows.push_back(sheet.heads);
    for (std::size_t r = range.begin; r < range.end; ++r) table.rows.push_back(sheet.lines[r].row);
    p.blocks.push_back(std::move(table));
    // The totals are not part of the unit count, so their length never changes where the pages are
    // cut.
    if (last) {
      if (sheet.gapBeforeTotals > 0) p.blocks.push_back(Gap{sheet.gapBeforeTotals});
      p.blocks.insert(p.blocks.end(), sheet.totals.begin(), sheet.totals.end());
    }
    p.footer = signatureRow();
    pages.push_back(std::move(p));
  }
  return pages;
}

Table totalsTable(const std::vector<std::pair<QString, QString>>& labelsAndValues) {
  Table t = borderedTable({Column::flex(1), Column::flex(1)});
  // The pair holds the label first, but the row takes the value first, which puts the value in the
  // left column.
  for (const auto& [label, value] : labelsAndValues) t.rows.push_back(TableRow{{cell(value), cell(label)}, QString()});
  return t;
}

SideBySide totalsWithWords(Table table, const QStringList& words, const QString& additionalData) {
  Part right{Column::flex(1), {}};
  // Gaps go only between the lines of words, so three lines get two gaps and a single line gets
  // none.
  for (qsizetype i = 0; i < words.size(); ++i) {
    if (i > 0) right.blocks.push_back(Gap{4});
    right.blocks.push_back(Paragraph{{regular(words[i], 8)}, Align::right});
  }
  if (!additionalData.isEmpty()) {
    right.blocks.push_back(Gap{20});
    right.blocks.push_back(
        Box{{Paragraph{{regular(additionalData, 8)}, Align::right}}, QStringLiteral("#000000"), 0.5, 10});
  }
  SideBySide row;
  row.parts.push_back(Part{Column::flex(1), {std::move(table)}});
  row.parts.push_back(Part{Column::fixed(10), {}});
  row.parts.push_back(std::move(right));
  return row;
}

// Trimming matters to totalsWithWords, which draws its box for any text that is not empty: a
// string of spaces alone becomes empty here and gets no box.
QString additionalDataText(const DocumentSources& sources) {
  if (!sources.restaurant) return {};
  const Json& data = sources.restaurant->additional_data;
  if (data.is_null()) return {};
  if (data.is_string()) return QString::fromStdString(data.get<std::string>()).trimmed();
  return QString::fromStdString(encodeCompact(data));
}

// Add-ons count once for the line and are not multiplied by its quantity: price 50 x 2 with one
// add-on of 10 x 3 comes to 130. Only an absent quantity counts as 1; a stored 0 stays 0.
Money lineAmount(const OrderDetailModel& line) {
  Money amount = line.price * line.quantity.value_or(1);
  if (line.add_ons)
    for (const AddOns& a : *line.add_ons) amount += a.price * a.quantity.value_or(1);
  return amount;
}

}  // namespace mezalo::a4
