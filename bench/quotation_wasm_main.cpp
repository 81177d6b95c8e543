// The quotation edit scenario timed in a plain loop, for the WebAssembly build (Google
// Benchmark is not built for it); bench/wasm_bench.sh quotation builds and runs it under
// Node. Also builds natively, for a same-loop comparison. Prints the wall time and the
// process's CPU time per edit: on a busy machine the second is the one that tells.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "loop_clock.hpp"
#include "quotation_scenario.hpp"

namespace {

using vorlane::bench::cpuMs;
using vorlane::bench::wallMs;

}  // namespace

int main() {
  vorlane::bench::QuotationScenario scenario;
  constexpr int kEdits = 200;
  for (int i = 0; i < 20; ++i) scenario.editSalePrice();  // warm up
  double bestWall = 1e300, bestCpu = 1e300;
  for (int round = 0; round < 5; ++round) {
    const double wall0 = wallMs(), cpu0 = cpuMs();
    for (int i = 0; i < kEdits; ++i) {
      if (!scenario.editSalePrice()) return 1;
      scenario.engine.clearRecentTransactions();
    }
    const double wall = (wallMs() - wall0) / kEdits, cpu = (cpuMs() - cpu0) / kEdits;
    if (wall < bestWall) bestWall = wall;
    if (cpu < bestCpu) bestCpu = cpu;
  }
  std::printf("quotation of %zu lines, one sale price edit: best %.3f ms wall, %.3f ms CPU\n", scenario.lineCount(),
              bestWall, bestCpu);
  return 0;
}
