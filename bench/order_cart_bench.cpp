// The order cart at the counter: one run of the totals over a 500-line cart
// with add-ons and variation choices, and 1,000 successive cart operations
// on such a cart (each ends with a run of the totals, as on screen).
#include <benchmark/benchmark.h>

#include <memory>

#include "controllers/orders/order_cart.h"
#include "core/controllers/orders/cart_doubles.h"

namespace {

using namespace cart_test;

constexpr int kMenuItems = 60;  // every third with option groups, every fifth with a tray
constexpr int kAddOns = 12;
constexpr std::size_t kCartLines = 500;

MenuContext benchMenu() {
  MenuContext m;
  m.tax = 9;
  for (int i = 0; i < kMenuItems; ++i) {
    const std::int64_t id = i + 1;
    std::optional<std::vector<Variations>> groups;
    if (i % 5 == 4) {
      groups = std::vector<Variations>{trayGroup("سینی", {trayItem(1, 1), trayItem(2, 2, 10.0), trayItem(3, 1)})};
    } else if (i % 3 == 2) {
      groups = std::vector<Variations>{
          valueGroup("اندازه", {option("بزرگ", 3000), option("متوسط", 1500), option("کوچک", 0)}),
          valueGroup("افزودنی", {option("پنیر", 1500), option("قارچ", 500), option("سس", 700)}, true)};
    }
    m.menu.push_back(item(id, "غذای نمونه", 5000 + 250 * i, i % 4 == 0 ? 10 : 0, i % 8 == 0 ? "percent" : "amount",
                          std::move(groups)));
  }
  for (int i = 0; i < kAddOns; ++i) m.addOnList.push_back(addOn(100 + i, "افزودنی", 500 + 100 * i));
  return m;
}

std::vector<Variant> choiceFor(const ProductModel& p, int salt) {
  std::vector<Variant> out;
  for (const Variations& g : *p.variations) {
    if (g.type == VariationType::collection) {
      out.push_back(trayChoice({trayItem(1, 1 + salt % 3), trayItem(2, 2, 10.0), trayItem(3, salt % 2)}));
    } else {
      out.push_back(valueChoice({g.values[static_cast<std::size_t>(salt) % g.values.size()]}));
    }
  }
  return out;
}

// A cart of 500 lines: plain lines, lines with a choice, and every fourth
// product line with one or two add-ons under it.
std::unique_ptr<OrderCart> fullCart(MenuContext& menu, ScriptedChooser& chooser) {
  auto cart = std::make_unique<OrderCart>(menu, chooser);
  cart->setShownProducts(menu.menu);
  cart->setClubOn(true);
  for (int n = 0; cart->lines().size() < kCartLines; ++n) {
    const int at = n % kMenuItems;
    const ProductModel& p = menu.menu[static_cast<std::size_t>(at)];
    if (p.variations) {
      cart->_addVariant(at, *p.variations, choiceFor(p, n));
    } else {
      cart->_addProduct(at, true);
    }
    if (n % 4 == 0) {
      const int last = static_cast<int>(cart->lines().size()) - 1;
      if (cart->selectedRow() != last) cart->_selectRow(last);
      cart->_addAddOns(n % kAddOns, 1 + n % 2);
      if (n % 8 == 0) cart->_addAddOns((n + 5) % kAddOns);
    }
  }
  return cart;
}

void BM_CalculateFullCart(benchmark::State& state) {
  MenuContext menu = benchMenu();
  ScriptedChooser chooser;
  auto cart = fullCart(menu, chooser);
  for (auto _ : state) {
    cart->_calculate(false);
    benchmark::DoNotOptimize(cart->totals().payableAmount);
  }
  state.counters["lines"] = static_cast<double>(cart->lines().size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cart->lines().size()));
}
BENCHMARK(BM_CalculateFullCart);

// The pure totals over the same lines, without writing the quantity texts.
void BM_TotalsOnlyFullCart(benchmark::State& state) {
  MenuContext menu = benchMenu();
  ScriptedChooser chooser;
  auto cart = fullCart(menu, chooser);
  const TotalsInput input{.discount = Money(), .taxRate = 9, .club = nullptr, .clubOn = true};
  for (auto _ : state) {
    TotalsResult r = calculateTotals(cart->lines(), input, cart->totals());
    benchmark::DoNotOptimize(r.panel.payableAmount);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cart->lines().size()));
}
BENCHMARK(BM_TotalsOnlyFullCart);

// 1,000 successive operations on a full cart: plus, minus (removing lines of
// count 1 with their add-ons), a new line or a tap on a plain item, an add-on
// under a chosen line, and a change of a line's choice.
void BM_ThousandOperations(benchmark::State& state) {
  MenuContext menu = benchMenu();
  ScriptedChooser chooser;
  for (auto _ : state) {
    state.PauseTiming();
    auto cart = fullCart(menu, chooser);
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) {
      const int size = static_cast<int>(cart->lines().size());
      if (size == 0) break;
      const int at = (i * 37) % size;
      switch (i % 5) {
        case 0:
          cart->_addProductAddon(at);
          break;
        case 1:
          cart->_removeProductAddon(at);  // removes a line of count 1, with its add-ons
          break;
        case 2: {
          const int shown = (i * 7) % kMenuItems;
          const ProductModel& p = menu.menu[static_cast<std::size_t>(shown)];
          if (p.variations)
            cart->_addVariant(shown, *p.variations, choiceFor(p, i));
          else
            cart->_addProduct(shown);
          break;
        }
        case 3: {
          const int row = cart->lines()[static_cast<std::size_t>(at)].isAddOnLine() ? cart->productLineOf(at) : at;
          if (cart->selectedRow() != row) cart->_selectRow(row);
          cart->_addAddOns(i % kAddOns);
          break;
        }
        case 4: {
          const SelectedFood& line = cart->lines()[static_cast<std::size_t>(at)];
          const ProductModel* p = menu.productById(line.id);
          if (!line.isAddOnLine() && p && p->variations) cart->_changeVariant(at, *p->variations, choiceFor(*p, i));
          break;
        }
      }
    }
    benchmark::DoNotOptimize(cart->totals().payableAmount);
    state.PauseTiming();
    cart.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandOperations)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
