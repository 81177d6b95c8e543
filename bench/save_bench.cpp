// The nested save of a 500-line quotation with one line edited: building its PATCH (the
// gate over the aggregate, the guard's count answered, the header and its whole collection)
// and applying the answer.
#include <benchmark/benchmark.h>

#include "save_scenario.hpp"

namespace {

void BM_BuildNestedPatch(benchmark::State& state) {
  vorlane::bench::SaveScenario scenario(static_cast<int>(state.range(0)));
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scenario.editLine(++round);
    auto plan = std::make_unique<vorlane::save::StorePlan>(scenario.stores.core.stores());
    state.ResumeTiming();
    if (scenario.buildPatch(*plan) != static_cast<std::size_t>(state.range(0))) state.SkipWithError("no PATCH");
    state.PauseTiming();
    if (!scenario.applyAnswer(*plan)) state.SkipWithError("not saved");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildNestedPatch)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ApplyNestedPatchAnswer(benchmark::State& state) {
  vorlane::bench::SaveScenario scenario(static_cast<int>(state.range(0)));
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scenario.editLine(++round);
    auto plan = std::make_unique<vorlane::save::StorePlan>(scenario.stores.core.stores());
    if (scenario.buildPatch(*plan) == 0) state.SkipWithError("no PATCH");
    state.ResumeTiming();
    if (!scenario.applyAnswer(*plan)) state.SkipWithError("not saved");
  }
}
BENCHMARK(BM_ApplyNestedPatchAnswer)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
