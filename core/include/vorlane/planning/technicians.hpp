// Who the planning shows and what blocks them: the technicians holding the right to appear
// in the planning and their order, their unavailabilities as calendar events and the slot
// test of drops and resizes, the support technicians of the appointments, and the site
// address, geographical area and GPS point of an appointment.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"
#include "vorlane/planning/range.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::planning {

inline constexpr std::string_view UNASSIGNED_RESOURCE_ID = "__unassigned__";
inline constexpr std::string_view PLANNING_RIGHT_LABEL = "Apparaître dans le planning";

// DisplayOrder ascending, 0 or none after every other value; equal orders by Name (the
// interface's collation, empty names first). Negative, zero or positive.
int compareTechniciansForPlanning(const Record& a, const Record& b);

struct PlanningTechnicians {
  std::vector<store::RecordPtr> technicians;  // ordered
  std::optional<std::string> rightId;         // the right "Apparaître dans le planning", when defined
};
// The cached technicians that are not obsolete and, when the right exists, hold it (a
// TechnicianIndividualRight row of that right with HasRight true).
PlanningTechnicians planningTechnicians(store::StoreRegistry& stores);

// Calendar events of the cached unavailabilities with a start and a technician, only those
// of `technicianIds` when given and only those in `range` when given. `unavailableTitle` is
// the title when the reason has no label.
Value unavailabilityEvents(store::StoreRegistry& stores, const std::vector<std::string>* technicianIds,
                           const PlanningRange* range, std::string_view unavailableTitle);

// False when an unavailability of the technician overlaps start-end (one without end lasts
// 24 hours from its start); always true for the unassigned column.
bool isSlotAvailable(store::StoreRegistry& stores, std::string_view technicianId, std::string_view start,
                     std::string_view end);

// The requests of the support technicians of these appointments: one filter tree of
// AppointmentId in at most 200 ids each.
inline constexpr std::size_t SUPPORT_IDS_PER_REQUEST = 200;
std::vector<Value> supportTechnicianRequests(const std::vector<std::string>& appointmentIds);
// Appointment id → the distinct TechnicianId of its cached support rows not marked for deletion.
std::map<std::string, std::vector<std::string>, std::less<>> supportTechnicianMap(
    store::StoreRegistry& stores, const std::vector<std::string>& appointmentIds);
// The same lists by position: lists[slot[i]] is appointmentIds[i]'s (empty when it has none;
// an id asked twice has one list).
struct SupportTechnicianLists {
  std::vector<std::size_t> slot;
  std::vector<std::vector<std::string>> lists;
  const std::vector<std::string>& of(std::size_t i) const { return lists[slot[i]]; }
};
SupportTechnicianLists supportTechnicianLists(store::StoreRegistry& stores, const std::vector<std::string>& appointmentIds);

// client at site → site → address, from the caches.
store::RecordPtr appointmentAddress(store::StoreRegistry& stores, const Record& appointment);
struct GeoPoint {
  double latitude = 0;
  double longitude = 0;
};
// The address's Latitude and Longitude; none when either is missing or both are 0.
std::optional<GeoPoint> appointmentGpsPoint(store::StoreRegistry& stores, const Record& appointment);
// The appointments whose address lies in one of the areas; empty with no area.
std::vector<std::string> filteredAreaAppointments(store::StoreRegistry& stores,
                                                  const std::vector<std::string>& appointmentIds,
                                                  const std::vector<std::string>& areaIds);

}  // namespace vorlane::planning
