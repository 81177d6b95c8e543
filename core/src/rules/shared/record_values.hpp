// How rule modules read record members: a missing number is 0, an empty text is no
// reference, a copied reference becomes null when empty; whether a record is still unsaved;
// command parameters; and building a rule record. Every rule area reads values the same way,
// so they share this one header.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/rule.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules::shared {

inline double num(const Value& v) { return numberOf(v).value_or(0); }
inline bool isTrue(const Value& v) { return v.is_boolean() && v.get<bool>(); }
// A text member as text; a number written as text (ids may come as numbers); empty otherwise.
inline std::string text(const Value& v) {
  auto t = textOf(v);
  if (t) return std::string(*t);
  if (v.is_number()) return toText(v);
  return {};
}
// A non-empty text id, as the rules test "has an id".
inline std::optional<std::string> idText(const Value& v) {
  auto t = textOf(v);
  if (!t || t->empty()) return std::nullopt;
  return std::string(*t);
}
// A text member as it is; empty for anything else, a number too (unlike text()).
inline std::string textOrEmpty(const Value& v) {
  auto t = textOf(v);
  return t ? std::string(*t) : std::string();
}
// null, absent or the empty text: no value in a reference or code field.
inline bool isEmptyRef(const Value& v) {
  if (isMissing(v)) return true;
  auto t = textOf(v);
  return t && t->empty();
}
inline std::string idOf(const Record& r) { return text(member(r, "Id")); }
inline std::string refOf(const Record& r, std::string_view field) {
  const Value& v = member(r, field);
  return isEmptyRef(v) ? std::string() : text(v);
}
// Whether the reference reads as `id` (refOf(r, field) == id), compared in place: scans of
// every line of a store call it once per line, where a copy of each id cost an allocation.
// The text is reached inline, not through textOf: in WebAssembly the call was most of it.
inline bool refIs(const Record& r, std::string_view field, std::string_view id) {
  const Value& v = member(r, field);
  if (const std::string* t = v.get_ptr<const std::string*>()) return *t == id;
  if (v.is_number()) return toText(v) == id;
  return id.empty();
}
// A text member's characters in place, empty for anything else (numbers included): for
// comparisons with a code such as a line type, where text() copied it first.
inline std::string_view textView(const Value& v) {
  const std::string* t = v.get_ptr<const std::string*>();
  return t ? std::string_view(*t) : std::string_view();
}
// A value copied into another record: an empty reference or text becomes null.
inline Value refOrNull(const Value& v) { return isEmptyRef(v) ? Value(nullptr) : v; }
// A value copied as it stands, null when absent.
inline Value orNull(const Value& v) { return isUndefined(v) ? Value(nullptr) : v; }

// A record is new from its local creation until it is saved: its id is in its store's
// created set.
inline bool isNewIn(const store::StoreState& s, const Record& r) {
  const std::string id = idOf(r);
  return s && !id.empty() && s.createdItemIds().contains(id);
}

// The record with that id in the store, none for an empty id or no store.
inline store::RecordPtr find(const store::StoreState& s, std::string_view id) {
  if (!s || id.empty()) return nullptr;
  return s.getById(id);
}

inline engine::BusinessRule makeRule(std::string entity, std::vector<std::string> triggers, int priority,
                                     engine::ComputeFn compute, std::string commandName = {}) {
  engine::BusinessRule rule;
  rule.entity = std::move(entity);
  rule.triggers = std::move(triggers);
  rule.priority = priority;
  rule.compute = std::move(compute);
  rule.commandName = std::move(commandName);
  return rule;
}

inline std::string creation() { return std::string(engine::TRIGGERS::CREATION); }
inline std::string command() { return std::string(engine::TRIGGERS::COMMAND); }

// A text parameter of a command: its text, empty for anything else (absent, null, a number).
inline std::string paramText(const Value& params, std::string_view name) {
  if (!params.is_object()) return {};
  auto t = textOf(member(params, name));
  return t ? std::string(*t) : std::string();
}
// The ids of a list parameter, texts only; empty for anything but a list.
inline std::vector<std::string> paramIds(const Value& params, std::string_view name) {
  std::vector<std::string> out;
  if (!params.is_object()) return out;
  const Value& list = member(params, name);
  if (!list.is_array()) return out;
  for (const auto& v : list)
    if (auto t = textOf(v); t && !t->empty()) out.emplace_back(*t);
  return out;
}

}  // namespace vorlane::rules::shared
