// Reading the transaction log backwards for the origin of a price change.
#include "vorlane/calc/rule_origin.hpp"

#include <algorithm>

namespace vorlane::calc {

// Decides whether the latest logged cascade on a field came from a rule rather than from one of
// the caller's chain triggers. The cascade entry names its trigger; when price fields are given,
// the logged RuleEnd for that trigger must also have computed at least one of them.
bool isRuleOriginatedChange(const engine::TransactionContext* transaction, std::string_view entity,
                            std::string_view itemId, std::string_view field,
                            const std::vector<std::string>& chainTriggers,
                            const std::vector<std::string>* priceFields) {
  if (!transaction || itemId.empty()) return false;
  std::size_t cascadeAt = 0;
  const engine::RuleLogEntry* cascade =
      transaction->findLatest(engine::LogType::CascadeDetected, entity, itemId, field, engine::TransactionContext::npos,
                              &cascadeAt);
  if (!cascade) return false;
  const std::string& trigger = cascade->triggeredBy;
  if (std::find(chainTriggers.begin(), chainTriggers.end(), trigger) != chainTriggers.end()) return false;
  if (!priceFields) return true;
  const engine::RuleLogEntry* run =
      transaction->findLatest(engine::LogType::RuleEnd, entity, itemId, trigger, cascadeAt);
  // With no RuleEnd found the answer stays true: the price fields can rule a change out only when
  // a run was logged.
  if (!run) return true;
  return std::any_of(priceFields->begin(), priceFields->end(),
                     [&](const std::string& name) { return hasMember(run->computed, name); });
}

}  // namespace vorlane::calc
