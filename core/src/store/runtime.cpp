// The window's rule engine and stores.
#include "vorlane/store/runtime.hpp"

#include "vorlane/entities/catalogue.hpp"
#include "vorlane/entities/id.hpp"
#include "vorlane/entities/registry.hpp"

namespace vorlane::store {

CoreRuntime::CoreRuntime() : engine_(registry, bus, console, clock, random_), stores_(engine_) {
  std::vector<std::string> endpoints;
  for (const auto& entry : entities::catalogue()) endpoints.emplace_back(entry.endpoint);
  stores_.declareEndpoints(endpoints);
  stores_.hooks().creationDefaults = [](std::string_view endpoint) { return entities::creationDefaults(endpoint); };
  stores_.hooks().newId = [this] { return entities::newId(clock, random_); };
  bus.subscribe([this](const Value& event) {
    // Bounded: a driver that never starts a root change must not grow this without end.
    constexpr std::size_t kKeptEvents = 100000;
    if (events_.size() < kKeptEvents) events_.push_back(event);
  });

  std::vector<std::string> schemaNames;
  for (std::string_view name : entities::listModelSchemas()) schemaNames.emplace_back(name);
  engine::initializeBusinessRules(registry, engine::applicationRuleCatalogue(), console, schemaNames);
}

void CoreRuntime::beginRootChange() {
  engine_.clearRecentTransactions();
  events_.clear();
}

}  // namespace vorlane::store
