#pragma once

// The A4 statements of one person: the sales statement (the person's orders
// of a period as one invoice) and the purchase statement (the stock bought
// from the person as a supplier), both configurations of the A4 frame
// (printing/a4_frame.h), written as "statement.pdf" and opened.

#include <QObject>
#include <QString>
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "printing/document.h"
#include "printing/document_sources.h"
#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "records/stock/inventory_model.h"

namespace mezalo {

class ReceiptUser {
public:
  // The statements' file in the cache folder: their own, so no print rewrites
  // the statement a viewer shows.
  static constexpr const char* kStatementFile = "statement.pdf";
  static constexpr int kSalesPage = 0;
  static constexpr int kPurchasesPage = 1;

  // The registered controllers' data.
  ReceiptUser();
  explicit ReceiptUser(DocumentSources sources);

  // What the statement dialog says to a restaurant whose kind issues no
  // statements (VendorType 1 or 2), instead of writing nothing in silence.
  static constexpr const char* kNoStatementsText = "برای این نوع کسب و کار رسید صادر نمی شود";
  // Whether the restaurant's kind issues statements (VendorType 0).
  bool issuesStatements() const;

  // A statement from start to end: page 0 the sales statement of the orders
  // (with their stored lines), page 1 the purchase statement of the
  // purchases. `done` gets "" when nothing is written: a restaurant that does
  // not print receipts (VendorType 1 or 2), no order to list (canceled and
  // deleted ones never are), no purchase, another page, or a failure (which
  // also shows the red snack bar); otherwise the written file's path, after
  // it has been handed to the file opener (not awaited). No report date
  // changes. `done` is not called when `context` is gone.
  void generateThermalPDFForUser(std::vector<OrderModel> orders, std::vector<InventoryModel> purchases, int page,
                                 QObject* context, std::function<void(QString path)> done);

  // Builds the document of the page and writes it as kStatementFile, then
  // hands it to the file opener: the path, or why it could not be made.
  Result<QString> getRestaurantReceipt(std::span<const OrderModel> orders, std::span<const OrderDetailModel> lines,
                                       std::span<const InventoryModel> purchases, int page) const;

  // ---- Sales ----------------------------------------------------------------
  // The orders a sales statement lists: neither canceled nor deleted.
  static std::vector<OrderModel> listedOrders(std::span<const OrderModel> orders);
  // The unit price of a statement line: its amount divided by its quantity
  // (absent: 1); 0 for a quantity of 0.
  static Money unitPrice(const OrderDetailModel& line);

  struct SalesTotals {
    Money sum{};     // the lines' amounts
    Money extras{};  // service charges
    Money tax{};
    Money discount{};
    Money payable{};  // the orders' amounts
    Money paid{};
    Money remaining{};
    bool operator==(const SalesTotals&) const = default;
  };
  SalesTotals salesTotals(std::span<const OrderModel> orders, std::span<const OrderDetailModel> lines) const;
  // The paid part of an order: without ledger entries 0, else the sum of
  // the stored entries it names.
  Money calculatePays(const OrderModel& order) const;

  doc::Document getBaseReceiptForOrder(std::span<const OrderModel> orders,
                                       std::span<const OrderDetailModel> lines) const;
  std::vector<doc::Page> ordersTableForOrders(std::span<const OrderModel> orders,
                                              std::span<const OrderDetailModel> lines) const;
  std::vector<doc::Block> restInitials(const OrderModel& first) const;
  std::vector<doc::Block> bottomInitialsForOrder(std::span<const OrderModel> orders,
                                                 std::span<const OrderDetailModel> lines) const;

  // ---- Purchases ------------------------------------------------------------
  struct PurchaseTotals {
    Money sum{};
    Money discount{};
    Money paid{};
    Money remaining{};
    bool operator==(const PurchaseTotals&) const = default;
  };
  PurchaseTotals purchaseTotals(std::span<const InventoryModel> purchases) const;
  // The paid part of a purchase: the stored stock-purchase payments (ledger
  // type 8) among the entries its cycle_ids name (read tolerantly).
  Money calculatePays(const InventoryModel& purchase) const;

  doc::Document getBaseReceiptForInventory(std::span<const InventoryModel> purchases) const;
  std::vector<doc::Page> ordersTableForInventory(std::span<const InventoryModel> purchases) const;
  std::vector<doc::Block> restInitialsForInventory(const InventoryModel& first) const;
  std::vector<doc::Block> bottomInitialsForInventory(std::span<const InventoryModel> purchases) const;

  const DocumentSources& sources() const { return sources_; }

private:
  // The heading of a statement: its first record's number and date, the
  // title, and the person named after the label.
  std::vector<doc::Block> statementHeader(std::optional<std::int64_t> number, const std::optional<Timestamp>& createdAt,
                                          const QString& title, const QString& personLabel,
                                          std::int64_t personId) const;
  // The sum of the stored entries (none deleted) with these ids, each entry
  // once, of any type or of `type` alone.
  Money ledgerSum(std::span<const std::int64_t> ids, std::optional<std::int64_t> type) const;

  DocumentSources sources_;
};

}  // namespace mezalo
