// The entity stores: one field edit in a 12,000-record client store (rules, validation, the
// delta the page reads; the cache is never copied), and a page of 500 quotations with their
// embedded relations: applied once read, and all the way from the page's JSON text (4.4 MB)
// to the changes written back for the page.
#include <benchmark/benchmark.h>

#include "store_scenario.hpp"

namespace {

using vorlane::Value;

void BM_EditOneRecordOfLargeStore(benchmark::State& state) {
  vorlane::bench::StoreScenario scenario;
  const int count = static_cast<int>(state.range(0));
  scenario.loadClients(count);
  const auto copiesBefore = scenario.store("client").snapshotCopies();
  int round = 0;
  for (auto _ : state) {
    ++round;
    if (!scenario.editClient((round * 7919) % count, round)) state.SkipWithError("edit failed");
  }
  state.counters["cacheCopies"] =
      static_cast<double>(scenario.store("client").snapshotCopies() - copiesBefore) / static_cast<double>(round);
}
BENCHMARK(BM_EditOneRecordOfLargeStore)->Arg(1000)->Arg(12000)->Unit(benchmark::kMicrosecond);

void BM_ApplyPageWithEmbeddedRelations(benchmark::State& state) {
  vorlane::bench::StoreScenario scenario;
  const int count = static_cast<int>(state.range(0));
  const std::string page = vorlane::bench::StoreScenario::quotationPage(count);
  for (auto _ : state) {
    state.PauseTiming();
    scenario.clearPageStores();
    state.ResumeTiming();
    if (scenario.applyPage(page, count) != static_cast<std::size_t>(count)) state.SkipWithError("page not applied");
  }
  state.counters["records"] = static_cast<double>(scenario.store("quotation").data().itemsCache.size() +
                                                  scenario.store("siteClient").data().itemsCache.size() +
                                                  scenario.store("site").data().itemsCache.size() +
                                                  scenario.store("address").data().itemsCache.size() +
                                                  scenario.store("client").data().itemsCache.size() +
                                                  scenario.store("agency").data().itemsCache.size());
}
BENCHMARK(BM_ApplyPageWithEmbeddedRelations)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ApplyReadPageWithEmbeddedRelations(benchmark::State& state) {
  vorlane::bench::StoreScenario scenario;
  const int count = static_cast<int>(state.range(0));
  const Value body = *vorlane::parseJson(vorlane::bench::StoreScenario::quotationPage(count));
  for (auto _ : state) {
    state.PauseTiming();
    scenario.clearPageStores();
    Value copy = body;
    state.ResumeTiming();
    if (scenario.applyParsedPage(std::move(copy), count) != static_cast<std::size_t>(count))
      state.SkipWithError("page not applied");
  }
}
BENCHMARK(BM_ApplyReadPageWithEmbeddedRelations)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
