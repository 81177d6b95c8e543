// The cost of one round through the operation table, the path every corectl line and every
// call of the page takes.
#include <benchmark/benchmark.h>

#include "vorlane/api/ops.hpp"

namespace {

void BM_HandleLine(benchmark::State& state) {
  vorlane::api::Session session;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vorlane::api::handleLine(session, R"({"op":"version","args":[]})"));
  }
}
BENCHMARK(BM_HandleLine);

}  // namespace
