// Saving and reopening a large order at the counter: building the `orders`
// row, the `order_details` rows and the cart elements of a 200-line order
// from its cart, loading those lines back into a cart for editing, and the
// whole round through the local database (OrderController::placeOrder, then
// getOrderEdit and the loading).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "controllers/orders/order_cart.h"
#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_edit_loader.h"
#include "controllers/orders/order_submission.h"
#include "core/controllers/orders/cart_doubles.h"
#include "records/orders/place_order_body.h"

namespace {

using namespace cart_test;

constexpr int kMenuItems = 40;
constexpr int kAddOns = 8;
constexpr std::size_t kProductLines = 200;
constexpr std::int64_t kOrderId = 1716238800000;

MenuContext benchMenu() {
  MenuContext m;
  m.tax = 9;
  for (int i = 0; i < kMenuItems; ++i) {
    std::optional<std::vector<Variations>> groups;
    if (i % 3 == 2)
      groups = std::vector<Variations>{
          valueGroup("اندازه", {option("بزرگ", 3000), option("متوسط", 1500), option("کوچک", 0)}),
          valueGroup("افزودنی", {option("پنیر", 1500), option("قارچ", 500), option("سس", 700)}, true)};
    m.menu.push_back(item(i + 1, "غذای نمونه", 5000 + 250 * i, i % 4 == 0 ? 10 : 0, i % 8 == 0 ? "percent" : "amount",
                          std::move(groups)));
  }
  for (int i = 0; i < kAddOns; ++i) m.addOnList.push_back(addOn(100 + i, "افزودنی", 500 + 100 * i));
  return m;
}

// 200 product lines (a third with a choice), every fourth with one or two add-ons under it.
std::unique_ptr<OrderCart> bigCart(MenuContext& menu, ScriptedChooser& chooser) {
  auto cart = std::make_unique<OrderCart>(menu, chooser);
  cart->setShownProducts(menu.menu);
  std::size_t products = 0;
  for (int n = 0; products < kProductLines; ++n) {
    const int at = n % kMenuItems;
    const ProductModel& p = menu.menu[static_cast<std::size_t>(at)];
    const std::size_t before = cart->lines().size();
    if (p.variations) {
      cart->_addVariant(at, *p.variations,
                        {valueChoice({p.variations->at(0).values[static_cast<std::size_t>(n) % 3]}),
                         valueChoice({p.variations->at(1).values[0], p.variations->at(1).values[2]})});
    } else {
      // Each plain tap a line of its own: the item's earlier line has add-ons or a count.
      cart->_addProduct(at, true);
    }
    if (cart->lines().size() == before) {
      // The tap added to an existing line; give that line an add-on so the next one starts anew.
      const int last = static_cast<int>(cart->lines().size()) - 1;
      if (cart->selectedRow() != last) cart->_selectRow(last);
      cart->_addAddOns(n % kAddOns);
      continue;
    }
    ++products;
    if (n % 4 == 0) {
      const int last = static_cast<int>(cart->lines().size()) - 1;
      if (cart->selectedRow() != last) cart->_selectRow(last);
      cart->_addAddOns(n % kAddOns, 1 + n % 2);
      if (n % 8 == 0) cart->_addAddOns((n + 3) % kAddOns);
    }
  }
  cart->setPercentDiscount(true);
  cart->typeDiscount(QStringLiteral("5"));
  return cart;
}

OrderSubmissionInput inputFor(std::int64_t id) {
  OrderSubmissionInput in;
  in.orderId = id;
  in.restaurantId = 7;
  in.taxRate = 9;
  return in;
}

void BM_BuildOrder200Lines(benchmark::State& state) {
  MenuContext menu = benchMenu();
  ScriptedChooser chooser;
  auto cart = bigCart(menu, chooser);
  std::size_t lineRows = 0;
  for (auto _ : state) {
    OrderSubmission order = buildOrderSubmission(*cart, inputFor(kOrderId));
    lineRows = order.lineRows.size();
    benchmark::DoNotOptimize(order.row);
  }
  state.counters["cart_lines"] = static_cast<double>(cart->lines().size());
  state.counters["line_rows"] = static_cast<double>(lineRows);
}
BENCHMARK(BM_BuildOrder200Lines)->Unit(benchmark::kMicrosecond);

// The stored lines as the order controller reads them, loaded into a new cart
// for editing and totalled.
void BM_LoadOrder200LinesForEditing(benchmark::State& state) {
  MenuContext menu = benchMenu();
  ScriptedChooser chooser;
  auto cart = bigCart(menu, chooser);
  const OrderSubmission order = buildOrderSubmission(*cart, inputFor(kOrderId));
  std::vector<OrderDetailModel> stored;
  for (const Json& row : order.lineRows) {
    auto line = OrderDetailModel::fromJson(row);
    if (!line) {
      state.SkipWithError("a line does not read back");
      return;
    }
    stored.push_back(std::move(*line));
  }
  std::size_t lines = 0;
  for (auto _ : state) {
    OrderCart edited(menu, chooser);
    edited.setTypedDiscount(true);
    edited.setDiscountValue(cart->totals().discountAmount);
    restoreOrderLines(edited, menu, stored);
    edited._calculate(true);
    lines = edited.lines().size();
    benchmark::DoNotOptimize(edited.totals().payableAmount);
  }
  state.counters["cart_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_LoadOrder200LinesForEditing)->Unit(benchmark::kMicrosecond);

// The whole round through a fresh local database: placeOrder (row, lines and
// request in one transaction), getOrderEdit, and the loading into a cart.
void BM_SaveAndReopen200LinesThroughTheDatabase(benchmark::State& state) {
  MenuContext menu = benchMenu();
  ScriptedChooser chooser;
  auto cart = bigCart(menu, chooser);
  const OrderSubmission order = buildOrderSubmission(*cart, inputFor(kOrderId));
  const Json cartJson = PlaceOrderBody::cartOf(order.cart);
  // A fresh database each round, made and dropped outside the timing.
  struct Round {
    QTemporaryDir dir;
    DatabaseHelper db{dir.path() + QStringLiteral("/orders.db")};
    OrderController orders{db};
  };
  std::unique_ptr<Round> round;
  for (auto _ : state) {
    state.PauseTiming();
    round.reset();
    round = std::make_unique<Round>();
    if (!round->db.initializeDatabase()) {
      state.SkipWithError("open failed");
      return;
    }
    state.ResumeTiming();
    OrderController& orders = round->orders;
    if (!orders.placeOrder(order.row, cartJson, order.lineRows)) {
      state.SkipWithError("placeOrder failed");
      return;
    }
    if (!orders.getOrderEdit(kOrderId)) {
      state.SkipWithError("getOrderEdit failed");
      return;
    }
    OrderCart edited(menu, chooser);
    restoreOrderLines(edited, menu, orders.orderDetails());
    edited._calculate(true);
    benchmark::DoNotOptimize(edited.totals().payableAmount);
  }
  round.reset();
}
BENCHMARK(BM_SaveAndReopen200LinesThroughTheDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
