// The locks of the intervention side: appointments, planning runs, technicians and their
// unavailability and work days, intervention types and anomalies, with the action catalogues
// of their commands (and that of calls, which no lock governs). Appointment lines are locked
// with the other document lines.
#pragma once

#include <array>
#include <string_view>

#include "vorlane/locks/machine.hpp"

namespace vorlane::locks {

// The button ids of the appointment sheet's banner, the appointment list and planning
// calendar toolbars, and the appointment line drawer.
namespace APPOINTMENT_ACTIONS {
inline constexpr std::string_view ADD_PARC_LINES = "addParcLines";
inline constexpr std::string_view ADD_CONTRACT_LINES = "addContractLines";
inline constexpr std::string_view VALIDATE = "validate";
inline constexpr std::string_view UNVALIDATE = "unvalidate";
inline constexpr std::string_view CREATE_PAYMENT_RECEIPT = "createPaymentReceipt";
inline constexpr std::string_view INVOICE_AND_ARCHIVE = "invoiceAndArchive";
inline constexpr std::string_view DUPLICATE = "duplicate";
inline constexpr std::string_view CREATE_QUOTATION = "createQuotation";
inline constexpr std::string_view CONVERT_TO_CALL = "convertToCall";
inline constexpr std::string_view ASSIGN_TO_APP = "assignToApp";
inline constexpr std::string_view FILL_SALESPERSON_LINES = "fillSalespersonLines";
inline constexpr std::string_view CREATE_BULK_UNAVAILABILITIES = "createBulkUnavailabilities";
inline constexpr std::string_view ROUTE_OPTIMIZATION = "routeOptimization";
inline constexpr std::string_view SEARCH_SLOT = "searchSlot";
inline constexpr std::string_view ADD_MOVEMENT_LINES = "addMovementLines";
inline constexpr std::string_view ADD_QUOTATION_LINES = "addQuotationLines";
inline constexpr std::string_view CREATE_PARC_DEVICES = "createParcDevices";
inline constexpr std::string_view ADD_COMMENT_LINE = "addCommentLine";
}  // namespace APPOINTMENT_ACTIONS

// The commands that write the appointment's lines.
inline constexpr std::array<std::string_view, 7> APPOINTMENT_WRITING_COMMANDS{
    APPOINTMENT_ACTIONS::ADD_PARC_LINES,      APPOINTMENT_ACTIONS::ADD_CONTRACT_LINES,
    APPOINTMENT_ACTIONS::ADD_MOVEMENT_LINES,  APPOINTMENT_ACTIONS::ADD_QUOTATION_LINES,
    APPOINTMENT_ACTIONS::CREATE_PARC_DEVICES, APPOINTMENT_ACTIONS::ADD_COMMENT_LINE,
    APPOINTMENT_ACTIONS::FILL_SALESPERSON_LINES};

namespace PLANNING_ACTIONS {
inline constexpr std::string_view CANCEL = "cancel";
inline constexpr std::string_view GENERATE_APPOINTMENTS = "generateAppointments";
inline constexpr std::string_view GENERATE_PERIODIC = "generatePeriodic";
inline constexpr std::string_view GENERATE_COLLECTIVE_CAMPAIGN = "generateCollectiveCampaign";
inline constexpr std::string_view GENERATE_COLLECTIVE_PERIODIC = "generateCollectivePeriodic";
inline constexpr std::string_view POSTPONE_APPOINTMENTS = "postponeAppointments";
}  // namespace PLANNING_ACTIONS

namespace TECHNICIAN_ACTIONS {
inline constexpr std::string_view CREATE_UNAVAILABILITIES = "createUnavailabilities";
inline constexpr std::string_view SEND_APP_PARAMETERS = "sendAppParameters";
}  // namespace TECHNICIAN_ACTIONS

namespace TECHNICIAN_UNAVAILABILITY_ACTIONS {
inline constexpr std::string_view GENERATE_RECURRING = "generateRecurring";
}  // namespace TECHNICIAN_UNAVAILABILITY_ACTIONS

namespace ANOMALY_ACTIONS {
inline constexpr std::string_view OPEN_CLIENT = "openClient";
}  // namespace ANOMALY_ACTIONS

namespace CALL_ACTIONS {
inline constexpr std::string_view CREATE_APPOINTMENT = "createAppointment";
}  // namespace CALL_ACTIONS

// Sent to the mobile application, the technician arrived, and no feedback back yet.
bool isMobileInterventionUnderWay(const Record& appointment);

struct AccessResult;
// How the planning calendar reads an appointment card: the first of "update", StartDatetime,
// EndDatetime and TechnicianId, in that order, that is not Modify; Modify when none. The
// calendar builds `ctx` with isNew and collectionsLoaded false.
AccessResult resolveAppointmentCardAccess(const Record& appointment, const MaeContext& ctx);

extern const EntityAccessMachine MAE_APPOINTMENT;
extern const EntityAccessMachine MAE_PLANNING;
extern const EntityAccessMachine MAE_TECHNICIAN;
extern const EntityAccessMachine MAE_TECHNICIAN_UNAVAILABILITY;
extern const EntityAccessMachine MAE_WORK_DAY;
extern const EntityAccessMachine MAE_INTERVENTION_TYPE;
extern const EntityAccessMachine MAE_ANOMALY;

}  // namespace vorlane::locks
