// The user's saved views (UserListPreferences) and filter presets (UserFilterPreferences) of
// a list: the preset list with its built-in, read-only default, the one favourite, names,
// when a preset's content is written back, and which view and filter preset a list opens with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"
#include "vorlane/views/view_content.hpp"

namespace vorlane::views {

inline constexpr std::string_view DEFAULT_PRESET_ID = "__default__";
inline constexpr std::string_view DEFAULT_VIEW_NAME = "Vue par defaut";
inline constexpr std::string_view DEFAULT_FILTER_NAME = "Filtre par defaut";

enum class PresetKind { View, Filter };

// The record fields of each kind of preset.
struct PresetFields {
  std::string_view listType = "ListType";
  std::string_view name = "Name";
  std::string_view content = "Content";
  std::string_view isDefault;  // "IsDefault" for views, "DefaultFilter" for filter presets
};
PresetFields presetFields(PresetKind kind);
std::string_view defaultPresetName(PresetKind kind);

// The built-in preset first, then the records of this list type in the order given, each as
// {id, name, isDefault, isHardcoded, isDeleted} plus, for a view, filterPreferencesId and
// the four flags read from its content, and the record (apiView / apiFilter).
std::vector<Value> listPresets(PresetKind kind, const std::vector<Value>& records, std::string_view listType,
                               const std::vector<std::string>& deletedIds);

// "Nouveau (n)", n = the number of stored presets of the list type (marked ones too) + 1.
std::string newPresetName(const std::vector<Value>& records, std::string_view listType, PresetKind kind);

// One record's fields to write.
struct PresetUpdate {
  std::string id;
  Value updates;
};

// The favourite moved to `id`, or taken off it when it had it; any other favourite of the
// list type loses it, so at most one is set. Nothing for the built-in or an unknown id.
std::vector<PresetUpdate> toggleFavoriteUpdates(PresetKind kind, const std::vector<Value>& records,
                                                std::string_view listType, std::string_view id);
// The trimmed name; nothing when empty, unchanged, the built-in or an unknown id.
std::optional<PresetUpdate> renameUpdate(PresetKind kind, const std::vector<Value>& records, std::string_view id,
                                         std::string_view name);

// Texts compared as normalised JSON (text that is not JSON as is).
bool sameContentText(std::string_view a, std::string_view b);
// The content to write back from the editor's selection, or nothing. Stored content that
// could not be read (`storedReadable` false) is never overwritten unless the user edited the
// selection: the editor shows the defaults for it, and writing them would lose the preset.
std::optional<std::string> presetContentToWrite(std::string_view stored, std::string_view serialized,
                                                bool storedReadable, bool userEdited);
// The same for a view, readable meaning parseViewContent reads it.
std::optional<std::string> viewContentToWrite(std::string_view stored, std::string_view serialized, bool userEdited);
// The same for a filter preset: readable when it yields entries, or is an empty list of them
// (a bare array, or version 2 with no filters). One unknown operator makes it unreadable.
bool isReadableFilterContent(std::string_view stored);
std::optional<std::string> filterContentToWrite(std::string_view stored, std::string_view serialized, bool userEdited);

// ---- Opening a list.

struct ViewState {
  std::vector<ViewColumn> columns;
  ViewFlags flags;
};
Value toValue(const ViewState& state);

// With a default view, its keys found in the catalogue in its order, with the catalogue
// widths and its flags; without, every catalogue column not excluded.
ViewState viewStateFromDefault(const std::vector<Value>& catalogColumns, const Value& defaultView);

struct ActiveView {
  std::string viewId;
  ViewState state;
  std::optional<std::string> filterPreferencesId;
};
// The selected view, else the favourite; one whose content cannot be read counts as the
// built-in default.
ActiveView resolveActiveView(const std::vector<Value>& savedViews, std::string_view selectedId,
                             const ViewState& fallback);

struct ActiveFilterPreset {
  std::string filterId;
  Value content;  // the stored text, null when absent, or the default content
};
// The selected preset, else the view's, else the favourite, else the built-in default.
ActiveFilterPreset resolveActiveFilterPreset(const std::vector<Value>& savedPresets, std::string_view selectedId,
                                             const std::optional<std::string>& viewPresetId, const Value& defaultContent);

struct SortState {
  std::string field;
  std::string direction;
};
// The first column carrying a sort direction.
std::optional<SortState> sortFromColumns(const std::vector<ViewColumn>& columns);

}  // namespace vorlane::views
