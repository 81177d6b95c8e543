// The appointment area's rule modules, in catalogue order.
#include "vorlane/rules/appointments.hpp"

namespace vorlane::rules {

engine::BusinessRule& UCL_APPEL_006_AppointmentConvertToCallDefaults();
engine::BusinessRule& UCL_APPOINTMENT_023_AppointmentSalespersonCommissionLines();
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

void registerAppointmentRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
#define VORLANE_RULE(kind, name) c.add("Appointment", RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE(Commands, UCL_APPEL_006_AppointmentConvertToCallDefaults);
  VORLANE_RULE(Commands, UCL_APPOINTMENT_023_AppointmentSalespersonCommissionLines);
  // One module holds both support-technician commands.
  c.add("Appointment", RuleKind::Commands, "UCL_APPOINTMENT_051_AppointmentSupportTechniciansManagement",
        {{"UCL_APPOINTMENT_051_AppointmentAddSupportTechnician", &UCL_APPOINTMENT_051_AppointmentAddSupportTechnician()},
         {"UCL_APPOINTMENT_051_AppointmentRemoveSupportTechnician",
          &UCL_APPOINTMENT_051_AppointmentRemoveSupportTechnician()}});
  VORLANE_RULE(Commands, UCL_APPOINTMENT_056_AppointmentCreateQuotationDefaults);
  VORLANE_RULE(Commands, UCL_APPOINTMENT_057_AppointmentCreateFromClientDefaults);
  VORLANE_RULE(Commands, UCL_APPOINTMENT_062_AppointmentAdvicesManagement);
  VORLANE_RULE(Commands, UCL_APPOINTMENT_063_AppointmentLinesCreateParcDevices);
  VORLANE_RULE(Commands, UCL_ENCAISSEMENT_017_CreatePaymentReceiptFromAppointment);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_002_AppointmentClientAutoFill);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_004_AppointmentDurationDefaults);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_005_AppointmentQuotationLink);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_006_AppointmentTechnicianVehicle);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_007_AppointmentTimeSlotFromHour);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_008_AppointmentTimeTriangle);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_009_AppointmentContractAutoSelect);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_010_AppointmentDayPartFromTimeSlot);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_011_AppointmentDepotFromAgency);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_013_AppointmentPayerBillingDefault);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_014_AppointmentCollectiveDuration);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_022_AppointmentDefaults);
  VORLANE_RULE(Computations, UCL_APPOINTMENT_053_AppointmentDeviceAutoSelect);
  VORLANE_RULE(Effects, UCL_APPOINTMENT_003_AppointmentTypeInterventionApply);
  VORLANE_RULE(Effects, UCL_APPOINTMENT_050_AppointmentBlockedClientGuard);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
