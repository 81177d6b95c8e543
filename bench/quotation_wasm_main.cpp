// The quotation edit scenario timed in a plain loop, for the WebAssembly build (Google
// Benchmark is not built for it); bench/wasm_bench.sh quotation builds and runs it under
// Node. Also builds natively, for a same-loop comparison. Prints the wall time and the
// process's CPU time per edit: on a busy machine the second is the one that tells.
#include <cstdio>

#include "loop_clock.hpp"
#include "quotation_scenario.hpp"

namespace {

using vorlane::bench::Best;
using vorlane::bench::timed;

}  // namespace

int main() {
  vorlane::bench::QuotationScenario scenario;
  constexpr int kEdits = 200;
  for (int i = 0; i < 20; ++i) scenario.editSalePrice();  // warm up
  Best best;
  for (int round = 0; round < 5; ++round) {
    bool edited = true;
    const auto t = timed([&] {
      for (int i = 0; i < kEdits && edited; ++i) {
        edited = scenario.editSalePrice();
        scenario.engine.clearRecentTransactions();
      }
    });
    if (!edited) return 1;
    best.keep({t.wall / kEdits, t.cpu / kEdits});
  }
  std::printf("quotation of %zu lines, one sale price edit: best %.3f ms wall, %.3f ms CPU\n", scenario.lineCount(),
              best.wall, best.cpu);
  return 0;
}
