// The rule engine: the executor (DomainService) over one transaction, and the entry points
// that open transactions, drive the field cascade of an edit to its end, run the
// post-cascade rules once and run creation, deletion and command rules. Every applied rule
// is announced on the store event bus as a "ruleApplied" event.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/console.hpp"
#include "vorlane/engine/event_bus.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/engine/rule.hpp"
#include "vorlane/engine/transaction.hpp"
#include "vorlane/model/providers.hpp"

namespace vorlane::store {
class StoreRegistry;
class StoreState;
struct AuthState;
}  // namespace vorlane::store

namespace vorlane::params {
class ParameterSet;
}

namespace vorlane::engine {

class RuleEngine;

// Which rule runs now, for the store layer and the action log. The views point at the
// rule's name and the caller's entity and field, all alive while the frame is on the stack.
struct RuleFrame {
  std::string_view ruleName;
  std::string_view triggerEntity;
  std::string_view triggerField;
};

struct FieldChange {
  std::string field;
  Value before;
  Value after;
};

struct RuleAppliedEvent {
  std::string_view ruleName;
  std::string_view triggerEntity;
  std::string_view triggerField;
  std::string_view targetEntity;
  std::string_view targetItemId;
  const Record& targetItem;
  const std::vector<FieldChange>& changes;
};
using RuleAppliedFn = std::function<void(const RuleAppliedEvent&)>;
// Receives the working record at the start of every cascade step and after every rule
// that changed it.
using CommitFn = std::function<void(const Record& working)>;

// What a rule reaches the world through: the entity stores (a snapshot of their data with
// live operations), the signed-in user, the company parameters, the clock and randomness.
class RuleContext {
 public:
  explicit RuleContext(RuleEngine& engine) : engine_(engine) {}

  // The store of that endpoint; an empty state (false in a test) when there is none.
  store::StoreState getStore(std::string_view endpoint) const;
  // getStore("auth"): the signed-in user.
  const store::AuthState& auth() const;
  // getStore("parameter"): the company parameters; their getTypedValue.
  params::ParameterSet* parameters() const;
  Value getTypedValue(std::string_view key) const;

  const Clock& clock() const;
  RandomSource& random() const;
  // A new record id (version 7 UUID).
  std::string newRecordId() const;
  RuleEngine& engine() const { return engine_; }

 private:
  RuleEngine& engine_;
};

struct StepResult {
  Record updates = Value::object();
  std::vector<std::string> affectedFields;
  std::vector<std::string> cascadedFields;
};

struct ComputedFields {
  Record updates = Value::object();
  std::vector<std::string> affectedFields;
};

// The executor: stateless operations over a record, a rule context and a transaction.
struct DomainService {
  static std::vector<std::string> executeRule(const BusinessRule& rule, std::string_view entity,
                                              std::string_view itemId, std::string_view field, Record& working,
                                              Record& updates, std::vector<std::string>& affectedFields,
                                              RuleContext& context, TransactionContext& txn, const Value& params,
                                              const RuleAppliedFn* onRuleApplied, bool inStep = false);
  static ComputedFields applyCreationRules(std::string_view entity, const Record& item, RuleContext& context,
                                           TransactionContext& txn, const RuleAppliedFn* onRuleApplied);
  static ComputedFields processCreationRules(std::string_view entity, const Record& item, const RuleList& rules,
                                             RuleContext& context, TransactionContext& txn,
                                             const RuleAppliedFn* onRuleApplied);
  static ComputedFields applyDeletionRules(std::string_view entity, const Record& item, RuleContext& context,
                                           TransactionContext& txn, const RuleAppliedFn* onRuleApplied);
  static Record executeCommand(std::string_view entity, const Record& item, std::string_view commandName,
                               const Value& params, RuleContext& context, TransactionContext& txn,
                               const RuleAppliedFn* onRuleApplied);
  // One step of the cascade, run on `working` in place (the caller's working record).
  static StepResult processOneStep(std::string_view entity, Record& working, const std::vector<std::string>& fields,
                                   RuleContext& context, TransactionContext& txn, const CommitFn* commit,
                                   const RuleAppliedFn* onRuleApplied);
};

using TransactionPtr = std::shared_ptr<TransactionContext>;

// Nesting of transactions opened inside rules (a creation or deletion inside a rule opens a
// fresh one that the depth limit does not see). Far above the chains the rules make; the
// limit stops a faulty rule loop before the stack overflows.
inline constexpr int MAX_OPEN_TRANSACTIONS = 16;

class RuleEngine {
 public:
  RuleEngine(RuleRegistry& registry, StoreEventBus& bus, ConsoleSink& console, const Clock& clock,
             RandomSource& random);
  RuleEngine(const RuleEngine&) = delete;
  RuleEngine& operator=(const RuleEngine&) = delete;

  void attachStores(store::StoreRegistry* stores) { stores_ = stores; }
  store::StoreRegistry* stores() const { return stores_; }
  RuleRegistry& registry() const { return registry_; }
  StoreEventBus& bus() const { return bus_; }
  ConsoleSink& console() const { return console_; }
  const Clock& clock() const { return clock_; }
  RandomSource& random() const { return random_; }

  // A new transaction: depth 0, no processed key, empty log.
  TransactionPtr createTransactionContext();

  // An open transaction, counted against MAX_OPEN_TRANSACTIONS while the scope lives.
  class OpenTransaction {
   public:
    OpenTransaction() = default;
    OpenTransaction(OpenTransaction&& other) noexcept;
    OpenTransaction& operator=(OpenTransaction&& other) noexcept;
    ~OpenTransaction();
    explicit operator bool() const { return txn_ != nullptr; }
    TransactionContext& operator*() const { return *txn_; }
    TransactionContext* get() const { return txn_.get(); }
    const TransactionPtr& ptr() const { return txn_; }

   private:
    friend class RuleEngine;
    OpenTransaction(RuleEngine* engine, TransactionPtr txn) : engine_(engine), txn_(std::move(txn)) {}
    RuleEngine* engine_ = nullptr;
    TransactionPtr txn_;
  };
  // Opens a transaction; an empty one (with the depth warning) past the nesting limit.
  OpenTransaction openTransaction();

  struct ApplyResult {
    Record mergedUpdates = Value::object();
    TransactionPtr txn;
  };
  struct UpdatesResult {
    Record updates = Value::object();
    TransactionPtr txn;
  };

  // The field cascade of one edit. `item` is the record before the edit. Without a
  // transaction the call opens one and runs the post-cascade pass itself.
  ApplyResult applyBusinessRules(std::string_view entity, const Record& item, const Record& updates,
                                 TransactionContext* txn = nullptr, const CommitFn* commit = nullptr);
  // The post-cascade rules (priority >= 999) of the fields, each at most once.
  void runPostCascadeRules(std::string_view entity, const Record& item, const std::vector<std::string>& fields,
                           TransactionContext& txn);
  // A command rule in a new transaction; its updates with the result markers.
  UpdatesResult executeCommandRule(std::string_view entity, const Record& item, std::string_view commandName,
                                   const Value& params = Value::object());
  UpdatesResult runCreationRules(std::string_view entity, const Record& item);
  UpdatesResult applyDeletionRules(std::string_view entity, const Record& item);

  // The rule-context stack.
  const RuleFrame* getCurrentRuleContext() const { return frames_.empty() ? nullptr : &frames_.back(); }
  const std::vector<RuleFrame>& frames() const { return frames_; }
  void pushFrame(const RuleFrame& frame) { frames_.push_back(frame); }
  void popFrame() {
    if (!frames_.empty()) frames_.pop_back();
  }
  // Runs the action under the frame, popping it even when the action throws.
  template <typename Action>
  decltype(auto) runWithRuleContext(const RuleFrame& frame, Action&& action) {
    struct Pop {
      RuleEngine* engine;
      ~Pop() { engine->popFrame(); }
    } pop{this};
    pushFrame(frame);
    return action();
  }
  int openTransactions() const { return openTransactions_; }

  // Every transaction opened since the last clear, in opening order: what the driver shows
  // of the last root change.
  const std::vector<TransactionPtr>& recentTransactions() const { return recent_; }
  void clearRecentTransactions() { recent_.clear(); }

 private:
  RuleAppliedFn ruleAppliedEmitter(const TransactionContext& txn);

  RuleRegistry& registry_;
  StoreEventBus& bus_;
  ConsoleSink& console_;
  const Clock& clock_;
  RandomSource& random_;
  store::StoreRegistry* stores_ = nullptr;
  std::vector<RuleFrame> frames_;
  int openTransactions_ = 0;
  std::vector<TransactionPtr> recent_;
};

}  // namespace vorlane::engine
