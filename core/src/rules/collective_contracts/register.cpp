// The collective contract rule modules, in catalogue order.
#include "vorlane/rules/collective_contracts.hpp"

namespace vorlane::rules {

// Puts the collective contract rules into the catalogue. Each rule is reached through a function
// returning a reference to it, declared here by hand, so a new rule needs both a declaration and a
// registration line. Registering calls these functions, and the catalogue is given the address of
// what they return, which therefore has to outlive the call; the two schedule rules meet this by
// being function-local statics.
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_001_CollectiveContractDefaults();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_002_CollectiveContractEndDateComputation();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_003_CollectiveContractInitialIndexDefault();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_007_CollectiveServiceDefaults();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_008_CollectiveServiceEndDateComputation();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_009_CollectiveServiceAnnualPriceFromInitial();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_010_CollectiveServiceAmountComputation();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_045_ScheduleEntryPriceDefaultsOnCreate();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_017_CollectiveRevisionIncreaseFromValues();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_018_CollectiveArticleUpdateDefaults();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_033_PriceListLinePriceHistoryAdd();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_027_ServiceScheduleGeneration();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_030_ServiceSchedulePeriodDeletion();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_038_InterventionCapacitySlotsGeneration();
engine::BusinessRule& UCL_CONTRAT_COLLECTIF_039_InterventionConcernedClientsSync();

// The calls run from top to bottom, so the rules are added grouped by folder and not by number:
// 027 and 030 come before 045, and 045 before 017.
void registerCollectiveContractRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// The function's identifier is also turned into text, once as the module's name and once as the
// rule's name beside its address. Renaming a rule function therefore renames its catalogue entry
// too. The kind is written bare because the macro puts RuleKind:: in front of it.
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE("CollectiveContract", Computations, UCL_CONTRAT_COLLECTIF_001_CollectiveContractDefaults);
  VORLANE_RULE("CollectiveContract", Computations, UCL_CONTRAT_COLLECTIF_002_CollectiveContractEndDateComputation);
  VORLANE_RULE("CollectiveContract", Computations, UCL_CONTRAT_COLLECTIF_003_CollectiveContractInitialIndexDefault);
  VORLANE_RULE("CollectiveContractService", Computations, UCL_CONTRAT_COLLECTIF_007_CollectiveServiceDefaults);
  VORLANE_RULE("CollectiveContractService", Computations, UCL_CONTRAT_COLLECTIF_008_CollectiveServiceEndDateComputation);
  VORLANE_RULE("CollectiveContractService", Computations,
               UCL_CONTRAT_COLLECTIF_009_CollectiveServiceAnnualPriceFromInitial);
  VORLANE_RULE("CollectiveContractService", Computations, UCL_CONTRAT_COLLECTIF_010_CollectiveServiceAmountComputation);
  // This rule and the next are built with a command() trigger in their own module, which is why
  // they are listed under Commands although they share a folder with computations.
  VORLANE_RULE("CollectiveContractService", Commands, UCL_CONTRAT_COLLECTIF_027_ServiceScheduleGeneration);
  VORLANE_RULE("CollectiveContractService", Commands, UCL_CONTRAT_COLLECTIF_030_ServiceSchedulePeriodDeletion);
  VORLANE_RULE("CollectiveContractDeadline", Computations, UCL_CONTRAT_COLLECTIF_045_ScheduleEntryPriceDefaultsOnCreate);
  VORLANE_RULE("CollectiveContractPriceReview", Computations,
               UCL_CONTRAT_COLLECTIF_017_CollectiveRevisionIncreaseFromValues);
  VORLANE_RULE("CollectiveContractUpdateArticle", Computations, UCL_CONTRAT_COLLECTIF_018_CollectiveArticleUpdateDefaults);
  VORLANE_RULE("CollectiveContractArticle", Commands, UCL_CONTRAT_COLLECTIF_033_PriceListLinePriceHistoryAdd);
  VORLANE_RULE("CollectiveContractIntervention", Commands,
               UCL_CONTRAT_COLLECTIF_038_InterventionCapacitySlotsGeneration);
  VORLANE_RULE("CollectiveContractIntervention", Commands, UCL_CONTRAT_COLLECTIF_039_InterventionConcernedClientsSync);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
