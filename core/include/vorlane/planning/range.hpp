// The days a planning view shows, the filter trees that load them, the identity of a range
// request (so that one load runs at a time and a repeated request is dropped) and which of
// the live-data hub's changes make the planning load a record it does not hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::planning {

enum class ViewMode { ResourceDay, TechnicianTwoWeek };
// "resourceDay" or "technicianTwoWeek"; nothing for any other text.
std::optional<ViewMode> viewModeFromName(std::string_view name);
std::string_view viewModeName(ViewMode mode);

struct PlanningRange {
  std::string firstDay;  // YYYY-MM-DD
  std::string lastDay;
  std::string start;     // first day at 00:00:00
  std::string end;       // last day at 23:59:59.999
};

// The date alone, or the date to the date + 14 days in the two-week view (a day past the
// fourteen shown). Nothing when the text does not start with a date.
std::optional<PlanningRange> planningRangeOf(std::string_view date, ViewMode mode);

// A record with a StartDatetime not after the end bound and an EndDatetime empty or not
// before the start bound (texts compared as texts).
bool isInPlanningRange(const Record& record, const PlanningRange& range);

// AND(StartDatetime <= last day 23:59:59, OR(EndDatetime >= first day 00:00:00, EndDatetime
// null), conditions...): the server filter of a range, `conditions` a list of filter nodes.
Value planningRangeFilterTree(const PlanningRange& range, const Value& conditions);

// The identity of a range request: its days and its conditions as JSON.
std::string planningRangeRequestKey(const PlanningRange& range, const Value& conditions);

enum class RangeRequestDecision { Send, Drop, Remember };
// With no load running, send; while one runs, drop the same request unless forced, and
// remember any other one (the latest wins) for when the running load ends.
RangeRequestDecision decideRangeRequest(const std::optional<std::string>& runningKey, std::string_view key,
                                        bool force);
std::string_view rangeRequestDecisionName(RangeRequestDecision decision);

enum class LiveRefreshTarget { None, Appointment, Unavailability };
// A change from the live-data hub (the store's event {entity, wsKind, item, changes: [{field,
// after}]}, or {store, action, record, changes} with changes as an object of field → value): an update of an appointment the cache does not
// hold ("update-unknown") whose new StartDatetime is empty or in range, a created appointment
// whose StartDatetime is empty or in range, an unknown unavailability whose start or end
// changed. Anything else needs no load.
LiveRefreshTarget liveRefreshTarget(const Value& event, const PlanningRange& range);
std::string_view liveRefreshTargetName(LiveRefreshTarget target);

}  // namespace vorlane::planning
