/*
 * Gathers what a printed document reads into one bundle, fetches the logo it may carry, and takes
 * finished pages to a cache file and on to the system's opener. Part of the bundle is copied at
 * once and part is read through closures when a document asks for it. A failed read of ledger
 * entries or order lines becomes an empty list with a warning, and neither a missing logo nor an
 * opener that declines stops a document.
 */
#include "printing/document_sources.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

#include "platform/file_opener.h"
#include "platform/logging.h"
#include "platform/paths.h"
#include "platform/ui_host.h"
#include "printing/document_data.h"
#include "printing/document_renderer.h"
#include "storage/backup_import/file_downloader.h"
#include "util/bidi_text.h"
#include "util/json.h"

namespace mezalo {

// The profile, phone and configuration are a snapshot of this moment. The closures hold only the
// address of `data`, so they see its state at the time they are called.
DocumentSources DocumentSources::from(const DocumentData& data) {
  DocumentSources s;
  // Assigns the base part alone; the fields DocumentSources adds keep their defaults until they
  // are set below.
  static_cast<ReceiptSources&>(s) = ReceiptSources::from(data);
  s.restaurant = data.restaurant();
  const DocumentData* source = &data;
  s.ledgerEntries = [source](std::span<const std::int64_t> ids) {
    auto entries = source->ledgerEntries(ids);
    if (!entries) {
      qCWarning(lcPrinting) << "the ledger entries cannot be read:" << entries.error().message;
      return std::vector<FinancialCycleModel>{};
    }
    return std::move(*entries);
  };
  s.inventoryName = [source](std::int64_t itemId, std::string_view kind) {
    return source->inventoryName(itemId, kind);
  };
  s.ownerPhone = data.ownerPhone();
  s.personById = [source](std::int64_t id) { return source->person(id); };
  s.walletBalanceOf = [source](std::int64_t id) { return source->walletBalance(id); };
  s.configLoaded = data.configLoaded();
  if (s.configLoaded) s.restaurantImageUrl = data.restaurantImageUrl();
  s.linesOfOrders = [source](const std::vector<std::int64_t>& orderIds) {
    auto lines = source->orderLines(orderIds);
    if (!lines) {
      qCWarning(lcPrinting) << "the order lines cannot be read:" << lines.error().message;
      return std::vector<OrderDetailModel>{};
    }
    return std::move(*lines);
  };
  return s;
}

QString missingSources(const DocumentSources& sources) {
  if (!sources.restaurant) return QStringLiteral("the restaurant's profile is not loaded");
  if (!sources.configLoaded) return QStringLiteral("the service configuration is not loaded");
  return {};
}

void fetchDocumentLogo(const DocumentSources& sources, QObject* context,
                       std::function<void(std::optional<QString>)> done) {
  const std::optional<std::string> logo = sources.restaurant ? sources.restaurant->logo : std::nullopt;
  // With nothing to fetch, `done` runs before this function returns, so a caller must have its
  // state ready before calling.
  if (!logo || logo->empty() || !sources.restaurantImageUrl) {
    done(std::nullopt);
    return;
  }
  const QString name = QString::fromStdString(*logo);
  const QUrl url(QString::fromStdString(*sources.restaurantImageUrl) + QLatin1Char('/') + name);
  downloadAndStoreFile(
      name, url, QStringLiteral("the restaurant's logo"), context, [done = std::move(done)](DownloadResult result) {
        if (!result) {
          qCDebug(lcPrinting) << "the logo cannot be fetched; the document goes without it:" << result.error().message;
          done(std::nullopt);
          return;
        }
        // An empty path is turned into none, so a document tests one thing only to know whether it
        // has a logo.
        if (result->isEmpty()) {
          done(std::nullopt);
          return;
        }
        done(*result);
      });
}

QString savedFileText(const QString& path) {
  return QString::fromUtf8(kSavedText) + leftToRightRun(QDir::toNativeSeparators(path));
}

bool openWrittenFile(const QString& path) {
  if (fileOpener().openFile(path)) return true;
  qCInfo(lcPrinting).noquote() << "no program opened the written file; its place is shown";
  showCustomSnackBar(savedFileText(path), false);
  return false;
}

Result<QString> writeAndOpen(const doc::PageStream& pages, const QString& fileName, const QString& what) {
  auto written = writePages(pages, QDir(appPaths().cacheDir()).filePath(fileName), what);
  if (!written) return written;
  // The opener's answer is dropped: the file is written either way, and openWrittenFile itself
  // tells the user where it is.
  openWrittenFile(*written);
  return written;
}

void reportDocumentFailure(const QString& what, const QString& why) {
  qCWarning(lcPrinting).noquote() << what << "not made:" << why;
  showCustomSnackBar(QString::fromUtf8(kPrintFailedText), true);
}

}  // namespace mezalo
