// The day part of a new unavailability or time slot, and an unavailability's day part and
// hours taken from the time slot chosen on it.
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/rules/technicians.hpp"
#include "vorlane/store/entity_store.hpp"

#include "../shared/record_values.hpp"

namespace vorlane::rules {
namespace {

using engine::BusinessRule;
using engine::TRIGGERS;

using shared::orNull;
using shared::textOrEmpty;

// The store pre-fills number fields with 0, so these defaults only apply when the creator
// passes the field as null.
Record defaultWhenNull(const Record& r, const char* field, int value) {
  if (isMissing(member(r, field))) return Record{{field, value}};
  return Value::object();
}

Record fromTimeSlot(const Record& r, engine::RuleContext& ctx) {
  const std::string slotId = textOrEmpty(member(r, "TimeSlotId"));
  if (slotId.empty()) return Value::object();
  store::StoreState slots = ctx.getStore("timeSlot");
  if (!slots) return Value::object();
  store::RecordPtr slot = slots.getById(slotId);
  if (!slot) return Value::object();
  Record out{{"DayPart", orNull(member(*slot, "DayTime"))}};
  const std::string start = textOrEmpty(member(r, "StartDatetime"));
  if (start.empty()) return out;
  const std::string startHour = textOrEmpty(member(*slot, "StartHour"));
  // A slot without hours stands for the whole of its day part: the day at midnight, no end.
  auto from = dates::combineDateAndTime(start, startHour.empty() ? std::string_view("00:00:00") : startHour);
  if (!from) return out;
  out["StartDatetime"] = *from;
  if (startHour.empty()) {
    out["EndDatetime"] = nullptr;
    return out;
  }
  const long long duration =
      dates::timeToMinutes(textOrEmpty(member(*slot, "EndHour"))) - dates::timeToMinutes(startHour);
  auto to = duration > 0 ? dates::addMinutesToLocalIso(*from, duration) : std::nullopt;
  out["EndDatetime"] = to ? Value(*to) : Value(nullptr);
  return out;
}

}  // namespace

BusinessRule& UCL_INDISPONIBILITE_TECHNICIEN_001_UnavailabilityDefaults() {
  static BusinessRule rule{
      .entity = "technicianUnavailability",
      .triggers = {std::string(TRIGGERS::CREATION)},
      .hasTriggers = true,
      .commandName = {},
      .priority = 0,
      .compute = [](const Record& r, std::string_view, engine::RuleContext&, engine::TransactionContext&,
                    const Value&) { return defaultWhenNull(r, "DayPart", UNAVAILABILITY_DAY_PART_FULL_DAY); },
      .name = {}};
  return rule;
}

BusinessRule& UCL_INDISPONIBILITE_TECHNICIEN_002_UnavailabilityFromTimeSlot() {
  static BusinessRule rule{.entity = "technicianUnavailability",
                           .triggers = {"TimeSlotId"},
                           .hasTriggers = true,
                           .commandName = {},
                           .priority = 1,
                           .compute = [](const Record& r, std::string_view, engine::RuleContext& ctx,
                                         engine::TransactionContext&, const Value&) { return fromTimeSlot(r, ctx); },
                           .name = {}};
  return rule;
}

BusinessRule& UCL_TRANCHE_HORAIRE_001_TimeSlotDefaults() {
  static BusinessRule rule{
      .entity = "timeSlot",
      .triggers = {std::string(TRIGGERS::CREATION)},
      .hasTriggers = true,
      .commandName = {},
      .priority = 0,
      .compute = [](const Record& r, std::string_view, engine::RuleContext&, engine::TransactionContext&,
                    const Value&) { return defaultWhenNull(r, "DayTime", TIME_SLOT_DAY_TIME_NONE); },
      .name = {}};
  return rule;
}

}  // namespace vorlane::rules
