// Readings of record fields and settings shared by the client area's rule modules.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/rule.hpp"
#include "vorlane/entities/catalogue.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules::internal {

namespace keys = params::PARAMETER_KEYS;
using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using engine::TRIGGERS;

inline bool isTrue(const Value& v) { return v.is_boolean() && v.get<bool>(); }

// A non-empty text id, as the rules test "has an id".
inline std::optional<std::string> idText(const Value& v) {
  auto text = textOf(v);
  if (!text || text->empty()) return std::nullopt;
  return std::string(*text);
}

// Missing or the empty text: a field the rules call empty.
inline bool isEmptyValue(const Value& v) {
  if (isMissing(v)) return true;
  auto text = textOf(v);
  return text && text->empty();
}

inline Value orNull(const Value& v) { return isMissing(v) ? Value(nullptr) : v; }

// Two field values compared as the page's === on ids and codes: same text.
inline bool sameText(const Value& a, std::string_view b) {
  auto text = textOf(a);
  return text && *text == b;
}

inline Value noChange() { return Value::object(); }

// A rule record of the area; its name is set from its export at registration.
inline BusinessRule ruleRecord(std::string_view entity, std::initializer_list<std::string_view> triggers, int priority,
                               engine::ComputeFn compute) {
  BusinessRule rule;
  rule.entity = entity;
  for (std::string_view trigger : triggers) rule.triggers.emplace_back(trigger);
  rule.priority = priority;
  rule.compute = std::move(compute);
  return rule;
}
// A command rule, run only when a screen calls it by name.
inline BusinessRule commandRecord(std::string_view entity, std::string_view commandName, engine::ComputeFn compute) {
  BusinessRule rule = ruleRecord(entity, {TRIGGERS::COMMAND}, 0, std::move(compute));
  rule.commandName = commandName;
  return rule;
}

}  // namespace vorlane::rules::internal

namespace vorlane::rules::internal {

// The id of the first Analytic whose Code is the setting `analytical`.
inline std::optional<std::string> analyticIdOfSetting(const RuleContext& context) {
  const Value code = context.getTypedValue(keys::analytical);
  store::StoreState analytics = context.getStore(ENTITIES::ANALYTIC.endpoint);
  if (isMissing(code) || !analytics) return std::nullopt;
  const std::string wanted = toText(code);
  for (const auto& entry : analytics.itemsCache())
    if (sameText(member(*entry.record, fields::Analytic::Code), wanted)) return entry.id;
  return std::nullopt;
}

}  // namespace vorlane::rules::internal
