// Planning views: defaults, the older field names, reading and writing their content, and the
// view a planning page opens with.
#include "vorlane/views/planning_view.hpp"

#include <algorithm>
#include <set>

#include "vorlane/views/presets.hpp"

namespace vorlane::views {
namespace {

Value range(const char* start, const char* end) {
  Value out = Value::object();
  out["start"] = start;
  out["end"] = end;
  return out;
}

Value textArray(const std::vector<std::string>& keys) {
  Value out = Value::array();
  for (const auto& key : keys) out.push_back(key);
  return out;
}

// Checks the shape only: the two texts aren't parsed as times, nor is start compared with end.
bool isRange(const Value& v) { return v.is_object() && member(v, "start").is_string() && member(v, "end").is_string(); }

// Decides whether stored general settings can be used as a whole, since one bad member rejects
// them. The slot duration may be any text, while the layout has to be one of the two names
// compared here. generalOf relies on this check.
bool isGeneral(const Value& v) {
  if (!v.is_object()) return false;
  auto layout = textOf(member(v, "layoutMode"));
  if (!layout || (*layout != "vertical" && *layout != "horizontal")) return false;
  if (!member(v, "columnWidth").is_number() || !member(v, "slotDuration").is_string()) return false;
  const Value& hours = member(v, "businessHours");
  return hours.is_object() && isRange(member(hours, "morning")) && isRange(member(hours, "afternoon"));
}

// An empty array passes, so a view saved with no fields stays empty and doesn't get the default
// fields.
bool isTextArray(const Value& v) {
  return v.is_array() && std::all_of(v.begin(), v.end(), [](const Value& e) { return e.is_string(); });
}

// Call it after isTextArray has accepted v, because each element is read as a string without a
// check.
std::vector<std::string> texts(const Value& v) {
  std::vector<std::string> out;
  for (const auto& e : v) out.push_back(e.get<std::string>());
  return out;
}

// The general settings as read: only the members this form defines, in its order.
Value generalOf(const Value& v) {
  // Needs isGeneral to have accepted v first: the members are read here without testing their
  // presence or type.
  Value out = Value::object();
  out["layoutMode"] = v["layoutMode"];
  out["columnWidth"] = v["columnWidth"];
  out["slotDuration"] = v["slotDuration"];
  const Value& hours = v["businessHours"];
  Value outHours = Value::object();
  // Rebuilding each half through range leaves out whatever the stored object holds besides start
  // and end.
  for (const char* part : {"morning", "afternoon"})
    outHours[part] = range(hours[part]["start"].get<std::string>().c_str(), hours[part]["end"].get<std::string>().c_str());
  out["businessHours"] = outHours;
  return out;
}

// Both readers and the default content end here, so the field lists are normalised whichever way
// the content came. For example, event fields Address.Zip and Client.Name come out as the single
// key siteClient.site.address.Zip. The version number isn't part of the result;
// serializePlanningViewContent adds it.
Value contentOf(Value general, const std::vector<std::string>& eventFields, const std::vector<std::string>& infoFields) {
  Value out = Value::object();
  out["general"] = std::move(general);
  out["eventFields"] = textArray(normalizePlanningFieldKeys(eventFields));
  out["infoFields"] = textArray(normalizePlanningFieldKeys(infoFields));
  return out;
}

// Strict reading: the version must match and the three members must be present and valid. An empty
// result isn't final, as parsePlanningViewContent then tries the older form.
std::optional<Value> readVersion2(const Value& json) {
  auto version = numberOf(member(json, "v"));
  if (!version || *version != PLANNING_VIEW_VERSION) return std::nullopt;
  const Value& general = member(json, "general");
  const Value& events = member(json, "eventFields");
  const Value& infos = member(json, "infoFields");
  if (!isGeneral(general) || !isTextArray(events) || !isTextArray(infos)) return std::nullopt;
  return contentOf(generalOf(general), texts(events), texts(infos));
}

// Every member optional, each valid when present.
std::optional<Value> readOlderForm(const Value& json) {
  // The version isn't looked at here, so an object that readVersion2 refused because a member was
  // absent is still read, with the default in that place. An empty object gives the full default
  // content. A member that is present but invalid rejects the whole text instead of being
  // replaced.
  const Value& general = member(json, "general");
  const Value& events = member(json, "eventFields");
  const Value& infos = member(json, "infoFields");
  if (!isUndefined(general) && !isGeneral(general)) return std::nullopt;
  if (!isUndefined(events) && !isTextArray(events)) return std::nullopt;
  if (!isUndefined(infos) && !isTextArray(infos)) return std::nullopt;
  return contentOf(isUndefined(general) ? defaultGeneralSettings() : generalOf(general),
                   isUndefined(events) ? defaultEventFields() : texts(events),
                   isUndefined(infos) ? defaultInfoFields() : texts(infos));
}

}  // namespace

// These values have to satisfy isGeneral, or a default view that was saved couldn't be read back.
// The slot duration is also one of slotDurationOptions.
Value defaultGeneralSettings() {
  Value out = Value::object();
  out["layoutMode"] = "vertical";
  out["columnWidth"] = 150;
  out["slotDuration"] = "00:30:00";
  Value hours = Value::object();
  hours["morning"] = range("08:00", "12:00");
  hours["afternoon"] = range("14:00", "18:00");
  out["businessHours"] = hours;
  return out;
}

// Built once and returned by reference. The keys are current names without repeats, so
// normalizePlanningFieldKeys returns them unchanged.
const std::vector<std::string>& defaultEventFields() {
  static const std::vector<std::string> fields = {"SiteClientId",
                                                  "siteClient.site.address.Address1",
                                                  "siteClient.site.address.Zip",
                                                  "siteClient.site.address.City",
                                                  "AnalyticId",
                                                  "DeviceId"};
  return fields;
}

const std::vector<std::string>& defaultInfoFields() {
  static const std::vector<std::string> fields = {
      "SiteClientId",       "AppointmentNumber", "siteClient.site.address.Address1", "siteClient.site.address.City",
      "InterventionTypeId", "InterventionReason", "StartDatetime",                   "Duration",
      "DepartureHour",      "ArrivalHour",        "AppointmentComment",              "TimeSlotId"};
  return fields;
}

// isGeneral accepts exactly these two values. A layout added here must be added there as well,
// otherwise both readers refuse views saved with it and the default content is shown.
const std::vector<PlanningOption>& layoutModeOptions() {
  static const std::vector<PlanningOption> options = {{"vertical", "general.layoutVertical"},
                                                      {"horizontal", "general.layoutHorizontal"}};
  return options;
}

// isGeneral doesn't compare against this list, so a new duration here needs no change in the
// reading code.
const std::vector<PlanningOption>& slotDurationOptions() {
  static const std::vector<PlanningOption> options = {{"00:15:00", "general.slot15"},
                                                      {"00:30:00", "general.slot30"},
                                                      {"00:45:00", "general.slot45"},
                                                      {"01:00:00", "general.slot60"}};
  return options;
}

// Maps an old field name to its current key; an entry without a key marks a field that is dropped.
// Names are looked up once, so a target must itself be a current key and not another old name.
const std::vector<LegacyFieldKey>& legacyPlanningFieldKeys() {
  static const std::vector<LegacyFieldKey> keys = {
      {"Client.Reference", "siteClient.client.Reference"},
      {"Client.MobilePhone", "siteClient.client.MobilePhone"},
      {"Client.HomePhone", "siteClient.client.HomePhone"},
      {"Client.Email", "siteClient.client.Email"},
      {"Client.Name", std::nullopt},
      {"Client.Address", std::nullopt},
      {"Technician.Name", "TechnicianId"},
      {"InterventionType.Label", "InterventionTypeId"},
      {"Analytic.Label", "AnalyticId"},
      {"Address.Address1", "siteClient.site.address.Address1"},
      {"Address.Zip", "siteClient.site.address.Zip"},
      {"Address.City", "siteClient.site.address.City"},
      {"GeographicalArea.Label", "siteClient.site.address.geographicalArea.Label"},
  };
  return keys;
}

// Translates old names, drops those without a successor and removes repeats while keeping the
// order of first appearance. Address.City, Client.Name, siteClient.site.address.City becomes just
// siteClient.site.address.City. Unknown keys pass through as they are.
std::vector<std::string> normalizePlanningFieldKeys(const std::vector<std::string>& keys) {
  const auto& legacy = legacyPlanningFieldKeys();
  std::vector<std::string> out;
  std::set<std::string, std::less<>> seen;
  for (const auto& key : keys) {
    auto it = std::find_if(legacy.begin(), legacy.end(), [&](const LegacyFieldKey& l) { return l.name == key; });
    std::string current = key;
    if (it != legacy.end()) {
      if (!it->key) continue;
      current = std::string(*it->key);
    }
    // Repeats are tested after translation, so an old name and its current key count as the same
    // field.
    if (seen.insert(current).second) out.push_back(std::move(current));
  }
  return out;
}

Value defaultPlanningViewContent() {
  return contentOf(defaultGeneralSettings(), defaultEventFields(), defaultInfoFields());
}

// Gives no value for empty text, broken JSON or JSON that isn't an object; planningViewInForce
// then uses the default content.
std::optional<Value> parsePlanningViewContent(std::string_view text) {
  if (text.empty()) return std::nullopt;
  auto json = parseJson(text);
  if (!json || !json->is_object()) return std::nullopt;
  if (auto content = readVersion2(*json)) return content;
  return readOlderForm(*json);
}

std::string serializePlanningViewContent(const Value& content) {
  Value out = Value::object();
  out["v"] = PLANNING_VIEW_VERSION;
  // A version carried by the content is skipped so that the current one stands. Other members are
  // written without validation, and content that isn't an object leaves just the version.
  if (content.is_object())
    for (const auto& [name, value] : content.items())
      if (name != "v") out[name] = value;
  return toJsonText(out);
}

// Picks the remembered view if it is live, else the first live one marked IsDefault, else the
// built-in view.
PlanningViewInForce planningViewInForce(const std::vector<Value>& records, const std::vector<std::string>& deletedIds,
                                        std::string_view rememberedId) {
  auto isLive = [&](const Value& record) {
    if (textOf(member(record, "ListType")) != std::optional<std::string_view>(PLANNING_LIST_TYPE)) return false;
    auto id = textOf(member(record, "Id"));
    // Requiring a text Id here is what lets the final return dereference the chosen record's Id
    // without a test.
    return id && std::find(deletedIds.begin(), deletedIds.end(), *id) == deletedIds.end();
  };
  const Value* chosen = nullptr;
  // Remembering the built-in view is a choice of its own: both searches are skipped, so a record
  // marked IsDefault doesn't take its place.
  if (rememberedId != DEFAULT_PRESET_ID) {
    for (const auto& record : records)
      if (isLive(record) && textOf(member(record, "Id")) == std::optional<std::string_view>(rememberedId)) chosen = &record;
    if (!chosen)
      for (const auto& record : records)
        if (isLive(record) && strictEquals(member(record, "IsDefault"), Value(true))) {
          chosen = &record;
          break;
        }
  }
  if (!chosen) return {std::string(DEFAULT_PRESET_ID), defaultPlanningViewContent()};
  auto content = textOf(member(*chosen, "Content"));
  // A chosen view whose content can't be read keeps its id and is shown with the default content.
  auto parsed = content ? parsePlanningViewContent(*content) : std::nullopt;
  return {std::string(*textOf(member(*chosen, "Id"))), parsed ? *parsed : defaultPlanningViewContent()};
}

}  // namespace vorlane::views
