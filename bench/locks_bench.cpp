// Resolving a table page of 50 quotation lines × 20 columns in one batch.
#include <benchmark/benchmark.h>

#include "locks_scenario.hpp"

namespace {

void BM_QuotationLinePage(benchmark::State& state) {
  vorlane::bench::LocksScenario scenario;
  for (auto _ : state) benchmark::DoNotOptimize(scenario.resolvePage());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_QuotationLinePage)->Unit(benchmark::kMicrosecond);

}  // namespace
