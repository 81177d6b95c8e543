/*
 * Looks up a VAT rate by record id, from a store already in hand or through the rule context;
 * whatever cannot be resolved reads as 0.
 */
#include "vorlane/rules/vat_rates.hpp"

#include "record_values.hpp"

namespace vorlane::rules {

double vatRateOfId(const store::StoreState& vats, std::string_view vatId) {
  const Record* vat = vats && !vatId.empty() ? vats.get(vatId) : nullptr;
  return vat ? shared::num(member(*vat, "Vat1")) : 0.0;
}

double vatRateOfId(const engine::RuleContext& context, std::string_view vatId) {
  if (vatId.empty()) return 0.0;
  return vatRateOfId(context.getStore("vat"), vatId);
}

}  // namespace vorlane::rules
