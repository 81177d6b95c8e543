// The appointment rule modules read values as every rule area does, plus the few lookups
// they all make: a record of a store by a reference field, the rows of a store that point
// to a record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "../shared/rule_names.hpp"

namespace vorlane::rules::appointments {

using namespace shared::rule_names;

inline Record noChange() { return Value::object(); }

// The record of that endpoint named by the field of `r`; none when the field is empty or
// the store or record is missing.
inline store::RecordPtr lookupId(const RuleContext& ctx, std::string_view endpoint, std::string_view id) {
  if (id.empty()) return nullptr;
  store::StoreState s = ctx.getStore(endpoint);
  return s ? s.getById(id) : nullptr;
}
inline store::RecordPtr lookup(const RuleContext& ctx, std::string_view endpoint, const Record& r,
                               std::string_view field) {
  return lookupId(ctx, endpoint, refOf(r, field));
}

// The rows of the endpoint whose `field` is `id`, in store order, those marked for deletion
// left out.
inline std::vector<Record> rowsOf(const RuleContext& ctx, std::string_view endpoint, std::string_view field,
                                  std::string_view id) {
  std::vector<Record> out;
  store::StoreState s = ctx.getStore(endpoint);
  if (!s || id.empty()) return out;
  for (const auto& entry : s.itemsCache())
    if (refOf(*entry.record, field) == id && !s.deletedItemIds().contains(entry.id)) out.push_back(*entry.record);
  return out;
}

}  // namespace vorlane::rules::appointments
