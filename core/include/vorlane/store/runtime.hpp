// The rule engine and the entity stores of one window, wired to the entity catalogue (which
// endpoints have a store, what a created record starts with, version 7 ids) and filled
// with the application's rule catalogue.
#pragma once

#include <optional>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/model/providers.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::store {

class CoreRuntime {
 public:
  // Registers the application's rules (writing the start-up messages to the console).
  CoreRuntime();
  CoreRuntime(const CoreRuntime&) = delete;
  CoreRuntime& operator=(const CoreRuntime&) = delete;

  // The injected clock: the driver sets it before each call.
  FixedClock clock;
  engine::RuleRegistry registry;
  engine::StoreEventBus bus;
  engine::ConsoleSink console;

  engine::RuleEngine& engine() { return engine_; }
  StoreRegistry& stores() { return stores_; }
  RandomSource& random() { return random_; }
  // Ids from a seeded sequence (reproducible scripts) instead of the platform's entropy.
  void seedIds(std::uint64_t seed) { random_.seed(seed); }

  // What the last root change did: its transactions and the events it sent.
  void beginRootChange();
  const std::vector<Value>& events() const { return events_; }

 private:
  class SwitchableRandom final : public RandomSource {
   public:
    double nextUnit() override { return seeded_ ? seeded_->nextUnit() : systemRandom().nextUnit(); }
    void fillBytes(std::uint8_t* out, std::size_t count) override {
      if (seeded_)
        seeded_->fillBytes(out, count);
      else
        systemRandom().fillBytes(out, count);
    }
    void seed(std::uint64_t seed) { seeded_.emplace(seed); }

   private:
    std::optional<SeededRandom> seeded_;
  };

  SwitchableRandom random_;
  engine::RuleEngine engine_;
  StoreRegistry stores_;
  std::vector<Value> events_;
};

}  // namespace vorlane::store
