// The turnover by sale type over 20,000 invoices and 100,000 lines beside SQLite's GROUP BY
// over the same rows (each line's amount and cost rounded to the cent, five kinds, total,
// cost), and the queries a selection of 5,000 invoices costs to load.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "reports_invoices_scenario.hpp"

namespace {

// Compares the turnover report with a SQLite query over equal data, then measures how many
// requests loading a selection would take. The SQLite side takes its dates, amounts, costs and
// line types from the scenario's static functions and constants, so a change to those reaches both
// sides; the ids, labels and the five lines per invoice are repeated here and must be kept in step
// by hand. Data is filled before each timed loop, and the two turnover benchmarks also do one
// uncounted warm-up run.
constexpr int INVOICES = 20000;

void BM_TurnoverSaleTypesBuild(benchmark::State& state) {
  vorlane::bench::TurnoverScenario scenario(INVOICES);
  benchmark::DoNotOptimize(scenario.build());  // warm-up
  for (auto _ : state) benchmark::DoNotOptimize(scenario.build());
}
BENCHMARK(BM_TurnoverSaleTypesBuild)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", error);
    sqlite3_free(error);
  }
}

void BM_TurnoverSaleTypesSqlite(benchmark::State& state) {
  using Scenario = vorlane::bench::TurnoverScenario;
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  exec(db, "CREATE TABLE saleType(id TEXT PRIMARY KEY, label TEXT)");
  exec(db, "CREATE TABLE invoice(id TEXT PRIMARY KEY, date TEXT, saleType TEXT)");
  exec(db, "CREATE TABLE line(invoice TEXT, type TEXT, amount REAL, cost REAL)");
  exec(db, "CREATE INDEX lineInvoice ON line(invoice)");
  exec(db, "BEGIN");
  sqlite3_stmt *types = nullptr, *inv = nullptr, *lines = nullptr;
  // The inserts are prepared after the CREATE statements because SQLite resolves table names when
  // it prepares.
  sqlite3_prepare_v2(db, "INSERT INTO saleType VALUES(?,?)", -1, &types, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO invoice VALUES(?,?,?)", -1, &inv, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO line VALUES(?,?,?,?)", -1, &lines, nullptr);
  for (int t = 0; t < Scenario::SALE_TYPES; ++t) {
    const std::string id = "st" + std::to_string(t), label = "Type " + std::to_string(t);
    sqlite3_bind_text(types, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(types, 2, label.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(types);
    sqlite3_reset(types);
  }
  for (int i = 0; i < INVOICES; ++i) {
    const std::string id = "i" + std::to_string(i), date = Scenario::day(i) + "T10:00:00", type = "st" + std::to_string(i % Scenario::SALE_TYPES);
    // SQLITE_TRANSIENT makes SQLite take its own copy, as these strings end with the loop pass.
    // The line types below are literals that outlive the statement, so SQLITE_STATIC spares the
    // copy.
    sqlite3_bind_text(inv, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(inv, 2, date.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(inv, 3, type.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(inv);
    sqlite3_reset(inv);
    for (int l = 0; l < 5; ++l) {
      sqlite3_bind_text(lines, 1, id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(lines, 2, Scenario::TYPES[l], -1, SQLITE_STATIC);
      sqlite3_bind_double(lines, 3, Scenario::amount(i, l));
      sqlite3_bind_double(lines, 4, Scenario::cost(i, l));
      sqlite3_step(lines);
      sqlite3_reset(lines);
    }
  }
  for (auto* s : {types, inv, lines}) sqlite3_finalize(s);
  exec(db, "COMMIT");
  sqlite3_stmt* query = nullptr;
  // substr drops the time, since "2026-12-31T10:00:00" sorts after "2026-12-31" as text and would
  // fall outside the range. The generated rows all pass the filters: dates stay in 2026, amounts
  // are at least 10 and no line has type C. Grouping is by label, so the result is 12 rows in text
  // order, with "Type 10" before "Type 2".
  sqlite3_prepare_v2(db,
                     "SELECT COALESCE(t.label, ''),"
                     " SUM(CASE l.type WHEN 'P' THEN round(l.amount, 2) ELSE 0 END),"
                     " SUM(CASE l.type WHEN 'M' THEN round(l.amount, 2) ELSE 0 END),"
                     " SUM(CASE l.type WHEN 'D' THEN round(l.amount, 2) ELSE 0 END),"
                     " SUM(CASE l.type WHEN 'O' THEN round(l.amount, 2) ELSE 0 END),"
                     " SUM(CASE l.type WHEN 'E' THEN round(l.amount, 2) ELSE 0 END),"
                     " SUM(round(l.amount, 2)), SUM(round(l.cost, 2))"
                     " FROM invoice i JOIN line l ON l.invoice = i.id LEFT JOIN saleType t ON t.id = i.saleType"
                     " WHERE substr(i.date, 1, 10) BETWEEN '2026-01-01' AND '2026-12-31' AND l.amount <> 0 AND l.type <> 'C'"
                     " GROUP BY 1 ORDER BY 1",
                     -1, &query, nullptr);
  auto run = [&] {
    std::size_t rows = 0;
    while (sqlite3_step(query) == SQLITE_ROW) ++rows;
    sqlite3_reset(query);
    return rows;
  };
  benchmark::DoNotOptimize(run());  // warm-up, as the core's
  for (auto _ : state) benchmark::DoNotOptimize(run());
  sqlite3_finalize(query);
  sqlite3_close(db);
}
BENCHMARK(BM_TurnoverSaleTypesSqlite)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// 5,000 selected invoices: the id queries of the first step and the line chunks of the second.
void BM_TurnoverLoadQueries(benchmark::State& state) {
  // The scenario must hold at least as many invoices as loadQueries is asked for, because it
  // copies that many ids from the front of the list.
  vorlane::bench::TurnoverScenario scenario(5000);
  std::pair<std::size_t, std::size_t> queries;
  for (auto _ : state) benchmark::DoNotOptimize(queries = scenario.loadQueries(5000));
  // Both counters show the last pass's result, not a sum over the iterations. Counts are rounded
  // up to whole chunks: 5,000 values at 200 a time make 25, at 100 a time 50.
  state.counters["idQueries"] = static_cast<double>(queries.first);
  state.counters["lineChunks"] = static_cast<double>(queries.second);
}
BENCHMARK(BM_TurnoverLoadQueries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
