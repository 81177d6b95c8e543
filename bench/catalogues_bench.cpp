// The column catalogues: loading every one of the 110 catalogues as the page reads it (its
// JSON) and resolving every relation chain once; the configurator's offer of the largest
// catalogue; the cached chains as every table asks for them, alone and from several threads
// at once; a relational cell read through the store caches.
#include <benchmark/benchmark.h>

#include <string>

#include "vorlane/catalogues/catalogue.hpp"
#include "vorlane/catalogues/configurator.hpp"
#include "vorlane/catalogues/relations.hpp"
#include "vorlane/store/runtime.hpp"

namespace {

using namespace vorlane::catalogues;

// What a fresh page does the first time it meets every catalogue: read it, compute its chains.
void LoadEveryCatalogueAndResolveEveryChain(benchmark::State& state) {
  std::size_t chains = 0;
  for (auto _ : state) {
    chains = 0;
    for (const TableCatalog& catalogue : allCatalogues()) {
      vorlane::Result<const TableCatalog*> loaded = loadRawCatalog(catalogue.name);
      benchmark::DoNotOptimize(toValue(**loaded));
      chains += computeRelationChains(catalogue, catalogue.name).size();
    }
  }
  state.counters["chains"] = static_cast<double>(chains);
}
BENCHMARK(LoadEveryCatalogueAndResolveEveryChain)->Unit(benchmark::kMillisecond);

void ResolveEveryChainOnly(benchmark::State& state) {
  for (auto _ : state)
    for (const TableCatalog& catalogue : allCatalogues())
      benchmark::DoNotOptimize(computeRelationChains(catalogue, catalogue.name));
}
BENCHMARK(ResolveEveryChainOnly)->Unit(benchmark::kMillisecond);

void ConfiguratorOfferOfTheAppointments(benchmark::State& state) {
  const TableCatalog& appointment = *findCatalogue("appointment");
  const auto chains = buildRelationChains(appointment, "appointment");
  std::size_t offered = 0;
  for (auto _ : state) offered = configuratorOffer(appointment, *chains, "fr").size();
  state.counters["columns"] = static_cast<double>(offered);
}
BENCHMARK(ConfiguratorOfferOfTheAppointments)->Unit(benchmark::kMicrosecond);

// Every table of an entity asks for the chains; after the first they are shared.
void CachedChains(benchmark::State& state) {
  const TableCatalog& appointment = *findCatalogue("appointment");
  for (auto _ : state) benchmark::DoNotOptimize(buildRelationChains(appointment, "appointment"));
}
BENCHMARK(CachedChains)->Threads(1)->Threads(4);

void RelationalCellThroughTheCaches(benchmark::State& state) {
  vorlane::store::CoreRuntime core;
  auto& stores = core.stores();
  (void)stores.getStoreByName("siteClient")->loadRecords({vorlane::Value::parse(R"({"Id":"sc1","SiteId":"s1"})")});
  (void)stores.getStoreByName("site")->loadRecords({vorlane::Value::parse(R"({"Id":"s1","AddressId":"a1"})")});
  (void)stores.getStoreByName("address")->loadRecords(
      {vorlane::Value::parse(R"({"Id":"a1","City":"Lyon","GeographicalAreaId":"g1"})")});
  (void)stores.getStoreByName("geographicalArea")->loadRecords({vorlane::Value::parse(R"({"Id":"g1","Label":"Rhône"})")});
  const auto chains = buildRelationChains(*findCatalogue("appointment"), "appointment");
  const vorlane::Value row = vorlane::Value::parse(R"({"SiteClientId":"sc1"})");
  for (auto _ : state)
    benchmark::DoNotOptimize(
        resolveRelationalValue(*chains, row, "siteClient.site.address.geographicalArea.Label", stores));
}
BENCHMARK(RelationalCellThroughTheCaches);

}  // namespace
