// The intervention-side machines: one table per machine.
#include "vorlane/locks/interventions.hpp"

#include <gtest/gtest.h>

#include "locks/lock_fixture.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::locks {
namespace {

using namespace testing;

// Expected French texts, matched exactly against the translation of each reason key. Two locks may
// share a text: kValidated appears with both rdv-valide and rdv-deja-valide.
constexpr const char* kValidated = "Rendez-vous validé";
constexpr const char* kOnApp = "Intervention en cours sur l'app mobile, en attente du retour";
constexpr const char* kScheduling = "Rendez-vous parti sur l'app mobile : la planification est figée jusqu'au retour";
constexpr const char* kTechnician =
    "Rendez-vous parti sur l'app mobile avec son technicien : il ne change plus jusqu'au retour";
// Expected both when a collective contract rules out a private one and when no contract is set at
// all; the lock id separates the two cases.
constexpr const char* kNoPrivateContract = "Pas de contrat particulier";

// Adds endpoints that LockFixture does not declare. The earlier declarations stay in force: the
// appointment test loads appointmentLine, which is listed in the base constructor and not here.
struct InterventionLocksTest : ::testing::Test, LockFixture {
  InterventionLocksTest() {
    stores.declareEndpoints({"appointment", "planning", "technician", "technicianUnavailability", "workDay",
                             "interventionType", "anomaly"});
  }
};

// Three conditions must hold together: ExportedToApp is the boolean true, ArrivalHour is a
// non-empty text, and FeedbackFromApp is not truthy. The two flags are read differently: the
// number 1 does not count as exported, but it does count as feedback. Absent, false and null
// feedback all leave the intervention under way.
TEST_F(InterventionLocksTest, MobileInterventionTest) {
  struct Case {
    const char* appointment;
    bool underWay;
  } cases[] = {
      {R"({"ExportedToApp":true,"ArrivalHour":"08:30"})", true},
      {R"({"ExportedToApp":true,"ArrivalHour":"08:30","FeedbackFromApp":false})", true},
      {R"({"ExportedToApp":true,"ArrivalHour":"08:30","FeedbackFromApp":null})", true},
      {R"({"ExportedToApp":true,"ArrivalHour":"08:30","FeedbackFromApp":true})", false},
      {R"({"ExportedToApp":true,"ArrivalHour":"08:30","FeedbackFromApp":1})", false},  // truthy
      {R"({"ExportedToApp":true,"ArrivalHour":""})", false},
      {R"({"ExportedToApp":true})", false},
      {R"({"ExportedToApp":1,"ArrivalHour":"08:30"})", false},  // exactly true only
      {R"({"ArrivalHour":"08:30"})", false},
  };
  // The cases have no label, so a failure prints the record's JSON instead.
  for (const auto& c : cases) EXPECT_EQ(isMobileInterventionUnderWay(json(c.appointment)), c.underWay) << c.appointment;
}

// The new-record flag matters as much as the record: @addMovementLines needs a saved appointment,
// @convertToCall a new one, and DepotId is closed on a saved one. The technician lock needs a
// technician to hold on to: an exported appointment without TechnicianId can still be given one,
// while one with "t" waits for the feedback.
TEST_F(InterventionLocksTest, Appointment) {
  // The client is set so that @validate gets past its client check. Without SiteClientId the same
  // command answers client-requis instead of rdv-deja-valide.
  const char* validated = R"({"Id":"a","Validated":true,"SiteClientId":"s"})";
  // ArrivalHour is what separates this record from sent: it puts the intervention under way, and
  // that closes @update. On sent, @update stays open while the scheduling fields and the
  // technician are locked.
  const char* onApp = R"({"Id":"a","ExportedToApp":true,"ArrivalHour":"09:00","TechnicianId":"t"})";
  const char* sent = R"({"Id":"a","ExportedToApp":true,"TechnicianId":"t"})";
  // Same as sent plus the feedback, which releases both the scheduling and the technician locks.
  const char* back = R"({"Id":"a","ExportedToApp":true,"TechnicianId":"t","FeedbackFromApp":true})";
  // The rows pin which refusal wins when several could apply. A validated appointment answers
  // rdv-valide to @addParcLines before its client and type are checked, but @validate checks the
  // client first. @invoiceAndArchive runs the other way: it needs a validated appointment that is
  // not pending. A collective contract refuses @addContractLines even with ContractId set.
  // @fillSalespersonLines wants a salesperson, then at least one line. An AppointmentNumber made
  // of blanks counts as none. @routeOptimization has no lock, so it stays open on a validated
  // appointment.
  std::vector<LockCase> cases{
      {"", R"({})", true, "AppointmentNumber", MOD, "", "", ""},
      {"", R"({})", false, "DepotId", RO, "locks.appointment.identiteFigeeApresCreation", "identite-figee-apres-creation",
       "Numéro et dépôt ne se saisissent qu'à la création du rendez-vous"},
      {"", R"({})", true, "SentToCitron", RO, "locks.common.champSysteme", "suivi-systeme", kSystem},
      {"", R"({})", true, "Validated", RO, "locks.common.champSysteme", "suivi-systeme", kSystem},
      // Sent to the mobile application: the scheduling waits for the feedback.
      {"sent", sent, false, "StartDatetime", RO, "locks.appointment.planificationExportMobile",
       "planification-export-mobile", kScheduling},
      {"sent", sent, false, "Duration", RO, "locks.appointment.planificationExportMobile", "planification-export-mobile",
       kScheduling},
      {"sent", sent, false, "TechnicianId", RO, "locks.appointment.technicienExportMobile", "technicien-export-mobile",
       kTechnician},
      {"sent without technician", R"({"ExportedToApp":true})", false, "TechnicianId", MOD, "", "", ""},
      {"sent, not arrived", sent, false, "@update", MOD, "", "", ""},
      {"feedback back", back, false, "EndDatetime", MOD, "", "", ""},
      {"feedback back", back, false, "TechnicianId", MOD, "", "", ""},
      {"on app", onApp, false, "@update", RO, "locks.appointment.interventionMobileEnCours",
       "intervention-mobile-en-cours", kOnApp},
      {"on app", onApp, false, "@addCommentLine", RO, "locks.appointment.interventionMobileEnCours",
       "intervention-mobile-en-cours", kOnApp},
      {"on app: deletion stays open", onApp, false, "@delete", MOD, "", "", ""},
      {"on app", onApp, false, "StartDatetime", RO, "locks.appointment.planificationExportMobile",
       "planification-export-mobile", kScheduling},
      // Validated: frozen, with the commands meant for a validated appointment open.
      {"validated", validated, false, "@update", RO, "locks.appointment.rdvValide", "rdv-valide", kValidated},
      {"validated", validated, false, "@unvalidate", MOD, "", "", ""},
      {"validated", validated, false, "@validate", RO, "locks.appointment.rdvValide", "rdv-deja-valide", kValidated},
      {"validated", validated, false, "@assignToApp", RO, "locks.appointment.rdvValide", "rdv-deja-valide", kValidated},
      {"validated", validated, false, "@createPaymentReceipt", MOD, "", "", ""},
      {"validated", validated, false, "@invoiceAndArchive", MOD, "", "", ""},
      {"validated, before any precondition", R"({"Validated":true})", false, "@addParcLines", RO,
       "locks.appointment.rdvValide", "rdv-valide", kValidated},
      {"validated, no client", R"({"Validated":true})", false, "@validate", RO, "locks.appointment.clientRequis",
       "client-requis", "Choisissez d'abord un client"},
      {"neither validated nor pending", R"({})", false, "@invoiceAndArchive", RO, "locks.appointment.rdvNonValide",
       "rdv-non-valide", "Rendez-vous non validé"},
      {"validated, pending", R"({"Validated":true,"Pending":true})", false, "@invoiceAndArchive", RO,
       "locks.appointment.rdvEnAttente", "rdv-en-attente", "Rendez-vous en attente"},
      {"not validated", R"({"SiteClientId":"s"})", false, "@unvalidate", RO, "locks.appointment.rdvNonValide",
       "rdv-non-valide", "Rendez-vous non validé"},
      // Line commands.
      {"no intervention type", R"({"SiteClientId":"s"})", false, "@addParcLines", RO,
       "locks.appointment.clientEtTypeRequis", "parc-client-et-type-requis", "Client et type d'intervention obligatoires"},
      {"collective, contract set", R"({"SiteClientId":"s","InterventionTypeId":"t","CollectiveContractId":"cc",
         "ContractId":"c"})", false, "@addContractLines", RO, "locks.appointment.pasDeContratParticulier",
       "collectif-pas-de-contrat-particulier", kNoPrivateContract},
      {"collective", R"({"SiteClientId":"s","InterventionTypeId":"t","CollectiveContractId":"cc"})", false,
       "@addParcLines", RO, "locks.appointment.pasDeContratParticulier", "collectif-pas-de-contrat-particulier",
       kNoPrivateContract},
      {"no contract", R"({})", false, "@addContractLines", RO, "locks.appointment.pasDeContratParticulier",
       "contrat-requis", kNoPrivateContract},
      {"", R"({"ContractId":"c"})", false, "@addContractLines", MOD, "", "", ""},
      {"", R"({"SiteClientId":"s","InterventionTypeId":"t"})", false, "@addParcLines", MOD, "", "", ""},
      {"new", R"({})", true, "@addMovementLines", RO, "locks.appointment.rdvNonEnregistre", "rdv-non-enregistre",
       "Enregistrez d'abord le rendez-vous"},
      {"new", R"({})", true, "@convertToCall", MOD, "", "", ""},
      {"saved", R"({})", false, "@addMovementLines", MOD, "", "", ""},
      {"saved", R"({})", false, "@convertToCall", RO, "locks.appointment.conversionReserveeAuNouveauRdv",
       "conversion-reservee-au-nouveau-rdv", "Réservé à un rendez-vous pas encore enregistré"},
      {"blank number", R"({"AppointmentNumber":"   "})", false, "@duplicate", RO, "locks.appointment.rdvSansNumero",
       "rdv-sans-numero", "Rendez-vous sans numéro : enregistrez-le d'abord"},
      {"", R"({"AppointmentNumber":"RDV-1"})", false, "@duplicate", MOD, "", "", ""},
      {"", R"({})", false, "@createQuotation", RO, "locks.appointment.societeRequise", "societe-requise",
       "Choisissez d'abord une société"},
      {"", R"({"WorkOrderOnApp":true})", false, "@assignToApp", RO, "locks.appointment.dejaSurApp", "deja-sur-app",
       "Rendez-vous déjà envoyé sur l'app mobile"},
      {"", R"({"Id":"a"})", false, "@fillSalespersonLines", RO, "locks.appointment.commercialRequis",
       "commercial-requis", "Choisissez d'abord un commercial"},
      {"no line", R"({"Id":"a","SalespersonId":"sp"})", false, "@fillSalespersonLines", RO,
       "locks.appointment.aucuneLigne", "aucune-ligne", "Aucune ligne à mettre à jour"},
      {"with a line", R"({"Id":"withLine","SalespersonId":"sp"})", false, "@fillSalespersonLines", MOD, "", "", ""},
      {"ungoverned", validated, false, "@routeOptimization", MOD, "", "", ""},
  };
  // Must come before check: the "with a line" case finds its line in this store through
  // AppointmentId, and without the row it would be refused as aucune-ligne.
  load("appointmentLine", R"([{"Id":"l1","AppointmentId":"withLine"}])");
  check("appointment", cases);
  // Outside the sheet the lines are not known.
  collectionsLoaded = false;
  // The same record was open just above, and its line is still in the store. context() copies
  // collectionsLoaded at each resolve, so with the flag off the lock no longer relies on the store
  // and answers NOT_LOADED_HERE rather than claiming there is no line.
  check("appointment", {{"list row", R"({"Id":"withLine","SalespersonId":"sp"})", false, "@fillSalespersonLines", RO,
                         "NOT_LOADED_HERE", "aucune-ligne", kNotLoaded}});
}

// Walks the declared command list itself, so a writing command added there is covered without a
// change here.
TEST_F(InterventionLocksTest, ValidatedAppointmentRefusesEveryWritingCommand) {
  const Record validated = json(R"({"Id":"a","Validated":true,"SiteClientId":"s"})");
  for (std::string_view command : APPOINTMENT_WRITING_COMMANDS) {
    // The "@" prefix makes resolve take the action path; without it the command would be looked up
    // as a field.
    const AccessResult r = resolve("appointment", validated, "@" + std::string(command), false);
    // The exact id matters: a command with its own validated lock, such as @validate with
    // rdv-deja-valide, would fail this loop if it were put in the list.
    EXPECT_EQ(r.lockId, "rdv-valide") << command;
  }
  // Deletion differs between the two freezes: it is refused once validated, but stays open while
  // the intervention is under way on the app.
  EXPECT_EQ(resolve("appointment", validated, "@delete", false).lockId, "rdv-valide");
}

// Several checks are folded into one verdict for the whole card. The second case is both validated
// and exported, and must report the update refusal rdv-valide rather than the scheduling lock. The
// third can be updated, since it has no ArrivalHour, so its refusal comes from the start date.
TEST_F(InterventionLocksTest, CalendarCardTakesTheFirstRefusalInItsOrder) {
  // Set before context() is called, because the flag is copied into the context. The card must
  // reach its verdict with the appointment's collections not loaded.
  collectionsLoaded = false;
  MaeContext ctx = context(false);
  struct Case {
    const char* what;
    const char* appointment;
    AccessLevel level;
    const char* lockId;
  } cases[] = {
      {"free", R"({"Id":"a"})", MOD, ""},
      {"update first", R"({"Id":"a","Validated":true,"ExportedToApp":true,"TechnicianId":"t"})", RO, "rdv-valide"},
      {"then the start", R"({"Id":"a","ExportedToApp":true,"TechnicianId":"t"})", RO, "planification-export-mobile"},
      {"feedback back", R"({"Id":"a","ExportedToApp":true,"TechnicianId":"t","FeedbackFromApp":true})", MOD, ""},
  };
  for (const auto& c : cases) {
    const Record item = json(c.appointment);
    const AccessResult r = resolveAppointmentCardAccess(item, ctx);
    EXPECT_EQ(r.level, c.level) << c.what;
    EXPECT_EQ(r.lockId, c.lockId) << c.what;
  }
}

// The period dates open for the number 1 in PeriodPlanning; an absent value, 0 and the text "1"
// all keep them locked.
TEST_F(InterventionLocksTest, Planning) {
  // This state is what closes @cancel on a saved planning: with "Générée" the same command is
  // open.
  const char* cancelled = R"({"PlanningState":"Annulée"})";
  // Saving turns @update and @cancel in opposite directions: a new planning can be edited but not
  // cancelled, while a saved one can be cancelled but not edited. Cancelling does not reopen
  // @update. @generatePeriodic has no lock and stays open even on a cancelled planning.
  check("planning",
        {
            {"no period", R"({})", true, "PlanningStartDate", RO, "locks.planning.horsPeriode", "hors-periode",
             "Cochez « Planification sur période » pour saisir les dates"},
            {"period 0", R"({"PeriodPlanning":0})", true, "PlanningEndDate", RO, "locks.planning.horsPeriode",
             "hors-periode", "Cochez « Planification sur période » pour saisir les dates"},
            {"period as text", R"({"PeriodPlanning":"1"})", true, "PlanningEndDate", RO, "locks.planning.horsPeriode",
             "hors-periode", "Cochez « Planification sur période » pour saisir les dates"},
            {"period 1", R"({"PeriodPlanning":1})", true, "PlanningStartDate", MOD, "", "", ""},
            {"", R"({})", true, "GeneratedAppointmentsCount", RO, "locks.common.champCalcule", "compteurs-calcules",
             kCalculated},
            {"saved, cancelled", cancelled, false, "@update", RO, "locks.planning.planificationGeneree",
             "planification-generee", "Planification générée : elle ne se modifie plus, elle s'annule"},
            {"saved, cancelled", cancelled, false, "@cancel", RO, "locks.planning.dejaAnnulee",
             "planification-deja-annulee", "Planification déjà annulée"},
            {"saved", R"({"PlanningState":"Générée"})", false, "@cancel", MOD, "", "", ""},
            {"new", R"({})", true, "@cancel", RO, "locks.planning.planificationNonGeneree", "planification-non-generee",
             "Planification pas encore générée"},
            {"new", R"({})", true, "@update", MOD, "", "", ""},
            {"ungoverned", cancelled, false, "@generatePeriodic", MOD, "", "", ""},
        });
}

TEST_F(InterventionLocksTest, TechniciansWorkDaysTypesAndAnomalies) {
  // One lock closes both commands. The empty record shows that a missing Obsolete counts as not
  // obsolete.
  check("technician",
        {
            {"", R"({"Obsolete":true})", false, "@createUnavailabilities", RO, "locks.technician.technicienObsolete",
             "technicien-obsolete", "Technicien obsolète"},
            {"", R"({"Obsolete":true})", false, "@sendAppParameters", RO, "locks.technician.technicienObsolete",
             "technicien-obsolete", "Technicien obsolète"},
            {"", R"({})", false, "@sendAppParameters", MOD, "", "", ""},
        });
  // An empty text and null both count as no start date; a date and time opens the command.
  check("technicianUnavailability",
        {
            {"empty", R"({"StartDatetime":""})", false, "@generateRecurring", RO,
             "locks.technicianUnavailability.dateDebutRequise", "date-debut-requise", "Renseignez d'abord la date de début"},
            {"null", R"({"StartDatetime":null})", false, "@generateRecurring", RO,
             "locks.technicianUnavailability.dateDebutRequise", "date-debut-requise", "Renseignez d'abord la date de début"},
            {"", R"({"StartDatetime":"2024-03-01T08:00:00"})", false, "@generateRecurring", MOD, "", "", ""},
        });
  // Both records are empty, so the new-record flag alone decides: an identity field is open at
  // creation and frozen once the day is saved.
  check("workDay",
        {
            {"new", R"({})", true, "Date", MOD, "", "", ""},
            {"saved", R"({})", false, "TechnicianId", RO, "locks.workDay.identiteFigeeApresCreation",
             "identite-figee-apres-creation", "Journée enregistrée : date et technicien ne se modifient plus"},
        });
  // The lock reads another field of the same record: UnquantifiedWorkOrder set to true closes
  // WorkOrderWithTotal, and when it is absent the field is open.
  check("interventionType",
        {
            {"", R"({"UnquantifiedWorkOrder":true})", false, "WorkOrderWithTotal", RO,
             "locks.interventionType.totalSansChiffrage", "total-sans-chiffrage",
             "Bons d'intervention non chiffrés : pas de total possible"},
            {"", R"({})", false, "WorkOrderWithTotal", MOD, "", "", ""},
        });
  // The two records differ only by ClientId, without which the command has no client to open.
  check("anomaly",
        {
            {"", R"({})", false, "@openClient", RO, "locks.anomaly.anomalieSansClient", "anomalie-sans-client",
             "Anomalie sans client"},
            {"", R"({"ClientId":"c"})", false, "@openClient", MOD, "", "", ""},
        });
  // Registering a machine for calls would fail here, which is the cue to give it a table of its
  // own.
  EXPECT_FALSE(maeRegistry().hasMachine("call"));  // its module holds a catalogue only
  // Pins the text of the action id, so that renaming it does not go unnoticed.
  EXPECT_EQ(CALL_ACTIONS::CREATE_APPOINTMENT, "createAppointment");
}

}  // namespace
}  // namespace vorlane::locks
