// Document totals over a large quotation: summing 1,000 lines into the header and keeping
// the VAT breakdown rows in step, as the totals rule does after each edit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "rule_stores.hpp"
#include "vorlane/calc/totals.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/store/entity_store.hpp"
#include "vorlane/store/vat_breakdown.hpp"

namespace {

using namespace vorlane;
using bench::RuleStores;

// Also the modulus that picks the line to edit in the sync benchmark, so a changed count keeps
// both in step.
constexpr int kLines = 1000;
// These ids must match the cases of vatRate, where an id it does not know counts as 0 percent and
// its VAT drops out of the totals unnoticed.
const char* const kVatIds[] = {"v20", "v10", "v55"};

std::vector<Record> makeLines() {
  std::vector<Record> lines;
  for (int i = 0; i < kLines; ++i) {
    Record line = Record::object();
    line["Id"] = "l" + std::to_string(i);
    line["QuotationId"] = "q1";
    // Amounts run from 10.00 to 141.52 and start again every 97 lines; 97 is not a multiple of 3,
    // so each rate meets varied amounts.
    line["Amount"] = 10.0 + (i % 97) * 1.37;
    line["VatId"] = kVatIds[i % 3];
    lines.push_back(std::move(line));
  }
  return lines;
}

// Returns a percentage, not a fraction: 5.5 means 5.5 %. A null or unknown id falls through to 0.
double vatRate(const Value& vatId) {
  if (vatId == "v20") return 20;
  if (vatId == "v10") return 10;
  if (vatId == "v55") return 5.5;
  return 0;
}

// The first name links a line to its parent and must be the key makeLines fills with "q1".
const calc::LineTotalsFields kLineFields{"QuotationId", "Amount"};
const calc::HeaderTotalsFields kHeaderFields{"TotalAmountExcludingTax", "TotalVat", "TotalAmountIncludingTax"};

void BM_AggregateLines(benchmark::State& state) {
  // Built once, outside the timed loop, so that only the aggregation is measured.
  const std::vector<Record> lines = makeLines();
  calc::AggregateOptions options;
  options.getVatRate = [](const Record& line) { return vatRate(member(line, "VatId")); };
  for (auto _ : state) benchmark::DoNotOptimize(calc::aggregateLinesToParent(lines, "q1", kLineFields, kHeaderFields, options));
}
BENCHMARK(BM_AggregateLines)->Unit(benchmark::kMicrosecond);

// Aggregation and breakdown sync, one line's amount changed per round so that the rows of
// its rate are rewritten each time.
void BM_AggregateAndSyncRateAmounts(benchmark::State& state) {
  RuleStores wired(1700000000000.0);
  engine::RuleEngine& engine = wired.engine;
  store::StoreRegistry& stores = wired.stores;
  int nextId = 0;
  // Ids come from a local counter ("ra-0", "ra-1") held by reference, so nextId has to outlive
  // every use of the hook.
  stores.hooks().newId = [&nextId] { return "ra-" + std::to_string(nextId++); };
  // The store must be declared before the next line looks it up and dereferences the result.
  stores.declareEndpoints({"rateAmount"});
  store::EntityStore& rateAmounts = *stores.getStoreByName("rateAmount");

  std::vector<Record> lines = makeLines();
  calc::AggregateOptions options;
  options.getVatRate = [](const Record& line) { return vatRate(member(line, "VatId")); };
  int round = 0;
  for (auto _ : state) {
    lines[round % kLines]["Amount"] = 10.0 + (round % 7);
    ++round;
    Record totals = calc::aggregateLinesToParent(lines, "q1", kLineFields, kHeaderFields, options);
    std::vector<calc::BreakdownEntry> entries;
    entries.reserve(lines.size());
    // One entry for each line, with no grouping by rate here; the thousand entries are handed to
    // the sync as they are.
    for (const Record& line : lines) entries.push_back({member(line, "VatId"), numberOf(member(line, "Amount"))});
    // A new context for each round, gone at the end of it, while the rateAmounts store stays the
    // same across rounds.
    auto txn = engine.createTransactionContext();
    benchmark::DoNotOptimize(calc::syncRateAmounts("QuotationId", "q1", entries, vatRate, rateAmounts, *txn));
    benchmark::DoNotOptimize(totals);
  }
}
BENCHMARK(BM_AggregateAndSyncRateAmounts)->Unit(benchmark::kMicrosecond);

}  // namespace
