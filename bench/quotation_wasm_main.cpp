// The quotation edit scenario timed in a plain loop, for the WebAssembly build (Google
// Benchmark is not built for it); bench/wasm_bench.sh quotation builds and runs it under
// Node. Also builds natively, for a same-loop comparison. Prints the wall time and the
// process's CPU time per edit: on a busy machine the second is the one that tells.
#include <chrono>
#include <cstdio>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "quotation_scenario.hpp"

namespace {

double cpuMs() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_DOUBLE({
    const u = process.cpuUsage();
    return (u.user + u.system) / 1000;
  });
#else
  return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

double wallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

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
