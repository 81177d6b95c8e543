// The check area's rule modules, in catalogue order.
#include "vorlane/rules/checks.hpp"

namespace vorlane::rules {

// Declared so that the table below can call them: a name declared here but defined nowhere still
// compiles and then fails at link time.
engine::BusinessRule& UCL_CONTROLE_TYPE_011_AppointmentChecksApply();
engine::BusinessRule& UCL_CONTROLE_TYPE_002_InterventionCheckAddDefaults();
engine::BusinessRule& UCL_CONTROLE_TYPE_005_InterventionCheckReorder();
engine::BusinessRule& UCL_CONTROLE_TYPE_004_InterventionCheckDelete();
engine::BusinessRule& UCL_CONTROLE_TYPE_006_TypicalCheckAddDefaults();
engine::BusinessRule& UCL_CONTROLE_TYPE_009_TypicalCheckReorder();
engine::BusinessRule& UCL_CONTROLE_TYPE_008_TypicalCheckDelete();
engine::BusinessRule& UCL_TYPE_INTERVENTION_001_CheckRequiredMutualExclusion();
engine::BusinessRule& UCL_TYPE_INTERVENTION_002_UnquantifiedWorkOrderDisablesTotals();
engine::BusinessRule& UCL_TYPE_INTERVENTION_004_AnalyticCodePropagation();

// Runs each listed function once and hands the catalogue the address of the object it returns, so
// that object must live as long as the catalogue uses it. A new rule needs a declaration above and
// a line here.
void registerChecksRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// The name is written once and serves as module name, entry label and call, so the three cannot
// drift apart: kind Commands with name X expands to c.add(folder, RuleKind::Commands, "X", {{"X",
// &X()}}).
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE("Appointment", Commands, UCL_CONTROLE_TYPE_011_AppointmentChecksApply);
  VORLANE_RULE("InterventionCheck", Computations, UCL_CONTROLE_TYPE_002_InterventionCheckAddDefaults);
  VORLANE_RULE("InterventionCheck", Commands, UCL_CONTROLE_TYPE_005_InterventionCheckReorder);
  VORLANE_RULE("InterventionCheck", Effects, UCL_CONTROLE_TYPE_004_InterventionCheckDelete);
  VORLANE_RULE("TypicalCheck", Computations, UCL_CONTROLE_TYPE_006_TypicalCheckAddDefaults);
  VORLANE_RULE("TypicalCheck", Commands, UCL_CONTROLE_TYPE_009_TypicalCheckReorder);
  VORLANE_RULE("TypicalCheck", Effects, UCL_CONTROLE_TYPE_008_TypicalCheckDelete);
  VORLANE_RULE("InterventionType", Computations, UCL_TYPE_INTERVENTION_001_CheckRequiredMutualExclusion);
  VORLANE_RULE("InterventionType", Computations, UCL_TYPE_INTERVENTION_002_UnquantifiedWorkOrderDisablesTotals);
  VORLANE_RULE("InterventionType", Computations, UCL_TYPE_INTERVENTION_004_AnalyticCodePropagation);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
