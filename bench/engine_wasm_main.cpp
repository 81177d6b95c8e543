// The engine benchmark's scenario timed in a plain loop, for the WebAssembly build (Google
// Benchmark is not built for it); bench/wasm_bench.sh engine builds and runs it under Node.
// Also builds natively, for a same-loop comparison.
#include <cstdio>

#include "engine_scenario.hpp"
#include "loop_clock.hpp"

using vorlane::bench::microsecondsPerRun;

int main() {
  {
    vorlane::bench::EngineScenario scenario(1000);
    microsecondsPerRun(200, [&](int i) { scenario.editOneLine(2 + i); });  // warm-up
    const double us = microsecondsPerRun(2000, [&](int i) { scenario.editOneLine(1000 + i); });
    std::printf("edit one line of 1000: %.1f us\n", us);
  }
  for (int lines : {250, 500, 1000, 2000}) {
    vorlane::bench::EngineScenario scenario(lines);
    scenario.recomputeAllLines();
    const double us = microsecondsPerRun(10, [&](int) { scenario.recomputeAllLines(); });
    std::printf("recompute all lines of %d: %.2f ms\n", lines, us / 1000);
  }
  return 0;
}
