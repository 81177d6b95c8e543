// Repeating an unavailability on the following working days, and creating unavailabilities
// for several technicians over a period in one go, with the tests and the counter their
// dialogs use.
#include <cmath>

#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/technicians.hpp"
#include "vorlane/store/entity_store.hpp"

#include "../shared/record_values.hpp"

namespace vorlane::rules {
namespace {

using engine::BusinessRule;
using engine::TRIGGERS;

using shared::orNull;
using shared::textOrEmpty;

// A weekday parameter 0..6; nothing for anything else (absent, null, ANY_WEEKDAY, junk).
std::optional<int> weekdayParam(const Value& v) {
  auto n = numberOf(v);
  // The floor test turns away 2.5 and also NaN, which is not equal even to itself; 3.0 passes and
  // becomes 3. The range is checked before the cast, so the cast cannot overflow.
  if (!n || *n != std::floor(*n) || *n < 0 || *n > 6) return std::nullopt;
  return static_cast<int>(*n);
}

// "HH:mm" followed by ":00", cut to "HH:mm:ss".
std::string withSeconds(const std::string& hour) { return (hour + ":00").substr(0, 8); }

// The bulk dialog's parameters; one of the wrong type counts as absent.
struct BulkParams {
  std::vector<std::string> technicianIds;
  std::string startDate, endDate, timeSlotId, reasonId, hour, endHour, comment;
  std::optional<int> weekday;

  explicit BulkParams(const Value& params) {
    const Value& technicians = member(params, "technicianIds");
    // Anything but an array leaves the list empty, which complete() then refuses. A technician
    // listed twice is kept twice and so gets two records per date.
    if (technicians.is_array())
      for (const Value& t : technicians)
        if (auto id = textOf(t); id && !id->empty()) technicianIds.emplace_back(*id);
    startDate = textOrEmpty(member(params, "startDate"));
    endDate = textOrEmpty(member(params, "endDate"));
    timeSlotId = textOrEmpty(member(params, "timeSlotId"));
    reasonId = textOrEmpty(member(params, "unavailabilityReasonId"));
    hour = textOrEmpty(member(params, "hour"));
    endHour = textOrEmpty(member(params, "endHour"));
    comment = textOrEmpty(member(params, "comment"));
    // A weekday that cannot be read becomes nothing, and bulkUnavailabilityDates then keeps each
    // day of the period, weekends included.
    weekday = weekdayParam(member(params, "dayOfWeek"));
  }

  // The hours, the comment and the weekday may be absent. The command, its test and its counter
  // all ask here, so they agree on which parameters are enough.
  bool complete() const {
    return !technicianIds.empty() && !startDate.empty() && !endDate.empty() && !timeSlotId.empty() && !reasonId.empty();
  }
  std::vector<std::string> dates() const { return bulkUnavailabilityDates(startDate, endDate, weekday); }
};

// Copies the record onto later days with its own time of day and length, and answers how many
// copies were created. Each early return answers a count of 0 rather than an error.
Record generateRecurring(const Record& r, engine::RuleContext& ctx, engine::TransactionContext& txn,
                         const Value& params) {
  const Record none{{"_createdCount", 0}};
  const std::string start = textOrEmpty(member(r, "StartDatetime"));
  const std::string endDate = textOrEmpty(member(params, "endDate"));
  if (start.empty() || endDate.empty()) return none;
  auto weekday = weekdayParam(member(params, "dayOfWeek"));
  // The record's own day is left out and weekends are skipped: from Friday 2024-03-01 to
  // 2024-03-05 the days are the 4th and the 5th. A weekday of 0 or 6 therefore yields nothing.
  auto days = recurringUnavailabilityDates(start, endDate, weekday ? *weekday : ANY_WEEKDAY);
  if (days.empty()) return none;
  store::StoreState store = ctx.getStore("technicianUnavailability");
  if (!store) return none;
  // Position 11 is just past "YYYY-MM-DDT", so "2024-03-01T08:30:00" gives "08:30:00"; a start
  // with a date alone falls back to midnight.
  std::string time = start.size() > 11 ? start.substr(11) : std::string();
  if (time.empty()) time = "00:00:00";
  std::optional<long long> duration;
  const std::string end = textOrEmpty(member(r, "EndDatetime"));
  // The length is carried over instead of the end's hour, so that an absence from 22:00 to 02:00
  // the next day, 240 minutes, also ends on the following day in its copies.
  if (!end.empty()) duration = dates::minutesBetween(start, end);
  std::vector<Record> records;
  records.reserve(days.size());
  for (const std::string& day : days) {
    auto from = dates::combineDateAndTime(day, time);
    // A day that cannot be joined with the time is dropped, so there may be fewer records than
    // days.
    if (!from) continue;
    auto to = duration ? dates::addMinutesToLocalIso(*from, *duration) : std::nullopt;
    records.push_back(Record{{"TechnicianId", orNull(member(r, "TechnicianId"))},
                             {"TimeSlotId", orNull(member(r, "TimeSlotId"))},
                             {"UnavailabilityReasonId", orNull(member(r, "UnavailabilityReasonId"))},
                             {"DayPart", orNull(member(r, "DayPart"))},
                             {"Comment", orNull(member(r, "Comment"))},
                             {"FromApp", orNull(member(r, "FromApp"))},
                             {"StartDatetime", *from},
                             {"EndDatetime", to ? Value(*to) : Value(nullptr)}});
  }
  store::EntityStore& live = store.live();
  store = store::StoreState();  // no snapshot held while the store changes
  auto created = live.createItemsLocally(std::move(records), &txn);
  if (!created) return none;
  return Record{{"_createdCount", created->size()}};
}

// Works in three passes because rule 002 is triggered by TimeSlotId and reads StartDatetime: the
// date must be on the record before the slot, and the typed hours must come after it or the slot's
// would replace them. All the passes share txn.
Record createBulk(engine::RuleContext& ctx, engine::TransactionContext& txn, const Value& params) {
  const Record none{{"_createdIds", Value::array()}, {"_createdCount", 0}};
  const BulkParams p(params);
  if (!p.complete()) return none;
  const std::vector<std::string> days = p.dates();
  store::StoreState state = ctx.getStore("technicianUnavailability");
  if (days.empty() || !state) return none;
  // The live store: a snapshot held across 18,000 edits would make each of them copy it.
  store::EntityStore& store = state.live();
  state = store::StoreState();
  const Value comment = p.comment.empty() ? Value(nullptr) : Value(p.comment);

  // Pass 1: one record per date and technician, at midnight.
  std::vector<Record> records;
  records.reserve(days.size() * p.technicianIds.size());
  for (const std::string& day : days)
    for (const std::string& technician : p.technicianIds)
      records.push_back(Record{{"TechnicianId", technician},
                               {"StartDatetime", day + "T00:00:00"},
                               {"UnavailabilityReasonId", p.reasonId},
                               {"Comment", comment}});
  auto created = store.createItemsLocally(std::move(records), &txn);
  if (!created) return none;
  const std::vector<std::string>& ids = *created;

  // Pass 2: the slot, whose rule gives each record its day part and hours.
  std::vector<store::ItemUpdate> slotUpdates;
  // With a slot from 08:00 to 12:00, a record at midnight on 2024-03-04 moves to 08:00 and ends at
  // 12:00 that day.
  slotUpdates.reserve(ids.size());
  for (const std::string& id : ids) slotUpdates.push_back({id, Record{{"TimeSlotId", p.timeSlotId}}});
  engine::requireWritten(store.updateItemsLocally(slotUpdates, &txn), "the unavailability's slots");

  // Pass 3: the hours typed in the dialog win over the slot's.
  if (!p.hour.empty() || !p.endHour.empty()) {
    std::vector<store::ItemUpdate> hourUpdates;
    hourUpdates.reserve(ids.size());
    for (const std::string& id : ids) {
      // Read back from the store, because the slot's rule may have rewritten StartDatetime; just
      // its day is reused.
      store::RecordPtr record = store.getById(id);
      if (!record) continue;
      const std::string start = textOrEmpty(member(*record, "StartDatetime"));
      if (start.empty()) continue;
      const std::string day = start.substr(0, 10);
      Record updates = Value::object();
      // Each side is replaced on its own: with an end of "17:30" alone, the start keeps the slot's
      // hour and the end becomes 17:30:00 on the start's day.
      if (!p.hour.empty()) updates["StartDatetime"] = day + "T" + withSeconds(p.hour);
      if (!p.endHour.empty()) updates["EndDatetime"] = day + "T" + withSeconds(p.endHour);
      hourUpdates.push_back({id, std::move(updates)});
    }
    engine::requireWritten(store.updateItemsLocally(hourUpdates, &txn), "the unavailability's hours");
  }
  return Record{{"_createdIds", Value(ids)}, {"_createdCount", ids.size()}};
}

}  // namespace

bool canGenerateRecurringUnavailabilities(const Value& record) {
  return !textOrEmpty(member(record, "StartDatetime")).empty();
}

bool canCreateBulkUnavailabilities(const Value& params) { return BulkParams(params).complete(); }

int countBulkUnavailabilities(const Value& params) {
  const BulkParams p(params);
  if (!p.complete()) return 0;
  // One record per date and technician, the same product createBulk reserves room for: the four
  // Mondays of March 2024 and three technicians give 12.
  return static_cast<int>(p.dates().size() * p.technicianIds.size());
}

BusinessRule& UCL_INDISPONIBILITE_TECHNICIEN_003_GenerateRecurringUnavailabilities() {
  static BusinessRule rule{
      .entity = "technicianUnavailability",
      .triggers = {std::string(TRIGGERS::COMMAND)},
      .hasTriggers = true,
      .commandName = "generate-recurring-unavailabilities",
      .priority = 0,
      .compute = [](const Record& r, std::string_view, engine::RuleContext& ctx, engine::TransactionContext& txn,
                    const Value& params) { return generateRecurring(r, ctx, txn, params); },
      .name = {}};
  return rule;
}

BusinessRule& UCL_INDISPONIBILITE_TECHNICIEN_008_BulkUnavailabilityCreation() {
  // The record argument goes unused: the dialog's parameters hold all that the command needs.
  static BusinessRule rule{
      .entity = "technicianUnavailability",
      .triggers = {std::string(TRIGGERS::COMMAND)},
      .hasTriggers = true,
      .commandName = "create-bulk-unavailabilities",
      .priority = 0,
      .compute = [](const Record&, std::string_view, engine::RuleContext& ctx, engine::TransactionContext& txn,
                    const Value& params) { return createBulk(ctx, txn, params); },
      .name = {}};
  return rule;
}

}  // namespace vorlane::rules
