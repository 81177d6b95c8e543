// The save benchmark's scenario timed in a plain loop, for the WebAssembly build (Google
// Benchmark is not built for it); bench/wasm_bench.sh save builds and runs it under Node.
// Also builds natively, for a same-loop comparison.
#include <chrono>
#include <cstdio>
#include <memory>

#include "save_scenario.hpp"

int main() {
  vorlane::bench::SaveScenario scenario(500);
  double build = 0, apply = 0;
  const int runs = 30;
  for (int i = 0; i < runs + 3; ++i) {
    scenario.editLine(i);
    vorlane::save::StorePlan plan(scenario.stores.core.stores());
    const auto t0 = std::chrono::steady_clock::now();
    const std::size_t lines = scenario.buildPatch(plan);
    const auto t1 = std::chrono::steady_clock::now();
    const bool saved = scenario.applyAnswer(plan);
    const auto t2 = std::chrono::steady_clock::now();
    if (lines != 500 || !saved) {
      std::printf("the nested save did not run\n");
      return 1;
    }
    if (i < 3) continue;  // warm-up
    build += std::chrono::duration<double, std::milli>(t1 - t0).count();
    apply += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  std::printf("nested PATCH of a 500-line quotation: build %.2f ms, answer applied %.2f ms\n", build / runs, apply / runs);
  return 0;
}
