/*
 * Decides which data the printed documents read. setDocumentData() stores a pointer, and
 * documentData() returns what it points to, or an object that answers with nothing loaded when the
 * pointer is null. Callers therefore get a usable reference before anything is installed.
 */
#include "printing/document_data.h"

namespace mezalo {

namespace {

// Nothing loaded: no restaurant, no configuration, no people, no records.
class NoDocumentData final : public DocumentData {
public:
  std::optional<RestaurantModel> restaurant() const override { return std::nullopt; }
  bool configLoaded() const override { return false; }
  std::optional<std::string> restaurantImageUrl() const override { return std::nullopt; }
  std::optional<std::string> ownerPhone() const override { return std::nullopt; }
  std::optional<std::string> tableDescription(std::int64_t) const override { return std::nullopt; }
  std::unordered_map<std::int64_t, std::optional<std::string>> menuItemNames() const override { return {}; }
  std::unordered_map<std::int64_t, std::int64_t> categoryOfFood() const override { return {}; }
  std::vector<PrinterModel> storedPrinters() const override { return {}; }
  std::optional<UserModel> person(std::int64_t) const override { return std::nullopt; }
  Money walletBalance(std::int64_t) const override { return Money(); }
  // The record queries succeed with empty lists, so a caller sees no records and not an error.
  Result<std::vector<FinancialCycleModel>> ledgerEntries(std::span<const std::int64_t>) const override {
    return std::vector<FinancialCycleModel>{};
  }
  std::string inventoryName(std::int64_t, std::string_view) const override { return {}; }
  Result<std::vector<VendorExpenseModel>> expensesAround(QDate, QDate) const override {
    return std::vector<VendorExpenseModel>{};
  }
  Result<std::vector<InventoryModel>> purchasesAround(QDate, QDate) const override {
    return std::vector<InventoryModel>{};
  }
  // The report period stays usable without data: today's Jalali date, taken as a whole year.
  JalaliDate reportDate() const override { return jalaliToday(); }
  std::string reportPeriodKind() const override { return kPeriodYear; }
  Result<std::vector<ReportOrder>> paidOrdersAround(QDate, QDate) const override { return std::vector<ReportOrder>{}; }
  Result<std::vector<OrderDetailModel>> orderLines(std::span<const std::int64_t>) const override {
    return std::vector<OrderDetailModel>{};
  }
};

// Not owned: the installed object must outlive its use, or be replaced with nullptr before it is
// destroyed.
const DocumentData* g_data = nullptr;

}  // namespace

const DocumentData& documentData() {
  // Built on the first call and kept until the program ends, so a reference to it stays valid
  // after other data is installed.
  static const NoDocumentData none;
  return g_data ? *g_data : none;
}

// Takes effect at the next documentData() call; references handed out earlier still point to the
// former object.
void setDocumentData(const DocumentData* data) { g_data = data; }

}  // namespace mezalo
