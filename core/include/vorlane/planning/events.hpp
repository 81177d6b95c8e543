// What the planning calendar draws and what its gestures change: the resources (the
// unassigned column, then the technicians), one event per appointment, day and technician
// column, the colours of an intervention type, the move lock, the changes a move or a resize
// writes (or the reason it is refused), the verdict on a gesture, and the slot rows the lunch
// break hides.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"
#include "vorlane/planning/range.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::planning {

// "#rrggbb" of an intervention type's Color (an RGB integer, or a colour text) made vivid:
// saturation raised to at least 55 unless below 10, value capped at 85 (HSV); "#6b7280"
// without a colour.
std::string appointmentEventColor(const Value& typeColor);
// "rgba(r, g, b, opacity)" of "#rrggbb".
std::string colorWithOpacity(std::string_view hex, double opacity);

// Hours × 60 + minutes of "HH:MM:SS"; 30 when that is 0 or less.
int slotMinutesOf(std::string_view slotDuration);

struct MoveLock {
  std::string reasonKey;  // empty when the lock gives no reason
};
// The appointment's "update" action verdict, then the first refusal among the field access
// of StartDatetime, EndDatetime and TechnicianId; nothing when it can be moved.
std::optional<MoveLock> getAppointmentMoveLock(store::StoreRegistry& stores, const Record& appointment);

struct EventsQuery {
  ViewMode mode = ViewMode::ResourceDay;
  std::string currentDate;
  std::vector<std::string> technicianIds;       // filter: empty for none
  std::vector<std::string> technicianGroupIds;  // filter
  std::vector<std::string> areaIds;             // highlight
  std::vector<std::string> agencyIds;           // filter
  int slotMinutes = 30;
  std::string language;
};
// {resources, events, appointmentIds, appointmentEventCount} read from the session's
// caches (technicians, appointments, intervention types, support technicians, validation
// state, locks).
Value planningResourcesAndEvents(store::StoreRegistry& stores, const EventsQuery& query);
// What a full build would give of some appointments after they changed (and nothing else the
// build reads): {appointmentIds, events: {<asked id>: [its events, [] when not shown]}}, the
// ids of every appointment shown in the full build's order. A full build's events are those of
// its appointmentIds in that order, each appointment's together: the caller's last build with
// those appointments' events replaced and laid out in the new order is the full build.
Value planningAppointmentEvents(store::StoreRegistry& stores, const EventsQuery& query,
                                const std::vector<std::string>& appointmentIds);

// A move or resize: the changes to write, or the key of the refusal.
struct ScheduleChange {
  Value changes;             // an object when accepted
  std::string refusalKey;    // "gestures.doesNotFitInDay" or the lock's reason key
  bool refusedByLock = false;
};
inline constexpr std::string_view DOES_NOT_FIT_IN_DAY = "gestures.doesNotFitInDay";
// A move: refused first with the lock's reason key when the appointment may not be moved
// (`getAppointmentMoveLock`). Otherwise the new start at the target's time of day, the end the
// appointment's duration later (refused when that reaches midnight); a multi-day appointment
// keeps its dates, another takes the target's; EndDatetime only when it has an EndDatetime or a
// Duration; the technician from the resource (none for the unassigned column).
ScheduleChange moveAppointmentChanges(store::StoreRegistry& stores, const Record& appointment, std::string_view target,
                                      std::string_view resourceId);
// A resize, refused by a lock as a move is: the new start and end times (the end 23:59 when it
// falls on another date), dates as in a move, and the Duration between them.
ScheduleChange resizeAppointmentChanges(store::StoreRegistry& stores, const Record& appointment, std::string_view newStart,
                                        std::string_view newEnd);

enum class Gesture { Drop, Drag, Resize, Allow };
std::optional<Gesture> gestureFromName(std::string_view name);
struct GestureInput {
  Gesture gesture = Gesture::Drop;
  bool isUnavailability = false;
  bool locked = false;
  std::string start;
  std::string end;
  std::string resourceId;
  std::string segmentDate;  // the day of the dragged segment of a multi-day appointment
  bool multiDay = false;
};
// "move", "resize", "revert" (drop, drag, resize) or "allow", "deny" (while dragging).
std::string gestureVerdict(store::StoreRegistry& stores, const GestureInput& input);

struct LunchCollapse {
  std::vector<std::string> hiddenSlots;  // "HH:MM:SS" of the rows hidden
  std::string afternoonStart;            // "HH:MM:SS" of the row under the gap
  std::string morningEnd;                // "HH:MM", its label
};
// The slot times from the morning start by one slot while before the afternoon start, those
// not before the morning end hidden. Nothing with a slot of 0 or a morning ending at or
// after the afternoon start.
LunchCollapse lunchCollapsedSlots(const Value& generalSettings);

// The shaded periods outside working hours (Monday to Friday, morning start to afternoon end),
// [{start, end}] local date-times, for each date from firstDay to lastDay: the shown span of
// a Saturday or Sunday whole, on other days the lunch break (morning end to afternoon start)
// unless its rows are folded away.
Value nonWorkingPeriods(const Value& generalSettings, std::string_view firstDay, std::string_view lastDay, bool lunchFolded);

}  // namespace vorlane::planning
