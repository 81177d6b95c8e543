// "Interventions à planifier" for 2,000 lodgings and 5 plannings over a year, timed in a plain
// loop in both runtimes; bench/wasm_bench.sh builds and runs it.
#include <cstdio>

#include "loop_clock.hpp"
#include "reports_collective_scenario.hpp"

int main() {
  const int runs = 5;
  vorlane::bench::CollectiveScenario scenario(2000);
  std::size_t rows = scenario.build();  // warm-up
  const auto t = vorlane::bench::timed([&] {
    for (int i = 0; i < runs; ++i) rows = scenario.build();
  });
  std::printf("interventions to schedule, 2000 lodgings and 5 plannings over a year (%zu rows): %.1f ms wall, %.1f ms cpu\n", rows,
              t.wall / runs, t.cpu / runs);
  return 0;
}
