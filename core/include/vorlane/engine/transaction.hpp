// The transaction of one top-level operation (an edit with its cascade, a creation, a
// deletion, a command): its nesting depth, the keys of the fields already cascaded and the
// log that rules may read back.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vorlane/engine/console.hpp"
#include "vorlane/model/member_name.hpp"
#include "vorlane/model/providers.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::engine {

// Hash for string keys looked up by string_view without building a string.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

enum class LogType : std::uint8_t {
  RuleStart,
  RuleSkipped,
  RuleEnd,
  CascadeDetected,
  CascadeSkippedSameRule,
  CascadeSkippedNoChange,
  Update,
};
const char* logTypeName(LogType type);

// The id of the record an entry is about, shared by the entries that name it: a rule run
// logs two entries or more about one record, and a record id (36 characters) copied into each
// was a heap block per entry in both runtimes. Assigning a text makes a new shared copy;
// copying an id shares it.
class LogItemId {
 public:
  LogItemId() = default;
  explicit LogItemId(std::string_view text)
      : text_(text.empty() ? nullptr : std::make_shared<const std::string>(text)) {}
  LogItemId& operator=(std::string_view text) { return *this = LogItemId(text); }

  const std::string& str() const { return text_ ? *text_ : empty(); }
  std::string_view view() const { return str(); }
  operator std::string_view() const { return view(); }
  friend bool operator==(const LogItemId& a, std::string_view b) { return a.view() == b; }

 private:
  static const std::string& empty();
  std::shared_ptr<const std::string> text_;
};

// The names of an entry (entity, field, rule) are kept names: the same few repeat in every
// entry of every transaction, and each as a std::string was a heap block of its own once
// longer than the inline buffer (10 characters in WebAssembly, where "invoiceLine" already
// allocates), a few per rule run.
struct RuleLogEntry {
  LogType type = LogType::RuleStart;
  members::MemberName entity;
  LogItemId itemId;
  members::MemberName field;
  double timestamp = 0;
  members::MemberName ruleName;  // rule_start
  std::string reason;            // rule_skipped
  Record computed;          // rule_end: the whole record the rule returned
  Value oldValue = undefinedValue();  // cascade_detected, cascade_skipped_same_rule, update;
                                      // cascade_skipped_no_change keeps its `value` here
  Value newValue = undefinedValue();
  members::MemberName triggeredBy;  // cascade_detected
  members::MemberName rule;         // cascade_*: the entity of the rule that wrote the field
};
// The entry as the page shows it: members in their documented order, by type.
Value logEntryToValue(const RuleLogEntry& entry);

// The id used for keys and events of a record: its Id as text, "unknown" without one.
std::string itemIdOf(const Record& item);

class TransactionContext : public std::enable_shared_from_this<TransactionContext> {
 public:
  static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

  TransactionContext(std::string id, const Clock* clock, ConsoleSink* console);
  TransactionContext(const TransactionContext&) = delete;
  TransactionContext& operator=(const TransactionContext&) = delete;

  const std::string& id() const { return id_; }
  int depth() const { return depth_; }

  // Keys <entity>:<itemId>:<field>; rules add guard keys of their own beginning with "__".
  bool isProcessed(std::string_view entity, std::string_view itemId, std::string_view field) const;
  void markProcessed(std::string_view entity, std::string_view itemId, std::string_view field);
  bool isProcessedKey(std::string_view key) const { return processed_.find(key) != processed_.end(); }
  void markProcessedKey(std::string_view key);
  // Every processed key in the order it was added: each points at the key kept in the set,
  // whose elements never move (one copy of each key, where two cost a heap block more each
  // in a transaction that marks thousands).
  const std::vector<const std::string*>& processedInOrder() const { return processedOrder_; }

  // Enters one nesting level; past MAX_RULE_DEPTH writes the depth warning and refuses.
  bool incrementDepth();
  void decrementDepth();

  // Appends the entry, stamped with the current time.
  void log(RuleLogEntry entry);
  const std::vector<RuleLogEntry>& logs() const { return logs_; }
  Value logsToValue() const;

  // The newest entry of that type for (entity, itemId, field) among the entries before
  // position `before` (all entries by default), or nullptr; its position goes to *index.
  // Indexed, so that rules searching the log backwards stay linear over a whole document;
  // the index is built by the searches, from the first one on (most transactions never
  // search, and indexing every entry as it was logged cost a hash and about three
  // allocations each: a tenth of one edit of a store).
  const RuleLogEntry* findLatest(LogType type, std::string_view entity, std::string_view itemId,
                                 std::string_view field, std::size_t before = npos,
                                 std::size_t* index = nullptr) const;

 private:
  const std::string& composeKey(std::string_view entity, std::string_view itemId, std::string_view field) const;
  const std::string& composeIndexKey(LogType type, std::string_view entity, std::string_view itemId,
                                     std::string_view field) const;

  std::string id_;
  const Clock* clock_;
  ConsoleSink* console_;
  int depth_ = 0;
  StringSet processed_;
  std::vector<const std::string*> processedOrder_;
  // Adds the entries logged since the last search to the index.
  void indexNewEntries() const;

  std::vector<RuleLogEntry> logs_;
  mutable std::unordered_map<std::string, std::vector<std::uint32_t>, StringHash, std::equal_to<>> logIndex_;
  mutable std::size_t indexed_ = 0;  // entries of logs_ already in logIndex_
  mutable std::string keyBuffer_;
};

}  // namespace vorlane::engine
