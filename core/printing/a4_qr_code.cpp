/*
 * Lays out dining tables' menu codes in a three by three grid and saves the sheet as a PDF. The
 * sources are copied when the object is made; pages() turns them and the tables into page blocks
 * without writing anything, and generateA4QrCode() checks the preconditions, calls pages(), writes
 * the result and hands it to the file opener. A failure at either step is reported and ends in an
 * empty path.
 */
#include "printing/a4_qr_code.h"

#include <QDir>

#include "platform/app_settings.h"
#include "platform/file_opener.h"
#include "platform/logging.h"
#include "platform/paths.h"
#include "platform/ui_host.h"
#include "printing/a4_frame.h"
#include "printing/document_data.h"
#include "printing/document_renderer.h"
#include "printing/document_sources.h"
#include "printing/qr_code.h"

namespace mezalo {

using namespace doc;

namespace {

constexpr double kCaptionSize = 12;
constexpr double kCaptionGap = 10;

}  // namespace

A4QrCode::Sources A4QrCode::Sources::from(const DocumentData& data) {
  Sources s;
  // A loaded profile without an id still sets 0, so that none keeps its one meaning: no profile is
  // loaded.
  if (const auto r = data.restaurant()) s.restaurantId = r->id.value_or(0);
  s.menuSite = serviceSettings().menuSite.toString();
  return s;
}

// The installed data is read here, once; a profile loaded later is not seen by this object.
A4QrCode::A4QrCode() : A4QrCode(Sources::from(documentData())) {}
A4QrCode::A4QrCode(Sources sources) : sources_(std::move(sources)) {}

Result<std::vector<Page>> A4QrCode::pages(std::span<const RestTableModel> tables) const {
  std::vector<Page> out;
  const Page blank = a4::page();
  const double cellWidth = blank.innerWidth() / 3;
  // Three rows share the height (a hair less, so that rounding never carries
  // the third onto a sheet of its own).
  const double cellHeight = (blank.height - blank.margins.top - blank.margins.bottom) / 3 - 0.01;
  const double captionHeight = kCaptionSize * 1.25;
  // The picture gives way to both captions and their gaps, 2 * (15 + 10) = 50 points, and then to
  // 4 points of slack. A cell 190 wide and 250 high gives min(190, 200) - 4 = 186.
  const double pictureSide = std::min(cellWidth, cellHeight - 2 * (captionHeight + kCaptionGap)) - 4;

  // The last page may be partly filled: ten tables make two pages, the second starting at index 9.
  // No tables make no pages.
  for (std::size_t first = 0; first < tables.size(); first += kTablesPerPage) {
    Page page = blank;
    for (int row = 0; row < 3; ++row) {
      SideBySide grid;
      grid.height = cellHeight;
      grid.valign = VAlign::center;
      for (int column = 0; column < 3; ++column) {
        Part cell{Column::flex(1), {}};
        // Cells fill from the right, as the sheet is read.
        const std::size_t index = first + static_cast<std::size_t>(row * 3 + (2 - column));
        // On that second page the top row holds indexes 11, 10 and 9 from left to right; just 9
        // exists, so the tenth table stands at the right.
        if (index < tables.size()) {
          const std::int64_t number = tables[index].table_number.value_or(0);
          auto code = encodeQr(tableMenuQrText(sources_.menuSite, sources_.restaurantId.value_or(0), number).toUtf8());
          if (!code) return std::unexpected(code.error());
          cell.blocks = {
              Paragraph{{bold(QStringLiteral("میز شماره ") + QString::number(number), kCaptionSize)}, Align::center},
              Gap{kCaptionGap},
              Image::inMemory(qrPicture(*code, kPicturePixels), pictureSide, false),
              Gap{kCaptionGap},
              Paragraph{{bold(QStringLiteral("برای دیدن منو اسکن کنید"), kCaptionSize)}, Align::center},
          };
        }
        // Empty cells are added too, since each flex part takes its share of the width and a
        // missing one would widen its neighbours.
        grid.parts.push_back(std::move(cell));
      }
      page.blocks.push_back(std::move(grid));
    }
    out.push_back(std::move(page));
  }
  return out;
}

QString A4QrCode::generateA4QrCode(std::span<const RestTableModel> tables) const {
  // Tested before the empty list, so a missing profile is announced even when there are no tables.
  if (!sources_.restaurantId) {
    qCWarning(lcPrinting) << "the sheet of table codes is refused: the restaurant's profile is not loaded";
    showCustomSnackBar(QString::fromUtf8(kNoProfileText), true);
    return {};
  }
  if (tables.empty()) {
    qCDebug(lcPrinting) << "no dining tables: no sheet of codes is written";
    return {};
  }
  auto built = pages(tables);
  if (!built) {
    reportDocumentFailure(QStringLiteral("the sheet of table codes"), built.error().message);
    return {};
  }
  // The stream refers to this document without copying it, so it must stay a named local until
  // writePages returns.
  const Document document{std::move(*built)};
  auto written =
      writePages(PageStream::of(document), QDir(appPaths().cacheDir()).filePath(QString::fromLatin1(kSheetFile)),
                 QStringLiteral("the tables' QR sheet"));
  if (!written) {
    reportDocumentFailure(QStringLiteral("the sheet of table codes"), written.error().message);
    return {};
  }
  // Said whether or not a program opens it, as a table's picture is: pressed
  // right after a table's picture, its strip follows that one's.
  showCustomSnackBar(savedFileText(*written), false);
  fileOpener().openFile(*written);
  return *written;
}

}  // namespace mezalo
