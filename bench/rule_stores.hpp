// The engine and stores a benchmark scenario runs its rules on: a fixed clock, seeded ids,
// the rule registry with its event bus and console, the store registry and the catalogue an
// area's rules are added to. Every scenario of the native benchmarks and of the WebAssembly
// timings starts from it, so that they all wire their stores one way.
#pragma once

#include <string>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/entities/catalogue.hpp"
#include "vorlane/entities/id.hpp"
#include "vorlane/model/providers.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::bench {

struct RuleStores {
  FixedClock clock;
  SeededRandom random{1};
  engine::RuleRegistry registry;
  engine::StoreEventBus bus;
  engine::ConsoleSink console;
  engine::RuleEngine engine{registry, bus, console, clock, random};
  store::StoreRegistry stores{engine};
  engine::RuleCatalogue catalogue;

  explicit RuleStores(double nowUtcMs) : clock(nowUtcMs) {}
  RuleStores(const RuleStores&) = delete;
  RuleStores& operator=(const RuleStores&) = delete;

  // Every endpoint of the entity catalogue, as the window declares them.
  void declareCatalogueEndpoints() {
    std::vector<std::string> endpoints;
    for (const auto& entry : entities::catalogue()) endpoints.emplace_back(entry.endpoint);
    stores.declareEndpoints(endpoints);
  }

  // New records as the window makes them: the catalogue's pre-fill and version 7 ids.
  void createAsCatalogue() {
    stores.hooks().creationDefaults = [](std::string_view endpoint) { return entities::creationDefaults(endpoint); };
    stores.hooks().newId = [this] { return entities::newId(clock, random); };
  }

  // Every rule module the area's registration added to the catalogue, registered.
  void registerCatalogue() {
    for (const engine::RuleModule* module : catalogue.modules()) registry.registerAll(*module);
  }
};

}  // namespace vorlane::bench
