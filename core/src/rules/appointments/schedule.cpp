// An appointment's schedule: its default duration, the time slot its start falls in and the
// slot's day part, and the two time triangles. The technician's arrival, departure and time
// spent are minutes of a day that may run past midnight; the planned start, end and duration
// form a daily window that never does.
#include "appointment_values.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/appointments.hpp"
#include "vorlane/rules/technicians.hpp"

namespace vorlane::rules {

using namespace appointments;
namespace keys = params::PARAMETER_KEYS;

namespace {

// Turns times into minutes, does the arithmetic there, and returns only the fields that must
// change. Each rule reacts to a changed field: the triangles keep that field and deduce another,
// two rules propose a duration, one finds the time slot and one copies the slot's day part. They
// are linked through the record, since the duration and slot rules write fields that the triangle
// and day part rules watch. Nothing is written to a store here; noChange leaves the record as it
// is.
constexpr long long DAY = dates::MINUTES_PER_DAY;

// A time field the user emptied or never filled.
bool isEmptyTime(const Value& v) { return isEmptyRef(v); }
// The duration rules read a result of 0 as no duration given.
long long minutesOf(const Record& r, std::string_view field) { return dates::timeToMinutes(text(member(r, field))); }
std::string timeText(long long minutes) { return dates::minutesToTime(static_cast<double>(minutes)); }

// ---- Arrival, departure and time spent: the departure may fall after midnight.

long long departureAfter(long long arrival, long long spent) {
  // Arrival 23:00 with 02:00 spent is 1380 + 120 = 1500, past 1440, so the departure is minute 60,
  // 01:00. One day is taken off at most, which is enough for a time spent under 24 hours.
  const long long d = arrival + spent;
  return d >= DAY ? d - DAY : d;
}
long long arrivalBefore(long long departure, long long spent) {
  // Departure 01:00 with 02:00 spent is 60 - 120 = -60, so the arrival is 1440 - 60 = 1380, 23:00
  // the day before.
  const long long a = departure - spent;
  return a < 0 ? DAY - (spent - departure) : a;
}
long long spentBetween(long long arrival, long long departure) {
  // A departure earlier than the arrival is read as the next day: 23:00 to 01:00 is 1500 - 1380 =
  // 120 minutes. Equal times give 0, not a full day.
  return (departure < arrival ? departure + DAY : departure) - arrival;
}

// The field just changed is kept, and at most one of the other two is returned. When all three are
// filled, the order of the tests decides which one gives way.
Record siteTriangle(const Record& r, std::string_view changed) {
  const Value& arrival = member(r, "ArrivalHour");
  const Value& departure = member(r, "DepartureHour");
  const Value& spent = member(r, "SpentTime");
  // Emptying a field must not recompute the others from a missing value.
  if (isEmptyTime(member(r, changed))) return noChange();
  // All three are converted up front, but each is used only after a test that its field is filled.
  const long long a = minutesOf(r, "ArrivalHour");
  const long long d = minutesOf(r, "DepartureHour");
  const long long t = minutesOf(r, "SpentTime");
  if (changed == "SpentTime") {
    // A new time spent moves the departure and keeps the arrival; the arrival is deduced only when
    // it is missing.
    if (!isEmptyTime(arrival)) return Record{{"DepartureHour", timeText(departureAfter(a, t))}};
    if (!isEmptyTime(departure)) return Record{{"ArrivalHour", timeText(arrivalBefore(d, t))}};
  } else if (changed == "ArrivalHour") {
    // With both ends known the time spent follows; it serves to deduce an end only when that end
    // is missing.
    if (!isEmptyTime(departure)) return Record{{"SpentTime", timeText(spentBetween(a, d))}};
    if (!isEmptyTime(spent)) return Record{{"DepartureHour", timeText(departureAfter(a, t))}};
  } else {
    if (!isEmptyTime(arrival)) return Record{{"SpentTime", timeText(spentBetween(a, d))}};
    if (!isEmptyTime(spent)) return Record{{"ArrivalHour", timeText(arrivalBefore(d, t))}};
  }
  return noChange();
}

// ---- Start, end and duration: one window within a day, repeated from the start's day to
// the end's.

// The field holds a date, with or without a time of day (a plain date starts at midnight).
bool hasDateTime(const Record& r, std::string_view field) {
  return dates::combineDateAndTime(text(member(r, field)), "00:00").has_value();
}

// The end at start + duration, on the end's own day (the start's when there is none); none
// when the window would cross midnight.
Record endFromDuration(const Record& r) {
  const std::string start = text(member(r, "StartDatetime"));
  const long long end = dates::minutesOfDay(start) + minutesOf(r, "Duration");
  // 22:00 + 02:00 is exactly 1440 and is refused too: the window must end before midnight, and the
  // old end then stays as it is.
  if (end >= DAY) return noChange();
  // Keeps the end's own day, so a window over several days is not cut short: start Monday 08:00,
  // end on Friday, duration 03:00 gives Friday 11:00.
  const std::string day = hasDateTime(r, "EndDatetime") ? text(member(r, "EndDatetime")) : start;
  auto at = dates::combineDateAndMinutes(day, static_cast<double>(end));
  if (!at) return noChange();
  return Record{{"EndDatetime", *at}};
}

// The duration from the start's time of day to the end's, whatever their days.
Record durationFromEnds(const Record& r) {
  // Only times of day are compared: 5 March 08:00 to 7 March 11:00 gives 03:00, the length of each
  // daily window.
  const long long w = dates::minutesOfDay(text(member(r, "EndDatetime"))) -
                      dates::minutesOfDay(text(member(r, "StartDatetime")));
  // An end earlier in the day than the start gives no window, so the duration is left alone.
  if (w < 0 || w >= DAY) return noChange();
  return Record{{"Duration", timeText(w)}};
}

// A change of start or duration moves the end, while a change of end recomputes the duration. The
// start is never deduced.
Record plannedWindow(const Record& r, std::string_view changed) {
  const bool withStart = hasDateTime(r, "StartDatetime");
  const bool withEnd = hasDateTime(r, "EndDatetime");
  const bool withDuration = !isEmptyTime(member(r, "Duration"));
  if (changed == "Duration") return withDuration && withStart ? endFromDuration(r) : noChange();
  if (changed == "StartDatetime") {
    if (!withStart) return noChange();
    // The duration wins over an existing end: moving the start shifts the window instead of
    // stretching it.
    if (withDuration) return endFromDuration(r);
    return withEnd ? durationFromEnds(r) : noChange();
  }
  return withStart && withEnd ? durationFromEnds(r) : noChange();
}

// The label must match exactly, accents and capitals included; the first match in the cache wins,
// and null means none.
const Record* slotLabelled(const store::StoreState& slots, std::string_view label) {
  for (const auto& entry : slots.itemsCache())
    if (text(member(*entry.record, "Label")) == label) return entry.record.get();
  return nullptr;
}

}  // namespace

// The two triangles share no field, so a change in one never moves the other.
BusinessRule& UCL_APPOINTMENT_008_AppointmentTimeTriangle() {
  static BusinessRule rule = makeRule(
      "appointment", {"SpentTime", "ArrivalHour", "DepartureHour", "Duration", "StartDatetime", "EndDatetime"}, 2,
      [](const Record& r, std::string_view field, RuleContext&, TransactionContext&, const Value&) -> Record {
        if (field == "SpentTime" || field == "ArrivalHour" || field == "DepartureHour") return siteTriangle(r, field);
        if (field == "Duration" || field == "StartDatetime" || field == "EndDatetime") return plannedWindow(r, field);
        return noChange();
      });
  return rule;
}

// Sources in order: the intervention reason, then for a maintenance visit the contract, then the
// contract's type. The first that gives more than 0 wins.
BusinessRule& UCL_APPOINTMENT_004_AppointmentDurationDefaults() {
  static BusinessRule rule = makeRule(
      "appointment", {"InterventionReason", "MaintenanceVisit", "ContractId"}, 3,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        const bool wasEmpty = isEmptyTime(member(r, "Duration"));
        long long d = 0;
        if (const std::string reason = text(member(r, "InterventionReason")); !reason.empty())
          if (store::StoreState reasons = ctx.getStore("interventionReason"))
            for (const auto& entry : reasons.itemsCache())
              if (text(member(*entry.record, "Label")) == reason) {
                d = minutesOf(*entry.record, "Duration");
                break;
              }
        // Reached with 0 when there is no reason, when its label is unknown, or when it has no
        // duration.
        if (d == 0 && isTrue(member(r, "MaintenanceVisit")))
          if (store::RecordPtr contract = lookup(ctx, "contract", r, "ContractId")) {
            d = minutesOf(*contract, "MaintenanceDeviceDuration");
            if (d == 0)
              if (store::RecordPtr type = lookup(ctx, "contractType", *contract, "ContractTypeId"))
                d = minutesOf(*type, "MaintenanceDuration");
          }
        // A maximum of 0 means no limit; with 08:00, a duration of 10:00 becomes 08:00. The
        // graduation below is set after this step, so the limit does not apply to it.
        const long long maximum = dates::timeToMinutes(text(ctx.getTypedValue(keys::maximumAppointmentDuration)));
        if (maximum > 0 && d > maximum) d = maximum;
        // A planning by hours needs a length to draw: one graduation, unless the user typed one.
        if (d == 0 && wasEmpty && isTrue(ctx.getTypedValue(keys::planningSchedule)))
          d = dates::timeToMinutes(text(ctx.getTypedValue(keys::scheduleGraduation)));
        // A zero result is written as null rather than as 00:00.
        return Record{{"Duration", d > 0 ? Value(timeText(d)) : Value(nullptr)}};
      });
  return rule;
}

BusinessRule& UCL_APPOINTMENT_014_AppointmentCollectiveDuration() {
  static BusinessRule rule = makeRule(
      "appointment", {"CollectiveContractId"}, 3,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        if (refOf(r, "CollectiveContractId").empty()) return noChange();
        store::RecordPtr link = lookup(ctx, "siteClient", r, "SiteClientId");
        const std::string siteId = link ? refOf(*link, "SiteId") : std::string();
        store::StoreState devices = ctx.getStore("device");
        // Without a site there are no devices to add up, so the duration is left as it is.
        if (siteId.empty() || !devices) return noChange();
        // The devices the collective contract covers: those no contract of their own does.
        long long sum = 0;
        for (const auto& entry : devices.itemsCache()) {
          const Record& device = *entry.record;
          if (refOf(device, "SiteId") == siteId && !isTrue(member(device, "UnderActiveContract")) &&
              !isTrue(member(device, "Obsolete")))
            sum += minutesOf(device, "MaintenanceDuration");
        }
        // Devices of 00:45 and 01:30 give 02:15.
        return Record{{"Duration", timeText(sum)}};
      });
  return rule;
}

// Tries in turn the slot whose hours hold the start, a slot found by label, and the slot named in
// the parameters. The first one found is written.
BusinessRule& UCL_APPOINTMENT_007_AppointmentTimeSlotFromHour() {
  static BusinessRule rule = makeRule(
      "appointment", {"StartDatetime"}, 2,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        store::StoreState slots = ctx.getStore("timeSlot");
        if (!slots || slots.itemsCache().empty()) return noChange();
        const long long m = dates::minutesOfDay(text(member(r, "StartDatetime")));
        const Record* slot = nullptr;
        // A start at midnight means no hour was set, so it goes to the whole-day label and skips
        // the search by hours.
        if (m == 0) {
          slot = slotLabelled(slots, "Journée");
        } else {
          for (const auto& entry : slots.itemsCache())
            if (minutesOf(*entry.record, "StartHour") <= m && m < minutesOf(*entry.record, "EndHour")) {
              slot = entry.record.get();
              break;
            }
          if (!slot) {
            const long long endMorning = dates::timeToMinutes(text(ctx.getTypedValue(keys::scheduleEndMorning)));
            // The limit itself counts as morning: with 12:00, a start at 12:00 looks for "Matin"
            // and one at 12:01 for "Après-midi".
            slot = slotLabelled(slots, m <= endMorning ? "Matin" : "Après-midi");
          }
        }
        if (!slot)
          if (const std::string fallback = text(ctx.getTypedValue(keys::timeSlot)); !fallback.empty())
            slot = slots.get(fallback);
        // With no slot found, the one already on the appointment stays.
        if (!slot) return noChange();
        return Record{{"TimeSlotId", idOf(*slot)}};
      });
  return rule;
}

BusinessRule& UCL_APPOINTMENT_010_AppointmentDayPartFromTimeSlot() {
  static BusinessRule rule = makeRule(
      "appointment", {"TimeSlotId"}, 1,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        const std::string slotId = refOf(r, "TimeSlotId");
        // Clearing the slot keeps the day part.
        if (slotId.empty()) return noChange();
        store::RecordPtr slot = lookupId(ctx, "timeSlot", slotId);
        // A slot id whose record cannot be found gives a full day, while a slot found without a
        // DayTime gives null.
        if (!slot) return Record{{"DayPart", UNAVAILABILITY_DAY_PART_FULL_DAY}};
        return Record{{"DayPart", orNull(member(*slot, "DayTime"))}};
      });
  return rule;
}

}  // namespace vorlane::rules
