// Whether a price field was last written by another rule rather than typed: such prices are
// kept and only the rates re-derived, instead of pushing the chain from them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/transaction.hpp"

namespace vorlane::calc {

// From the transaction log: the latest cascade detected on (entity, itemId, field) was set
// off by a field that is not one of `chainTriggers`. With `priceFields`, it counts only when
// the rule run that wrote the block (the latest rule end on that triggering field before the
// cascade) returned one of those fields; a run not found in the log counts. False without a
// transaction or an item id.
bool isRuleOriginatedChange(const engine::TransactionContext* transaction, std::string_view entity,
                            std::string_view itemId, std::string_view field,
                            const std::vector<std::string>& chainTriggers,
                            const std::vector<std::string>* priceFields = nullptr);

}  // namespace vorlane::calc
