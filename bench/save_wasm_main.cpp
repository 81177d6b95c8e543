// The save benchmark's scenario timed in a plain loop, for the WebAssembly build (Google
// Benchmark is not built for it); bench/wasm_bench.sh save builds and runs it under Node.
// Also builds natively, for a same-loop comparison.
#include <cstdio>
#include <memory>

#include "loop_clock.hpp"
#include "save_scenario.hpp"

int main() {
  using vorlane::bench::microsecondsPerRun;
  vorlane::bench::SaveScenario scenario(500);
  double build = 0, apply = 0;
  const int runs = 30;
  for (int i = 0; i < runs + 3; ++i) {
    scenario.editLine(i);
    vorlane::save::StorePlan plan(scenario.stores.core.stores());
    std::size_t lines = 0;
    bool saved = false;
    const double buildMs = microsecondsPerRun(1, [&](int) { lines = scenario.buildPatch(plan); }) / 1000;
    const double applyMs = microsecondsPerRun(1, [&](int) { saved = scenario.applyAnswer(plan); }) / 1000;
    if (lines != 500 || !saved) {
      std::printf("the nested save did not run\n");
      return 1;
    }
    if (i < 3) continue;  // warm-up
    build += buildMs;
    apply += applyMs;
  }
  std::printf("nested PATCH of a 500-line quotation: build %.2f ms, answer applied %.2f ms\n", build / runs, apply / runs);
  return 0;
}
