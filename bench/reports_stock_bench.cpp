// The intervention returns over 20,000 candidate appointments and the counting of 5,000
// periodic plans over a year.
#include <benchmark/benchmark.h>

#include "reports_stock_scenario.hpp"

namespace {

void BM_InterventionReturns(benchmark::State& state) {
  vorlane::bench::InterventionReturnsScenario scenario(500, 40);
  benchmark::DoNotOptimize(scenario.build(false));
  for (auto _ : state) benchmark::DoNotOptimize(scenario.build(state.range(0) != 0));
}
BENCHMARK(BM_InterventionReturns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PeriodicPlanOccurrences(benchmark::State& state) {
  vorlane::bench::PeriodicPlansScenario scenario(5000);
  for (auto _ : state) benchmark::DoNotOptimize(scenario.countAll());
}
BENCHMARK(BM_PeriodicPlanOccurrences)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
