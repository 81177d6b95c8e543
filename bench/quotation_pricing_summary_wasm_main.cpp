// The pricing summary of a 1,000-line quotation timed in a plain loop, for the WebAssembly
// build; `sh bench/wasm_bench.sh quotation_pricing_summary` builds and runs it under Node and
// natively with the same loop. Prints the wall and CPU time of one summary.
#include <cstdio>

#include "loop_clock.hpp"
#include "quotation_pricing_summary_scenario.hpp"

int main() {
  const vorlane::bench::PricingSummaryScenario scenario;
  constexpr int kRuns = 50;
  std::size_t groups = 0;
  for (int i = 0; i < 5; ++i) groups += scenario.summarize();  // warm up
  vorlane::bench::Best best;
  for (int round = 0; round < 5; ++round) {
    const auto t = vorlane::bench::timed([&] {
      for (int i = 0; i < kRuns; ++i) groups += scenario.summarize();
    });
    best.keep({t.wall / kRuns, t.cpu / kRuns});
  }
  if (groups == 0) return 1;
  std::printf("pricing summary of a quotation of %zu lines (%zu groups): best %.3f ms wall, %.3f ms CPU\n",
              scenario.lines.size(), scenario.summarize(), best.wall, best.cpu);
  return 0;
}
