// The rule engine and the entity stores of one window, wired to the entity catalogue (which
// endpoints have a store, what a created record starts with, version 7 ids), the validation
// service (with revalidation when a company parameter or the interface language changes)
// and filled with the application's rule catalogue.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/model/providers.hpp"
#include "vorlane/store/batcher.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::store {

class StoreValidatorContext;

class CoreRuntime {
 public:
  // Registers the application's rules (writing the start-up messages to the console).
  CoreRuntime();
  CoreRuntime(const CoreRuntime&) = delete;
  CoreRuntime& operator=(const CoreRuntime&) = delete;
  ~CoreRuntime();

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

  EntityRequestBatcher& batcher() { return batcher_; }

  // What the last root change did: its transactions and the events it sent.
  void beginRootChange();
  std::vector<Value> events() const;

  // What the page has not read yet: {stores: [deltas], messages: ["store-sync" messages],
  // events: [store events]}.
  Value takeChanges();
  // The same as JSON text, the records written straight from the stores: what the page's
  // binding hands over after each call.
  std::string takeChangesText();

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

  // Keeps the parameter set in step with the parameter store and revalidates the entities
  // whose validators read a parameter whose value changed.
  void watchParameters(EntityStore& parameters);
  void revalidateMessages();

  SwitchableRandom random_;
  engine::RuleEngine engine_;
  StoreRegistry stores_;
  EntityRequestBatcher batcher_{stores_};
  std::unique_ptr<StoreValidatorContext> validatorContext_;
  // The events since the last root change, and those the page has not read: one copy of each
  // event, shared by both lists, so that an event is copied once when sent and destroyed
  // once, by whichever list lets it go last.
  std::vector<std::shared_ptr<const Value>> events_;
  std::vector<std::shared_ptr<const Value>> pageEvents_;
  std::map<std::string, std::optional<std::string>> parameterValues_;
  std::size_t languageListener_ = 0;
};

}  // namespace vorlane::store
