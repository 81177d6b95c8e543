// The intervention returns over 20,000 candidate appointments and the counting of 5,000
// periodic plans over a year, timed in a plain loop in both runtimes; bench/wasm_bench.sh
// builds and runs it.
#include <cstdio>

#include "loop_clock.hpp"
#include "reports_stock_scenario.hpp"

int main() {
  vorlane::bench::InterventionReturnsScenario returns(500, 40);
  (void)returns.build(false);  // warm-up
  const int runs = 5;
  std::size_t rows = 0;
  auto t = vorlane::bench::timed([&] {
    for (int i = 0; i < runs; ++i) rows = returns.build(false);
  });
  std::printf("intervention returns over 20000 candidates, 2000 selected (%zu rows): %.1f ms wall, %.1f ms cpu\n", rows, t.wall / runs,
              t.cpu / runs);
  t = vorlane::bench::timed([&] {
    for (int i = 0; i < runs; ++i) rows = returns.build(true);
  });
  std::printf("intervention returns detailed over 20000 candidates (%zu rows): %.1f ms wall, %.1f ms cpu\n", rows, t.wall / runs,
              t.cpu / runs);
  vorlane::bench::PeriodicPlansScenario plans(5000);
  long long count = plans.countAll();  // warm-up
  t = vorlane::bench::timed([&] {
    for (int i = 0; i < runs; ++i) count = plans.countAll();
  });
  std::printf("planned occurrences of 5000 periodic plans over 2026 (%lld visits): %.1f ms wall, %.1f ms cpu\n", count, t.wall / runs,
              t.cpu / runs);
  return 0;
}
