/*
 * Defines the lock tables for appointments, planning runs, technicians, their unavailability, work
 * days, intervention types and anomalies. Field locks close single fields, while action locks
 * close commands, including the general UPDATE and DELETE. Conditions are computed from the record
 * and the context when a lock is evaluated; nothing here changes a record.
 * resolveAppointmentCardAccess() combines the UPDATE action with three appointment fields into one
 * result, using the resolve functions. interventionModules() exposes the tables to the registry.
 */
#include "vorlane/locks/interventions.hpp"

#include "locks/areas.hpp"
#include "vorlane/locks/predicates.hpp"
#include "vorlane/locks/resolve.hpp"

namespace vorlane::locks {

namespace A = fields::Appointment;
namespace AA = APPOINTMENT_ACTIONS;

// True from the moment an exported appointment has an arrival hour until feedback is recorded. For
// example, exported with ArrivalHour "09:15" and no feedback gives true; clearing the hour or
// recording the feedback gives false. This is narrower than awaitingMobileFeedback, which does not
// look at the arrival hour.
bool isMobileInterventionUnderWay(const Record& appointment) {
  return isTrue(appointment, A::ExportedToApp) && !textOrEmpty(appointment, A::ArrivalHour).empty() &&
         !isTruthy(appointment, A::FeedbackFromApp);
}

namespace {

// Takes the list by value so that it can append to it and return it. Both blanket appointment
// locks build their action list here, so a command added to APPOINTMENT_WRITING_COMMANDS comes
// under both at once. A name should not be passed in if the commands already hold it, because the
// registry would index the lock twice for that action.
Names writingCommandsAnd(Names first) {
  first.insert(first.end(), APPOINTMENT_WRITING_COMMANDS.begin(), APPOINTMENT_WRITING_COMMANDS.end());
  return first;
}

// Sent to the mobile application and not back yet: what was sent stays as it was.
bool awaitingMobileFeedback(const Record& a) { return !isTrue(a, A::FeedbackFromApp) && isTrue(a, A::ExportedToApp); }

}  // namespace

// ---- Appointment: frozen once validated or while its intervention is under way on the
// mobile application; its commands only where their preconditions hold.

const EntityAccessMachine MAE_APPOINTMENT{
    ENTITIES::APPOINTMENT.endpoint,
    {
        when("identite-figee-apres-creation", {A::AppointmentNumber, A::DepotId}, {}, whenSaved,
             "locks.appointment.identiteFigeeApresCreation"),
        always("suivi-systeme",
               {A::ConstructionSiteId, A::OriginalAppointmentId, A::PlanningId, A::MaintenanceVisit, A::UnderContract,
                A::ClientInvoiceId, A::WorkOrderInvoiceId, A::ClientInvoicing, A::PriceListDate, A::ExportedToApp,
                A::FeedbackFromApp, A::WorkOrderSignatureOnAppTime, A::SentToCitron, A::SentToSopraSteria,
                A::SentToIntent, A::PlatformStatusChanged, A::Printed, A::VisitNoticePrinted,
                A::MaintenanceCertificatePrinted, A::Archived, A::Validated},
               "locks.common.champSysteme"),
        when("planification-export-mobile", {A::StartDatetime, A::EndDatetime, A::TimeSlotId, A::Duration},
             {A::FeedbackFromApp, A::ExportedToApp},
             [](const Record& a, const MaeContext&) { return answer(awaitingMobileFeedback(a)); },
             "locks.appointment.planificationExportMobile"),
        when("technicien-export-mobile", {A::TechnicianId}, {A::FeedbackFromApp, A::ExportedToApp, A::TechnicianId},
             [](const Record& a, const MaeContext&) {
               // The isSet test leaves the field open while no technician is chosen: an exported
               // appointment without one can still receive one, and the field locks as soon as it
               // is filled. That is why TechnicianId is among the dependencies of its own lock.
               return answer(awaitingMobileFeedback(a) && isSet(a, A::TechnicianId));
             },
             "locks.appointment.technicienExportMobile"),
    },
    {
        whenOnActions("rdv-valide", writingCommandsAnd({MAE_ACTIONS::UPDATE, MAE_ACTIONS::DELETE}), {A::Validated},
                      [](const Record& a, const MaeContext&) { return answer(isTrue(a, A::Validated)); },
                      "locks.appointment.rdvValide"),
        // Deletion stays open: only the changes would race the technician's feedback.
        whenOnActions("intervention-mobile-en-cours", writingCommandsAnd({MAE_ACTIONS::UPDATE}),
                      {A::ExportedToApp, A::ArrivalHour, A::FeedbackFromApp},
                      [](const Record& a, const MaeContext&) { return answer(isMobileInterventionUnderWay(a)); },
                      "locks.appointment.interventionMobileEnCours"),
        whenOnActions("parc-client-et-type-requis", {AA::ADD_PARC_LINES}, {A::SiteClientId, A::InterventionTypeId},
                      [](const Record& a, const MaeContext&) {
                        // One missing value is enough to lock. With a client but no intervention
                        // type the command stays closed; it opens for this lock only when both are
                        // set.
                        return answer(!isSet(a, A::SiteClientId) || !isSet(a, A::InterventionTypeId));
                      },
                      "locks.appointment.clientEtTypeRequis"),
        whenOnActions("collectif-pas-de-contrat-particulier", {AA::ADD_PARC_LINES, AA::ADD_CONTRACT_LINES},
                      {A::CollectiveContractId},
                      [](const Record& a, const MaeContext&) { return answer(isSet(a, A::CollectiveContractId)); },
                      "locks.appointment.pasDeContratParticulier"),
        whenOnActions("contrat-requis", {AA::ADD_CONTRACT_LINES}, {A::ContractId},
                      [](const Record& a, const MaeContext&) { return answer(!isSet(a, A::ContractId)); },
                      "locks.appointment.pasDeContratParticulier"),
        whenOnActions("client-requis", {AA::VALIDATE, AA::UNVALIDATE}, {A::SiteClientId},
                      [](const Record& a, const MaeContext&) { return answer(!isSet(a, A::SiteClientId)); },
                      "locks.appointment.clientRequis"),
        whenOnActions("rdv-deja-valide", {AA::VALIDATE, AA::ASSIGN_TO_APP}, {A::Validated},
                      [](const Record& a, const MaeContext&) { return answer(isTrue(a, A::Validated)); },
                      "locks.appointment.rdvValide"),
        whenOnActions("rdv-non-valide", {AA::UNVALIDATE, AA::CREATE_PAYMENT_RECEIPT, AA::INVOICE_AND_ARCHIVE},
                      {A::Validated},
                      [](const Record& a, const MaeContext&) { return answer(!isTrue(a, A::Validated)); },
                      "locks.appointment.rdvNonValide"),
        whenOnActions("rdv-en-attente", {AA::INVOICE_AND_ARCHIVE}, {A::Pending},
                      [](const Record& a, const MaeContext&) { return answer(isTrue(a, A::Pending)); },
                      "locks.appointment.rdvEnAttente"),
        whenOnActions("rdv-non-enregistre", {AA::ADD_MOVEMENT_LINES}, {}, whenNew,
                      "locks.appointment.rdvNonEnregistre"),
        whenOnActions("rdv-sans-numero", {AA::DUPLICATE}, {A::AppointmentNumber},
                      [](const Record& a, const MaeContext&) {
                        // Trimming makes a number made only of blanks count as missing: "  "
                        // becomes empty and locks DUPLICATE, while " 12 " does not.
                        return answer(trimmed(textOrEmpty(a, A::AppointmentNumber)).empty());
                      },
                      "locks.appointment.rdvSansNumero"),
        whenOnActions("societe-requise", {AA::CREATE_QUOTATION}, {A::AgencyId},
                      [](const Record& a, const MaeContext&) { return answer(!isSet(a, A::AgencyId)); },
                      "locks.appointment.societeRequise"),
        whenOnActions("conversion-reservee-au-nouveau-rdv", {AA::CONVERT_TO_CALL}, {}, whenSaved,
                      "locks.appointment.conversionReserveeAuNouveauRdv"),
        whenOnActions("deja-sur-app", {AA::ASSIGN_TO_APP}, {A::WorkOrderOnApp},
                      [](const Record& a, const MaeContext&) { return answer(isTrue(a, A::WorkOrderOnApp)); },
                      "locks.appointment.dejaSurApp"),
        whenOnActions("commercial-requis", {AA::FILL_SALESPERSON_LINES}, {A::SalespersonId},
                      [](const Record& a, const MaeContext&) { return answer(!isSet(a, A::SalespersonId)); },
                      "locks.appointment.commercialRequis"),
        [] {
          // Locked when no line is seen; outside the sheet the lines are not known.
          MaeLock lock = whenOnActions(
              "aucune-ligne", {AA::FILL_SALESPERSON_LINES}, {},
              [](const Record& a, const MaeContext& ctx) {
                // The scan answers Yes as soon as one line of this appointment is in the cache and
                // not marked deleted, so deleting the last line locks the command again.
                const Answer hasLine = loadedChildrenScan(a, ctx, ENTITIES::APPOINTMENT_LINE.endpoint,
                                                          fields::AppointmentLine::AppointmentId);
                // Unknown has to be passed on before the comparison below. Otherwise it would
                // compare unequal to No and be reported as a definite "not locked", although the
                // lines were not seen.
                if (hasLine == Answer::Unknown) return Answer::Unknown;
                // Turns the question round: the scan says whether a line exists, the lock whether
                // none does. Yes gives an open command, No a locked one.
                return answer(hasLine == Answer::No);
              },
              "locks.appointment.aucuneLigne");
          // The dependency list is empty because the condition tests no field value of the
          // appointment that a user edits; the child lines it relies on are declared here instead.
          // The surrounding lambda is called on the spot so that this entry can be set inside the
          // initializer list.
          lock.reads = {{"children", ENTITIES::APPOINTMENT_LINE.endpoint, {}}};
          return lock;
        }(),
    },
    "MAE_APPOINTMENT"};

// ---- Planning run: generated runs are cancelled, not changed.

namespace PL = fields::Planning;
// The action locks split a run's life in two. A new run can be changed but not cancelled; a saved
// one can be cancelled but not changed, until its state says it is already cancelled, when both
// commands are closed.
const EntityAccessMachine MAE_PLANNING{
    ENTITIES::PLANNING.endpoint,
    {
        when("hors-periode", {PL::PlanningStartDate, PL::PlanningEndDate}, {PL::PeriodPlanning},
             [](const Record& p, const MaeContext&) {
               // member() gives the raw JSON value, so the type can be tested along with the
               // number.
               const Value& period = member(p, PL::PeriodPlanning);
               // The dates are open only when the value is a JSON number equal to 1: both 1 and
               // 1.0 open them, while 0, the text "1" or a missing value locks them. The is_number
               // test must come first, so that get<double>() is reached only for a number.
               return answer(!(period.is_number() && period.get<double>() == 1));
             },
             "locks.planning.horsPeriode"),
        always("compteurs-calcules",
               {PL::TotalAppointmentSelection, PL::MaintenanceDurationSelection, PL::GeneratedAppointmentsCount},
               "locks.common.champCalcule"),
    },
    {
        whenOnActions("planification-generee", {MAE_ACTIONS::UPDATE}, {}, whenSaved,
                      "locks.planning.planificationGeneree"),
        whenOnActions("planification-non-generee", {PLANNING_ACTIONS::CANCEL}, {}, whenNew,
                      "locks.planning.planificationNonGeneree"),
        whenOnActions("planification-deja-annulee", {PLANNING_ACTIONS::CANCEL}, {PL::PlanningState},
                      [](const Record& p, const MaeContext&) {
                        // Compares the whole text, accent and capital included. A state stored
                        // with another spelling would not match and would leave CANCEL open, so
                        // this literal has to follow the stored value exactly.
                        return answer(textOrEmpty(p, PL::PlanningState) == "Annulée");
                      },
                      "locks.planning.dejaAnnulee"),
    },
    "MAE_PLANNING"};

// ---- Technicians, their unavailability and work days.

namespace TE = fields::Technician;
// An obsolete technician loses only these two commands; this table puts no lock on the
// technician's fields or on UPDATE.
const EntityAccessMachine MAE_TECHNICIAN{
    ENTITIES::TECHNICIAN.endpoint,
    {},
    {
        whenOnActions("technicien-obsolete",
                      {TECHNICIAN_ACTIONS::CREATE_UNAVAILABILITIES, TECHNICIAN_ACTIONS::SEND_APP_PARAMETERS},
                      {TE::Obsolete}, [](const Record& t, const MaeContext&) { return answer(isTrue(t, TE::Obsolete)); },
                      "locks.technician.technicienObsolete"),
    },
    "MAE_TECHNICIAN"};

namespace TU = fields::TechnicianUnavailability;
// Generating a recurrence needs a start date on the record, so the command reopens once
// StartDatetime is filled. Ordinary editing has no lock in this table.
const EntityAccessMachine MAE_TECHNICIAN_UNAVAILABILITY{
    ENTITIES::TECHNICIAN_UNAVAILABILITY.endpoint,
    {},
    {
        whenOnActions("date-debut-requise", {TECHNICIAN_UNAVAILABILITY_ACTIONS::GENERATE_RECURRING}, {TU::StartDatetime},
                      [](const Record& u, const MaeContext&) { return answer(isEmptyValue(u, TU::StartDatetime)); },
                      "locks.technicianUnavailability.dateDebutRequise"),
    },
    "MAE_TECHNICIAN_UNAVAILABILITY"};

namespace WD = fields::WorkDay;
// The two fields can be chosen while the work day is new and freeze once it is saved. The
// dependency list is empty because the condition rests on the saved state, not on a field.
const EntityAccessMachine MAE_WORK_DAY{
    ENTITIES::WORK_DAY.endpoint,
    {
        when("identite-figee-apres-creation", {WD::Date, WD::TechnicianId}, {}, whenSaved,
             "locks.workDay.identiteFigeeApresCreation"),
    },
    {},
    "MAE_WORK_DAY"};

// ---- Intervention types and anomalies.

namespace IT = fields::InterventionType;
// One flag closes the other: while UnquantifiedWorkOrder is true, WorkOrderWithTotal cannot be
// edited. The lock does not reset a value that is already there.
const EntityAccessMachine MAE_INTERVENTION_TYPE{
    ENTITIES::INTERVENTION_TYPE.endpoint,
    {
        when("total-sans-chiffrage", {IT::WorkOrderWithTotal}, {IT::UnquantifiedWorkOrder},
             [](const Record& t, const MaeContext&) { return answer(isTrue(t, IT::UnquantifiedWorkOrder)); },
             "locks.interventionType.totalSansChiffrage"),
    },
    {},
    "MAE_INTERVENTION_TYPE"};

namespace AN = fields::Anomaly;
// OPEN_CLIENT needs a target, so it is closed while ClientId is not set; the anomaly itself has no
// field lock.
const EntityAccessMachine MAE_ANOMALY{
    ENTITIES::ANOMALY.endpoint,
    {},
    {
        whenOnActions("anomalie-sans-client", {ANOMALY_ACTIONS::OPEN_CLIENT}, {AN::ClientId},
                      [](const Record& a, const MaeContext&) { return answer(!isSet(a, AN::ClientId)); },
                      "locks.anomaly.anomalieSansClient"),
    },
    "MAE_ANOMALY"};

// Gives one access result for the whole card: Modify only if the UPDATE action and all three
// fields allow it. Otherwise the first result that is not Modify is returned complete, with
// whatever it carries. For a validated appointment UPDATE is already locked, so no field is
// resolved. For an exported one without arrival hour or feedback, the mobile lock on StartDatetime
// applies even if UPDATE is allowed. The order of the list thus decides which refusal is reported.
AccessResult resolveAppointmentCardAccess(const Record& appointment, const MaeContext& ctx) {
  AccessResult r = resolveActionAccess(ENTITIES::APPOINTMENT.endpoint, MAE_ACTIONS::UPDATE, &appointment, &ctx);
  for (std::string_view field : {A::StartDatetime, A::EndDatetime, A::TechnicianId}) {
    // Has to come before the assignment: without it, a later field that allows Modify would
    // overwrite an earlier refusal. On the first pass it tests the UPDATE result.
    if (r.level != AccessLevel::Modify) break;
    r = resolveFieldAccess(ENTITIES::APPOINTMENT.endpoint, field, &appointment, &ctx);
  }
  return r;
}

// The names paired with nullptr carry no machine, and the CALL_ACTIONS module has none at all, so
// registering it adds nothing. The other pointers refer to the constants of this namespace.
std::vector<MaeModule> interventionModules() {
  return {
      {{"MAE_ANOMALY", &MAE_ANOMALY}, {"ANOMALY_ACTIONS", nullptr}},
      {{"MAE_APPOINTMENT", &MAE_APPOINTMENT},
       {"APPOINTMENT_ACTIONS", nullptr},
       {"APPOINTMENT_WRITING_COMMANDS", nullptr}},
      {{"CALL_ACTIONS", nullptr}},
      {{"MAE_INTERVENTION_TYPE", &MAE_INTERVENTION_TYPE}},
      {{"MAE_PLANNING", &MAE_PLANNING}, {"PLANNING_ACTIONS", nullptr}},
      {{"MAE_TECHNICIAN", &MAE_TECHNICIAN}, {"TECHNICIAN_ACTIONS", nullptr}},
      {{"MAE_TECHNICIAN_UNAVAILABILITY", &MAE_TECHNICIAN_UNAVAILABILITY},
       {"TECHNICIAN_UNAVAILABILITY_ACTIONS", nullptr}},
      {{"MAE_WORK_DAY", &MAE_WORK_DAY}},
  };
}

}  // namespace vorlane::locks
