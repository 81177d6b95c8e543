// The pricing summary of a 1,000-line quotation with three levels of composites: the totals
// and the groups the calculations tab shows.
#include <benchmark/benchmark.h>

#include "quotation_pricing_summary_scenario.hpp"

namespace {

void BM_QuotationPricingSummary(benchmark::State& state) {
  const vorlane::bench::PricingSummaryScenario scenario;
  for (auto _ : state) benchmark::DoNotOptimize(scenario.summarize());
  state.counters["lines"] = static_cast<double>(scenario.lines.size());
}
BENCHMARK(BM_QuotationPricingSummary)->Unit(benchmark::kMicrosecond);

}  // namespace
