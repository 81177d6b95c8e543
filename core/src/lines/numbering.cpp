// Displayed line numbers over a line store, cached per store version and scope.
#include "vorlane/lines/numbering.hpp"

#include <algorithm>

#include "vorlane/calc/positions.hpp"

namespace vorlane::lines {

namespace {

// One member of a scope: the record's field writes the same JSON text, or both are missing.
// An equal text (the document's id, the usual scope) is answered here, without the call.
bool fieldInScope(const Value& record, std::string_view name, const Value& wanted) {
  const Value& field = member(record, name);
  const auto* text = field.get_ptr<const std::string*>();
  const auto* wantedText = wanted.get_ptr<const std::string*>();
  if (text && wantedText && *text == *wantedText) return true;
  return (isMissing(field) && isMissing(wanted)) || sameJsonText(field, wanted);
}

}  // namespace

bool inScope(const Value& record, const Value& scope) {
  if (!scope.is_object()) return true;
  for (const auto& [name, value] : scope.get_ref<const Value::object_t&>())
    if (!fieldInScope(record, name.view(), value)) return false;
  return true;
}

ScopeTest::ScopeTest(const Value& scope) {
  if (!scope.is_object()) return;
  for (const auto& [name, value] : scope.get_ref<const Value::object_t&>()) fields_.push_back({name.view(), &value});
}

bool ScopeTest::operator()(const Value& record) const {
  return std::all_of(fields_.begin(), fields_.end(), [&record](const Field& f) { return fieldInScope(record, f.name, *f.value); });
}

LineNumbers computeStoreLineNumbers(const store::EntityStore& store, const Value& scope) {
  const store::StoreData& data = store.data();
  calc::LineRefs lines;
  lines.reserve(data.itemsCache.size());
  const ScopeTest test(scope);
  for (const auto& entry : data.itemsCache)
    if (test(*entry.record)) lines.push_back(entry.record.get());
  const store::IdSet& deleted = data.deletedItemIds;
  // Nothing marked for deletion (most of the time): no line is asked for its id.
  if (deleted.empty()) return calc::computeLineNumbers(lines);
  return calc::computeLineNumbers(lines, [&deleted](const Value& line) {
    auto id = textOf(member(line, "Id"));
    return id && deleted.contains(*id);
  });
}

namespace {

// Whether two scopes write the same JSON text (the key they are kept under), without writing
// them: the same members in the same order, each value writing the same text. Names of other
// bytes that would write the same text are told apart, which only costs a lookup by text.
// Every badge of a table asks this, so the members are walked as the vectors they are and an
// equal text value (a document's id) is answered here: through nlohmann's iterators and
// sameJsonText each step was a call in WebAssembly, together as much as the lookup of the
// number itself.
bool sameScopeText(const Value& a, const Value& b) {
  const auto* x = a.get_ptr<const Value::object_t*>();
  const auto* y = b.get_ptr<const Value::object_t*>();
  if (!x || !y) return !x && !y && sameJsonText(a, b);
  if (x->size() != y->size()) return false;
  for (auto i = x->begin(), j = y->begin(); i != x->end(); ++i, ++j) {
    if (!(i->first == j->first)) return false;
    const auto* p = i->second.get_ptr<const std::string*>();
    const auto* q = j->second.get_ptr<const std::string*>();
    if (p && q && *p == *q) continue;
    if (!sameJsonText(i->second, j->second)) return false;
  }
  return true;
}

}  // namespace

const LineNumbers& LineNumberCache::numbers(const store::EntityStore& store, const Value& scope) {
  // Every badge of a table asks for the numbers of one store and scope in a row: the last
  // ones asked for are answered without writing the scope's key and looking it up.
  if (last_ && last_->version == store.version() && last_->endpoint == store.endpoint() &&
      sameScopeText(last_->scope, scope))
    return *last_->numbers;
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
  // Kept until the next lookup of another store, version or scope; the numbers it points at
  // stay where they are until their store's entry is cleared, which only a new version (or
  // clear(), which forgets this too) does.
  last_ = Last{store.endpoint(), entry.version, scope, &it->second};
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
