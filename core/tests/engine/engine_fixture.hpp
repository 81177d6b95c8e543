// A rule engine with its stores on a fixed clock, and helpers to declare synthetic rules.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/model/providers.hpp"
#include "vorlane/store/entity_store.hpp"
#include "json_text.hpp"

namespace vorlane::testing {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;

// Members are built in declaration order and each layer takes the ones above it: the engine takes
// the registry, bus, console, clock and random source, and the stores take the engine. Keep that
// order when adding or moving a member, or a constructor will receive an object that does not
// exist yet. A test declares rules, loads records, edits through a store, then reads the records,
// events or console. The fixed clock, the fixed seed and the counted ids make runs repeatable.
struct EngineFixture {
  FixedClock clock{1700000000000.0};
  SeededRandom random{42};
  engine::RuleRegistry registry;
  engine::StoreEventBus bus;
  engine::ConsoleSink console;
  engine::RuleEngine engine{registry, bus, console, clock, random};
  store::StoreRegistry stores{engine};
  std::deque<BusinessRule> rules;  // stable addresses for the registry
  std::vector<Value> events;
  int nextId = 1;

  EngineFixture() {
    // Ids count up from new-1 within one fixture, so tests can name a created record in advance.
    // The lambda holds this fixture's address, so the fixture must not be copied or moved.
    stores.hooks().newId = [this] { return "new-" + std::to_string(nextId++); };
    stores.declareEndpoints({"doc", "line", "item", "chain", "other"});
  }

  // Declares and registers a rule; the compute is called with (item, field, ctx, txn, params).
  BusinessRule& rule(std::string entity, std::vector<std::string> triggers, int priority, engine::ComputeFn compute,
                     std::string name = {}, std::string commandName = {}) {
    // Growing a deque at its end leaves the existing elements where they are, so rules registered
    // earlier stay valid.
    BusinessRule& r = rules.emplace_back();
    r.entity = std::move(entity);
    r.triggers = std::move(triggers);
    r.priority = priority;
    r.compute = std::move(compute);
    // The new rule is already in the deque, so the first unnamed one becomes rule1, not rule0.
    r.name = name.empty() ? "rule" + std::to_string(rules.size()) : std::move(name);
    r.commandName = std::move(commandName);
    registry.registerBusinessRule(r);
    return r;
  }

  // The result is dereferenced directly, so the endpoint must have a store, like those declared in
  // the constructor.
  store::EntityStore& store(std::string_view endpoint) { return *stores.getStoreByName(endpoint); }

  void load(std::string_view endpoint, const char* recordsJson) {
    std::vector<Record> records;
    for (const auto& r : Value::parse(recordsJson)) records.push_back(r);
    // A failed ASSERT leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(store(endpoint).loadRecords(records).ok());
  }

  Value record(std::string_view endpoint, std::string_view id) {
    auto r = store(endpoint).getById(id);
    // An absent record comes back as the undefined value, so expectations can compare it without a
    // check first.
    return r ? *r : undefinedValue();
  }

  void recordEvents() {
    // Only events emitted after this call are kept, so subscribe before the edit under test.
    bus.subscribe([this](const Value& e) { events.push_back(e); });
  }

  std::vector<Value> eventsOfKind(std::string_view kind) const {
    std::vector<Value> out;
    for (const auto& e : events)
      if (e["kind"] == kind) out.push_back(e);
    return out;
  }

  // The log of a transaction as "type field" lines, for compact expectations.
  static std::vector<std::string> trace(const TransactionContext& txn, bool withStarts = true) {
    std::vector<std::string> out;
    for (const auto& e : txn.logs()) {
      // Passing false for withStarts drops the RuleEnd entries as well as the RuleStart ones.
      if (!withStarts && (e.type == engine::LogType::RuleStart || e.type == engine::LogType::RuleEnd)) continue;
      out.push_back(std::string(engine::logTypeName(e.type)) + " " + e.field);
    }
    return out;
  }

  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const auto& m : console.messages())
      if (m.level == engine::ConsoleLevel::Warn) out.push_back(m.text);
    return out;
  }
};

// A compute that returns a fixed record.
inline engine::ComputeFn returns(const char* updatesJson) {
  // The text is parsed once, when the rule is declared, and the closure keeps its own value, so
  // each run returns the same updates.
  Value updates = Value::parse(updatesJson);
  return [updates](const Record&, std::string_view, RuleContext&, TransactionContext&, const Value&) {
    return updates;
  };
}

}  // namespace vorlane::testing
