// The application's rule catalogue: every rule area adds its modules here. The catalogue
// orders modules by path whatever the order of this list, so a new area goes anywhere.
#include <vector>

#include "vorlane/engine/registry.hpp"

namespace vorlane::rules {
void registerChecksRules(engine::RuleCatalogue&);
void registerTechniciansRules(engine::RuleCatalogue&);
void registerArticleRules(engine::RuleCatalogue&);
void registerClientRules(engine::RuleCatalogue&);
void registerStockRules(engine::RuleCatalogue&);
void registerAppointmentRules(engine::RuleCatalogue&);
void registerQuotationRules(engine::RuleCatalogue&);
void registerInvoiceRules(engine::RuleCatalogue&);
void registerDeliveryNoteRules(engine::RuleCatalogue&);
void registerDeviceRules(engine::RuleCatalogue&);
void registerContractRules(engine::RuleCatalogue&);
void registerCollectiveContractRules(engine::RuleCatalogue&);
void registerPaymentRules(engine::RuleCatalogue&);
void registerLineFillingRules(engine::RuleCatalogue&);
}  // namespace vorlane::rules

namespace vorlane::engine {
namespace {

using RegisterRulesFn = void (*)(RuleCatalogue&);

// Each entry is a function pointer, so the linker needs every area's definition and a missing one
// breaks the build. A new area needs both a declaration above and an entry here, since the
// declaration alone registers nothing.
const std::vector<RegisterRulesFn>& ruleAreas() {
  static const std::vector<RegisterRulesFn> areas = {
      &rules::registerChecksRules,
      &rules::registerTechniciansRules,
      &rules::registerArticleRules,
      &rules::registerClientRules,
      &rules::registerStockRules,
      &rules::registerAppointmentRules,
      &rules::registerQuotationRules,
      &rules::registerInvoiceRules,
      &rules::registerDeliveryNoteRules,
      &rules::registerDeviceRules,
      &rules::registerContractRules,
      &rules::registerCollectiveContractRules,
      &rules::registerPaymentRules,
      &rules::registerLineFillingRules,
  };
  return areas;
}

}  // namespace

// Returns a mutable reference to the process's one catalogue, so a change made through it shows to
// every later caller.
RuleCatalogue& applicationRuleCatalogue() {
  // As the initialiser of a function-local static, this runs once, on the first call, and other
  // threads wait until it ends. An area must not call applicationRuleCatalogue() while
  // registering, as re-entering the initialisation is undefined behaviour.
  static RuleCatalogue catalogue = [] {
    RuleCatalogue c;
    for (RegisterRulesFn area : ruleAreas()) area(c);
    return c;
  }();
  return catalogue;
}

}  // namespace vorlane::engine
