// The locks of clients and of what they own: addresses, agencies, clients, legal entities,
// clients at a site, devices, detectors, measurement devices, guarantees, maintenance
// contracts and construction sites, with the action catalogues of their commands (and those
// of geographical areas and residences, which no lock governs).
#pragma once

#include <optional>
#include <string_view>

#include "vorlane/locks/machine.hpp"

namespace vorlane::locks {

namespace AGENCY_ACTIONS {
inline constexpr std::string_view DUPLICATE = "duplicate";
}  // namespace AGENCY_ACTIONS

namespace CLIENT_ACTIONS {
inline constexpr std::string_view PLAN_PERIODIC_MAINTENANCE = "planPeriodicMaintenance";
inline constexpr std::string_view CREATE_CALL = "createCall";
inline constexpr std::string_view CREATE_APPOINTMENT = "createAppointment";
inline constexpr std::string_view BILL_CONTRACTS = "billContracts";
inline constexpr std::string_view GEOLOCATE = "geolocate";
inline constexpr std::string_view REASSIGN_DATA = "reassignData";
inline constexpr std::string_view CHANGE_OCCUPANT = "changeOccupant";
}  // namespace CLIENT_ACTIONS

namespace CONTRACT_ACTIONS {
inline constexpr std::string_view CANCEL = "cancel";
inline constexpr std::string_view OPEN_INVOICE = "openInvoice";
inline constexpr std::string_view BILL = "bill";
}  // namespace CONTRACT_ACTIONS

namespace GEOGRAPHICAL_AREA_ACTIONS {
inline constexpr std::string_view ASSIGN_CLIENTS = "assignClients";
}  // namespace GEOGRAPHICAL_AREA_ACTIONS

namespace RESIDENCE_ACTIONS {
inline constexpr std::string_view ADD_DEVICE = "addDevice";
}  // namespace RESIDENCE_ACTIONS

// Whether a contract type leaves a value to the contract: Unknown when the contract's type is
// not in the local store (or that store is missing), Yes (locked) without a type or when the
// type's flag (SetContractAmount, SetMaintenanceDuration) is not true.
Answer contractTypeFlagLocks(const Record& contract, const MaeContext& ctx, std::string_view flag);

extern const EntityAccessMachine MAE_ADDRESS;
extern const EntityAccessMachine MAE_AGENCY;
extern const EntityAccessMachine MAE_CLIENT;
extern const EntityAccessMachine MAE_LEGAL_ENTITY;
extern const EntityAccessMachine MAE_SITE_CLIENT;
extern const EntityAccessMachine MAE_DEVICE;
extern const EntityAccessMachine MAE_DETECTOR;
extern const EntityAccessMachine MAE_MEASUREMENT_DEVICE;
extern const EntityAccessMachine MAE_GUARANTEE;
extern const EntityAccessMachine MAE_CONTRACT;
extern const EntityAccessMachine MAE_CONSTRUCTION_SITE;

}  // namespace vorlane::locks
