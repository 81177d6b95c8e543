// The client account over 100,000 invoices and 100,000 receipt details beside SQLite doing the
// same work on the same rows: per client, the entries up to the stop date in date order with
// running debit, credit and balance, and the client totals.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "reports_scenario.hpp"

namespace {

// Times two ways of producing one client account: the first benchmark calls the scenario's build,
// the second fills an in-memory SQLite table with the same dates, numbers and amounts and steps
// through a window query. The insert loops here repeat the formulas of the scenario's constructor,
// so both have to change together or the two figures stop describing the same work. Filling the
// data and one warm-up run come before each timed loop and are not counted.
constexpr int CLIENTS = 1000, PER_CLIENT = 100;

void BM_ClientAccountBuild(benchmark::State& state) {
  vorlane::bench::ClientAccountScenario scenario(CLIENTS, PER_CLIENT);
  benchmark::DoNotOptimize(scenario.build());  // warm-up: the first build grows the heap
  for (auto _ : state) benchmark::DoNotOptimize(scenario.build());
}
BENCHMARK(BM_ClientAccountBuild)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", error);
    sqlite3_free(error);
  }
}

void BM_ClientAccountSqlite(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  exec(db, "CREATE TABLE entry(client TEXT, date TEXT, number TEXT, debit REAL, credit REAL, seq INTEGER)");
  exec(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO entry VALUES(?,?,?,?,?,?)", -1, &insert, nullptr);
  int seq = 0;
  for (int c = 0; c < CLIENTS; ++c)
    for (int k = 0; k < PER_CLIENT; ++k) {
      const std::string client = "c" + std::to_string(c), n = std::to_string(c) + "-" + std::to_string(k);
      const double amount = 100.0 + k;
      const bool credit = k % 10 == 0;
      // Row 0 is the invoice, row 1 the receipt dated one step later under the same number. For c
      // = 0, k = 1 that gives a debit of 101 on 2025-01-04 and a credit of 51 on 2025-01-05; when
      // k is a multiple of ten, row 0 is a credit instead.
      const std::string rows[2][2] = {{vorlane::bench::ClientAccountScenario::day(k * 3 + c), "F" + n},
                                      {vorlane::bench::ClientAccountScenario::day(k * 3 + c + 1), "F" + n}};
      for (int r = 0; r < 2; ++r) {
        sqlite3_bind_text(insert, 1, client.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, rows[r][0].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, rows[r][1].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 4, r == 0 ? (credit ? 0 : amount) : 0);
        sqlite3_bind_double(insert, 5, r == 0 ? (credit ? amount : 0) : 50.0 + k);
        sqlite3_bind_int(insert, 6, seq++);
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
    }
  sqlite3_finalize(insert);
  exec(db, "COMMIT");
  sqlite3_stmt* query = nullptr;
  // WHERE applies before the windows, so balance and totals cover just the entries up to the stop
  // date. seq settles the order within a date, which keeps the running sum repeatable: c0 goes
  // 100, 150, then 49 after the debit of 101.
  sqlite3_prepare_v2(db,
                     "SELECT client, date, number, debit, credit,"
                     " SUM(credit - debit) OVER (PARTITION BY client ORDER BY date, seq ROWS UNBOUNDED PRECEDING),"
                     " SUM(debit) OVER (PARTITION BY client), SUM(credit) OVER (PARTITION BY client)"
                     " FROM entry WHERE date <= '2025-12-31' ORDER BY client, date, seq",
                     -1, &query, nullptr);
  auto run = [&] {
    std::size_t rows = 0;
    while (sqlite3_step(query) == SQLITE_ROW) ++rows;
    sqlite3_reset(query);
    return rows;
  };
  benchmark::DoNotOptimize(run());  // warm-up, as the core's
  for (auto _ : state) {
    benchmark::DoNotOptimize(run());
  }
  // The statement has to go first: sqlite3_close returns SQLITE_BUSY while a prepared statement is
  // still open.
  sqlite3_finalize(query);
  sqlite3_close(db);
}
BENCHMARK(BM_ClientAccountSqlite)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
