#pragma once

// The thermal customer receipt and kitchen ticket of an order, for a 75 mm
// receipt printer, as document models: every text, face, size and row is
// computed here; the renderer only draws them.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "printing/document.h"
#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "records/venue/venue_codes.h"
#include "util/timestamp.h"

namespace mezalo {

class DocumentData;
struct DocumentSources;

// What the receipts read besides the order: the restaurant's profile, the
// dining tables and the menu. from() takes them from the document data
// (documentData(), the controllers'); tests fill them in.
struct ReceiptSources {
  std::string restaurantName;
  std::string restaurantAddress;
  std::string restaurantPhone;
  // The description of the first dining table with that number.
  std::function<std::optional<std::string>(std::int64_t tableNumber)> tableDescription;
  // The name of the menu item with that id; none when it is not on the menu
  // (or has no name).
  std::function<std::optional<std::string>(std::int64_t foodId)> menuItemName;
  // The moment printed for an order without a creation time.
  std::function<QDateTime()> now;

  // The data's restaurant, table descriptions and menu item names (all of
  // them, switched off and deleted ones too), the application clock. The
  // table descriptions are read from `data` when asked: it outlives the
  // sources.
  static ReceiptSources from(const DocumentData& data);
};

class Receipt {
public:
  // Prints the order's documents of `kind` through the installed dispatch
  // (receipt_dispatch.h); `done` runs once the print has ended, on every path.
  static void generateThermalPDF(const OrderModel& order, std::span<const OrderDetailModel> lines, ReceiptKind kind,
                                 std::function<void()> done = {});

  // The receipt roll's page width (75 mm) and margins, in points.
  static constexpr double kPageWidth = 212.59842519685043;
  static constexpr double kMargin = 10;
  // The customer page's height without lines (120 mm); the kitchen page is
  // kKitchenShorter points shorter than the customer page.
  static constexpr double kBaseHeight = 340.15748031496065;
  static constexpr double kKitchenShorter = 80;

  // The customer page's height for these lines: the base, and per line 10,
  // 10 per add-on, 15 x (k + 1) for a variant text with k >= 1 line breaks,
  // 25 for every whole 34 characters of its menu item's name.
  static double rollHeight(std::span<const OrderDetailModel> lines, const ReceiptSources& sources);

  // The chosen options and tray items of a line: " A , B", broken into lines
  // before the first blank at or after every 25th character; "" without choices.
  static QString getVariantsAsString(const OrderDetailModel& line, const ReceiptSources& sources);

  // "1403/1/5 9:7": the Jalali date and the clock time in the restaurant's
  // local time, without leading zeros.
  static QString getJalaliWithDayTime(const Timestamp& time);

  // The order's number, else its id, else 0.
  static QString orderNumberText(const OrderModel& order);
  // "ندارد" without a table, "بیرون بر" for table 0, else the number, a blank
  // and the table's description.
  static QString tableText(const OrderModel& order, const ReceiptSources& sources);
  // Whether the receipt and the ticket have a table line: not for a
  // take-away order (its type, or the table -1 it is stored with).
  static bool printsTable(const OrderModel& order);

  // What the customer pays for the lines: price x quantity of every line and
  // of every add-on (an add-on without a quantity counts once).
  static Money linesTotal(std::span<const OrderDetailModel> lines);

  // Adds one customer-receipt page of the roll height to the document. A logo
  // file that is given but cannot be read is left out.
  static doc::Document& restaurantCustomerPdf(const OrderModel& order, std::span<const OrderDetailModel> lines,
                                              doc::Document& document, const std::optional<QString>& logoPath,
                                              double rollHeight, const ReceiptSources& sources);
  // Adds one kitchen-ticket page, kKitchenShorter points shorter than the roll
  // height, to the document: no amount and no currency on it.
  static doc::Document& restaurantKitchenPdf(const OrderModel& order, std::span<const OrderDetailModel> lines,
                                             doc::Document& document, double rollHeight, const ReceiptSources& sources);

  // The customer line table: total, unit price, quantity, name (left to
  // right), each add-on on a grey row under its line.
  static doc::Table _cartTable(std::span<const OrderDetailModel> lines, const ReceiptSources& sources);
  // The kitchen line table: quantity and name, each add-on on a grey row.
  static doc::Table _restaurantCartTable(std::span<const OrderDetailModel> lines, const ReceiptSources& sources);

  // The grey of the add-on rows.
  static constexpr const char* kAddOnBackground = "#d3d3d3";

  // ---- The A4 sales invoice (a4_invoice.cpp) --------------------------------
  // Its file in the cache folder: its own, so no print rewrites the invoice
  // a viewer shows.
  static constexpr const char* kInvoiceFile = "invoice.pdf";

  // "1403/1/5": the Jalali date in the restaurant's local time.
  static QString getJalali(const Timestamp& time);

  // The unit price of an invoice line: its amount (a4::lineAmount)
  // integer-divided by its quantity (absent: 1); 0 for a quantity of 0.
  static Money invoiceUnitPrice(const OrderDetailModel& line);
  // The text lines under a line's name that list its add-ons: "(" and
  // " name ،" pieces, a new line once 70 characters are gathered, " )" after
  // the last; none without add-ons.
  static QStringList addOnTextLines(const OrderDetailModel& line);

  // The pages of the invoice: the header block, the numbered lines under their
  // column heads (a page closes at 30 row units; a line's add-on text lines
  // count), the totals on the page of the last line, the signature row on
  // every page. An order without lines gives one page with heads and totals.
  static std::vector<doc::Page> _ordersTable(const OrderModel& order, std::span<const OrderDetailModel> lines,
                                             const DocumentSources& sources);
  // The header block: the number and date, the restaurant, the owner's
  // mobile, and the customer.
  static std::vector<doc::Block> restInitials(const OrderModel& order, const DocumentSources& sources);
  // The totals block: the figures (the payable amount is the order's
  // amount), the amounts in words, the restaurant's additional text and the
  // order's note.
  static std::vector<doc::Block> bottomInitials(const OrderModel& order, std::span<const OrderDetailModel> lines,
                                                const DocumentSources& sources);
  // The signature row at the foot of every page.

  struct WrittenDocument {
    doc::Document document;
    QString path;
  };
  // Builds the invoice and writes it as kInvoiceFile in the cache folder;
  // the document and its path, or why it could not be made. It changes no
  // report date.
  static Result<WrittenDocument> getBaseReceipt(const OrderModel& order, std::span<const OrderDetailModel> lines,
                                                const DocumentSources& sources);
  // The invoice from start to end (print kind 3): "" for a restaurant that
  // does not print receipts (VendorType 1 or 2); otherwise the logo fetched,
  // the invoice written and handed to the file opener without waiting, and
  // its path. A failure shows the red snack bar, opens nothing and gives "".
  static void openA4Invoice(const OrderModel& order, std::vector<OrderDetailModel> lines, QObject* context,
                            std::function<void(QString path)> done);
  static void openA4Invoice(const OrderModel& order, std::vector<OrderDetailModel> lines, DocumentSources sources,
                            QObject* context, std::function<void(QString path)> done);
};

}  // namespace mezalo
