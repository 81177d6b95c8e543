// One device edit on a client with 50 contracts and 2,000 devices: a price change (its
// contract and the client's total) and a move to another contract (every contract of the
// client, and their maintenance durations).
#include <benchmark/benchmark.h>

#include <memory>

#include "contracts_scenario.hpp"

namespace {

using vorlane::bench::ContractsScenario;

void BM_DevicePriceEdit(benchmark::State& state) {
  auto scenario = std::make_unique<ContractsScenario>();
  for (auto _ : state)
    if (!scenario->editPrice()) state.SkipWithError("edit refused");
  state.counters["devices"] = ContractsScenario::kDevices;
}
BENCHMARK(BM_DevicePriceEdit)->Unit(benchmark::kMillisecond);

void BM_DeviceContractMove(benchmark::State& state) {
  auto scenario = std::make_unique<ContractsScenario>();
  for (auto _ : state)
    if (!scenario->moveDevice()) state.SkipWithError("edit refused");
  state.counters["contracts"] = ContractsScenario::kContracts;
}
BENCHMARK(BM_DeviceContractMove)->Unit(benchmark::kMillisecond);

}  // namespace
