// The lock benchmark's page timed in a plain loop, for the WebAssembly build (Google
// Benchmark is not built for it); bench/wasm_bench.sh locks builds and runs it under Node,
// and natively for a same-loop comparison.
#include <cstdio>

#include "locks_scenario.hpp"
#include "loop_clock.hpp"

int main() {
  vorlane::bench::LocksScenario scenario;
  std::size_t cells = 0;
  for (int i = 0; i < 200; ++i) cells += scenario.resolvePage().size();  // warm-up
  const int runs = 2000;
  const double us = vorlane::bench::microsecondsPerRun(runs, [&](int) { cells += scenario.resolvePage().size(); });
  std::printf("50 rows x 20 columns of quotation lines: %.1f us per page (%zu cells)\n", us, cells / (runs + 200));
  return 0;
}
