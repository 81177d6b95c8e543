// The article area's rules alone on the application's stores (every endpoint of the
// entity catalogue, created records pre-filled as the store does), company parameters,
// and readable ids "id-1", "id-2", ...
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/entities/catalogue.hpp"
#include "vorlane/model/providers.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/rules/articles.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::testing {

// Runs the article rules on real stores, as a gtest fixture that each test gets afresh. A test
// sets parameters, then loads records that count as saved or creates ones that count as new, edits
// them, and compares chosen fields as JSON text. The choice between load and create matters, since
// several rules treat a new article differently.
struct ArticleFixture : ::testing::Test {
  FixedClock clock{1709251200000.0};  // 2024-03-01T00:00:00Z
  SeededRandom random{7};
  engine::RuleRegistry registry;
  engine::StoreEventBus bus;
  engine::ConsoleSink console;
  engine::RuleEngine engine{registry, bus, console, clock, random};
  store::StoreRegistry stores{engine};
  engine::RuleCatalogue catalogue;
  params::ParameterSet parameters;
  int nextId = 1;

  ArticleFixture() {
    std::vector<std::string> endpoints;
    for (const auto& entry : entities::catalogue()) endpoints.emplace_back(entry.endpoint);
    stores.declareEndpoints(endpoints);
    stores.hooks().creationDefaults = [](std::string_view endpoint) { return entities::creationDefaults(endpoint); };
    stores.hooks().newId = [this] { return "id-" + std::to_string(nextId++); };
    // The stores get the address of the set, so setParameters can refill that object at any time
    // and later edits see the new values.
    stores.setParameters(&parameters);
    rules::registerArticleRules(catalogue);
    for (const engine::RuleModule* module : catalogue.modules()) registry.registerAll(*module);
  }

  static Value json(const char* text) { return Value::parse(text); }

  store::EntityStore& store(std::string_view endpoint) { return *stores.getStoreByName(endpoint); }

  void load(std::string_view endpoint, const char* recordsJson) {
    std::vector<Record> records;
    for (const auto& r : Value::parse(recordsJson)) records.push_back(r);
    ASSERT_TRUE(store(endpoint).loadRecords(records).ok());
  }

  // Parameters as the server sends them: {"name": ["value text", "type"], ...}.
  void setParameters(const char* byNameJson) {
    std::vector<Record> records;
    // The parsed object needs a name: items() only refers to it, and a temporary would be gone
    // before the loop body runs.
    const Value byName = Value::parse(byNameJson);
    for (const auto& [name, valueAndType] : byName.items())
      records.push_back(Record{{"Name", name}, {"Value", valueAndType[0]}, {"Type", valueAndType[1]}});
    // Replaces the whole set: a parameter missing from the new text no longer exists, even if an
    // earlier call gave it.
    parameters.setRecords(std::move(records));
  }

  Value record(std::string_view endpoint, std::string_view id) {
    auto r = store(endpoint).getById(id);
    return r ? *r : Value(nullptr);
  }

  void update(std::string_view endpoint, std::string_view id, const char* updatesJson) {
    // A failed ASSERT returns from this helper only; the calling test goes on, marked as failed.
    ASSERT_TRUE(store(endpoint).updateItemLocally(id, Value::parse(updatesJson)).ok());
  }

  std::string create(std::string_view endpoint, const char* recordJson) {
    auto id = store(endpoint).createItemLocally(Value::parse(recordJson));
    // EXPECT and not ASSERT, because ASSERT macros can only be used in functions that return void.
    // After a failure the caller gets an empty id.
    EXPECT_TRUE(id.ok());
    return id ? *id : std::string();
  }

  // The listed fields of a record, as one JSON text for compact expectations.
  std::string fields(std::string_view endpoint, std::string_view id, const std::vector<std::string>& names) {
    Value r = record(endpoint, id);
    Value out = Value::object();
    // A field the record lacks shows as "<absent>", which keeps it apart from one that is present
    // but null. The fields come out in the order of names, so an expected text must list them in
    // that order.
    for (const auto& n : names) out[n] = member(r, n).is_discarded() ? Value("<absent>") : member(r, n);
    return toJsonText(out);
  }

  Value command(std::string_view entity, const Record& record, std::string_view name) {
    return engine.executeCommandRule(entity, record, name, Value::object()).updates;
  }
};

}  // namespace vorlane::testing
