// Bulk unavailabilities: 50 technicians over 365 days is 18,250 records, created, given
// their time slot and then the dialog's hour, in three batch passes of one command.
#include <benchmark/benchmark.h>

#include <memory>

#include "unavailability_scenario.hpp"

namespace {

using vorlane::bench::UnavailabilityScenario;

void BM_BulkUnavailabilities(benchmark::State& state) {
  const int technicians = static_cast<int>(state.range(0));
  const int days = static_cast<int>(state.range(1));
  const bool withHour = state.range(2) != 0;
  const vorlane::Value params = UnavailabilityScenario::params(technicians, days, withHour);
  for (auto _ : state) {
    state.PauseTiming();
    auto scenario = std::make_unique<UnavailabilityScenario>();
    state.ResumeTiming();
    const int created = scenario->createBulk(params);
    state.PauseTiming();
    if (created != technicians * days) state.SkipWithError("wrong number of records");
    scenario.reset();  // the stores' teardown is not the command's time
    state.ResumeTiming();
  }
  state.counters["records"] = technicians * days;
  state.SetComplexityN(static_cast<benchmark::IterationCount>(technicians) * days);
}
BENCHMARK(BM_BulkUnavailabilities)
    ->ArgNames({"technicians", "days", "hour"})
    ->Args({50, 365, 0})
    ->Args({50, 365, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// How the time grows with the number of records (the hour given).
BENCHMARK(BM_BulkUnavailabilities)
    ->ArgNames({"technicians", "days", "hour"})
    ->Args({10, 365, 1})
    ->Args({20, 365, 1})
    ->Args({50, 365, 1})
    ->Args({100, 365, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Complexity();

}  // namespace
