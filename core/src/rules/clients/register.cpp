// The client area's rule modules: clients and the records around them (person, company,
// addresses, sites, site links, residences, agencies, templates, calls and anomalies).
#include "vorlane/rules/clients.hpp"

namespace vorlane::rules {

// Registers the client area's rules with the catalogue that the engine passes in. The functions
// declared here hand out references to BusinessRule objects, and registerClientRules calls them in
// turn and gives the catalogue their addresses, so those objects have to outlive the call. The
// rules defined for sites and templates meet this by keeping their record in a function-local
// static, built on the first call. A new rule needs both a declaration and a registration line: a
// declaration alone compiles but leaves the rule out of the catalogue.
engine::BusinessRule& UCL_CLIENT_019_ClientDefaults();
engine::BusinessRule& UCL_CLIENT_002_MontantTTCCalculation();
engine::BusinessRule& UCL_CLIENT_005_ClientTypeDiscounts();
engine::BusinessRule& UCL_CLIENT_006_PaymentModeToPayDay();
engine::BusinessRule& UCL_CLIENT_007_AutoAuxiliaryFromReference();
engine::BusinessRule& UCL_CLIENT_007_AutoAuxiliaryFromName();
engine::BusinessRule& UCL_CLIENT_007_AutoAuxiliaryFromLastName();
engine::BusinessRule& UCL_CLIENT_003_VatChangePropagate();
engine::BusinessRule& UCL_APPEL_005_ClientCreateCallDefaults();
engine::BusinessRule& UCL_CLIENT_004_CityToGeoZone();
engine::BusinessRule& UCL_CLIENT_008_GeoZoneToTechnicianAnalytic();
engine::BusinessRule& UCL_CLIENT_023_ResidenceToAddressAutoFill();
engine::BusinessRule& UCL_CLIENT_057_SiteNameFromAddress();
engine::BusinessRule& UCL_CLIENT_019_SiteTechnicianDefault();
engine::BusinessRule& UCL_CLIENT_024_VatPropagateToDevices();
engine::BusinessRule& UCL_CLIENT_059_SiteClientDefaults();
engine::BusinessRule& UCL_RESIDENCE_001_ResidenceDefaults();
engine::BusinessRule& UCL_SOCIETE_001_AgencyCreateDefaults();
engine::BusinessRule& UCL_MODELE_COMMENTAIRE_001_CommentDefaults();
engine::BusinessRule& UCL_MODELE_COMMENTAIRE_002_CommentPlainTextSync();
engine::BusinessRule& UCL_MODELE_EMAIL_001_TypicalEmailContentDefaults();
engine::BusinessRule& UCL_APPEL_001_CallDefaults();
engine::BusinessRule& UCL_APPEL_002_CallProcessedTimestamp();
engine::BusinessRule& UCL_APPEL_003_CallOnClientChange();
engine::BusinessRule& UCL_APPEL_004_CallCreateAppointmentDefaults();
engine::BusinessRule& UCL_ANOMALIE_001_AnomalyFromModel();
engine::BusinessRule& UCL_ANOMALIE_002_AnomalyProcessedDate();

// Runs down the list once, in the order written. The folder and kind are given here, while the
// entity, triggers, priority and command name sit in the rule's own record, so moving a rule to
// another entity means changing both places.
void registerClientRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// The name is used three times: as the entry's name, as the export name and as the function to
// call. VORLANE_RULE("Site", Commands, X) becomes c.add("Site", RuleKind::Commands, "X", {{"X",
// &X()}}), so the kind must be an enumerator of RuleKind and a misspelt rule fails to compile. The
// macro relies on the parameter being called c.
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  // The number inside a name does not identify a rule: 019 is shared with the site technician
  // default and 007 by three auxiliary rules. Only the full name tells them apart.
  VORLANE_RULE("Client", Computations, UCL_CLIENT_019_ClientDefaults);
  VORLANE_RULE("Client", Computations, UCL_CLIENT_002_MontantTTCCalculation);
  VORLANE_RULE("Client", Computations, UCL_CLIENT_005_ClientTypeDiscounts);
  VORLANE_RULE("Client", Computations, UCL_CLIENT_006_PaymentModeToPayDay);
  VORLANE_RULE("Client", Computations, UCL_CLIENT_007_AutoAuxiliaryFromReference);
  VORLANE_RULE("LegalEntity", Effects, UCL_CLIENT_007_AutoAuxiliaryFromName);
  VORLANE_RULE("PhysicalEntity", Effects, UCL_CLIENT_007_AutoAuxiliaryFromLastName);
  VORLANE_RULE("Client", Effects, UCL_CLIENT_003_VatChangePropagate);
  VORLANE_RULE("Client", Commands, UCL_APPEL_005_ClientCreateCallDefaults);
  VORLANE_RULE("Address", Computations, UCL_CLIENT_004_CityToGeoZone);
  VORLANE_RULE("Address", Effects, UCL_CLIENT_008_GeoZoneToTechnicianAnalytic);
  VORLANE_RULE("Address", Effects, UCL_CLIENT_023_ResidenceToAddressAutoFill);
  VORLANE_RULE("Address", Effects, UCL_CLIENT_057_SiteNameFromAddress);
  VORLANE_RULE("Site", Computations, UCL_CLIENT_019_SiteTechnicianDefault);
  // Kind Commands goes with a record built by commandRecord, whose sole trigger is COMMAND.
  // Screens reach it by the command name in that record, not by the function name registered here.
  VORLANE_RULE("Site", Commands, UCL_CLIENT_024_VatPropagateToDevices);
  VORLANE_RULE("SiteClient", Computations, UCL_CLIENT_059_SiteClientDefaults);
  VORLANE_RULE("Residence", Computations, UCL_RESIDENCE_001_ResidenceDefaults);
  VORLANE_RULE("Agency", Commands, UCL_SOCIETE_001_AgencyCreateDefaults);
  VORLANE_RULE("Comment", Computations, UCL_MODELE_COMMENTAIRE_001_CommentDefaults);
  VORLANE_RULE("Comment", Computations, UCL_MODELE_COMMENTAIRE_002_CommentPlainTextSync);
  VORLANE_RULE("TypicalEmailContent", Computations, UCL_MODELE_EMAIL_001_TypicalEmailContentDefaults);
  VORLANE_RULE("Call", Computations, UCL_APPEL_001_CallDefaults);
  VORLANE_RULE("Call", Computations, UCL_APPEL_002_CallProcessedTimestamp);
  VORLANE_RULE("Call", Computations, UCL_APPEL_003_CallOnClientChange);
  VORLANE_RULE("Call", Commands, UCL_APPEL_004_CallCreateAppointmentDefaults);
  VORLANE_RULE("Anomaly", Commands, UCL_ANOMALIE_001_AnomalyFromModel);
  VORLANE_RULE("Anomaly", Computations, UCL_ANOMALIE_002_AnomalyProcessedDate);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
