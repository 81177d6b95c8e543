// Displayed line numbers over a line store, cached per store version and scope.
#include "vorlane/lines/numbering.hpp"

#include "vorlane/calc/positions.hpp"

namespace vorlane::lines {

bool inScope(const Value& record, const Value& scope) {
  if (!scope.is_object()) return true;
  for (auto it = scope.begin(); it != scope.end(); ++it) {
    const Value& field = member(record, it.key());
    if (isMissing(field) && isMissing(it.value())) continue;
    if (!sameJsonText(field, it.value())) return false;
  }
  return true;
}

LineNumbers computeStoreLineNumbers(const store::EntityStore& store, const Value& scope) {
  const store::StoreData& data = store.data();
  calc::LineRefs lines;
  lines.reserve(data.itemsCache.size());
  for (const auto& entry : data.itemsCache)
    if (inScope(*entry.record, scope)) lines.push_back(entry.record.get());
  const store::IdSet& deleted = data.deletedItemIds;
  // Nothing marked for deletion (most of the time): no line is asked for its id.
  if (deleted.empty()) return calc::computeLineNumbers(lines);
  return calc::computeLineNumbers(lines, [&deleted](const Value& line) {
    auto id = textOf(member(line, "Id"));
    return id && deleted.contains(*id);
  });
}

const LineNumbers& LineNumberCache::numbers(const store::EntityStore& store, const Value& scope) {
  Entry& entry = entries_[store.endpoint()];
  if (entry.version != store.version() || entry.byScope.empty()) {
    entry.byScope.clear();
    entry.version = store.version();
  }
  const std::string key = toJsonText(scope);
  auto it = entry.byScope.find(key);
  if (it == entry.byScope.end()) {
    ++computations_;
    it = entry.byScope.emplace(key, computeStoreLineNumbers(store, scope)).first;
  }
  return it->second;
}

std::optional<std::string> LineNumberCache::numberOf(const store::EntityStore& store, const Value& scope,
                                                     std::string_view lineId) {
  const LineNumbers& all = numbers(store, scope);
  auto it = all.find(std::string(lineId));
  if (it == all.end()) return std::nullopt;
  return it->second;
}

}  // namespace vorlane::lines
