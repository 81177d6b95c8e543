// The appointment area's rule modules, in catalogue order.
#include "vorlane/rules/appointments.hpp"

namespace vorlane::rules {

// Builds the appointment part of the rule catalogue: each rule function is declared, then called
// once by registerAppointmentRules, which hands the address of the returned rule to the catalogue
// under an area, a kind and a module name. The declarations stand in for headers, so a name listed
// here without a definition elsewhere fails at link time. Their order has no effect; the catalogue
// order is that of the add calls. Two macros cover modules of one rule, and modules of two rules
// call add directly.
engine::BusinessRule& UCL_APPEL_006_AppointmentConvertToCallDefaults();
engine::BusinessRule& UCL_APPOINTMENT_023_AppointmentSalespersonCommissionLines();
// This function and the next share one module below, so neither appears there through the macro.
engine::BusinessRule& UCL_APPOINTMENT_051_AppointmentAddSupportTechnician();
engine::BusinessRule& UCL_APPOINTMENT_051_AppointmentRemoveSupportTechnician();
engine::BusinessRule& UCL_APPOINTMENT_056_AppointmentCreateQuotationDefaults();
engine::BusinessRule& UCL_APPOINTMENT_057_AppointmentCreateFromClientDefaults();
engine::BusinessRule& UCL_APPOINTMENT_062_AppointmentAdvicesManagement();
engine::BusinessRule& UCL_APPOINTMENT_063_AppointmentLinesCreateParcDevices();
engine::BusinessRule& UCL_ENCAISSEMENT_017_CreatePaymentReceiptFromAppointment();
engine::BusinessRule& UCL_APPOINTMENT_002_AppointmentClientAutoFill();
engine::BusinessRule& UCL_APPOINTMENT_004_AppointmentDurationDefaults();
engine::BusinessRule& UCL_APPOINTMENT_005_AppointmentQuotationLink();
engine::BusinessRule& UCL_APPOINTMENT_006_AppointmentTechnicianVehicle();
engine::BusinessRule& UCL_APPOINTMENT_007_AppointmentTimeSlotFromHour();
engine::BusinessRule& UCL_APPOINTMENT_008_AppointmentTimeTriangle();
engine::BusinessRule& UCL_APPOINTMENT_009_AppointmentContractAutoSelect();
engine::BusinessRule& UCL_APPOINTMENT_010_AppointmentDayPartFromTimeSlot();
engine::BusinessRule& UCL_APPOINTMENT_011_AppointmentDepotFromAgency();
engine::BusinessRule& UCL_APPOINTMENT_013_AppointmentPayerBillingDefault();
engine::BusinessRule& UCL_APPOINTMENT_014_AppointmentCollectiveDuration();
engine::BusinessRule& UCL_APPOINTMENT_022_AppointmentDefaults();
engine::BusinessRule& UCL_APPOINTMENT_053_AppointmentDeviceAutoSelect();
engine::BusinessRule& UCL_APPOINTMENT_003_AppointmentTypeInterventionApply();
engine::BusinessRule& UCL_APPOINTMENT_050_AppointmentBlockedClientGuard();

// From here on come the rules about lines. The first five are still filed under the "Appointment"
// area, the others under "AppointmentLine".
engine::BusinessRule& UCL_APPOINTMENT_045_AppointmentAddContractLines();
engine::BusinessRule& UCL_APPOINTMENT_046_AppointmentAddParcSelectionLines();
engine::BusinessRule& UCL_APPOINTMENT_047_AppointmentAddQuotationLines();
engine::BusinessRule& UCL_APPOINTMENT_048_AppointmentAddMovementLines();
engine::BusinessRule& UCL_PLANIFICATION_018_PlannedAppointmentContractLines();
engine::BusinessRule& UCL_APPOINTMENT_064_AppointmentLineCommentTemplateApply();
engine::BusinessRule& UCL_APPOINTMENT_065_AppointmentLineDefaults();
engine::BusinessRule& UCL_APPOINTMENT_024_AppointmentLinePriceChain();
engine::BusinessRule& UCL_APPOINTMENT_028_AppointmentLineLabelRtfSync();
engine::BusinessRule& UCL_APPOINTMENT_029_AppointmentLineEcoParticipation();
engine::BusinessRule& UCL_APPOINTMENT_034_AppointmentLineAnalyticDefaults();
engine::BusinessRule& UCL_APPOINTMENT_025_AppointmentLineArticleApply();
// Registered as the second rule of the article module, after the rule that applies the article.
engine::BusinessRule& UCL_APPOINTMENT_025_AppointmentLineAddOuvrageComponents();
engine::BusinessRule& UCL_APPOINTMENT_026_AppointmentLineBillingExclusivity();
// Has no module of its own: it is the second rule of the billing exclusivity module.
engine::BusinessRule& UCL_APPOINTMENT_026_InvoicePayingClientExclusivity();
engine::BusinessRule& UCL_APPOINTMENT_032_AUTO_AppointmentLinesTotals();

// Calls every rule function, so the rules that are function-local statics are built at this point
// at the latest. The catalogue receives pointers, which stay valid because those statics live
// until the program ends.
void registerAppointmentRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// The function's name is used three times: as text for the module, as text for the rule, and as
// the call that yields it. Renaming a function therefore renames its catalogue entries too, and
// anything that looks them up by name must follow.
#define VORLANE_RULE(kind, name) c.add("Appointment", RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE(Commands, UCL_APPEL_006_AppointmentConvertToCallDefaults);
  VORLANE_RULE(Commands, UCL_APPOINTMENT_023_AppointmentSalespersonCommissionLines);
  // One module holds both support-technician commands.
  c.add("Appointment", RuleKind::Commands, "UCL_APPOINTMENT_051_AppointmentSupportTechniciansManagement",
        {{"UCL_APPOINTMENT_051_AppointmentAddSupportTechnician", &UCL_APPOINTMENT_051_AppointmentAddSupportTechnician()},
         {"UCL_APPOINTMENT_051_AppointmentRemoveSupportTechnician",
          &UCL_APPOINTMENT_051_AppointmentRemoveSupportTechnician()}});
  VORLANE_RULE(Commands, UCL_APPOINTMENT_056_AppointmentCreateQuotationDefaults);
  // The area is not the entity a rule runs on: this one is built on "siteClient" yet filed under
  // "Appointment".
  VORLANE_RULE(Commands, UCL_APPOINTMENT_057_AppointmentCreateFromClientDefaults);
  VORLANE_RULE(Commands, UCL_APPOINTMENT_062_AppointmentAdvicesManagement);
  VORLANE_RULE(Commands, UCL_APPOINTMENT_063_AppointmentLinesCreateParcDevices);
  VORLANE_RULE(Commands, UCL_ENCAISSEMENT_017_CreatePaymentReceiptFromAppointment);
  // The computations start here. Those of the schedule return a record of fields to set and create
  // nothing.
  VORLANE_RULE(Computations, UCL_APPOINTMENT_002_AppointmentClientAutoFill);
  // Writes Duration, one of the fields the time triangle below watches to move the planned end.
  VORLANE_RULE(Computations, UCL_APPOINTMENT_004_AppointmentDurationDefaults);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_005_AppointmentQuotationLink);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_006_AppointmentTechnicianVehicle);
  // Writes TimeSlotId, the field that triggers the day part rule: StartDatetime leads to the slot,
  // and the slot to DayPart.
  VORLANE_RULE(Computations, UCL_APPOINTMENT_007_AppointmentTimeSlotFromHour);
  // One rule holds both triangles and picks between them by the field that changed.
  VORLANE_RULE(Computations, UCL_APPOINTMENT_008_AppointmentTimeTriangle);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_009_AppointmentContractAutoSelect);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_010_AppointmentDayPartFromTimeSlot);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_011_AppointmentDepotFromAgency);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_013_AppointmentPayerBillingDefault);
  // Also writes Duration, but on a change of CollectiveContractId, which the duration defaults
  // above do not watch.
  VORLANE_RULE(Computations, UCL_APPOINTMENT_014_AppointmentCollectiveDuration);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_022_AppointmentDefaults);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_053_AppointmentDeviceAutoSelect);
  // The effects follow the computations of their area; keep a new rule with the others of its
  // kind.
  VORLANE_RULE(Effects, UCL_APPOINTMENT_003_AppointmentTypeInterventionApply);
  VORLANE_RULE(Effects, UCL_APPOINTMENT_050_AppointmentBlockedClientGuard);
  // The lines of an appointment: commands that add them, their own rules, the totals.
  VORLANE_RULE(Commands, UCL_APPOINTMENT_045_AppointmentAddContractLines);
  VORLANE_RULE(Commands, UCL_APPOINTMENT_046_AppointmentAddParcSelectionLines);
  VORLANE_RULE(Commands, UCL_APPOINTMENT_047_AppointmentAddQuotationLines);
  VORLANE_RULE(Commands, UCL_APPOINTMENT_048_AppointmentAddMovementLines);
  // Filed under "Appointment" in spite of its different prefix: the macro sets the area, the name
  // does not.
  VORLANE_RULE(Commands, UCL_PLANIFICATION_018_PlannedAppointmentContractLines);
// Same as VORLANE_RULE except for the area. Both macros are undefined at the end of the function
// so that their names do not reach code further down.
#define VORLANE_LINE_RULE(kind, name) c.add("AppointmentLine", RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_LINE_RULE(Commands, UCL_APPOINTMENT_064_AppointmentLineCommentTemplateApply);
  VORLANE_LINE_RULE(Computations, UCL_APPOINTMENT_065_AppointmentLineDefaults);
  VORLANE_LINE_RULE(Computations, UCL_APPOINTMENT_024_AppointmentLinePriceChain);
  VORLANE_LINE_RULE(Computations, UCL_APPOINTMENT_028_AppointmentLineLabelRtfSync);
  VORLANE_LINE_RULE(Computations, UCL_APPOINTMENT_029_AppointmentLineEcoParticipation);
  VORLANE_LINE_RULE(Computations, UCL_APPOINTMENT_034_AppointmentLineAnalyticDefaults);
  // Choosing an article: what it writes on the line, then the components of a works article.
  c.add("AppointmentLine", RuleKind::Effects, "UCL_APPOINTMENT_025_AppointmentLineArticleApply",
        {{"UCL_APPOINTMENT_025_AppointmentLineArticleApply", &UCL_APPOINTMENT_025_AppointmentLineArticleApply()},
         {"UCL_APPOINTMENT_025_AppointmentLineAddOuvrageComponents",
          &UCL_APPOINTMENT_025_AppointmentLineAddOuvrageComponents()}});
  // Billed to the client or to one payer: the flag's side and the link's side.
  c.add("AppointmentLine", RuleKind::Effects, "UCL_APPOINTMENT_026_AppointmentLineBillingExclusivity",
        {{"UCL_APPOINTMENT_026_AppointmentLineBillingExclusivity", &UCL_APPOINTMENT_026_AppointmentLineBillingExclusivity()},
         {"UCL_APPOINTMENT_026_InvoicePayingClientExclusivity", &UCL_APPOINTMENT_026_InvoicePayingClientExclusivity()}});
  // The totals come last, after the rules that price a line and decide who is billed for it.
  VORLANE_LINE_RULE(Effects, UCL_APPOINTMENT_032_AUTO_AppointmentLinesTotals);
#undef VORLANE_LINE_RULE
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
