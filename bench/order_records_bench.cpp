// Reading order rows and order-line rows in bulk, as the order lists load
// them from the local tables: rows per second and the process's peak memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <vector>

#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"

namespace {

using mezalo::Json;

// The JSON text is parsed once, on the first call, and each call copies the result and sets a new
// id, so the rows differ in nothing else. Amounts come both as strings ("125000.00") and as
// numbers (9000), and delivery_address and cycle_ids are JSON text held inside strings.
Json orderRow(std::int64_t id) {
  static const Json base = Json::parse(R"({
    "id": 0, "order_number": 42, "user_id": 7, "order_amount": "125000.00", "coupon_discount_amount": "0.00",
    "coupon_discount_title": null, "payment_status": "unpaid", "order_status": "pending", "total_tax_amount": 9000,
    "payment_method": "3", "transaction_reference": "50000", "delivery_address_id": null, "delivery_man_id": null,
    "coupon_code": null, "order_note": "بدون پیاز", "order_type": "indoor", "checked": 0, "restaurant_id": 12,
    "table_number": 4, "deleted": 0, "created_at": "2024-03-01T10:20:30.000Z", "updated_at": "2024-03-01T10:25:00.000Z",
    "delivery_charge": 15000, "schedule_at": null, "callback": null, "otp": null, "pending": null, "accepted": null,
    "confirmed": null, "processing": null, "handover": null, "picked_up": null, "delivered": null, "canceled": null,
    "refund_requested": null, "refunded": null,
    "delivery_address": "{\"contact_person_name\":\"علی رضایی\",\"phone_number\":\"09120000000\"}",
    "scheduled": 0, "restaurant_discount_amount": 5000, "original_delivery_charge": "0.00", "failed": null,
    "adjusment": "0.00", "edited": 0, "zone_id": 1, "dm_tips": 0, "processing_time": null, "free_delivery_by": null,
    "refund_request_canceled": null, "cancellation_reason": null, "canceled_by": null, "tax_status": null,
    "coupon_created_by": null, "vehicle_id": null, "discount_on_product_by": "vendor", "distance": 0.0,
    "subscription_id": null, "cancellation_note": null, "tax_percentage": null, "delivery_instruction": null,
    "unavailable_item_note": null, "cutlery": 0, "additional_charge": 0.0, "partially_paid_amount": 50000,
    "order_proof": null, "is_guest": 0, "timestamp": 1710000000123, "cycle_ids": "[12,15]",
    "crm_wallet_amount": 0.0, "crm_wallet_id": 0, "update_code": 901
  })");
  Json row = base;
  row["id"] = id;
  return row;
}

// Built like orderRow from one shared base, but two fields vary: id and order_id.
Json lineRow(std::int64_t id) {
  static const Json base = [] {
    Json row = Json::object();
    row["id"] = 0;
    row["rest_id"] = 12;
    row["food_id"] = 12;
    row["order_id"] = 1;
    row["price"] = "85000.00";
    // The food, variation, add-on and variant fields hold JSON as text, so their structure can be
    // reached only by a second parse of the string.
    row["food_details"] =
        R"({"id":12,"name":"پیتزا مخصوص","description":"پنیر و قارچ","image":"a.png","category_id":2,"price":85000.0,"tax":9.0,"discount":0.0,"discount_type":"percent","available_time_starts":"10:00","available_time_ends":"23:00","restaurant_id":12,"restaurant_name":null,"restaurant_discount":null,"restaurant_status":1,"schedule_order":null,"avg_rating":0.0,"rating_count":0,"veg":0,"maximum_cart_quantity":null})";
    row["variation"] =
        R"([{"name":"اندازه","type":"single","min":1,"max":1,"values":[{"label":"بزرگ","optionPrice":20000,"defaultOptions":"true","product_usage":[]},{"label":"کوچک","optionPrice":0,"defaultOptions":"false","product_usage":[]}],"collections":[],"required":"on"}])";
    row["add_ons"] = R"([{"id":3,"name":"سس","price":5000.0,"quantity":2}])";
    row["discount_on_food"] = 0;
    row["discount_type"] = "amount";
    row["quantity"] = 2;
    row["tax_amount"] = "900";
    row["variant"] =
        R"([{"values":[{"label":"بزرگ","optionPrice":20000,"defaultOptions":"true","product_usage":[]}],"collections":null,"type":0}])";
    row["deleted"] = 0;
    row["created_at"] = "2024-03-01T10:20:30.000Z";
    row["updated_at"] = "2024-03-01T10:20:30.000Z";
    row["item_campaign_id"] = nullptr;
    row["total_add_on_price"] = 10000;
    row["update_code"] = 77;
    return row;
  }();
  Json row = base;
  row["id"] = id;
  // Integer division puts three consecutive ids on one order: 3, 4 and 5 give order 1, and 6, 7
  // and 8 give order 2. Counting starts at id 1, so order 0 gets just two lines, 1 and 2.
  row["order_id"] = id / 3;
  return row;
}

// The figure is the high-water mark of the whole process and never falls, so a benchmark run after
// a larger one reports at least that earlier peak. Run one alone with a filter to get its own
// figure.
double peakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The source rows are made before the timed loop, so building them is not measured, yet they stay
// alive throughout and count towards the peak memory.
template <class R>
void readRows(benchmark::State& state, Json (*makeRow)(std::int64_t)) {
  const auto count = static_cast<std::int64_t>(state.range(0));
  std::vector<Json> rows;
  rows.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) rows.push_back(makeRow(i + 1));
  for (auto _ : state) {
    // Made anew in each iteration, so the timing covers allocating the vector and destroying the
    // records as well as reading them.
    std::vector<R> records;
    records.reserve(rows.size());
    for (const auto& row : rows) {
      auto r = R::fromJson(row);
      if (!r) {
        // The first row that does not read ends the whole run with its message, and no counters
        // are set.
        state.SkipWithError(r.error().message.toStdString().c_str());
        return;
      }
      records.push_back(std::move(*r));
    }
    benchmark::DoNotOptimize(records.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
  // The library multiplies this count by the iterations and divides by the elapsed time: 200,000
  // rows at half a second per iteration give 400,000 per second.
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MiB"] = peakMemoryMiB();
}

void BM_ReadOrderRows(benchmark::State& state) { readRows<mezalo::OrderModel>(state, orderRow); }
// A fixed count of three keeps the library from calling the function again with growing iteration
// counts, which would rebuild all the source rows each time.
BENCHMARK(BM_ReadOrderRows)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadOrderLineRows(benchmark::State& state) { readRows<mezalo::OrderDetailModel>(state, lineRow); }
// Three times the order counts above, matching the three lines per order that lineRow gives.
BENCHMARK(BM_ReadOrderLineRows)->Arg(60'000)->Arg(600'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteOrderRows(benchmark::State& state) {
  const auto count = static_cast<std::int64_t>(state.range(0));
  std::vector<mezalo::OrderModel> orders;
  for (std::int64_t i = 0; i < count; ++i) orders.push_back(*mezalo::OrderModel::fromJson(orderRow(i + 1)));
  for (auto _ : state) {
    // Each result is a temporary freed at once, so the timing includes its destruction and memory
    // does not grow with the count.
    for (const auto& order : orders) benchmark::DoNotOptimize(order.toJson());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WriteOrderRows)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
