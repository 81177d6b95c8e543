// The seven activity cross-tabs over 10,000 appointments with 40,000 lines, and the contracts
// invoiced but not serviced over 5,000 contracts, timed in a plain loop in both runtimes;
// bench/wasm_bench.sh builds and runs it.
#include <cstdio>

#include "loop_clock.hpp"
#include "reports_activity_scenario.hpp"

int main() {
  const int runs = 5;
  {
    vorlane::bench::ActivityScenario scenario(10000);
    std::size_t rows = scenario.buildCrossTabs();  // warm-up
    const auto t = vorlane::bench::timed([&] {
      for (int i = 0; i < runs; ++i) rows = scenario.buildCrossTabs();
    });
    std::printf("seven activity cross-tabs of 10000 appointments, 40000 lines (%zu rows): %.1f ms wall, %.1f ms cpu\n", rows, t.wall / runs,
                t.cpu / runs);
    const auto cold = vorlane::bench::timed([&] {
      for (int i = 0; i < runs; ++i) rows = scenario.buildCrossTabCold("activity-technician-by-analytic");
    });
    std::printf("one cross-tab over a new selection (%zu rows): %.1f ms wall, %.1f ms cpu\n", rows, cold.wall / runs, cold.cpu / runs);
  }
  {
    vorlane::bench::InvoicedNotDoneScenario scenario(5000);
    std::size_t rows = scenario.build();
    const auto t = vorlane::bench::timed([&] {
      for (int i = 0; i < runs; ++i) rows = scenario.build();
    });
    std::printf("contracts invoiced not done over 5000 contracts (%zu rows): %.1f ms wall, %.1f ms cpu\n", rows, t.wall / runs, t.cpu / runs);
  }
  return 0;
}
