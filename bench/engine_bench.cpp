// The rule engine on a 1,000-line document: one field edit of one line (cascade, log reads,
// guarded totals over every line), and a command that changes every line in one
// transaction, which stays linear because the transaction log is indexed.
#include <benchmark/benchmark.h>

#include "engine_scenario.hpp"

namespace {

void BM_EditOneLineOfDocument(benchmark::State& state) {
  vorlane::bench::EngineScenario scenario(static_cast<int>(state.range(0)));
  double quantity = 1;
  for (auto _ : state) {
    quantity += 1;
    if (!scenario.editOneLine(quantity)) state.SkipWithError("edit failed");
  }
  benchmark::DoNotOptimize(scenario.total());
}
BENCHMARK(BM_EditOneLineOfDocument)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RecomputeAllLines(benchmark::State& state) {
  vorlane::bench::EngineScenario scenario(static_cast<int>(state.range(0)));
  for (auto _ : state) scenario.recomputeAllLines();
  benchmark::DoNotOptimize(scenario.total());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RecomputeAllLines)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
