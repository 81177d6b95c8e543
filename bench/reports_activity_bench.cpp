// The seven activity cross-tabs over 10,000 appointments with 40,000 lines, and the contracts
// invoiced but not serviced over 5,000 contracts, in the process's CPU time (the machines are
// shared).
#include <benchmark/benchmark.h>

#include "reports_activity_scenario.hpp"

namespace {

void BM_ActivityCrossTabs(benchmark::State& state) {
  vorlane::bench::ActivityScenario scenario(10000);
  benchmark::DoNotOptimize(scenario.buildCrossTabs());  // warm-up
  for (auto _ : state) benchmark::DoNotOptimize(scenario.buildCrossTabs());
}
BENCHMARK(BM_ActivityCrossTabs)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ActivityCrossTabOverANewSelection(benchmark::State& state) {
  vorlane::bench::ActivityScenario scenario(10000);
  for (auto _ : state) benchmark::DoNotOptimize(scenario.buildCrossTabCold("activity-technician-by-analytic"));
}
BENCHMARK(BM_ActivityCrossTabOverANewSelection)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ContractInvoicedNotDone(benchmark::State& state) {
  vorlane::bench::InvoicedNotDoneScenario scenario(5000);
  benchmark::DoNotOptimize(scenario.build());
  for (auto _ : state) benchmark::DoNotOptimize(scenario.build());
}
BENCHMARK(BM_ContractInvoicedNotDone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
