// The client account over 100,000 invoices and 100,000 receipt details, timed in a plain loop
// in both runtimes; bench/wasm_bench.sh reports builds and runs it. The SQLite figure for the
// same grouping and running sums is bench/reports_bench.cpp's.
#include <cstdio>

#include "loop_clock.hpp"
#include "reports_scenario.hpp"

int main() {
  vorlane::bench::ClientAccountScenario scenario(1000, 100);
  (void)scenario.build();  // warm-up
  const int runs = 5;
  std::size_t rows = 0;
  const auto t = vorlane::bench::timed([&] {
    for (int i = 0; i < runs; ++i) rows = scenario.build();
  });
  std::printf("client account of 1000 clients, 100000 invoices and 100000 details (%zu rows): %.1f ms wall, %.1f ms cpu\n", rows,
              t.wall / runs, t.cpu / runs);
  return 0;
}
