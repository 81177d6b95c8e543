// The technician area's rule modules, in catalogue order.
#include "vorlane/rules/technicians.hpp"

namespace vorlane::rules {

// The rules are defined in their own modules and declared here so that their addresses can be
// taken below. A new rule needs both a declaration and a registration line.
engine::BusinessRule& UCL_TECHNICIAN_001_SeedIndividualRights();
engine::BusinessRule& UCL_INDISPONIBILITE_TECHNICIEN_001_UnavailabilityDefaults();
engine::BusinessRule& UCL_INDISPONIBILITE_TECHNICIEN_002_UnavailabilityFromTimeSlot();
engine::BusinessRule& UCL_INDISPONIBILITE_TECHNICIEN_003_GenerateRecurringUnavailabilities();
engine::BusinessRule& UCL_INDISPONIBILITE_TECHNICIEN_008_BulkUnavailabilityCreation();
engine::BusinessRule& UCL_TRANCHE_HORAIRE_001_TimeSlotDefaults();

void registerTechniciansRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// The function's name is also turned into text, so the catalogue's names always match the code.
// Calling name() builds the function's static rule, or returns the one already built, and its
// address stays valid because that object lives until the program ends.
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE("Technician", Effects, UCL_TECHNICIAN_001_SeedIndividualRights);
  VORLANE_RULE("TechnicianUnavailability", Computations, UCL_INDISPONIBILITE_TECHNICIEN_001_UnavailabilityDefaults);
  VORLANE_RULE("TechnicianUnavailability", Computations, UCL_INDISPONIBILITE_TECHNICIEN_002_UnavailabilityFromTimeSlot);
  VORLANE_RULE("TechnicianUnavailability", Commands,
               UCL_INDISPONIBILITE_TECHNICIEN_003_GenerateRecurringUnavailabilities);
  VORLANE_RULE("TechnicianUnavailability", Commands, UCL_INDISPONIBILITE_TECHNICIEN_008_BulkUnavailabilityCreation);
  VORLANE_RULE("TimeSlot", Computations, UCL_TRANCHE_HORAIRE_001_TimeSlotDefaults);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
