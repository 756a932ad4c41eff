#pragma once

// What the A4 documents (the invoice, the person statements, the report and
// the sheet of table QR codes) read besides the records they are given, the
// restaurant's logo fetched for them, and writing a finished document to the
// cache folder and opening it with the system's default program.

#include <QObject>
#include <QString>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "printing/document.h"
#include "printing/receipt.h"
#include "records/money/financial_cycle_model.h"
#include "records/orders/order_detail_model.h"
#include "records/people/user_model.h"
#include "records/venue/restaurant_model.h"

namespace mezalo {

struct DocumentSources : ReceiptSources {
  // The restaurant's profile; none while it is not loaded.
  std::optional<RestaurantModel> restaurant;
  // The owner's phone, with its dialling code in front.
  std::optional<std::string> ownerPhone;
  // Whether the service configuration is loaded, and its address of
  // restaurant pictures (logos).
  bool configLoaded = false;
  std::optional<std::string> restaurantImageUrl;
  // The person with that id, or none.
  std::function<std::optional<UserModel>(std::int64_t id)> personById;
  // The wallet balance of the person with that id; 0 when there is none.
  std::function<Money(std::int64_t id)> walletBalanceOf;
  // The stored ledger entries (none deleted) with these ids, each once: the
  // documents read the few entries an order or a purchase names, never the
  // whole ledger. None: no entry is found.
  std::function<std::vector<FinancialCycleModel>(std::span<const std::int64_t> ids)> ledgerEntries;
  // The name of a stock item ("item"), of its brand ("brand") or of its unit
  // ("unit"); "" when it is not held.
  std::function<std::string(std::int64_t itemId, std::string_view kind)> inventoryName;
  // The stored lines of these orders that are still part of them (not
  // deleted, quantity not -1), one per line id, in the order stored.
  std::function<std::vector<OrderDetailModel>(const std::vector<std::int64_t>& orderIds)> linesOfOrders;
  // The local file of the restaurant's logo; none: the documents go without.
  std::optional<QString> logoPath;

  std::int64_t vendorType() const { return restaurant ? restaurant->vendor_type.value_or(0) : 0; }

  // The document data's profile, ledger (read by id), stock names, people,
  // owner's phone and configuration, the orders' stored lines, and what the
  // receipts read (ReceiptSources::from). People, wallets, ledger entries,
  // stock names and order lines are read from `data` when asked: it outlives
  // the sources.
  static DocumentSources from(const DocumentData& data);
};

// The red snack bar of a document that could not be made.
inline constexpr const char* kPrintFailedText = "مشکلی در پرینت به وجود آمده است";

// Why a document cannot be made before it is drawn: the restaurant's profile
// or the service configuration is not loaded. Empty when it can.
QString missingSources(const DocumentSources& sources);

// Fetches the restaurant's logo into the service files folder
// (downloadAndStoreFile, once) and gives its local path: none when the
// restaurant has no logo, the configuration no picture address, or the
// download fails; a logo never stops a document. `done` is not called when
// `context` is gone.
void fetchDocumentLogo(const DocumentSources& sources, QObject* context,
                       std::function<void(std::optional<QString>)> done);

// The green snack bar of a written file: "فایل ذخیره شد در " and the file's
// full path as one left-to-right run (util/bidi_text.h), so the path reads as
// written inside the Persian sentence.
inline constexpr const char* kSavedText = "فایل ذخیره شد در ";
QString savedFileText(const QString& path);

// Hands a written file to the system's default program (the file opener).
// When none takes it, says where the file was written (savedFileText, green),
// so the user can open it by hand. True when a program took it.
bool openWrittenFile(const QString& path);

// Writes the pages as `fileName` in the cache folder (replacing the file only
// when whole) and opens the file (openWrittenFile). The full path, or why
// nothing was written.
Result<QString> writeAndOpen(const doc::PageStream& pages, const QString& fileName, const QString& what);

// Logs why a document failed and shows the red snack bar; nothing is opened.
void reportDocumentFailure(const QString& what, const QString& why);

}  // namespace mezalo
