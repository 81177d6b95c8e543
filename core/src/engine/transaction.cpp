// The transaction: processed keys, depth and the indexed log.
#include "vorlane/engine/transaction.hpp"

#include <algorithm>

#include "vorlane/engine/rule.hpp"

namespace vorlane::engine {

const char* logTypeName(LogType type) {
  switch (type) {
    case LogType::RuleStart: return "rule_start";
    case LogType::RuleSkipped: return "rule_skipped";
    case LogType::RuleEnd: return "rule_end";
    case LogType::CascadeDetected: return "cascade_detected";
    case LogType::CascadeSkippedSameRule: return "cascade_skipped_same_rule";
    case LogType::CascadeSkippedNoChange: return "cascade_skipped_no_change";
    case LogType::Update: return "update";
  }
  // Reached only by a value outside the enumerators, which then reads as a plain update.
  return "update";
}

const std::string& LogItemId::empty() {
  static const std::string text;
  return text;
}

// The four common members come first, then those of the entry's type. An undefined old or new
// value leaves its member out altogether, so a reader must test for presence.
Value logEntryToValue(const RuleLogEntry& e) {
  Value out = Value::object();
  out["type"] = logTypeName(e.type);
  out["entity"] = e.entity.str();
  out["itemId"] = e.itemId.str();
  out["field"] = e.field.str();
  switch (e.type) {
    case LogType::RuleStart: out["ruleName"] = e.ruleName.str(); break;
    case LogType::RuleSkipped: out["reason"] = e.reason; break;
    case LogType::RuleEnd: out["computed"] = e.computed; break;
    case LogType::CascadeDetected:
      if (!isUndefined(e.oldValue)) out["oldValue"] = e.oldValue;
      if (!isUndefined(e.newValue)) out["newValue"] = e.newValue;
      out["triggeredBy"] = e.triggeredBy.str();
      out["rule"] = e.rule.str();
      break;
    case LogType::CascadeSkippedSameRule:
      if (!isUndefined(e.oldValue)) out["oldValue"] = e.oldValue;
      if (!isUndefined(e.newValue)) out["newValue"] = e.newValue;
      out["rule"] = e.rule.str();
      break;
    case LogType::CascadeSkippedNoChange:
      // The value did not change, so the old one stands for both and goes out under the single
      // name "value".
      if (!isUndefined(e.oldValue)) out["value"] = e.oldValue;
      out["rule"] = e.rule.str();
      break;
    case LogType::Update:
      if (!isUndefined(e.oldValue)) out["oldValue"] = e.oldValue;
      if (!isUndefined(e.newValue)) out["newValue"] = e.newValue;
      break;
  }
  out["timestamp"] = e.timestamp;
  return out;
}

// A missing Id and an empty one both give "unknown", so records without an Id share the same
// processed keys and log index entries within an entity. An Id that is not text is converted by
// toText.
std::string itemIdOf(const Record& item) {
  const Value& id = member(item, "Id");
  if (isMissing(id)) return "unknown";
  if (auto text = textOf(id)) return text->empty() ? std::string("unknown") : std::string(*text);
  return toText(id);
}

TransactionContext::TransactionContext(std::string id, const Clock* clock, ConsoleSink* console)
    : id_(std::move(id)), clock_(clock), console_(console) {}

// The result refers to keyBuffer_, which composeIndexKey also fills: use or copy it before
// composing another key. Entity "Client", item "7" and field "Name" give "Client:7:Name".
const std::string& TransactionContext::composeKey(std::string_view entity, std::string_view itemId,
                                                  std::string_view field) const {
  keyBuffer_.clear();
  keyBuffer_.append(entity).append(":").append(itemId).append(":").append(field);
  return keyBuffer_;
}

// The type becomes one leading letter (value 2 gives 'c'), and the unit separator keeps
// neighbouring parts apart, so "ab" + "c" and "a" + "bc" stay different keys. It overwrites
// whatever composeKey last returned.
const std::string& TransactionContext::composeIndexKey(LogType type, std::string_view entity, std::string_view itemId,
                                                       std::string_view field) const {
  keyBuffer_.clear();
  keyBuffer_.push_back(static_cast<char>('a' + static_cast<int>(type)));
  keyBuffer_.append(entity).push_back('\x1f');
  keyBuffer_.append(itemId).push_back('\x1f');
  keyBuffer_.append(field);
  return keyBuffer_;
}

bool TransactionContext::isProcessed(std::string_view entity, std::string_view itemId, std::string_view field) const {
  return isProcessedKey(composeKey(entity, itemId, field));
}

void TransactionContext::markProcessed(std::string_view entity, std::string_view itemId, std::string_view field) {
  markProcessedKey(composeKey(entity, itemId, field));
}

void TransactionContext::markProcessedKey(std::string_view key) {
  // A key already present is left alone, so processedOrder_ holds each key once, in the order of
  // first marking, as a pointer to the element inside processed_.
  if (processed_.find(key) != processed_.end()) return;
  processedOrder_.push_back(&*processed_.emplace(key).first);
}

// A refusal leaves the depth as it was, so call decrementDepth only after a true result; otherwise
// an outer level would be released. With a maximum of 3, the third nested call succeeds and the
// fourth is refused.
bool TransactionContext::incrementDepth() {
  if (depth_ + 1 > MAX_RULE_DEPTH) {
    if (console_)
      console_->warn("[BusinessRules] Max depth (" + std::to_string(MAX_RULE_DEPTH) + ") reached in transaction " + id_);
    return false;
  }
  ++depth_;
  return true;
}

void TransactionContext::decrementDepth() {
  if (depth_ > 0) --depth_;
}

void TransactionContext::log(RuleLogEntry entry) {
  // Overwrites any timestamp the caller set; without a clock it is 0.
  entry.timestamp = clock_ ? clock_->nowUtcMs() : 0;
  logs_.push_back(std::move(entry));
}

// Catches up from indexed_, so logging itself builds no keys and each entry is indexed once.
// Positions are appended in log order, which keeps every list ascending, as the binary search in
// findLatest requires.
void TransactionContext::indexNewEntries() const {
  for (; indexed_ < logs_.size(); ++indexed_) {
    const RuleLogEntry& entry = logs_[indexed_];
    const std::string& key = composeIndexKey(entry.type, entry.entity, entry.itemId, entry.field);
    auto it = logIndex_.find(std::string_view(key));
    if (it == logIndex_.end()) it = logIndex_.emplace(key, std::vector<std::uint32_t>{}).first;
    it->second.push_back(static_cast<std::uint32_t>(indexed_));
  }
}

Value TransactionContext::logsToValue() const {
  Value out = Value::array();
  for (const auto& entry : logs_) out.push_back(logEntryToValue(entry));
  return out;
}

const RuleLogEntry* TransactionContext::findLatest(LogType type, std::string_view entity, std::string_view itemId,
                                                   std::string_view field, std::size_t before,
                                                   std::size_t* index) const {
  // Must come before the lookup key is composed, because indexing reuses the same buffer.
  indexNewEntries();
  auto it = logIndex_.find(std::string_view(composeIndexKey(type, entity, itemId, field)));
  if (it == logIndex_.end()) return nullptr;
  const auto& positions = it->second;
  // The bound is exclusive: with positions 2, 5 and 9 and before = 5, lower_bound lands on 5 and
  // the step back gives 2. With npos the answer is 9. When nothing lies earlier the result is
  // nullptr and *index stays untouched.
  auto pos = before == npos ? positions.end()
                            : std::lower_bound(positions.begin(), positions.end(), static_cast<std::uint32_t>(before));
  if (pos == positions.begin()) return nullptr;
  --pos;
  if (index) *index = *pos;
  return &logs_[*pos];
}

}  // namespace vorlane::engine
