// The turnover by sale type over 20,000 invoices and 100,000 lines, timed in a plain loop in
// both runtimes; bench/wasm_bench.sh reports_invoices builds and runs it. SQLite's figure for
// the same GROUP BY is bench/reports_invoices_bench.cpp's.
#include <cstdio>

#include "loop_clock.hpp"
#include "reports_invoices_scenario.hpp"

int main() {
  vorlane::bench::TurnoverScenario scenario(20000);
  (void)scenario.build();  // warm-up
  const int runs = 5;
  std::size_t rows = 0;
  const auto t = vorlane::bench::timed([&] {
    for (int i = 0; i < runs; ++i) rows = scenario.build();
  });
  std::printf("turnover by sale type of 20000 invoices and 100000 lines (%zu rows): %.1f ms wall, %.1f ms cpu\n", rows, t.wall / runs,
              t.cpu / runs);
  const auto [ids, chunks] = vorlane::bench::TurnoverScenario(5000).loadQueries(5000);
  std::printf("5000 selected invoices load in %zu id queries and %zu line chunks\n", ids, chunks);
  return 0;
}
