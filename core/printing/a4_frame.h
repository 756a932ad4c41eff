#pragma once

// The one frame of the A4 sales invoice and the person statements: a
// bordered A4 page with the header block (the restaurant and a person), a
// numbered table paged with its column heads, the totals block on the page of
// the last line, and the signature row at the foot of every page. The
// invoice and the two statements are configurations of it.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "printing/document.h"
#include "printing/document_sources.h"
#include "records/orders/order_detail_model.h"
#include "records/people/user_model.h"

namespace mezalo::a4 {

// A4 in points, and the margins of every A4 document.
inline constexpr double kPageWidth = 595.275590551181;
inline constexpr double kPageHeight = 841.8897637795275;
inline constexpr double kMargin = 10;
// A page of the table holds this many row units: the column heads and 29 lines.
inline constexpr int kUnitsPerPage = 30;
// What an absent person value prints.
inline constexpr const char* kNoInformation = "بدون اطلاعات";

// An empty A4 page with its margins.
doc::Page page();

// The pages of a table, as [begin, end) ranges of its rows: a page starts
// with the column heads (one unit) and is closed once its units reach
// `unitsPerPage` (a row can carry it past). Rows without units still open a
// page of their own; no rows give no page.
struct PageRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool full = false;  // closed by reaching the units of a page
};
std::vector<PageRange> pageRanges(std::span<const int> units, int unitsPerPage);

// The header block.
struct Header {
  QString number;       // after "شماره فاکتور : "
  QString date;         // after "تاریخ : "
  QString title;        // under the restaurant's name
  QString personLabel;  // " نام مشتری : " or " نام فروشنده : "
  std::optional<UserModel> person;
  // Gaps after the first row, before the divider, and after the block.
  double gapAfterFirstRow = 0;
  double gapBeforeDivider = 0;
  double gapAfter = 10;
};
std::vector<doc::Block> headerBlocks(const Header& header, const DocumentSources& sources);

// " موبایل : 0" and the owner's national number: the phone without its
// dialling code; nothing after the 0 for a phone that is absent, shorter than
// four characters or without a known code.
QString ownerMobileText(const std::optional<std::string>& ownerPhone);

// The signature row: "مهر و امضای خریدار" at the left and "مهر و امضای
// فروشنده" at the right, bold, 20 points in from the sides and 50 points
// above the foot of the box.
std::vector<doc::Block> signatureRow();

// One line of the table with the row units it takes (its own row and the
// text lines under it).
struct Line {
  doc::TableRow row;
  int units = 1;
};

// What one framed document holds.
struct Sheet {
  std::vector<doc::Block> header;
  std::vector<doc::Column> columns;
  doc::TableRow heads;
  std::vector<Line> lines;
  std::vector<doc::Block> totals;
  double gapBeforeTotals = 0;
  // The border's inner padding on full pages and on a last page that is not full.
  double fullPagePadding = 0;
  double lastPagePadding = 0;
};
// The pages of the sheet: every page with the header, its part of the table
// under the column heads, and the signature row at its foot; the totals on the
// page of the last line. Without lines, one page with the heads and the totals.
std::vector<doc::Page> framePages(const Sheet& sheet);

// An amount as shown (PriceHelper::format).
QString moneyText(Money amount);
// "(" + the currency symbol + ") " + the label: a money column's head.
QString symbolHead(const char* label);

// A cell of the tables: centred, regular 8.
doc::Cell cell(QString text);
// A table with 1-point black lines round and between all cells.
doc::Table borderedTable(std::vector<doc::Column> columns, double paddingY = 1.5);
// The table of the totals: a value (left) and its label (right) a row.
doc::Table totalsTable(const std::vector<std::pair<QString, QString>>& labelsAndValues);
// A side-by-side row of two halves: the totals table at the left and, at the
// right, the amounts in words one under the other and, when the restaurant
// has additional text, that text in a bordered box below them.
doc::SideBySide totalsWithWords(doc::Table table, const QStringList& words, const QString& additionalData);
// The restaurant's additional text (additional_data); empty when it has none.
QString additionalDataText(const DocumentSources& sources);

// What a sold line comes to: price x quantity (absent: 1) and, per add-on,
// its price (a whole number) x its quantity (absent: 1).
Money lineAmount(const OrderDetailModel& line);
// A value of a person, or "بدون اطلاعات" when absent.
QString personValue(const std::optional<std::string>& value);
QString personValue(const Json& value);

}  // namespace mezalo::a4
