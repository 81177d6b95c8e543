// One rule area's rules on the application's stores (every endpoint of the entity
// catalogue, records pre-filled as the store does), with readable ids "id-1", "id-2", ...
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/entities/catalogue.hpp"
#include "vorlane/model/providers.hpp"
#include "vorlane/store/entity_store.hpp"
#include "json_text.hpp"

namespace vorlane::testing {

// Builds a rule engine over a full set of entity stores and runs in it only the rules that the
// constructor's argument registers. Tests seed the stores with load, edit through a store or run a
// command, and read the outcome with record or live. It is a plain struct, so a test holds it as a
// member or a local.
struct AreaFixture {
  FixedClock clock{1709251200000.0};  // 2024-03-01T00:00:00Z
  SeededRandom random{7};
  engine::RuleRegistry registry;
  engine::StoreEventBus bus;
  engine::ConsoleSink console;
  // Members are constructed in declaration order, so the objects passed here must stay declared
  // above the engine, and the engine above the stores.
  engine::RuleEngine engine{registry, bus, console, clock, random};
  store::StoreRegistry stores{engine};
  engine::RuleCatalogue catalogue;
  int nextId = 1;

  explicit AreaFixture(void (*registerArea)(engine::RuleCatalogue&)) {
    std::vector<std::string> endpoints;
    for (const auto& entry : entities::catalogue()) endpoints.emplace_back(entry.endpoint);
    stores.declareEndpoints(endpoints);
    stores.hooks().creationDefaults = [](std::string_view endpoint) { return entities::creationDefaults(endpoint); };
    // Captures this: the fixture must stay where it was built, or the hook would count in the old
    // object.
    stores.hooks().newId = [this] { return "id-" + std::to_string(nextId++); };
    registerArea(catalogue);
    for (const engine::RuleModule* module : catalogue.modules()) registry.registerAll(*module);
  }

  store::EntityStore& store(std::string_view endpoint) { return *stores.getStoreByName(endpoint); }

  void load(std::string_view endpoint, const char* recordsJson) {
    // The text must be a JSON array, even for one record.
    std::vector<Record> records;
    for (const auto& r : Value::parse(recordsJson)) records.push_back(r);
    ASSERT_TRUE(store(endpoint).loadRecords(records).ok());
  }

  Value record(std::string_view endpoint, std::string_view id) {
    // An id that is not found gives a null Value, so a test can compare it without a check.
    auto r = store(endpoint).getById(id);
    return r ? *r : Value(nullptr);
  }

  // The cached records in insertion order, marked ones left out.
  std::vector<Value> live(std::string_view endpoint) {
    std::vector<Value> out;
    const store::EntityStore& s = store(endpoint);
    for (const auto& entry : s.data().itemsCache)
      if (!s.isItemDeleted(entry.id)) out.push_back(*entry.record);
    return out;
  }

  Value command(std::string_view entity, const Record& record, std::string_view name, const char* paramsJson = "{}") {
    // Hands back only the updates the command returned; the record comes from the caller and is
    // not looked up by id.
    return engine.executeCommandRule(entity, record, name, Value::parse(paramsJson)).updates;
  }
};

}  // namespace vorlane::testing
