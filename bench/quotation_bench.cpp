// One sale price typed on a plain line of a 1,000-line quotation with three levels of
// composites: the line's price chain and one recomputation of the whole quotation.
#include <benchmark/benchmark.h>

#include "quotation_scenario.hpp"

namespace {

void BM_QuotationSalePriceEdit(benchmark::State& state) {
  vorlane::bench::QuotationScenario scenario;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scenario.editSalePrice());
    scenario.engine.clearRecentTransactions();
  }
  state.counters["lines"] = static_cast<double>(scenario.lineCount());
}
BENCHMARK(BM_QuotationSalePriceEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
