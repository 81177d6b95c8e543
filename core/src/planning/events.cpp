// Resources and events of the planning calendar, the move lock, the changes of a move or a
// resize, the verdicts on gestures and the lunch-break rows.
#include "vorlane/planning/events.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

#include "vorlane/dates/dates.hpp"
#include "vorlane/labels/labels.hpp"
#include "vorlane/locks/resolve.hpp"
#include "vorlane/planning/technicians.hpp"

namespace vorlane::planning {

namespace {

constexpr std::string_view NO_TYPE_COLOR = "#6b7280";
// The hour an appointment dated without one (as a call makes it) is drawn at: the hour its own
// date field shows for it. At midnight it would lie before the planning's hours, counted but
// out of sight and out of reach of a drag.
constexpr long long DATE_WITHOUT_HOUR_MINUTES = 8 * 60;

std::string textId(const Value& v) {
  if (auto text = textOf(v)) return std::string(*text);
  if (auto number = numberOf(v)) return numberToText(*number);
  return {};
}

std::string nonEmptyText(const Value& v) {
  auto t = textOf(v);
  return t ? std::string(*t) : std::string();
}

bool readHex(std::string_view text, int rgb[3]) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    for (int j = 0; j < 2; ++j) {
      const char c = text[1 + i * 2 + j];
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    rgb[i] = value;
  }
  return true;
}

std::string hexOf(int r, int g, int b) {
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", r, g, b);
  return out;
}

// The page's colour normalisation, step by step, so both draw the same colour.
std::string vivid(const int rgb[3]) {
  const double r = rgb[0] / 255.0, g = rgb[1] / 255.0, b = rgb[2] / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
  double h = 0;
  if (d != 0) {
    if (max == r) h = 60 * std::fmod((g - b) / d, 6.0);
    else if (max == g) h = 60 * ((b - r) / d + 2);
    else h = 60 * ((r - g) / d + 4);
  }
  if (h < 0) h += 360;
  double s = max == 0 ? 0 : d / max * 100;
  double v = max * 100;
  if (s >= 10) s = std::max(s, 55.0);
  v = std::min(v, 85.0);
  const double sat = std::clamp(s, 0.0, 100.0) / 100, val = std::clamp(v, 0.0, 100.0) / 100;
  const double hue = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0);
  const double c = val * sat;
  const double x = c * (1 - std::fabs(std::fmod(hue / 60, 2.0) - 1));
  const double m = val - c;
  const int sector = static_cast<int>(std::floor(hue / 60)) % 6;
  const double parts[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
  const auto channel = [&](double n) {
    return static_cast<int>(std::round(std::clamp((n + m) * 255, 0.0, 255.0)));
  };
  return hexOf(channel(parts[sector][0]), channel(parts[sector][1]), channel(parts[sector][2]));
}

// "HH:mm:00" of a count of minutes. Every count of a day (and of a hundred hours) is written
// digit by digit: the events of a planning write two per event, and the formatted print cost
// more than the rest of an event's texts; other counts keep the format's own output.
void appendTimeText(std::string& out, long long minutes) {
  if (minutes < 0 || minutes >= 100 * 60) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:00", minutes / 60, minutes % 60);
    out += text;
    return;
  }
  const int hours = static_cast<int>(minutes / 60), rest = static_cast<int>(minutes % 60);
  const char text[8] = {static_cast<char>('0' + hours / 10), static_cast<char>('0' + hours % 10), ':',
                        static_cast<char>('0' + rest / 10),  static_cast<char>('0' + rest % 10),  ':', '0', '0'};
  out.append(text, sizeof text);
}

std::string timeText(long long minutes) {
  std::string out;
  appendTimeText(out, minutes);
  return out;
}

std::string at(std::string_view day, long long minutes) {
  std::string out;
  out.reserve(day.size() + 9);
  out.append(day);
  out += 'T';
  appendTimeText(out, minutes);
  return out;
}

bool contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool hasValue(const Value& v) {
  if (isMissing(v)) return false;
  auto t = textOf(v);
  return !t || !t->empty();
}

// Dates of the appointment after a move to `targetDay`: a multi-day one keeps its own.
std::pair<std::string, std::string> movedDays(const Record& appointment, std::string_view targetDay) {
  const std::string start = nonEmptyText(member(appointment, "StartDatetime"));
  const std::string end = nonEmptyText(member(appointment, "EndDatetime"));
  if (dates::isAfterDate(start, end)) return {start.substr(0, 10), end.substr(0, 10)};
  return {std::string(targetDay), std::string(targetDay)};
}

}  // namespace

std::string appointmentEventColor(const Value& typeColor) {
  int rgb[3];
  if (auto text = textOf(typeColor); text && readHex(*text, rgb)) return vivid(rgb);
  std::optional<double> number = numberOf(typeColor);
  if (auto text = textOf(typeColor); text && !text->empty()) {
    char* endPtr = nullptr;
    const std::string copy(*text);
    const double parsed = std::strtod(copy.c_str(), &endPtr);
    if (endPtr && *endPtr == '\0') number = parsed;
  }
  if (!number || !std::isfinite(*number)) return std::string(NO_TYPE_COLOR);
  const long long value = static_cast<long long>(std::trunc(*number)) & 0xffffff;
  rgb[0] = static_cast<int>((value >> 16) & 0xff);
  rgb[1] = static_cast<int>((value >> 8) & 0xff);
  rgb[2] = static_cast<int>(value & 0xff);
  return vivid(rgb);
}

std::string colorWithOpacity(std::string_view hex, double opacity) {
  int rgb[3];
  if (!readHex(hex, rgb)) return std::string(hex);
  return "rgba(" + std::to_string(rgb[0]) + ", " + std::to_string(rgb[1]) + ", " + std::to_string(rgb[2]) + ", " +
         numberToText(opacity) + ")";
}

int slotMinutesOf(std::string_view slotDuration) {
  const long long minutes = dates::timeToMinutes(slotDuration);
  return minutes <= 0 ? 30 : static_cast<int>(minutes);
}

namespace {

// The locks of a move, found once in the application's registry, which never changes once
// built: finding the entity, the action and each field by name at every appointment of a
// planning cost more than the locks' own checks, the most in WebAssembly (tree walks of
// character compares).
struct MoveLockIndexes {
  const locks::MaeIndex* update;
  const locks::MaeIndex* fields[3];
};
const MoveLockIndexes& moveLockIndexes() {
  static const MoveLockIndexes indexes = [] {
    const locks::MaeRegistry& registry = locks::maeRegistry();
    return MoveLockIndexes{registry.actionIndex("appointment", "update"),
                           {registry.fieldIndex("appointment", "StartDatetime"), registry.fieldIndex("appointment", "EndDatetime"),
                            registry.fieldIndex("appointment", "TechnicianId")}};
  }();
  return indexes;
}

// The context a move's locks read: the stores, not new, its collections not loaded.
locks::MaeContext moveLockContext(store::StoreRegistry& stores) {
  locks::MaeContext ctx = locks::storeContext(stores);
  ctx.isNew = false;
  ctx.collectionsLoaded = false;
  return ctx;
}

// The update action's locks, then each moved field's, in that order: the first lock that
// holds (or cannot tell) names the reason. With no surface, a lock's verdict is the access.
std::optional<MoveLock> moveLockOf(const locks::MaeContext& ctx, const Record& appointment) {
  const MoveLockIndexes& indexes = moveLockIndexes();
  std::optional<locks::AccessResult> verdict;
  if (indexes.update) verdict = locks::lockVerdict(indexes.update->locks, appointment, ctx);
  for (const locks::MaeIndex* field : indexes.fields)
    if (!verdict && field) verdict = locks::lockVerdict(field->locks, appointment, ctx);
  if (!verdict || verdict->level == AccessLevel::Modify) return std::nullopt;
  return MoveLock{std::string(verdict->reasonKey)};
}

}  // namespace

std::optional<MoveLock> getAppointmentMoveLock(store::StoreRegistry& stores, const Record& appointment) {
  return moveLockOf(moveLockContext(stores), appointment);
}

namespace {

// What every appointment's events are made with: the query, the columns shown, the stores and
// the texts. One pass over the technicians.
struct EventsContext {
  store::StoreRegistry& stores;
  const EventsQuery& query;
  Value resources = Value::array();
  std::vector<std::string> groupTechnicians;  // technicians of the filtered groups
  store::EntityStore* appointments = nullptr;
  store::EntityStore* types = nullptr;
  std::optional<PlanningRange> range;
  std::string appointmentLabel;
  std::string selected;  // the one technician of the two weeks
  locks::MaeContext lockContext;  // read by every appointment's move lock

  // Without `withResources` (the events of a few appointments), the resources stay empty:
  // only the technicians of the filtered groups are gathered.
  EventsContext(store::StoreRegistry& s, const EventsQuery& q, bool withResources = true)
      : stores(s), query(q), lockContext(moveLockContext(s)) {
    if (withResources) resources.push_back(Value{{"id", std::string(UNASSIGNED_RESOURCE_ID)}, {"title", nullptr}});
    PlanningTechnicians visible = planningTechnicians(stores);
    const std::string technicianLabel = withResources ? labels::getEntityLabel("technician", query.language) : std::string();
    for (const auto& technician : visible.technicians) {
      const std::string id = textId(member(*technician, "Id"));
      const bool inGroup = contains(query.technicianGroupIds, textId(member(*technician, "TechnicianGroupId")));
      if (inGroup) groupTechnicians.push_back(id);
      if (!withResources) continue;
      if (!query.technicianGroupIds.empty() && !inGroup) continue;
      if (!query.agencyIds.empty() && !contains(query.agencyIds, textId(member(*technician, "AgencyId")))) continue;
      if (!query.technicianIds.empty() && !contains(query.technicianIds, id)) continue;
      const std::string name = nonEmptyText(member(*technician, "Name"));
      resources.push_back(Value{{"id", id}, {"title", name.empty() ? technicianLabel + " " + id : name}});
    }
    appointments = stores.getStoreByName("appointment");
    range = planningRangeOf(query.currentDate, query.mode);
    types = stores.getStoreByName("interventionType");
    appointmentLabel = labels::getEntityLabel("appointment", query.language);
    if (query.mode == ViewMode::TechnicianTwoWeek && query.technicianIds.size() == 1) selected = query.technicianIds.front();
  }
  bool filtersTechnicians() const { return !query.technicianIds.empty() || !query.technicianGroupIds.empty(); }

  // The colours of an intervention type (none: nullptr), worked out once for all the
  // appointments of that type: a planning shows a few types over hundreds of appointments.
  struct Colors {
    std::string border, background;
  };
  const Colors& colorsOf(const Record* type) const {
    auto [it, added] = colors.try_emplace(type);
    if (added) {
      it->second.border = appointmentEventColor(type ? member(*type, "Color") : Value(nullptr));
      it->second.background = colorWithOpacity(it->second.border, 0.25);
    }
    return it->second;
  }
  mutable std::unordered_map<const Record*, Colors> colors;
};

// The members of an event, named once: building an event by name looked each name up in the
// table of kept names and then among the members already set, fifteen times an event.
struct EventNames {
  members::MemberName id{"id"}, appointmentId{"appointmentId"}, resourceId{"resourceId"}, title{"title"},
      start{"start"}, end{"end"}, day{"day"}, borderColor{"borderColor"}, backgroundColor{"backgroundColor"},
      editable{"editable"}, lockedReasonKey{"lockedReasonKey"}, multiDay{"multiDay"}, isSupport{"isSupport"},
      isInFilteredArea{"isInFilteredArea"}, isInvalid{"isInvalid"};
};
const EventNames& eventNames() {
  static const EventNames names;
  return names;
}

// The appointments in the range in the store's order, and, of those, the ones the technician
// filters keep (the support technicians of `supportsFor`, or of all in range when filtering),
// each with its support technicians.
struct ShownAppointments {
  std::vector<std::string> ids;
  std::vector<store::RecordPtr> records;
  std::vector<const std::vector<std::string>*> supports;  // lists of `lists`
  SupportTechnicianLists lists;
};
ShownAppointments shownAppointments(const EventsContext& ctx, const std::vector<std::string>* supportsFor) {
  ShownAppointments out;
  std::vector<store::RecordPtr> inRange;
  std::vector<std::string> ids;
  for (const auto& record : ctx.appointments->getItems())
    if (isInPlanningRange(*record, *ctx.range)) {
      inRange.push_back(record);
      ids.push_back(textId(member(*record, "Id")));
    }
  const bool byAsked = supportsFor && !ctx.filtersTechnicians();
  out.lists = supportTechnicianLists(ctx.stores, byAsked ? *supportsFor : ids);
  // The lists of the asked ids, by id, when they were made for those: an appointment not asked
  // for has none.
  std::unordered_map<std::string_view, const std::vector<std::string>*> askedLists;
  if (byAsked)
    for (std::size_t i = 0; i < supportsFor->size(); ++i) askedLists.try_emplace((*supportsFor)[i], &out.lists.of(i));
  static const std::vector<std::string> none;
  const auto supportOf = [&](std::size_t i) -> const std::vector<std::string>& {
    if (!byAsked) return out.lists.of(i);
    auto it = askedLists.find(ids[i]);
    return it == askedLists.end() ? none : *it->second;
  };
  const auto anyOf = [&](const std::string& main, const std::vector<std::string>& support,
                         const std::vector<std::string>& among) {
    if (contains(among, main)) return true;
    for (const auto& s : support)
      if (contains(among, s)) return true;
    return false;
  };
  const EventsQuery& query = ctx.query;
  for (std::size_t i = 0; i < inRange.size(); ++i) {
    const std::vector<std::string>& support = supportOf(i);
    if (ctx.filtersTechnicians()) {
      const std::string main = textId(member(*inRange[i], "TechnicianId"));
      if (!query.technicianIds.empty() && !anyOf(main, support, query.technicianIds)) continue;
      if (!query.technicianGroupIds.empty() && !anyOf(main, support, ctx.groupTechnicians)) continue;
    }
    out.ids.push_back(std::move(ids[i]));
    out.records.push_back(inRange[i]);
    out.supports.push_back(&support);
  }
  return out;
}

// The events of one shown appointment: per day, its column and its support technicians'.
void appendAppointmentEvents(const EventsContext& ctx, const Record& record, const std::string& id,
                             const std::vector<std::string>& support, bool areaHit, Value& events) {
  const EventsQuery& query = ctx.query;
  const std::string start = nonEmptyText(member(record, "StartDatetime"));
  const std::string endText = nonEmptyText(member(record, "EndDatetime"));
  std::vector<std::string> days = endText.empty() ? std::vector<std::string>{} : dates::daysInRange(start, endText);
  if (days.empty())
    if (auto day = dates::isoDatePart(start.size() == 10 ? start + "T00:00" : start)) days.push_back(*day);
  if (days.empty()) return;
  const long long startMinutes = start.size() == 10 ? DATE_WITHOUT_HOUR_MINUTES : dates::minutesOfDay(start);
  const double duration = dates::appointmentDurationMinutes(record);
  const long long endMinutes = duration > 0 && startMinutes + duration < dates::MINUTES_PER_DAY
                                   ? startMinutes + static_cast<long long>(duration)
                                   : startMinutes + query.slotMinutes;

  store::RecordPtr type = nullptr;
  if (ctx.types)
    if (auto typeId = textOf(member(record, "InterventionTypeId")); typeId && !typeId->empty())
      type = ctx.types->getById(*typeId);
  std::string title = type ? nonEmptyText(member(*type, "Label")) : std::string();
  if (title.empty()) title = nonEmptyText(member(record, "InterventionReason"));
  if (title.empty()) title = nonEmptyText(member(record, "AppointmentNumber"));
  if (title.empty()) title = ctx.appointmentLabel + " " + id;
  const EventsContext::Colors& colors = ctx.colorsOf(type.get());
  const std::string& border = colors.border;
  const std::string& background = colors.background;
  const auto lock = moveLockOf(ctx.lockContext, record);
  const bool invalid = ctx.appointments->hasValidationErrors(id);
  const bool multiDay = days.size() > 1;

  const std::string main = textId(member(record, "TechnicianId"));
  std::vector<std::pair<std::string, bool>> columns;  // resource, support copy
  if (query.mode == ViewMode::ResourceDay) {
    columns.emplace_back(main.empty() ? std::string(UNASSIGNED_RESOURCE_ID) : main, false);
    for (const auto& s : support)
      if (s != main) columns.emplace_back(s, true);
  } else {
    const bool asSupport = !ctx.selected.empty() && ctx.selected != main && contains(support, ctx.selected);
    columns.emplace_back(asSupport ? ctx.selected : main.empty() ? std::string(UNASSIGNED_RESOURCE_ID) : main, asSupport);
  }
  const EventNames& name = eventNames();
  for (const std::string& day : days)
    for (const auto& [resource, isSupport] : columns) {
      Value event = Value::object();
      // The names are distinct and in the answer's order: each member is appended as it is.
      auto& fields = event.get_ref<Value::object_t&>();
      fields.reserve(lock ? 15 : 14);
      fields.emplace_back(name.id, Value(isSupport ? id + "#" + day + "#" + resource : id + "#" + day));
      fields.emplace_back(name.appointmentId, Value(id));
      fields.emplace_back(name.resourceId, Value(resource));
      fields.emplace_back(name.title, Value(title));
      fields.emplace_back(name.start, Value(at(day, startMinutes)));
      fields.emplace_back(name.end, Value(at(day, endMinutes)));
      fields.emplace_back(name.day, Value(day));
      fields.emplace_back(name.borderColor, Value(border));
      fields.emplace_back(name.backgroundColor, Value(background));
      fields.emplace_back(name.editable, Value(!isSupport && !lock));
      if (lock) fields.emplace_back(name.lockedReasonKey, Value(lock->reasonKey));
      fields.emplace_back(name.multiDay, Value(multiDay));
      fields.emplace_back(name.isSupport, Value(isSupport));
      fields.emplace_back(name.isInFilteredArea, Value(areaHit));
      fields.emplace_back(name.isInvalid, Value(invalid));
      events.push_back(std::move(event));
    }
}

}  // namespace

Value planningResourcesAndEvents(store::StoreRegistry& stores, const EventsQuery& query) {
  EventsContext ctx(stores, query);
  Value events = Value::array();
  Value shownIds = Value::array();
  if (!ctx.appointments || !ctx.range)
    return Value{{"resources", std::move(ctx.resources)}, {"events", std::move(events)}, {"appointmentIds", std::move(shownIds)},
                 {"appointmentEventCount", 0}};

  const ShownAppointments shown = shownAppointments(ctx, nullptr);
  const std::vector<std::string> inArea = filteredAreaAppointments(stores, shown.ids, query.areaIds);
  for (std::size_t i = 0; i < shown.ids.size(); ++i) {
    const std::string& id = shown.ids[i];
    shownIds.push_back(id);
    appendAppointmentEvents(ctx, *shown.records[i], id, *shown.supports[i], contains(inArea, id), events);
  }
  const std::size_t appointmentEvents = events.size();
  return Value{{"resources", std::move(ctx.resources)},
               {"events", std::move(events)},
               {"appointmentIds", std::move(shownIds)},
               {"appointmentEventCount", appointmentEvents}};
}

Value planningAppointmentEvents(store::StoreRegistry& stores, const EventsQuery& query,
                                const std::vector<std::string>& appointmentIds) {
  EventsContext ctx(stores, query, false);
  Value shownIds = Value::array();
  Value changed = Value::object();
  for (const auto& id : appointmentIds) changed[id] = Value::array();
  if (!ctx.appointments || !ctx.range) return Value{{"appointmentIds", std::move(shownIds)}, {"events", std::move(changed)}};

  const ShownAppointments shown = shownAppointments(ctx, &appointmentIds);
  std::vector<std::string> asked;  // the appointments asked for that are shown
  std::vector<std::size_t> askedAt;  // their positions among the shown
  for (std::size_t i = 0; i < shown.ids.size(); ++i) {
    shownIds.push_back(shown.ids[i]);
    if (contains(appointmentIds, shown.ids[i])) {
      asked.push_back(shown.ids[i]);
      askedAt.push_back(i);
    }
  }
  const std::vector<std::string> inArea = filteredAreaAppointments(stores, asked, query.areaIds);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    const std::string& id = asked[i];
    appendAppointmentEvents(ctx, *shown.records[askedAt[i]], id, *shown.supports[askedAt[i]], contains(inArea, id),
                            changed[id]);
  }
  return Value{{"appointmentIds", std::move(shownIds)}, {"events", std::move(changed)}};
}

namespace {
ScheduleChange movedChanges(const Record& appointment, std::string_view target, std::string_view resourceId) {
  ScheduleChange out;
  auto targetDay = dates::isoDatePart(target);
  if (!targetDay) {
    out.refusalKey = "gestures.noTarget";
    return out;
  }
  const long long startMinutes = dates::minutesOfDay(target);
  const long long endMinutes = startMinutes + static_cast<long long>(dates::appointmentDurationMinutes(appointment));
  if (endMinutes >= dates::MINUTES_PER_DAY) {
    out.refusalKey = std::string(DOES_NOT_FIT_IN_DAY);
    return out;
  }
  const auto [startDay, endDay] = movedDays(appointment, *targetDay);
  out.changes = Value::object();
  out.changes["StartDatetime"] = at(startDay, startMinutes);
  if (hasValue(member(appointment, "EndDatetime")) || hasValue(member(appointment, "Duration")))
    out.changes["EndDatetime"] = at(endDay, endMinutes);
  out.changes["TechnicianId"] =
      resourceId.empty() || resourceId == UNASSIGNED_RESOURCE_ID ? Value(nullptr) : Value(std::string(resourceId));
  return out;
}

ScheduleChange resizedChanges(const Record& appointment, std::string_view newStart, std::string_view newEnd) {
  ScheduleChange out;
  auto startDay = dates::isoDatePart(newStart);
  auto endDay = dates::isoDatePart(newEnd);
  if (!startDay || !endDay) {
    out.refusalKey = "gestures.noTarget";
    return out;
  }
  const long long startMinutes = dates::minutesOfDay(newStart);
  const long long endMinutes = *startDay == *endDay ? dates::minutesOfDay(newEnd) : dates::MINUTES_PER_DAY - 1;
  const auto [firstDay, lastDay] = movedDays(appointment, *startDay);
  out.changes = Value::object();
  out.changes["StartDatetime"] = at(firstDay, startMinutes);
  out.changes["EndDatetime"] = at(lastDay, endMinutes);
  out.changes["Duration"] = timeText(std::max(0LL, endMinutes - startMinutes));
  return out;
}

// The one lock check of both gestures: a locked appointment is refused with its reason. The
// computations above are reached only through it.
template <typename Compute>
ScheduleChange unlessMoveLocked(store::StoreRegistry& stores, const Record& appointment, Compute compute) {
  if (auto lock = getAppointmentMoveLock(stores, appointment)) return ScheduleChange{Value(nullptr), lock->reasonKey, true};
  return compute();
}
}  // namespace

ScheduleChange moveAppointmentChanges(store::StoreRegistry& stores, const Record& appointment, std::string_view target,
                                      std::string_view resourceId) {
  return unlessMoveLocked(stores, appointment, [&] { return movedChanges(appointment, target, resourceId); });
}

ScheduleChange resizeAppointmentChanges(store::StoreRegistry& stores, const Record& appointment, std::string_view newStart,
                                        std::string_view newEnd) {
  return unlessMoveLocked(stores, appointment, [&] { return resizedChanges(appointment, newStart, newEnd); });
}

std::optional<Gesture> gestureFromName(std::string_view name) {
  if (name == "drop") return Gesture::Drop;
  if (name == "drag") return Gesture::Drag;
  if (name == "resize") return Gesture::Resize;
  if (name == "allow") return Gesture::Allow;
  return std::nullopt;
}

std::string gestureVerdict(store::StoreRegistry& stores, const GestureInput& input) {
  if (input.gesture == Gesture::Allow) {
    auto startDay = dates::isoDatePart(input.start);
    auto endDay = dates::isoDatePart(input.end);
    if (startDay && endDay && *startDay != *endDay) {
      const bool endsAtMidnight = dates::minutesOfDay(input.end) == 0 && dates::addDaysIso(*startDay, 1) == endDay;
      if (!endsAtMidnight) return "deny";
    }
    if (input.multiDay && !input.segmentDate.empty() && startDay && *startDay != input.segmentDate) return "deny";
    return "allow";
  }
  const bool noEnd = input.end.empty();
  if (input.isUnavailability || (input.gesture != Gesture::Drop && input.locked)) return "revert";
  if (input.start.empty() || (input.gesture != Gesture::Resize && input.resourceId.empty())) return "revert";
  if (input.gesture == Gesture::Resize && noEnd) return "revert";
  const std::string end = noEnd ? dates::addMinutesToLocalIso(input.start, 60).value_or(input.start) : input.end;
  if (!isSlotAvailable(stores, input.resourceId, input.start, end)) return "revert";
  return input.gesture == Gesture::Resize ? "resize" : "move";
}

namespace {
// A bound of the working hours in minutes of the day ("HH:mm"; malformed counts 0).
long long workingHour(const Value& generalSettings, const char* part, const char* bound) {
  auto t = textOf(member(member(member(generalSettings, "businessHours"), part), bound));
  return t ? dates::timeToMinutes(*t) : 0;
}
}  // namespace

Value nonWorkingPeriods(const Value& generalSettings, std::string_view firstDay, std::string_view lastDay, bool lunchFolded) {
  const long long dayStart = workingHour(generalSettings, "morning", "start");
  const long long morningEnd = workingHour(generalSettings, "morning", "end");
  const long long afternoonStart = workingHour(generalSettings, "afternoon", "start");
  const long long dayEnd = workingHour(generalSettings, "afternoon", "end");
  Value out = Value::array();
  const auto period = [&](const std::string& day, long long from, long long to) {
    if (to > from) out.push_back(Value{{"start", at(day, from)}, {"end", at(day, to)}});
  };
  auto day = dates::addDaysIso(firstDay.substr(0, 10), 0);
  const auto last = dates::addDaysIso(lastDay.substr(0, 10), 0);
  // A range of the planning is a day or two weeks: a month bounds a malformed one.
  for (int n = 0; day && last && *day <= *last && n < 31; ++n, day = dates::addDaysIso(*day, 1)) {
    const auto weekday = dates::weekdayOfIso(*day);
    if (weekday && (*weekday == 0 || *weekday == 6))
      period(*day, dayStart, dayEnd);
    else if (!lunchFolded)
      period(*day, std::max(morningEnd, dayStart), std::min(afternoonStart, dayEnd));
  }
  return out;
}

LunchCollapse lunchCollapsedSlots(const Value& generalSettings) {
  LunchCollapse out;
  const auto time = [&](const char* part, const char* bound) { return workingHour(generalSettings, part, bound); };
  const long long morningStart = time("morning", "start");
  const long long morningEnd = time("morning", "end");
  const long long afternoonStart = time("afternoon", "start");
  auto slotText = textOf(member(generalSettings, "slotDuration"));
  const long long slot = slotText ? dates::timeToMinutes(*slotText) : 0;
  if (slot <= 0 || morningEnd >= afternoonStart) return out;
  for (long long t = morningStart; t < afternoonStart; t += slot)
    if (t >= morningEnd) out.hiddenSlots.push_back(timeText(t));
  out.afternoonStart = timeText(afternoonStart);
  out.morningEnd = timeText(morningEnd).substr(0, 5);
  return out;
}

}  // namespace vorlane::planning
