// The client area's rules on an engine and stores of their own: every endpoint of the entity
// catalogue with its creation defaults, readable ids, a fixed local clock (Paris summer
// time, 2024-05-14 10:35 local) and company settings set per test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/entities/catalogue.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/rules/clients.hpp"
#include "vorlane/store/entity_store.hpp"
#include "json_text.hpp"

namespace vorlane::testing {

// Members are constructed in the order they are declared and destroyed in reverse. The engine
// takes the registry, bus, console, clock and random by reference and the stores take the engine,
// so each must stay below what it uses.
struct ClientRulesFixture {
  static constexpr double kNow = 1715675700000.0;  // 2024-05-14T08:35:00Z
  // The offset is in minutes: 120 turns 08:35 UTC into 10:35 local.
  FixedClock clock{kNow, 120};
  SeededRandom random{7};
  engine::RuleRegistry registry;
  engine::StoreEventBus bus;
  engine::ConsoleSink console;
  engine::RuleEngine engine{registry, bus, console, clock, random};
  store::StoreRegistry stores{engine};
  params::ParameterSet parameters;
  // Kept for the whole test because setRecords is given the complete list each time a setting is
  // added.
  std::vector<Record> settingRecords;
  // One counter serves all stores, so ids run new-1, new-2 and so on across entities, in order of
  // creation.
  int nextId = 1;

  ClientRulesFixture() {
    std::vector<std::string> endpoints;
    for (const auto& entry : entities::catalogue()) endpoints.emplace_back(entry.endpoint);
    stores.declareEndpoints(endpoints);
    stores.hooks().creationDefaults = [](std::string_view endpoint) { return entities::creationDefaults(endpoint); };
    // The lambda holds this, so a fixture must not be copied or moved once built.
    stores.hooks().newId = [this] { return "new-" + std::to_string(nextId++); };
    stores.setParameters(&parameters);
    engine::RuleCatalogue catalogue;
    rules::registerClientRules(catalogue);
    for (const auto* module : catalogue.modules()) registry.registerAll(*module);
  }

  // The result is dereferenced without a check, so the endpoint has to be one that the constructor
  // declared.
  store::EntityStore& store(std::string_view endpoint) { return *stores.getStoreByName(endpoint); }

  void load(std::string_view endpoint, const char* recordsJson) {
    std::vector<Record> records;
    for (const auto& r : Value::parse(recordsJson)) records.push_back(r);
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
    // line.
    ASSERT_TRUE(store(endpoint).loadRecords(records).ok());
  }

  // Loads the records; those flagged "_deleted" are then marked for deletion.
  void loadMarked(std::string_view endpoint, const char* recordsJson) {
    std::vector<Record> records;
    std::vector<std::string> deleted;
    for (Record r : Value::parse(recordsJson)) {
      // The id is taken before the record is moved into the list, and the flag is erased so that
      // it never reaches the store.
      if (r.contains("_deleted")) deleted.push_back(r["Id"].get<std::string>());
      r.erase("_deleted");
      records.push_back(std::move(r));
    }
    // The empty lists in the case tables end here, with nothing loaded or marked.
    if (records.empty()) return;
    ASSERT_TRUE(store(endpoint).loadRecords(records).ok());
    ASSERT_TRUE(store(endpoint).markItemsForDeletion(deleted).ok());
  }

  Value record(std::string_view endpoint, std::string_view id) {
    auto r = store(endpoint).getById(id);
    // An unknown id gives the undefined value instead of failing, so a mistyped id shows up in the
    // caller's assertion.
    return r ? *r : undefinedValue();
  }
  Value field(std::string_view endpoint, std::string_view id, std::string_view name) {
    return member(record(endpoint, id), name);
  }

  std::string create(std::string_view endpoint, const char* recordJson = "{}") {
    auto id = store(endpoint).createItemLocally(Value::parse(recordJson));
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. On failure the caller
    // gets an empty id.
    EXPECT_TRUE(id.ok()) << (id.ok() ? "" : id.error().message);
    return id.ok() ? *id : std::string();
  }
  void update(std::string_view endpoint, std::string_view id, const char* updatesJson) {
    auto status = store(endpoint).updateItemLocally(id, Value::parse(updatesJson));
    ASSERT_TRUE(status.ok()) << status.error().message;
  }
  Value command(std::string_view endpoint, std::string_view id, std::string_view name, const char* paramsJson = "{}") {
    auto r = store(endpoint).getById(id);
    // Returns the updates the command proposes without writing them to the record. An id not in
    // the store runs the command on an empty object.
    return engine.executeCommandRule(endpoint, r ? *r : Value::object(), name, Value::parse(paramsJson)).updates;
  }

  // A company setting stored as the server does: its text and storage type.
  void setting(const std::string& name, const std::string& value, const std::string& type) {
    settingRecords.push_back(Record{{"Name", name}, {"Value", value}, {"Type", type}});
    parameters.setRecords(settingRecords);
  }
  void signIn(const std::string& userId) { stores.auth().userId = userId; }

  engine::RuleContext context() { return engine::RuleContext(engine); }
};

}  // namespace vorlane::testing
