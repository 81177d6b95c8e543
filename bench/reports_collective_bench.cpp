// "Interventions à planifier" for 2,000 lodgings and 5 plannings over a year, in the process's
// CPU time (the machines are shared).
#include <benchmark/benchmark.h>

#include "reports_collective_scenario.hpp"

namespace {

void BM_CollectiveInterventionsToSchedule(benchmark::State& state) {
  vorlane::bench::CollectiveScenario scenario(2000);
  benchmark::DoNotOptimize(scenario.build());  // warm-up
  for (auto _ : state) benchmark::DoNotOptimize(scenario.build());
}
BENCHMARK(BM_CollectiveInterventionsToSchedule)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
