// Operations of the technicians' planning: its range and loads, field catalogue and texts,
// technicians, unavailabilities and support technicians, resources and events, moves,
// resizes and gestures, the lunch-break rows, the road distances and the configurator's edits.
// Record arguments are ids of the session's cached records, read through its stores.
#include "core_runtime_access.hpp"
#include "store_op_args.hpp"
#include "vorlane/planning/configurator.hpp"
#include "vorlane/planning/events.hpp"
#include "vorlane/planning/fields.hpp"
#include "vorlane/planning/range.hpp"
#include "vorlane/planning/technicians.hpp"
#include "vorlane/planning/travel.hpp"

namespace vorlane::api {
namespace planning_ops {
namespace {

using namespace vorlane::planning;

// Any argument that is not text, be it left out, null or a number, gives the fallback without an
// error. An empty string is text, so it is returned as it is and does not trigger the fallback.
std::string textArgOr(const Json& args, std::size_t index, std::string fallback = {}) {
  const Json& v = optionalArg(args, index);
  return v.is_string() ? v.get<std::string>() : fallback;
}

// The index plays no part in finding the value; it only tells the error message which argument the
// list came from.
std::vector<std::string> textsOf(const Json& value, std::size_t index) {
  return store_args::textList(value, store_args::where(index));
}

// Only null or a left-out argument selects ResourceDay. Anything else must be a known mode name: a
// number or a misspelt name throws instead of silently showing the wrong range.
ViewMode viewModeArg(const Json& args, std::size_t index) {
  const Json& v = optionalArg(args, index);
  if (v.is_null()) return ViewMode::ResourceDay;
  auto mode = v.is_string() ? viewModeFromName(v.get<std::string>()) : std::nullopt;
  if (!mode) throw ArgumentError{store_args::where(index) + " must be resourceDay or technicianTwoWeek"};
  return *mode;
}

// Reads two neighbouring arguments, the date at dateIndex and the view mode right after it. An op
// that uses it must keep them side by side: liveRefreshTarget passes 1, so its date is argument 2
// and its mode argument 3, counted from 1.
PlanningRange rangeArg(const Json& args, std::size_t dateIndex) {
  auto range = planningRangeOf(stringArg(args, dateIndex), viewModeArg(args, dateIndex + 1));
  if (!range) throw ArgumentError{store_args::where(dateIndex) + " must be a date"};
  return *range;
}

Json rangeJson(const PlanningRange& r) {
  return Json{{"firstDay", r.firstDay}, {"lastDay", r.lastDay}, {"start", r.start}, {"end", r.end}};
}

// Returns a reference into a catalogue kept alive by the thread's own shared pointer. The next
// call on the same thread replaces that pointer, possibly for another language, so the reference
// is only sure to hold until then. Callers use it within a single expression and do not store it.
const PlanningFieldCatalog& catalogOf(Session& s) {
  static thread_local std::shared_ptr<const PlanningFieldCatalog> held;
  held = loadPlanningFieldCatalog(s.language);
  return *held;
}

// Gives null both when there is no appointment store and when the store has no record for the id.
// Handlers must test the result before dereferencing it; each picks its own answer for that case,
// such as an empty text or null.
store::RecordPtr appointmentArg(Session& s, const Json& args, std::size_t index) {
  store::EntityStore* store = coreRuntime(s).stores().getStoreByName("appointment");
  return store ? store->getById(stringArg(args, index)) : nullptr;
}

std::optional<GeoPoint> pointArg(const Json& value) {
  auto lat = numberOf(member(value, "latitude"));
  auto lon = numberOf(member(value, "longitude"));
  // Both coordinates are needed, so half a point counts as none. The test is for presence and not
  // for value, which keeps points on the equator or the zero meridian, such as latitude 0 and
  // longitude 9.
  if (!lat || !lon) return std::nullopt;
  return GeoPoint{*lat, *lon};
}

// The inverse of pointArg: a missing point becomes null, never an object with empty coordinates.
Json pointJson(const std::optional<GeoPoint>& p) {
  return p ? Json{{"latitude", p->latitude}, {"longitude", p->longitude}} : Json(nullptr);
}

// ({viewMode, currentDate, technicianIds, technicianGroupIds, areaIds, agencyIds, slotDuration}).
EventsQuery eventsQueryArg(Session& s, const Json& args) {
  const Json& q = store_args::objectArg(args, 0, "the planning's query");
  EventsQuery query;
  // More lenient than viewModeArg: an unknown mode name becomes ResourceDay here instead of an
  // error, and a missing one leaves the default of EventsQuery.
  if (auto mode = textOf(member(q, "viewMode"))) query.mode = viewModeFromName(*mode).value_or(ViewMode::ResourceDay);
  if (auto date = textOf(member(q, "currentDate"))) query.currentDate = std::string(*date);
  // All four lists are members of the one query object, so each passes index 0 and an error names
  // the first argument.
  query.technicianIds = textsOf(member(q, "technicianIds"), 0);
  query.technicianGroupIds = textsOf(member(q, "technicianGroupIds"), 0);
  query.areaIds = textsOf(member(q, "areaIds"), 0);
  query.agencyIds = textsOf(member(q, "agencyIds"), 0);
  // Without a text slotDuration the default slot length of EventsQuery stays in place.
  if (auto slot = textOf(member(q, "slotDuration"))) query.slotMinutes = slotMinutesOf(*slot);
  // The language comes from the session; one written in the query object would be ignored.
  query.language = s.language;
  return query;
}

// Shared by moves and resizes. Either sign of refusal is enough, so a lock refusal counts even
// with an empty refusalKey. A refused answer carries no "changes" member, so the page must look at
// "refused" first.
Json scheduleJson(const ScheduleChange& change) {
  if (!change.refusalKey.empty() || change.refusedByLock)
    return Json{{"refused", true}, {"refusedByLock", change.refusedByLock}, {"refusalKey", change.refusalKey}};
  return Json{{"refused", false}, {"changes", change.changes}};
}

// Most handlers follow one pattern: read the arguments, call a planning function with the
// session's stores, then shape its result as JSON. Argument errors are thrown and become error
// results in callOp, whereas an appointment that is not in the store gets an ordinary answer such
// as null or an empty text.
const OpRegistrar registrar{
    // (date, viewMode) → {firstDay, lastDay, start, end}.
    {"planningRangeOf",
     "(date: string, viewMode?: PlanningViewMode | null) => PlanningRange",
     [](Session&, const Json& args) -> Result<Json> { return rangeJson(rangeArg(args, 0)); }},
    // (date, viewMode, conditions?) → the range's filter tree.
    {"planningRangeFilterTree",
     "(date: string, viewMode: PlanningViewMode | null, conditions?: readonly unknown[] | null) => FilterGroup",
     [](Session&, const Json& args) -> Result<Json> {
       // Left-out conditions reach the function as null, the same as an explicit null.
       return planningRangeFilterTree(rangeArg(args, 0), optionalArg(args, 2));
     }},
    // (date, viewMode, conditions?) → the request's identity.
    {"planningRangeRequestKey",
     "(date: string, viewMode: PlanningViewMode | null, conditions?: readonly unknown[] | null) => string",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(planningRangeRequestKey(rangeArg(args, 0), optionalArg(args, 2)));
     }},
    // (running key | null, key, force) → "send" | "drop" | "remember".
    {"decideRangeRequest",
     "(runningKey: string | null, key: string, force?: boolean) => RangeRequestDecision",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& running = optionalArg(args, 0);
       const Json& force = optionalArg(args, 2);
       // A running key that is not text means that no request is running. Force counts only when
       // it is the boolean true, so 1 or "true" does not force.
       auto decision = decideRangeRequest(running.is_string() ? std::optional<std::string>(running.get<std::string>())
                                                              : std::nullopt,
                                          stringArg(args, 1), force.is_boolean() && force.get<bool>());
       return Json(std::string(rangeRequestDecisionName(decision)));
     }},
    // (event, date, viewMode) → "appointment" | "technicianUnavailability" | null.
    {"liveRefreshTarget",
     "(event: StoreEvent, date: string, viewMode?: PlanningViewMode | null) => LiveRefreshTarget | null",
     [](Session&, const Json& args) -> Result<Json> {
       // The event is argument 1, so the range starts at index 1 and takes the date and the view
       // mode from arguments 2 and 3.
       auto target = liveRefreshTarget(arg(args, 0), rangeArg(args, 1));
       return target == LiveRefreshTarget::None ? Json(nullptr) : Json(std::string(liveRefreshTargetName(target)));
     }},
    // () → {fields, chains} in the session's language.
    {"loadPlanningFieldCatalog",
     "() => PlanningFieldCatalog",
     [](Session& s, const Json&) -> Result<Json> { return toValue(catalogOf(s)); }},
    // (keys) → {paths, missingImplicit}.
    {"collectExpandPaths",
     "(keys: readonly string[]) => PlanningExpandPaths",
     [](Session& s, const Json& args) -> Result<Json> {
       std::vector<std::string> missing;
       // The call fills missing through the pointer, so it has to finish before the answer is
       // built from both values. That is why paths has a statement of its own.
       auto paths = collectExpandPaths(textsOf(optionalArg(args, 0), 0), catalogOf(s), &missing);
       return Json{{"paths", paths}, {"missingImplicit", missing}};
     }},
    // (appointment id, key) → text.
    {"formatPlanningFieldValue",
     "(appointmentId: string, key: string) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       store::RecordPtr appointment = appointmentArg(s, args, 0);
       // An unknown appointment gives an empty text before the key is read, so a card whose record
       // has gone shows blank instead of failing.
       if (!appointment) return Json("");
       return Json(formatPlanningFieldValue(*appointment, stringArg(args, 1), catalogOf(s), coreRuntime(s).stores(),
                                            s.language));
     }},
    // (appointment ids, keys) → {id: [texts per key]}: the lines of many cards in one call.
    {"formatPlanningFieldValues",
     "(appointmentIds: readonly string[], keys: readonly string[]) => Record<string, string[]>",
     [](Session& s, const Json& args) -> Result<Json> {
       const auto ids = textsOf(optionalArg(args, 0), 0);
       const auto keys = textsOf(optionalArg(args, 1), 1);
       // The store is looked up once for the whole batch, and without it every id is treated as
       // unknown.
       store::EntityStore* store = coreRuntime(s).stores().getStoreByName("appointment");
       Json out = Json::object();
       for (const auto& id : ids) {
         store::RecordPtr appointment = store ? store->getById(id) : nullptr;
         Json texts = Json::array();
         // Each id gets exactly one text per key, in the order of keys, so the text at position i
         // belongs to key i. With three keys an unknown id still gets ["", "", ""].
         for (const auto& key : keys)
           texts.push_back(appointment ? formatPlanningFieldValue(*appointment, key, catalogOf(s),
                                                                  coreRuntime(s).stores(), s.language)
                                       : std::string());
         // The id is the member name, so an id given twice is worked out twice but appears once in
         // the answer.
         out[id] = std::move(texts);
       }
       return out;
     }},
    // (appointment id, keys) → text.
    {"buildEventTooltip",
     "(appointmentId: string, keys: readonly string[]) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       store::RecordPtr appointment = appointmentArg(s, args, 0);
       if (!appointment) return Json("");
       return Json(buildEventTooltip(*appointment, textsOf(optionalArg(args, 1), 1), catalogOf(s),
                                     coreRuntime(s).stores(), s.language));
     }},
    // (technician, technician) → -1, 0 or 1.
    {"compareTechniciansForPlanning",
     "(a: EntityRecord, b: EntityRecord) => -1 | 0 | 1",
     [](Session&, const Json& args) -> Result<Json> {
       const int c = compareTechniciansForPlanning(arg(args, 0), arg(args, 1));
       // Only the sign of the comparison is passed on: -7 becomes -1 and 3 becomes 1, which
       // matches the declared -1 | 0 | 1.
       return Json(c < 0 ? -1 : c > 0 ? 1 : 0);
     }},
    // () → {technicianIds (ordered), rightId}.
    {"planningTechnicians",
     "() => PlanningTechnicians",
     [](Session& s, const Json&) -> Result<Json> {
       PlanningTechnicians t = planningTechnicians(coreRuntime(s).stores());
       Json ids = Json::array();
       // The ids are pushed in the order planningTechnicians gives, and the page receives that
       // order unchanged.
       for (const auto& r : t.technicians) ids.push_back(member(*r, "Id"));
       return Json{{"technicianIds", std::move(ids)}, {"rightId", t.rightId ? Json(*t.rightId) : Json(nullptr)}};
     }},
    // (technician ids | null, date | null, viewMode, unavailable title) → events.
    {"unavailabilityEvents",
     "(technicianIds: readonly string[] | null, date: string | null, viewMode?: PlanningViewMode | null, unavailableTitle?: string | null) => UnavailabilityEventData[]",
     [](Session& s, const Json& args) -> Result<Json> {
       // Null and an empty list mean different things: null passes a null pointer, while [] passes
       // a pointer to an empty list. Merging the two cases would hide that difference from
       // unavailabilityEvents.
       const Json& ids = optionalArg(args, 0);
       std::vector<std::string> list;
       if (!ids.is_null()) list = textsOf(ids, 0);
       std::optional<PlanningRange> range;
       // Without a text date no range is passed and the view mode in the next argument is not even
       // read. With one, rangeArg throws if the text is not a date.
       if (optionalArg(args, 1).is_string()) range = rangeArg(args, 1);
       // The list and the range are passed by address, so both are locals that last until the call
       // returns.
       return unavailabilityEvents(coreRuntime(s).stores(), ids.is_null() ? nullptr : &list, range ? &*range : nullptr,
                                   textArgOr(args, 3, "Indisponible"));
     }},
    // (technician id, start, end) → boolean.
    {"isSlotAvailable",
     "(technicianId: string | null, start: string, end: string) => boolean",
     [](Session& s, const Json& args) -> Result<Json> {
       // A null technician id is passed on as an empty string, while start and end are required
       // texts.
       return Json(isSlotAvailable(coreRuntime(s).stores(), textArgOr(args, 0), stringArg(args, 1), stringArg(args, 2)));
     }},
    // (appointment ids) → filter trees, 200 ids each.
    {"supportTechnicianRequests",
     "(appointmentIds: readonly string[]) => FilterGroup[]",
     [](Session&, const Json& args) -> Result<Json> {
       // Starting from an empty array means that no ids and no trees give [] rather than null.
       Json out = Json::array();
       for (auto& tree : supportTechnicianRequests(textsOf(optionalArg(args, 0), 0))) out.push_back(std::move(tree));
       return out;
     }},
    // (appointment ids) → {id: [technician ids]}.
    {"supportTechnicianMap",
     "(appointmentIds: readonly string[]) => Record<string, string[]>",
     [](Session& s, const Json& args) -> Result<Json> {
       // The object is created up front so that a result without entries is still {} and not null.
       Json out = Json::object();
       for (const auto& [id, list] : supportTechnicianMap(coreRuntime(s).stores(), textsOf(optionalArg(args, 0), 0)))
         out[id] = list;
       return out;
     }},
    // (appointment ids, area ids) → ids.
    {"filteredAreaAppointments",
     "(appointmentIds: readonly string[], areaIds: readonly string[]) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(filteredAreaAppointments(coreRuntime(s).stores(), textsOf(optionalArg(args, 0), 0),
                                            textsOf(optionalArg(args, 1), 1)));
     }},
    // (appointment ids) → {id: {latitude, longitude} | null}.
    {"appointmentGpsPoints",
     "(appointmentIds: readonly string[]) => Record<string, GeoPoint | null>",
     [](Session& s, const Json& args) -> Result<Json> {
       store::StoreRegistry& stores = coreRuntime(s).stores();
       store::EntityStore* store = stores.getStoreByName("appointment");
       Json out = Json::object();
       for (const auto& id : textsOf(optionalArg(args, 0), 0)) {
         store::RecordPtr r = store ? store->getById(id) : nullptr;
         // Every requested id gets a member. Null covers a missing store, an unknown record and a
         // record without a point alike, so the page cannot tell these apart from the answer.
         out[id] = pointJson(r ? appointmentGpsPoint(stores, *r) : std::nullopt);
       }
       return out;
     }},
    // (type colour) → {border, background}.
    {"appointmentEventColor",
     "(typeColor?: number | string | null) => PlanningEventColors",
     [](Session&, const Json& args) -> Result<Json> {
       const std::string border = appointmentEventColor(optionalArg(args, 0));
       // The background is derived from the border colour at an opacity of 0.25, so the two always
       // belong to the same type colour.
       return Json{{"border", border}, {"background", colorWithOpacity(border, 0.25)}};
     }},
    // ({viewMode, currentDate, technicianIds, technicianGroupIds, areaIds, agencyIds, slotDuration}).
    {"planningResourcesAndEvents",
     "(query: PlanningEventsQuery) => PlanningResourcesAndEvents",
     [](Session& s, const Json& args) -> Result<Json> {
       return planningResourcesAndEvents(coreRuntime(s).stores(), eventsQueryArg(s, args));
     }},
    // (the same query, appointment ids) → {appointmentIds, events: {<id>: [...]}}: those
    // appointments' events as the full build gives them, and the order of all shown.
    {"planningAppointmentEvents",
     "(query: PlanningEventsQuery, appointmentIds: readonly string[]) => PlanningAppointmentEvents",
     [](Session& s, const Json& args) -> Result<Json> {
       // The query goes through the same reader as planningResourcesAndEvents, so both ops
       // understand the same query object identically. The appointment ids are a separate second
       // argument.
       const EventsQuery query = eventsQueryArg(s, args);
       return planningAppointmentEvents(coreRuntime(s).stores(), query, textsOf(optionalArg(args, 1), 1));
     }},
    // (appointment id) → {reasonKey} | null.
    {"getAppointmentMoveLock",
     "(appointmentId: string) => AppointmentMoveLock | null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::RecordPtr appointment = appointmentArg(s, args, 0);
       // Null is the answer both for an unknown appointment and for one without a lock, so it does
       // not prove that the record exists.
       if (!appointment) return Json(nullptr);
       auto lock = getAppointmentMoveLock(coreRuntime(s).stores(), *appointment);
       return lock ? Json{{"reasonKey", lock->reasonKey}} : Json(nullptr);
     }},
    // (appointment id, target date-time, resource id) → {refused, changes | refusalKey}; null without record.
    {"moveAppointmentChanges",
     "(appointmentId: string, target: string, resourceId?: string | null) => ScheduleAnswer | null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::RecordPtr appointment = appointmentArg(s, args, 0);
       // The record is checked before the target is read, so an unknown appointment answers null
       // even when the target is missing. A refusal is a different answer: an object with refused
       // set to true.
       if (!appointment) return Json(nullptr);
       // The resource is optional and reaches the function as an empty string when left out. The
       // resulting changes are handed back to the caller; this handler does not apply them itself.
       return scheduleJson(moveAppointmentChanges(coreRuntime(s).stores(), *appointment, stringArg(args, 1), textArgOr(args, 2)));
     }},
    // (appointment id, new start, new end) → as a move; null without record.
    {"resizeAppointmentChanges",
     "(appointmentId: string, start: string, end: string) => ScheduleAnswer | null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::RecordPtr appointment = appointmentArg(s, args, 0);
       // As for a move, null means there is no record and comes before the new start and end are
       // read.
       if (!appointment) return Json(nullptr);
       return scheduleJson(resizeAppointmentChanges(coreRuntime(s).stores(), *appointment, stringArg(args, 1), stringArg(args, 2)));
     }},
    // ({gesture, isUnavailability, locked, start, end, resourceId, segmentDate, multiDay}) → verdict.
    {"gestureVerdict",
     "(gesture: GestureQuery) => GestureVerdict",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& q = store_args::objectArg(args, 0, "the gesture");
       auto gesture = textOf(member(q, "gesture"));
       auto kind = gesture ? gestureFromName(*gesture) : std::nullopt;
       // A missing name, a value that is not text and an unknown name all end up here, because
       // kind is empty in each case.
       if (!kind) throw ArgumentError{"gesture must be drop, drag, resize or allow"};
       // A flag that is missing or not a boolean reads as false. The type test has to come first,
       // since the value is only read as a boolean once it is known to be one.
       const auto flag = [&](const char* name) { return member(q, name).is_boolean() && member(q, name).get<bool>(); };
       const auto text = [&](const char* name) {
         auto t = textOf(member(q, name));
         return t ? std::string(*t) : std::string();
       };
       // The members are filled by position, so this order must match that of GestureInput.
       // Several neighbours share a type, and swapping two of them would still compile.
       GestureInput input{*kind, flag("isUnavailability"), flag("locked"), text("start"), text("end"),
                          text("resourceId"), text("segmentDate"), flag("multiDay")};
       return Json(gestureVerdict(coreRuntime(s).stores(), input));
     }},
    // (general settings) → {hiddenSlots, afternoonStart, morningEnd}.
    {"lunchCollapsedSlots",
     "(general: PlanningGeneralSettings) => LunchCollapse",
     [](Session&, const Json& args) -> Result<Json> {
       LunchCollapse c = lunchCollapsedSlots(optionalArg(args, 0));
       return Json{{"hiddenSlots", c.hiddenSlots}, {"afternoonStart", c.afternoonStart}, {"morningEnd", c.morningEnd}};
     }},
    // (general settings, first day, last day, lunch folded) → [{start, end}].
    {"nonWorkingPeriods",
     "(general: PlanningGeneralSettings, firstDay: string, lastDay: string, lunchFolded?: boolean) => NonWorkingPeriod[]",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& folded = optionalArg(args, 3);
       // Both days are required texts, while lunchFolded may be left out and then counts as false.
       // Only the boolean true folds the lunch break.
       return nonWorkingPeriods(optionalArg(args, 0), stringArg(args, 1), stringArg(args, 2), folded.is_boolean() && folded.get<bool>());
     }},
    {"haversineKm",
     "(a: GeoPoint, b: GeoPoint) => number",
     [](Session&, const Json& args) -> Result<Json> {
       auto a = pointArg(arg(args, 0));
       auto b = pointArg(arg(args, 1));
       // Here pointArg's empty result is an error, because a distance needs both ends. Ops that
       // can do without a point answer null instead.
       if (!a || !b) throw ArgumentError{"points must be {latitude, longitude}"};
       return Json(haversineKm(*a, *b));
     }},
    // (origin, targets) → {batches: [{indexes, body}], tooFar: [indexes]}.
    {"travelMatrixPlan",
     "(origin: GeoPoint, targets: readonly GeoPoint[]) => TravelMatrixPlan",
     [](Session&, const Json& args) -> Result<Json> {
       auto origin = pointArg(arg(args, 0));
       const Json& list = arg(args, 1);
       if (!origin || !list.is_array()) throw ArgumentError{"an origin point and a list of target points are needed"};
       std::vector<GeoPoint> targets;
       for (const Json& t : list) {
         auto p = pointArg(t);
         // One unreadable target fails the whole call. Skipping it would shift the later targets,
         // and the indexes in the plan would no longer match the page's list.
         if (!p) throw ArgumentError{"points must be {latitude, longitude}"};
         targets.push_back(*p);
       }
       TravelPlan plan = travelMatrixPlan(*origin, targets);
       Json batches = Json::array();
       for (const auto& batch : plan.batches) {
         std::vector<GeoPoint> points;
         // A batch holds positions in targets, and the request body holds only that batch's points
         // in the same order. For a batch [0, 2] the body has two points, the second being target
         // 2, and the "indexes" sent along let the page map answers back to its own list.
         for (std::size_t i : batch) points.push_back(targets[i]);
         batches.push_back(Json{{"indexes", batch}, {"body", travelMatrixRequestBody(*origin, points)}});
       }
       // The path travels with the plan, so the page takes it from here. The targets in tooFar are
       // given by index too, like those in the batches.
       return Json{{"path", std::string(TRAVEL_MATRIX_PATH)}, {"batches", std::move(batches)}, {"tooFar", plan.tooFar}};
     }},
    // (answer {ok, status, data}, target count) → results, or the failure.
    {"readTravelMatrixAnswer",
     "(answer: TravelMatrixAnswer, targetCount: number) => TravelMatrixResult[]",
     [](Session&, const Json& args) -> Result<Json> {
       auto count = numberOf(optionalArg(args, 1));
       // A target count that is missing or not a number is taken as 0.
       auto results = readTravelMatrixAnswer(arg(args, 0), count ? static_cast<std::size_t>(*count) : 0);
       // The failure is passed on as the op's own error, which keeps a failed request distinct
       // from a successful one with an empty list.
       if (!results) return results.error();
       Json out = Json::array();
       for (auto& r : *results) out.push_back(std::move(r));
       return out;
     }},
    {"travelPairKey",
     "(origin: GeoPoint, target: GeoPoint) => string",
     [](Session&, const Json& args) -> Result<Json> {
       auto a = pointArg(arg(args, 0));
       auto b = pointArg(arg(args, 1));
       if (!a || !b) throw ArgumentError{"points must be {latitude, longitude}"};
       // The arguments keep their roles, origin first and target second, so callers should build
       // and look up a key with the same order.
       return Json(travelPairKey(*a, *b));
     }},
    // (selected id, displayed ids, cache) → {reports, toRequest: [{id, key, point}], origin}, the
    // points read from the cached addresses.
    {"travelReportsPlan",
     "(selectedId: string, displayedIds: readonly string[], cache: Readonly<Record<string, TravelResult>>) => TravelReportsPlan",
     [](Session& s, const Json& args) -> Result<Json> {
       store::StoreRegistry& stores = coreRuntime(s).stores();
       store::EntityStore* store = stores.getStoreByName("appointment");
       const std::string selected = stringArg(args, 0);
       store::RecordPtr origin = store ? store->getById(selected) : nullptr;
       // Without the selected record there is nothing to measure from, so the plan is empty but
       // complete in shape: no reports, nothing to request and a null origin. The caller needs no
       // special case.
       if (!origin) return Json{{"reports", Json::object()}, {"toRequest", Json::array()}, {"origin", nullptr}};
       std::optional<GeoPoint> from = appointmentGpsPoint(stores, *origin);
       std::vector<TravelTarget> targets;
       for (const auto& id : textsOf(optionalArg(args, 1), 1)) {
         // The store needs no test here: without it the origin would have been null and the
         // handler would have returned above.
         store::RecordPtr r = store->getById(id);
         // A target without a record or a point is kept with an empty point instead of being
         // dropped, so travelReportsPlan still sees every displayed id.
         targets.push_back(TravelTarget{id, r ? appointmentGpsPoint(stores, *r) : std::nullopt});
       }
       TravelReportsPlan plan = travelReportsPlan(selected, from, targets, optionalArg(args, 2));
       Json toRequest = Json::array();
       for (const auto& [id, point] : plan.toRequest)
         toRequest.push_back(Json{{"id", id}, {"key", travelPairKey(*from, point)}, {"point", pointJson(point)}});
       // The origin can be null here as well, when the selected record exists but has no point.
       return Json{{"reports", plan.reports}, {"toRequest", std::move(toRequest)}, {"origin", pointJson(from)}};
     }},
    {"formatTravelDuration",
     "(minutes: number) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(formatTravelDuration(numberArg(args, 0))); }},
    {"formatTravelDistance",
     "(km: number, language?: string | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       // A language that is left out or not text falls back to the session's; an empty string is
       // text and is passed on.
       return Json(formatTravelDistance(numberArg(args, 0), textArgOr(args, 1, s.language)));
     }},
    {"travelChipHue",
     "(minutes: number) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(travelChipHue(numberArg(args, 0))); }},
    {"clampColumnWidth",
     "(width: number) => number",
     [](Session&, const Json& args) -> Result<Json> {
       auto n = numberOf(optionalArg(args, 0));
       // A width that is missing or not a number is clamped as 0, so the result still comes from
       // clampColumnWidth and not from a second default here.
       return Json(clampColumnWidth(n ? *n : 0));
     }},
    // (keys, added, index?) → keys.
    {"insertFieldKeys",
     "(keys: readonly string[], added: readonly string[], index?: number | null) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       auto index = numberOf(optionalArg(args, 2));
       // A missing or negative index is passed as "no position", because a negative number cannot
       // be held in std::size_t. Fractions are cut off: 2.7 becomes 2, and -1 becomes no position.
       return Json(insertFieldKeys(textsOf(optionalArg(args, 0), 0), textsOf(optionalArg(args, 1), 1),
                                   index && *index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(*index))
                                                        : std::nullopt));
     }},
    {"removeFieldKeys",
     "(keys: readonly string[], removed: readonly string[]) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(removeFieldKeys(textsOf(optionalArg(args, 0), 0), textsOf(optionalArg(args, 1), 1)));
     }},
    // (keys, moved, target index) → keys.
    {"reorderFieldKeys",
     "(keys: readonly string[], moved: readonly string[], target: number) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       const double target = numberArg(args, 2);
       // Unlike in insertFieldKeys, the target is required, and zero or a negative number means
       // the first position. Comparing before the cast keeps negative numbers away from the
       // unsigned type: -3 becomes 0 and 3.9 becomes 3.
       return Json(reorderFieldKeys(textsOf(optionalArg(args, 0), 0), textsOf(optionalArg(args, 1), 1),
                                    target > 0 ? static_cast<std::size_t>(target) : 0));
     }},
};

}  // namespace
}  // namespace planning_ops
}  // namespace vorlane::api
