// The tariff, contract, contract type and construction-site rule modules, in catalogue order.
#include "vorlane/rules/contracts.hpp"

namespace vorlane::rules {

// Declares the rule functions of tariffs, contracts, contract types and construction sites and
// files what they return in a rule catalogue. The declarations stand in for a header, so they must
// match the definitions' names, namespace and signature; a name without a definition fails at link
// time. Registration calls each function and stores the address of the rule it returns, so those
// objects must outlive the catalogue. A new rule needs both a declaration and a line in
// registerContractRules.
engine::BusinessRule& UCL_TARIF_001_TariffDefaults();
engine::BusinessRule& UCL_TARIF_002_TariffVatChain();
engine::BusinessRule& UCL_TARIF_003_TariffConditions();
engine::BusinessRule& UCL_CLIENT_040_ContractDefaults();
engine::BusinessRule& UCL_CLIENT_043_ContractVatAmountCalculation();
engine::BusinessRule& UCL_CLIENT_045_ContractTypeAutoFill();
engine::BusinessRule& UCL_CLIENT_046_InvoicingToNextInvoiceDate();
engine::BusinessRule& UCL_CLIENT_047_PaymentMethodToPaymentDay();
engine::BusinessRule& UCL_CLIENT_044_ContractActivePropagate();
engine::BusinessRule& UCL_TYPE_CONTRAT_006_Defaults();
engine::BusinessRule& UCL_TYPE_CONTRAT_001_NextMaintenanceModeExclusivity();
engine::BusinessRule& UCL_TYPE_CONTRAT_002_GuaranteeModeExclusivity();
engine::BusinessRule& UCL_CHANTIER_001_ConstructionSiteDefaults();
engine::BusinessRule& UCL_CHANTIER_002_ApplyPayingClientAgency();
engine::BusinessRule& UCL_CHANTIER_003_ApplyAgencyRates();

void registerContractRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// The rule name serves as catalogue text and as the function to call, so the two cannot drift
// apart. With "Tariff", Computations and UCL_TARIF_001_TariffDefaults it becomes c.add("Tariff",
// RuleKind::Computations, "UCL_TARIF_001_TariffDefaults", ...) with the address of that function's
// rule.
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE("Tariff", Computations, UCL_TARIF_001_TariffDefaults);
  VORLANE_RULE("Tariff", Computations, UCL_TARIF_002_TariffVatChain);
  VORLANE_RULE("Tariff", Commands, UCL_TARIF_003_TariffConditions);
  VORLANE_RULE("Contract", Computations, UCL_CLIENT_040_ContractDefaults);
  VORLANE_RULE("Contract", Computations, UCL_CLIENT_043_ContractVatAmountCalculation);
  VORLANE_RULE("Contract", Computations, UCL_CLIENT_045_ContractTypeAutoFill);
  VORLANE_RULE("Contract", Computations, UCL_CLIENT_046_InvoicingToNextInvoiceDate);
  VORLANE_RULE("Contract", Computations, UCL_CLIENT_047_PaymentMethodToPaymentDay);
  // Filed as an effect, hence placed after the contract's computations despite its lower number.
  VORLANE_RULE("Contract", Effects, UCL_CLIENT_044_ContractActivePropagate);
  VORLANE_RULE("ContractType", Computations, UCL_TYPE_CONTRAT_006_Defaults);
  VORLANE_RULE("ContractType", Computations, UCL_TYPE_CONTRAT_001_NextMaintenanceModeExclusivity);
  VORLANE_RULE("ContractType", Computations, UCL_TYPE_CONTRAT_002_GuaranteeModeExclusivity);
  VORLANE_RULE("ConstructionSite", Computations, UCL_CHANTIER_001_ConstructionSiteDefaults);
  VORLANE_RULE("ConstructionSite", Computations, UCL_CHANTIER_002_ApplyPayingClientAgency);
  VORLANE_RULE("ConstructionSite", Computations, UCL_CHANTIER_003_ApplyAgencyRates);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
