// The rule executor and the entry points of the rule engine.
#include "vorlane/engine/engine.hpp"

#include <algorithm>

namespace vorlane::engine {
namespace {

// Runs business rules on a record and gathers the field values they change. applyBusinessRules
// lays an edit over a copy of the record and calls processOneStep in rounds, each taking the
// fields the last one cascaded to, until none is left. Creation, deletion and command runs make a
// single pass without cascades. Apart from the post-cascade pass, rules go through runRule, which
// logs the run, applies the result to the working record and announces it. A TransactionContext
// carries depth, processed fields and log through the run, and openTransaction limits how many are
// open at once.
const Value& nullParams() {
  static const Value value = nullptr;
  return value;
}

// A rule's value equals the record's when it is the same scalar (JavaScript identity); a
// composite value counts as the same when its JSON text is.
bool identical(const Value& a, const Value& b) {
  // A composite never equals a scalar: the array [1,2] and the text "[1,2]" differ, though their
  // characters look alike.
  if (a.is_structured() || b.is_structured()) return a.is_structured() && b.is_structured() && sameJsonText(a, b);
  return strictEquals(a, b);
}

bool contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Keeps the order in which names were first added; the linear search suits short lists of field
// names.
void addOnce(std::vector<std::string>& list, std::string_view value) {
  if (!contains(list, value)) list.emplace_back(value);
}

const Value& valueOf(const Record& record, std::string_view field) { return member(record, field); }

// The rule name a run logs: its command name, else "<entity>Rule", put together in a buffer
// kept between runs (past 10 characters a new text is a heap block in WebAssembly) and logged
// as a kept name.
members::MemberName logRuleName(const BusinessRule& rule, std::string_view entity) {
  if (!rule.commandName.empty()) return members::MemberName(std::string_view(rule.commandName));
  thread_local std::string name;
  // The buffer is overwritten by the next run on this thread, so no view of it may be kept. Entity
  // "Order" gives "OrderRule".
  name.assign(entity).append("Rule");
  return members::MemberName(std::string_view(name));
}

// itemIdOf(item) for the log, copied once: from the record's own text when its Id is one.
LogItemId logItemIdOf(const Record& item) {
  if (const std::string* text = member(item, "Id").get_ptr<const std::string*>(); text && !text->empty())
    return LogItemId(*text);
  // Taken when Id is absent, is not a text or is empty.
  return LogItemId(itemIdOf(item));
}

// Fills what the log entries here have in common; the caller adds what its log type needs, such as
// reason, oldValue or computed.
RuleLogEntry entry(LogType type, std::string_view entity, const LogItemId& itemId, std::string_view field) {
  RuleLogEntry e;
  e.type = type;
  e.entity = entity;
  e.itemId = itemId;
  e.field = field;
  return e;
}

// Field names as the records' own kept names: copied as texts they were a heap block each in
// WebAssembly past 10 characters, and told apart by their characters.
using FieldValues = std::vector<std::pair<members::MemberName, Value>>;

// Filled by runRule and read by noteCascades in processOneStep. runRule only appends, so the
// caller must clear it between rules.
struct Befores {
  FieldValues values;  // field → value before the rule
};

// executeRule, also answering the value each changed field had before the rule; whether the
// rule changed a field (their names go to `changedNames` when given). `itemId` is shared by
// the run's log entries.
bool runRule(const BusinessRule& rule, std::string_view entity, const LogItemId& itemId, std::string_view field,
             Record& working, Record& updates, std::vector<std::string>& affectedFields, RuleContext& context,
             TransactionContext& txn, const Value& params, const RuleAppliedFn* onRuleApplied, bool inStep,
             Befores* befores, std::vector<std::string>* changedNames = nullptr) {
  RuleEngine& engine = context.engine();
  {
    // Logged before the depth check, so a refused rule leaves RuleStart followed by RuleSkipped,
    // with no RuleEnd.
    RuleLogEntry start = entry(LogType::RuleStart, entity, itemId, field);
    start.ruleName = logRuleName(rule, entity);
    txn.log(std::move(start));
  }
  // A refused level must not be given back, so this returns before Leave exists and before a frame
  // is pushed.
  if (!txn.incrementDepth()) {
    RuleLogEntry skipped = entry(LogType::RuleSkipped, entity, itemId, field);
    skipped.reason = "max depth reached";
    txn.log(std::move(skipped));
    return false;
  }
  // Leaves the frame and the level even when compute throws.
  struct Leave {
    RuleEngine& engine;
    TransactionContext& txn;
    ~Leave() {
      engine.popFrame();
      txn.decrementDepth();
    }
  };
  // Keys past this index were added while the rule was computing, which is how the event check
  // below tells them from earlier ones.
  const std::size_t processedBefore = txn.processedInOrder().size();
  engine.pushFrame({rule.displayName(), entity, field});
  Leave leave{engine, txn};

  // The rule answers an object of field values. Anything else counts as no change, though it is
  // still logged as the computed result.
  Record result = rule.compute(working, field, context, txn, params);

  bool changed = false;
  std::vector<FieldChange> changes;
  if (result.is_object()) {
    for (auto it = result.begin(); it != result.end(); ++it) {
      const std::string& name = it.key();
      const Value* current = findMember(working, name);
      const Value& before = current ? *current : valueOf(working, name);
      // An equal value is dropped here, so it reaches neither updates nor the cascade: answering
      // "open" for a status already "open" changes nothing.
      if (identical(before, it.value())) continue;
      // When the field exists, `before` refers into `working`, so both copies of the old value
      // must be taken before setMember overwrites it.
      if (onRuleApplied) changes.push_back({name, before, it.value()});
      if (befores) befores->values.emplace_back(it.key(), before);
      setMember(working, name, it.value());
      setMember(updates, name, it.value());
      changed = true;
      if (changedNames) changedNames->push_back(name);
      // Several rules of one run may change the same field, hence the check for duplicates;
      // changedNames covers this rule alone.
      addOnce(affectedFields, name);
    }
  }
  {
    // Logged once the result is applied, so that the log takes the record instead of a copy;
    // nothing is logged in between.
    RuleLogEntry end = entry(LogType::RuleEnd, entity, itemId, field);
    end.computed = std::move(result);
    txn.log(std::move(end));
  }

  if (onRuleApplied && *onRuleApplied) {
    // A change is always announced. A rule that changed nothing is announced only within a step,
    // so creation, deletion and command runs stay silent then.
    bool send = changed;
    if (!send && inStep) {
      // No event when the rule sent another record through the cascade: that record's
      // rules announce their own changes.
      std::string prefix(entity);
      // For entity "Order" and id "7" the prefix is "Order:7:". A new key "Order:7:total" starts
      // with it and is ignored, "Line:3:qty" does not and holds the event back, and keys starting
      // with "__" never count. rfind with position 0 tests the start of the key only.
      prefix.append(":").append(itemId.view()).append(":");
      bool otherRecordCascaded = false;
      const auto& keys = txn.processedInOrder();
      for (std::size_t i = processedBefore; i < keys.size() && !otherRecordCascaded; ++i)
        otherRecordCascaded = keys[i]->rfind(prefix, 0) != 0 && keys[i]->rfind("__", 0) != 0;
      send = !otherRecordCascaded;
    }
    // Sent before Leave gives the level back, so the txnDepth that ruleAppliedEmitter reads still
    // counts this rule.
    if (send) {
      (*onRuleApplied)(RuleAppliedEvent{rule.displayName(), entity, field, entity, itemId.view(), working, changes});
    }
  }
  return changed;
}

}  // namespace

// ---- Rule context.

const Clock& RuleContext::clock() const { return engine_.clock(); }
RandomSource& RuleContext::random() const { return engine_.random(); }

// ---- Executor.

std::vector<std::string> DomainService::executeRule(const BusinessRule& rule, std::string_view entity,
                                                    std::string_view itemId, std::string_view field, Record& working,
                                                    Record& updates, std::vector<std::string>& affectedFields,
                                                    RuleContext& context, TransactionContext& txn,
                                                    const Value& params, const RuleAppliedFn* onRuleApplied,
                                                    bool inStep) {
  // Collects the names of the fields this one rule changed, in the order of its result; it stays
  // empty when the rule was refused or changed nothing.
  std::vector<std::string> changed;
  runRule(rule, entity, LogItemId(itemId), field, working, updates, affectedFields, context, txn, params, onRuleApplied,
          inStep, nullptr, &changed);
  return changed;
}

ComputedFields DomainService::processCreationRules(std::string_view entity, const Record& item, const RuleList& rules,
                                                   RuleContext& context, TransactionContext& txn,
                                                   const RuleAppliedFn* onRuleApplied) {
  ComputedFields out;
  // Returns before the record is copied when there is nothing to run.
  if (rules.empty()) return out;
  Record working = item;
  const LogItemId itemId = logItemIdOf(item);
  // Each rule sees the changes of those before it through `working`, while the caller's item stays
  // as it was. Unlike applyDeletionRules, this loop runs rules of every priority in the list.
  for (const BusinessRule* rule : rules)
    runRule(*rule, entity, itemId, TRIGGERS::CREATION, working, out.updates, out.affectedFields, context, txn,
            nullParams(), onRuleApplied, false, nullptr);
  return out;
}

ComputedFields DomainService::applyCreationRules(std::string_view entity, const Record& item, RuleContext& context,
                                                 TransactionContext& txn, const RuleAppliedFn* onRuleApplied) {
  return processCreationRules(entity, item, context.engine().registry().getCreationBusinessRules(entity), context, txn,
                              onRuleApplied);
}

ComputedFields DomainService::applyDeletionRules(std::string_view entity, const Record& item, RuleContext& context,
                                                 TransactionContext& txn, const RuleAppliedFn* onRuleApplied) {
  ComputedFields out;
  const RuleList& rules = context.engine().registry().getDeletionBusinessRules(entity);
  if (rules.empty()) return out;
  // Rules work on a copy; the caller learns of their changes only through the returned updates.
  Record working = item;
  const LogItemId itemId = logItemIdOf(item);
  for (const BusinessRule* rule : rules) {
    // Post-cascade rules listening to deletions run in the post-cascade pass instead.
    if (rule->priority >= POST_CASCADE_PRIORITY) continue;
    runRule(*rule, entity, itemId, TRIGGERS::DELETION, working, out.updates, out.affectedFields, context, txn,
            nullParams(), onRuleApplied, false, nullptr);
  }
  return out;
}

Record DomainService::executeCommand(std::string_view entity, const Record& item, std::string_view commandName,
                                     const Value& params, RuleContext& context, TransactionContext& txn,
                                     const RuleAppliedFn* onRuleApplied) {
  const BusinessRule* rule = context.engine().registry().getCommandRule(entity, commandName);
  Record updates = Value::object();
  // An unknown command is no error for the caller: it leaves a warning on the console and gives an
  // empty object, the same answer as a command that changed nothing.
  if (!rule) {
    context.engine().console().warn("[BusinessRules] Command \"" + std::string(commandName) + "\" not found for " +
                                    std::string(entity));
    return updates;
  }
  Record working = item;
  std::vector<std::string> affected;
  runRule(*rule, entity, logItemIdOf(item), TRIGGERS::COMMAND, working, updates, affected, context, txn, params,
          onRuleApplied, false, nullptr);
  return updates;
}

// Runs one round of the cascade: the rules listening to the given fields, in priority order.
// Fields changed along the way are not followed here but returned in cascadedFields, which the
// caller passes in as the next round.
StepResult DomainService::processOneStep(std::string_view entity, Record& working,
                                         const std::vector<std::string>& fields, RuleContext& context,
                                         TransactionContext& txn, const CommitFn* commit,
                                         const RuleAppliedFn* onRuleApplied) {
  StepResult out;
  const RuleRegistry& registry = context.engine().registry();
  const LogItemId logId = logItemIdOf(working);  // shared by the step's log entries
  // A view into logId, which therefore has to live as long as this function uses itemId.
  const std::string_view itemId = logId.view();
  Befores befores;
  FieldValues fieldOld;  // values before this field's rules
  // What a rule's changes cascade to, logged: a function of its own (never inlined), as the
  // WebAssembly engine's optimising compiler is slow on one large body with exception edges.
  auto noteCascades = [&](const BusinessRule* rule, const std::string& field) __attribute__((noinline)) {
    for (const auto& [name, before] : befores.values) {
      // fieldOld keeps the value from before the first of this field's rules, so later rules are
      // measured against that. If one rule takes a total from 10 to 12 and the next back to 10,
      // the second call compares 10 with 10 and logs no change; the total stays in cascadedFields
      // from the first call. The copy `n` is there because C++17 lambdas cannot capture a
      // structured binding.
      auto old = std::find_if(fieldOld.begin(), fieldOld.end(), [&, n = name](const auto& p) { return p.first == n; });
      if (old == fieldOld.end()) {
        fieldOld.emplace_back(name, before);
        // emplace_back may move the vector's storage, so the iterator is taken anew.
        old = fieldOld.end() - 1;
      }
      const Value& oldValue = old->second;
      const Value& newValue = valueOf(working, name);
      if (identical(oldValue, newValue)) {
        RuleLogEntry e = entry(LogType::CascadeSkippedNoChange, entity, logId, name);
        e.oldValue = oldValue;
        e.rule = entity;
        txn.log(std::move(e));
        continue;
      }
      const RuleList& listeners = registry.getTriggeredBusinessRules(entity, name);
      const bool selfListens = std::find(listeners.begin(), listeners.end(), rule) != listeners.end();
      const bool otherListens =
          std::any_of(listeners.begin(), listeners.end(), [&](const BusinessRule* r) { return r != rule; });
      // The cascade is held back only when the rule that made the change is the sole listener.
      // With no listeners the field still cascades and is merely marked processed in the next
      // round. With the rule and another one listening it cascades, and the first rule then runs
      // again for that field as well.
      if (otherListens || !selfListens) {
        RuleLogEntry e = entry(LogType::CascadeDetected, entity, logId, name);
        e.oldValue = oldValue;
        e.newValue = newValue;
        e.triggeredBy = field;
        e.rule = entity;
        txn.log(std::move(e));
        addOnce(out.cascadedFields, name);
      } else {
        RuleLogEntry e = entry(LogType::CascadeSkippedSameRule, entity, logId, name);
        e.oldValue = oldValue;
        e.newValue = newValue;
        e.rule = entity;
        txn.log(std::move(e));
      }
    }
  };
  for (const std::string& field : fields) {
    if (txn.isProcessed(entity, itemId, field)) {
      RuleLogEntry skipped = entry(LogType::RuleSkipped, entity, logId, field);
      skipped.reason = "field already processed";
      txn.log(std::move(skipped));
      continue;
    }
    // Marked before its rules run, so a change that leads back to this field is skipped. With A
    // changing B and B changing A, the third round finds A processed, cascades nothing and the
    // loop in applyBusinessRules ends.
    txn.markProcessed(entity, itemId, field);
    // Old values are compared per triggering field, so those of the previous field must not carry
    // over.
    fieldOld.clear();
    // The list is a reference into the registry's trigger index, so no rule of this entity may be
    // registered while the loop runs: registration clears that index.
    for (const BusinessRule* rule : registry.getTriggeredBusinessRules(entity, field)) {
      // Left for runPostCascadeRules, which runs once all rounds are done.
      if (rule->priority >= POST_CASCADE_PRIORITY) continue;
      befores.values.clear();
      const bool changed = runRule(*rule, entity, logId, field, working, out.updates, out.affectedFields, context, txn,
                                   nullParams(), onRuleApplied, true, &befores);
      if (!changed) continue;
      // The callback gets the whole record after each rule that changed something, so rules that
      // run later find the change already committed.
      if (commit && *commit) (*commit)(working);
      noteCascades(rule, field);
    }
  }
  return out;
}

// ---- Entry points.

RuleEngine::RuleEngine(RuleRegistry& registry, StoreEventBus& bus, ConsoleSink& console, const Clock& clock,
                       RandomSource& random)
    : registry_(registry), bus_(bus), console_(console), clock_(clock), random_(random) {}

TransactionPtr RuleEngine::createTransactionContext() {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string id = "txn_";
  // A unit value of 0.5 gives index 18, the digit "i". The remainder keeps a value of exactly 1
  // inside the table, as 36 becomes 0.
  for (int i = 0; i < 7; ++i) id.push_back(kDigits[static_cast<int>(random_.nextUnit() * 36) % 36]);
  return std::make_shared<TransactionContext>(std::move(id), &clock_, &console_);
}

RuleEngine::OpenTransaction::OpenTransaction(OpenTransaction&& other) noexcept
    : engine_(other.engine_), txn_(std::move(other.txn_)) {
  // The source is emptied so that one destructor alone gives the place back.
  other.engine_ = nullptr;
  other.txn_.reset();
}

RuleEngine::OpenTransaction& RuleEngine::OpenTransaction::operator=(OpenTransaction&& other) noexcept {
  if (this != &other) {
    // A handle that already holds a transaction gives its place back before taking over the other
    // one; otherwise the count would stay too high for good.
    if (engine_ && txn_) --engine_->openTransactions_;
    engine_ = other.engine_;
    txn_ = std::move(other.txn_);
    other.engine_ = nullptr;
    other.txn_.reset();
  }
  return *this;
}

RuleEngine::OpenTransaction::~OpenTransaction() {
  // An empty handle, whether default made, moved from or refused, never took a place and must not
  // lower the count.
  if (engine_ && txn_) --engine_->openTransactions_;
}

RuleEngine::OpenTransaction RuleEngine::openTransaction() {
  TransactionPtr txn = createTransactionContext();
  // Past the limit the caller gets an empty handle, which it must test before use; each entry
  // point here then returns without running rules.
  if (openTransactions_ >= MAX_OPEN_TRANSACTIONS) {
    console_.warn("[BusinessRules] Max depth (" + std::to_string(MAX_OPEN_TRANSACTIONS) + ") reached in transaction " +
                  txn->id());
    return {};
  }
  // Matched by the decrement in OpenTransaction's destructor or move assignment, so the handle has
  // to stay in scope for as long as the transaction counts as open.
  ++openTransactions_;
  constexpr std::size_t kKeptTransactions = 32;  // their logs can be large
  if (recent_.size() >= kKeptTransactions) recent_.erase(recent_.begin());
  // The shared pointer keeps a closed transaction and its log alive until 32 newer ones have
  // pushed it out.
  recent_.push_back(txn);
  return OpenTransaction(this, std::move(txn));
}

RuleAppliedFn RuleEngine::ruleAppliedEmitter(const TransactionContext& txn) {
  // Captures the engine and the transaction by reference, so the returned function must not
  // outlive either.
  return [this, &txn](const RuleAppliedEvent& event) {
    // Without listeners the event, which copies the whole record, is not built at all.
    if (!bus_.hasListeners()) return;
    Value out = Value::object();
    out["kind"] = "ruleApplied";
    out["ruleName"] = event.ruleName;
    out["triggerEntity"] = event.triggerEntity;
    out["triggerField"] = event.triggerField;
    out["targetEntity"] = event.targetEntity;
    const Value& id = member(event.targetItem, "Id");
    // A record without an Id is announced with an empty text, so the member is present in every
    // event.
    out["targetId"] = isMissing(id) ? std::string() : toText(id);
    out["targetItem"] = event.targetItem;
    Value changes = Value::array();
    for (const FieldChange& change : event.changes) {
      Value c = Value::object();
      c["field"] = change.field;
      // An absent value stays absent, as JSON drops undefined members.
      if (!isUndefined(change.before)) c["before"] = change.before;
      if (!isUndefined(change.after)) c["after"] = change.after;
      changes.push_back(std::move(c));
    }
    out["changes"] = std::move(changes);
    out["txnDepth"] = txn.depth();
    bus_.emit(out);
  };
}

// Given a transaction, the call joins it and leaves post-cascade rules alone. Given none, it opens
// its own, which also makes it responsible for the post-cascade pass.
RuleEngine::ApplyResult RuleEngine::applyBusinessRules(std::string_view entity, const Record& item,
                                                       const Record& updates, TransactionContext* txn,
                                                       const CommitFn* commit) {
  ApplyResult out;
  OpenTransaction opened;
  if (!txn) {
    opened = openTransaction();
    if (!opened) {
      // When no transaction can be opened the edit goes through as given, with no rule applied and
      // no transaction in the result.
      out.mergedUpdates = updates;
      return out;
    }
    txn = opened.get();
  }
  // Gives an empty pointer for a transaction that no shared_ptr owns, where shared_from_this would
  // throw.
  out.txn = txn->weak_from_this().lock();
  RuleContext context(*this);
  const RuleAppliedFn onRuleApplied = ruleAppliedEmitter(*txn);

  Record working = item;
  // Rules see the record as it is after the edit, while `item` keeps the old values for the log
  // below.
  overlay(working, updates);
  std::vector<std::string> fields;
  if (updates.is_object())
    for (auto it = updates.begin(); it != updates.end(); ++it) fields.push_back(it.key());

  // A call made from inside a rule finds a depth above zero, so its updates are not logged as an
  // edit.
  if (txn->depth() == 0) {
    // The edit of a user or a screen: rules read the values from before it here.
    const LogItemId itemId = logItemIdOf(item);
    for (const std::string& field : fields) {
      RuleLogEntry e = entry(LogType::Update, entity, itemId, field);
      e.oldValue = valueOf(item, field);
      e.newValue = valueOf(updates, field);
      txn->log(std::move(e));
    }
  }

  Record accumulated = Value::object();
  // The first step runs on the edit's own fields (no copy of their names), each next one on
  // the fields the previous one cascaded to.
  const std::vector<std::string>* stepFields = &fields;
  std::vector<std::string> cascaded;
  while (!stepFields->empty()) {
    // Committed before the round, so that the first rules already find the edit itself in place.
    if (commit && *commit) (*commit)(working);
    StepResult step = DomainService::processOneStep(entity, working, *stepFields, context, *txn, commit, &onRuleApplied);
    // Later rounds overwrite earlier ones, so the last value computed for a field is kept.
    overlay(accumulated, step.updates);
    // Safe to overwrite only now: from the second round on, processOneStep reads this vector
    // through stepFields.
    cascaded = std::move(step.cascadedFields);
    stepFields = &cascaded;
  }

  if (opened) {
    // Edited fields come first, then those the rules changed, each name once, so a post-cascade
    // rule may listen to either.
    std::vector<std::string> all = fields;
    for (auto it = accumulated.begin(); it != accumulated.end(); ++it) addOnce(all, it.key());
    runPostCascadeRules(entity, working, all, *txn);
  }
  // Updates that are not an object count as an empty edit here.
  out.mergedUpdates = updates.is_object() ? updates : Value::object();
  // The rules win over the edit: with a price of 5 entered and 6 computed, the result holds 6.
  overlay(out.mergedUpdates, accumulated);
  return out;
}

void RuleEngine::runPostCascadeRules(std::string_view entity, const Record& item,
                                     const std::vector<std::string>& fields, TransactionContext& txn) {
  if (fields.empty()) return;
  RuleContext context(*this);
  // A rule listening to several of the fields runs once in this pass, with the first of them as
  // its trigger.
  std::vector<const BusinessRule*> ran;
  for (const std::string& field : fields) {
    for (const BusinessRule* rule : registry_.getTriggeredBusinessRules(entity, field)) {
      if (rule->priority < POST_CASCADE_PRIORITY) continue;
      if (std::find(ran.begin(), ran.end(), rule) != ran.end()) continue;
      ran.push_back(rule);
      runWithRuleContext({rule->displayName(), entity, field}, [&] {
        // Leaves the lambda only, so the pass goes on with the next rule; the refused one is
        // already in `ran` and is not tried again.
        if (!txn.incrementDepth()) return;
        struct Leave {
          TransactionContext& txn;
          ~Leave() { txn.decrementDepth(); }
        } leave{txn};
        // Post-cascade rules act only through store operations; their result is unused.
        (void)rule->compute(item, field, context, txn, nullParams());
      });
    }
  }
}

RuleEngine::UpdatesResult RuleEngine::executeCommandRule(std::string_view entity, const Record& item,
                                                         std::string_view commandName, const Value& params) {
  UpdatesResult out;
  OpenTransaction opened = openTransaction();
  if (!opened) return out;
  out.txn = opened.ptr();
  RuleContext context(*this);
  const RuleAppliedFn onRuleApplied = ruleAppliedEmitter(*opened);
  // Null parameters become an empty object, so the command's rule is handed an object when the
  // caller has nothing to pass.
  out.updates = DomainService::executeCommand(entity, item, commandName, params.is_null() ? Value::object() : params,
                                              context, *opened, &onRuleApplied);
  return out;
}

RuleEngine::UpdatesResult RuleEngine::runCreationRules(std::string_view entity, const Record& item) {
  UpdatesResult out;
  // Checked before opening, so an entity without creation rules uses up no transaction and the
  // result carries none.
  if (registry_.getCreationBusinessRules(entity).empty()) return out;
  OpenTransaction opened = openTransaction();
  if (!opened) return out;
  out.txn = opened.ptr();
  RuleContext context(*this);
  const RuleAppliedFn onRuleApplied = ruleAppliedEmitter(*opened);
  out.updates = DomainService::applyCreationRules(entity, item, context, *opened, &onRuleApplied).updates;
  return out;
}

RuleEngine::UpdatesResult RuleEngine::applyDeletionRules(std::string_view entity, const Record& item) {
  UpdatesResult out;
  // Looks at the whole list, so an entity with post-cascade deletion rules alone still opens a
  // transaction, in which applyDeletionRules then skips them all.
  if (registry_.getDeletionBusinessRules(entity).empty()) return out;
  OpenTransaction opened = openTransaction();
  if (!opened) return out;
  out.txn = opened.ptr();
  RuleContext context(*this);
  const RuleAppliedFn onRuleApplied = ruleAppliedEmitter(*opened);
  out.updates = DomainService::applyDeletionRules(entity, item, context, *opened, &onRuleApplied).updates;
  return out;
}

}  // namespace vorlane::engine
