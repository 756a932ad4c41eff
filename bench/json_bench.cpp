// Reading and writing rows through the record conventions.
#include <benchmark/benchmark.h>

#include "util/record.h"

namespace {

// Each iteration parses one fixed JSON object into this struct and turns it back into JSON; the
// field table pairs each key with a member and a rule.
struct Row {
  std::optional<std::int64_t> id;
  std::int64_t price = 0;
  std::optional<std::string> name;
  std::optional<mezalo::Timestamp> created_at;
  MEZALO_RECORD(Row)
};

const mezalo::FieldTable<Row>& Row::fieldTable() {
  using namespace mezalo;
  // Built on the first call and reused by later ones.
  static const FieldTable<Row> t{
      field("id", &Row::id, rule::TypedWhole{}), field("price", &Row::price, rule::WholeMoney{}),
      field("name", &Row::name, rule::TypedText{}), field("created_at", &Row::created_at, rule::LenientDate{})};
  return t;
}

void BM_ReadWriteRow(benchmark::State& state) {
  // Made before the timed loop, so building it is not measured.
  const mezalo::Json row = {
      {"id", 12}, {"price", "12500.75"}, {"name", "پیتزا"}, {"created_at", "2024-03-01T10:20:30.000Z"}};
  for (auto _ : state) {
    auto r = Row::fromJson(row);
    benchmark::DoNotOptimize(r->toJson());
  }
  // One item is a whole round trip, a read plus a write.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadWriteRow);

}  // namespace

BENCHMARK_MAIN();
