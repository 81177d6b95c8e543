// The hierarchical number shown beside each document line ("1", "1.2", "1.2.3"; "—" for a
// line marked for deletion and everything below it), computed once per change of the line
// store and document, and shared by every badge of a table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::lines {

using LineNumbers = std::unordered_map<std::string, std::string>;

// Whether a record belongs to a scope: every member of `scope` equals the record's field
// (the lines of one quotation: {"QuotationId": <id>}). An empty scope takes every record.
bool inScope(const Value& record, const Value& scope);

// inScope's test with the scope's members listed once, for a walk that tests many records;
// `scope` must outlive it.
class ScopeTest {
 public:
  explicit ScopeTest(const Value& scope);
  bool operator()(const Value& record) const;

 private:
  struct Field {
    std::string_view name;
    const Value* value;
  };
  std::vector<Field> fields_;
};

// The numbers of the store's cached lines in `scope`, lines marked for deletion excluded.
LineNumbers computeStoreLineNumbers(const store::EntityStore& store, const Value& scope);

// Numbers kept per store and scope until the store changes: a new version of the store
// (any edit, load or deletion mark) drops every scope of that store.
class LineNumberCache {
 public:
  const LineNumbers& numbers(const store::EntityStore& store, const Value& scope);
  // The number of one line; nothing (an empty badge) when the line is not in the cache.
  std::optional<std::string> numberOf(const store::EntityStore& store, const Value& scope, std::string_view lineId);
  // How many times numbers were computed (a benchmark reads it).
  std::uint64_t computations() const { return computations_; }
  void clear() {
    entries_.clear();
    last_.reset();
  }

 private:
  struct Entry {
    std::uint64_t version = 0;
    std::unordered_map<std::string, LineNumbers> byScope;
  };
  struct Last {
    std::string endpoint;
    std::uint64_t version = 0;
    Value scope;
    const LineNumbers* numbers = nullptr;
  };
  std::unordered_map<std::string, Entry> entries_;
  std::optional<Last> last_;
  std::uint64_t computations_ = 0;
};

}  // namespace vorlane::lines
