// Planning ranges, their filter trees and request identity, and the live-refresh filter.
#include "vorlane/planning/range.hpp"

#include "vorlane/dates/dates.hpp"
#include "vorlane/filters/filter.hpp"

namespace vorlane::planning {

std::optional<ViewMode> viewModeFromName(std::string_view name) {
  if (name == "resourceDay") return ViewMode::ResourceDay;
  if (name == "technicianTwoWeek") return ViewMode::TechnicianTwoWeek;
  return std::nullopt;
}

std::string_view viewModeName(ViewMode mode) {
  return mode == ViewMode::TechnicianTwoWeek ? "technicianTwoWeek" : "resourceDay";
}

// Adding zero days puts the date through the same parser, so an unusable date ends here with
// nullopt. The two-week view runs to day 14 with both ends included: from "2024-03-04" to
// "2024-03-18".
std::optional<PlanningRange> planningRangeOf(std::string_view date, ViewMode mode) {
  auto first = dates::addDaysIso(date, 0);
  if (!first) return std::nullopt;
  auto last = mode == ViewMode::TechnicianTwoWeek ? dates::addDaysIso(*first, 14) : first;
  if (!last) return std::nullopt;
  PlanningRange range{*first, *last, *first + "T00:00:00", *last + "T23:59:59.999"};
  return range;
}

bool isInPlanningRange(const Record& record, const PlanningRange& range) {
  auto start = textOf(member(record, "StartDatetime"));
  if (!start || start->empty() || *start > range.end) return false;
  auto end = textOf(member(record, "EndDatetime"));
  return !end || end->empty() || *end >= range.start;
}

// States the overlap rule of isInPlanningRange as a filter. The caller's conditions are joined
// with AND, so they can only narrow the range, and anything but an array is ignored.
Value planningRangeFilterTree(const PlanningRange& range, const Value& conditions) {
  using filters::Comparison;
  std::vector<filters::FilterNode> nodes;
  nodes.push_back(filters::rule("StartDatetime", Value(range.lastDay + "T23:59:59"),
                                {.comparison = Comparison::LessOrEqual}));
  // The null alternative keeps records without an end, which the comparison alone would not cover.
  nodes.push_back(filters::or_({filters::rule("EndDatetime", Value(range.firstDay + "T00:00:00"),
                                              {.comparison = Comparison::GreaterOrEqual}),
                                filters::rule("EndDatetime", Value(nullptr))}));
  if (conditions.is_array())
    for (const Value& c : conditions) nodes.push_back(c);
  return filters::flatAnd(std::move(nodes));
}

// Conditions that are not an array count as an empty one, so null and [] give the same key. The
// order of the conditions is part of the key.
std::string planningRangeRequestKey(const PlanningRange& range, const Value& conditions) {
  return range.firstDay + "|" + range.lastDay + "|" + toJsonText(conditions.is_array() ? conditions : Value::array());
}

// With nothing running, the request goes out. One identical to the running request is dropped
// unless forced; a different or forced one is remembered.
RangeRequestDecision decideRangeRequest(const std::optional<std::string>& runningKey, std::string_view key,
                                        bool force) {
  if (!runningKey) return RangeRequestDecision::Send;
  if (*runningKey == key && !force) return RangeRequestDecision::Drop;
  return RangeRequestDecision::Remember;
}

std::string_view rangeRequestDecisionName(RangeRequestDecision decision) {
  switch (decision) {
    case RangeRequestDecision::Send: return "send";
    case RangeRequestDecision::Drop: return "drop";
    case RangeRequestDecision::Remember: return "remember";
  }
  return "send";
}

namespace {

// The changed field's new value, undefined when the change does not hold it.
const Value* changedValue(const Value& changes, std::string_view field) {
  // Changes come either as an object keyed by field name or as an array of entries that name their
  // field. The result points into changes, so it must not outlive them.
  if (changes.is_object()) return findMember(changes, field);
  if (changes.is_array())
    for (const Value& c : changes)
      if (auto name = textOf(member(c, "field")); name && *name == field) {
        // "after" takes precedence over "value" when an entry holds both.
        if (const Value* after = findMember(c, "after")) return after;
        return findMember(c, "value");
      }
  return nullptr;
}

// A missing or empty start counts as a match, while a start that is not text does not.
bool emptyOrInRange(const Value& start, const PlanningRange& range) {
  if (isMissing(start)) return true;
  auto text = textOf(start);
  if (!text) return false;
  if (text->empty()) return true;
  // The probe has no end, which isInPlanningRange treats as open. Only a start later than
  // range.end fails, so one before the range passes.
  Record probe = Value::object();
  setMember(probe, "StartDatetime", start);
  return isInPlanningRange(probe, range);
}

}  // namespace

LiveRefreshTarget liveRefreshTarget(const Value& event, const PlanningRange& range) {
  // The store's hub events name these entity, wsKind and item.
  auto store = textOf(member(event, hasMember(event, "entity") ? "entity" : "store"));
  auto action = textOf(member(event, hasMember(event, "wsKind") ? "wsKind" : "action"));
  if (!store || !action) return LiveRefreshTarget::None;
  const Value& changes = member(event, "changes");
  const Value& created = member(event, hasMember(event, "item") ? "item" : "record");
  // The new start decides alone: an update that does not touch StartDatetime asks for no refresh.
  if (*store == "appointment" && *action == "update-unknown") {
    const Value* start = changedValue(changes, "StartDatetime");
    return start && emptyOrInRange(*start, range) ? LiveRefreshTarget::Appointment : LiveRefreshTarget::None;
  }
  if (*store == "appointment" && *action == "create")
    return emptyOrInRange(member(created, "StartDatetime"), range) ? LiveRefreshTarget::Appointment
                                                                                   : LiveRefreshTarget::None;
  // Any change to either end of an unavailability triggers a refresh; its dates are not compared
  // with the range.
  if (*store == "technicianUnavailability" && *action == "update-unknown")
    return changedValue(changes, "StartDatetime") || changedValue(changes, "EndDatetime")
               ? LiveRefreshTarget::Unavailability
               : LiveRefreshTarget::None;
  return LiveRefreshTarget::None;
}

// None maps to empty text, so callers can tell it from the named targets.
std::string_view liveRefreshTargetName(LiveRefreshTarget target) {
  switch (target) {
    case LiveRefreshTarget::Appointment: return "appointment";
    case LiveRefreshTarget::Unavailability: return "technicianUnavailability";
    case LiveRefreshTarget::None: return "";
  }
  return "";
}

}  // namespace vorlane::planning
