// The collective contract rule modules read values as every rule area does.
#pragma once

#include "../shared/record_values.hpp"

namespace vorlane::rules::collective {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using namespace shared;

// The records of a store not marked for deletion, in store order.
inline std::vector<const Record*> liveRecords(const store::StoreState& s) {
  std::vector<const Record*> out;
  if (!s) return out;
  for (const auto& entry : s.itemsCache())
    if (!s.deletedItemIds().contains(entry.id)) out.push_back(entry.record.get());
  return out;
}

}  // namespace vorlane::rules::collective
