// A planning view: the general display settings of the technicians' calendar, the appointment
// fields of each calendar event and those of the information panel. Users keep several,
// stored as UserListPreferences records of the list type "planningResource"; the built-in one
// is the defaults below. Content is written as version 2 ({v, general, eventFields,
// infoFields}); the older form without `v`, any member missing, is still read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::views {

inline constexpr int PLANNING_VIEW_VERSION = 2;
inline constexpr std::string_view PLANNING_LIST_TYPE = "planningResource";
// The entity whose fields the views list, and the path of an appointment's address.
inline constexpr std::string_view PLANNING_ENTITY_NAME = "appointment";
inline constexpr std::string_view APPOINTMENT_ADDRESS_PATH = "siteClient.site.address";

// {layoutMode, columnWidth, slotDuration, businessHours: {morning, afternoon: {start, end}}}.
Value defaultGeneralSettings();
const std::vector<std::string>& defaultEventFields();
const std::vector<std::string>& defaultInfoFields();

// An option of the configurator: the stored value and its text key in the "planning" texts.
struct PlanningOption {
  std::string_view value;
  std::string_view labelKey;
};
const std::vector<PlanningOption>& layoutModeOptions();
const std::vector<PlanningOption>& slotDurationOptions();

// Older field names and their current keys; nothing for a name that is dropped.
struct LegacyFieldKey {
  std::string_view name;
  std::optional<std::string_view> key;
};
const std::vector<LegacyFieldKey>& legacyPlanningFieldKeys();

// Each key through the older names, dropped ones removed, later duplicates removed.
std::vector<std::string> normalizePlanningFieldKeys(const std::vector<std::string>& keys);

// {general, eventFields, infoFields} of the built-in view.
Value defaultPlanningViewContent();
// The content read from a record's text, its field lists normalised; nothing for text that is
// empty, not JSON, or of neither form.
std::optional<Value> parsePlanningViewContent(std::string_view text);
// {"v": 2, then the content's members}.
std::string serializePlanningViewContent(const Value& content);

// The view in force on the planning page: the remembered selection when it names a live view
// (the built-in or a stored one not marked for deletion), else the favourite stored view,
// else the built-in; with its content (the defaults for the built-in or unreadable content).
struct PlanningViewInForce {
  std::string viewId;
  Value content;
};
PlanningViewInForce planningViewInForce(const std::vector<Value>& records, const std::vector<std::string>& deletedIds,
                                        std::string_view rememberedId);

}  // namespace vorlane::views
