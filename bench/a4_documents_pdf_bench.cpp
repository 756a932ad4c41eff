// The A4 documents at a busy restaurant's scale: the invoice of a catering
// order of 150 lines (every other one with add-ons, every fifth with choices),
// the sales statement of a company account's year (700 orders, 2,100 lines,
// paid through a ledger of 20,000 entries) and the purchase statement of the
// main supplier's year (1,500 purchases against the same ledger). First the
// page models (core), then the PDF with the fonts already loaded (the
// module's renderer, offscreen). Counters: "pages" of the model, "bytes" of
// the PDF.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>

#include "pdf_bench_support.h"
#include "printing/pdf_renderer.h"
#include "printing/receipt.h"
#include "printing/receipt_user.h"
#include "records/orders/order_codes.h"
#include "support/document_fixture.h"

namespace {

using namespace mezalo;

constexpr int kInvoiceLines = 150;
constexpr int kStatementOrders = 700;
constexpr int kLinesPerOrder = 3;
constexpr int kPurchases = 1500;
constexpr int kLedgerEntries = 20000;

testing_support::DocumentCase& restaurant() {
  static testing_support::DocumentCase c = [] {
    auto out = testing_support::cafeDocuments();
    // The invoice's order.
    out.lines().clear();
    for (int i = 0; i < kInvoiceLines; ++i) {
      auto line =
          testing_support::orderLine(100 + i, "غذای شماره " + std::to_string(i + 1), 80000 + 500 * i, 1 + i % 4);
      line.id = 5000 + i;
      if (i % 5 == 0) testing_support::chooseOptions(line, {"بزرگ", "نان سنگک"});
      if (i % 2 == 0)
        line.add_ons = std::vector<AddOns>{testing_support::addOn("سس مخصوص سرآشپز", 15000, 1),
                                           testing_support::addOn("پنیر پیتزای اضافه", 25000, 2),
                                           testing_support::addOn("قارچ تازه", 10000, std::nullopt)};
      out.lines().push_back(line);
    }
    // The ledger: every order and purchase is paid by an entry of its own.
    std::vector<FinancialCycleModel> ledger;
    for (int i = 0; i < kLedgerEntries; ++i)
      ledger.push_back(testing_support::ledgerEntry(i + 1, i % 2 == 0 ? 8 : 2, 50000 + i));
    out.sources.ledgerEntries = testing_support::ledgerOf(std::move(ledger));
    // The stored lines of the statement's orders.
    for (int o = 0; o < kStatementOrders; ++o)
      for (int l = 0; l < kLinesPerOrder; ++l) {
        auto line = testing_support::orderLine(l + 1, "پیتزا مخصوص", 120000 + 1000 * l, 1 + l);
        line.id = 100000 + o * kLinesPerOrder + l;
        line.order_id = 200000 + o;
        if (l == 0) line.add_ons = std::vector<AddOns>{testing_support::addOn("سس اضافه", 10000, 1)};
        out.storedLines.push_back(line);
      }
    for (int i = 0; i < 50; ++i) out.items[i] = {"کالای انبار " + std::to_string(i), "برند نمونه", "کیلوگرم"};
    return out;
  }();
  c.bind();
  return c;
}

std::vector<OrderModel>& statementOrders() {
  static std::vector<OrderModel> orders = [] {
    std::vector<OrderModel> out;
    for (int o = 0; o < kStatementOrders; ++o) {
      OrderModel order;
      order.id = 200000 + o;
      order.userId = 31;
      order.orderAmount = Money::whole(500000 + o);
      order.paymentStatus = o % 3 == 0 ? "paid" : "unpaid";
      if (o % 3 != 0) order.cycleIds = CycleIdList{2 * o + 2, 2 * o + 4};
      order.createdAt = Timestamp::parse("2024-03-24T05:37:00Z");
      out.push_back(order);
    }
    return out;
  }();
  return orders;
}

std::vector<InventoryModel>& purchases() {
  static std::vector<InventoryModel> out = [] {
    std::vector<InventoryModel> list;
    for (int i = 0; i < kPurchases; ++i) {
      InventoryModel p;
      p.id = 70000 + i;
      p.item_id = i % 50;
      p.seller_id = 40;
      p.amount = 2.5 + i % 7;
      p.unit_price = Money::whole(40000);
      p.total_price = Money::whole(100000 + i);
      p.total_discount = Money::whole(i % 4 == 0 ? 5000 : 0);
      p.cycle_ids = "[" + std::to_string(2 * i + 1) + ", " + std::to_string(2 * i + 3) + "]";
      p.created_at = Timestamp::parse("2024-03-24T05:37:00Z");
      list.push_back(p);
    }
    return list;
  }();
  return out;
}

doc::Document invoiceModel() {
  auto& c = restaurant();
  return doc::Document{Receipt::_ordersTable(c.order(), c.lines(), c.sources)};
}

doc::Document salesModel() {
  auto& c = restaurant();
  const ReceiptUser user(c.sources);
  std::vector<std::int64_t> ids;
  for (const OrderModel& o : statementOrders()) ids.push_back(*o.id);
  return user.getBaseReceiptForOrder(statementOrders(), c.sources.linesOfOrders(ids));
}

doc::Document purchasesModel() { return ReceiptUser(restaurant().sources).getBaseReceiptForInventory(purchases()); }

void modelBench(benchmark::State& state, doc::Document (*build)()) {
  std::size_t pages = 0;
  for (auto _ : state) {
    auto d = build();
    pages = d.pages.size();
    benchmark::DoNotOptimize(d);
  }
  state.counters["pages"] = static_cast<double>(pages);
}

void BM_InvoiceModel(benchmark::State& state) { modelBench(state, invoiceModel); }
BENCHMARK(BM_InvoiceModel)->Unit(benchmark::kMillisecond);
void BM_SalesStatementModel(benchmark::State& state) { modelBench(state, salesModel); }
BENCHMARK(BM_SalesStatementModel)->Unit(benchmark::kMillisecond);
void BM_PurchaseStatementModel(benchmark::State& state) { modelBench(state, purchasesModel); }
BENCHMARK(BM_PurchaseStatementModel)->Unit(benchmark::kMillisecond);

void BM_InvoicePdf(benchmark::State& state) { bench_support::pdfBench(state, invoiceModel); }
BENCHMARK(BM_InvoicePdf)->Unit(benchmark::kMillisecond);
void BM_SalesStatementPdf(benchmark::State& state) { bench_support::pdfBench(state, salesModel); }
BENCHMARK(BM_SalesStatementPdf)->Unit(benchmark::kMillisecond);
void BM_PurchaseStatementPdf(benchmark::State& state) { bench_support::pdfBench(state, purchasesModel); }
BENCHMARK(BM_PurchaseStatementPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::runPdfBenchmarks(argc, argv); }
