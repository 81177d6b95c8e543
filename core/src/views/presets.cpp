// Preset lists, the single favourite, names, write-back of contents and the view and filter
// preset a list opens with.
#include "vorlane/views/presets.hpp"

#include <algorithm>

#include "vorlane/filters/filter_content.hpp"

namespace vorlane::views {
namespace {

// Gives ids one text form so they can be compared with the ids passed in. A missing Id becomes
// empty text, which findRecord refuses to look for.
std::string idText(const Value& record) {
  const Value& id = member(record, "Id");
  if (auto text = textOf(id)) return std::string(*text);
  return isMissing(id) ? std::string() : toText(id);
}

bool isTrue(const Value& v) { return v.is_boolean() && v.get<bool>(); }

bool ofListType(const Value& record, const PresetFields& fields, std::string_view listType) {
  auto type = textOf(member(record, fields.listType));
  return type && *type == listType;
}

// The built-in preset has no record, so its id finds nothing, and toggling or renaming it
// therefore yields no update. The result points into records and is valid only while that vector
// is left unchanged.
const Value* findRecord(const std::vector<Value>& records, std::string_view id) {
  if (id.empty() || id == DEFAULT_PRESET_ID) return nullptr;
  for (const auto& record : records)
    if (idText(record) == id) return &record;
  return nullptr;
}

// Strips the six ASCII blanks from both ends and leaves inner ones alone. Text made of blanks
// comes out empty, which renameUpdate relies on to refuse it.
std::string trim(std::string_view text) {
  auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  std::size_t start = 0, end = text.size();
  while (start < end && blank(static_cast<unsigned char>(text[start]))) ++start;
  while (end > start && blank(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(start, end - start));
}

void putFlags(Value& out, const ViewFlags& flags) {
  out["isCompact"] = flags.isCompact;
  out["isColored"] = flags.isColored;
  out["sidebarFilters"] = flags.sidebarFilters;
  out["showLocks"] = flags.showLocks;
}

// A missing or non-text field reads as empty text, which parseViewContent in turn reports as no
// content.
std::string contentText(const Value& record, std::string_view field) {
  auto text = textOf(member(record, field));
  return text ? std::string(*text) : std::string();
}

}  // namespace

// The two kinds differ only in the member that marks the favourite; the other names keep the
// defaults declared in PresetFields.
PresetFields presetFields(PresetKind kind) {
  PresetFields fields;
  fields.isDefault = kind == PresetKind::View ? "IsDefault" : "DefaultFilter";
  return fields;
}

std::string_view defaultPresetName(PresetKind kind) {
  return kind == PresetKind::View ? DEFAULT_VIEW_NAME : DEFAULT_FILTER_NAME;
}

// Puts the built-in preset first, then the records of this list type in their stored order.
// Deleted records stay in the result and are marked, so a caller that wants them gone has to
// filter on isDeleted.
std::vector<Value> listPresets(PresetKind kind, const std::vector<Value>& records, std::string_view listType,
                               const std::vector<std::string>& deletedIds) {
  const PresetFields fields = presetFields(kind);
  std::vector<Value> presets;
  Value builtIn = Value::object();
  builtIn["id"] = DEFAULT_PRESET_ID;
  builtIn["name"] = defaultPresetName(kind);
  // Stays false even when no record is the favourite, so the absence of a favourite has to be seen
  // from the other rows.
  builtIn["isDefault"] = false;
  builtIn["isHardcoded"] = true;
  builtIn["isDeleted"] = false;
  if (kind == PresetKind::View) putFlags(builtIn, {});
  presets.push_back(std::move(builtIn));
  for (const auto& record : records) {
    if (!ofListType(record, fields, listType)) continue;
    Value preset = Value::object();
    const std::string id = idText(record);
    preset["id"] = id;
    preset["name"] = contentText(record, fields.name);
    preset["isDefault"] = isTrue(member(record, fields.isDefault));
    preset["isHardcoded"] = false;
    preset["isDeleted"] = std::find(deletedIds.begin(), deletedIds.end(), id) != deletedIds.end();
    if (kind == PresetKind::View) {
      auto filter = textOf(member(record, "FilterPreferencesId"));
      // An empty filter id is left out just like a missing one, so the member's presence means
      // there is a preset to look up.
      if (filter && !filter->empty()) preset["filterPreferencesId"] = std::string(*filter);
      auto content = parseViewContent(contentText(record, fields.content));
      // A view with unreadable content is still listed, with the default flags.
      putFlags(preset, content ? content->flags : ViewFlags{});
      preset["apiView"] = record;
    } else {
      preset["apiFilter"] = record;
    }
    presets.push_back(std::move(preset));
  }
  return presets;
}

std::string newPresetName(const std::vector<Value>& records, std::string_view listType, PresetKind kind) {
  const PresetFields fields = presetFields(kind);
  // The built-in preset isn't in records and so isn't counted: with two records of this type the
  // new name is "Nouveau (3)".
  const auto count = std::count_if(records.begin(), records.end(),
                                   [&](const Value& record) { return ofListType(record, fields, listType); });
  return "Nouveau (" + std::to_string(count + 1) + ")";
}

// Returns the writes to make and leaves records untouched. If A is the favourite, toggling B gives
// B true then A false, while toggling A gives just A false and leaves no favourite. An unknown id
// gives an empty list.
std::vector<PresetUpdate> toggleFavoriteUpdates(PresetKind kind, const std::vector<Value>& records,
                                                std::string_view listType, std::string_view id) {
  const PresetFields fields = presetFields(kind);
  std::vector<PresetUpdate> updates;
  const Value* target = findRecord(records, id);
  if (!target) return updates;
  auto write = [&](const Value& record, bool value) {
    Value fieldsOut = Value::object();
    fieldsOut[std::string(fields.isDefault)] = value;
    updates.push_back({idText(record), std::move(fieldsOut)});
  };
  if (isTrue(member(*target, fields.isDefault))) {
    write(*target, false);
    return updates;
  }
  write(*target, true);
  // Clears each other marked record of this list type, so data holding several favourites ends up
  // with one. Comparing addresses works because findRecord returned a pointer into this same
  // vector.
  for (const auto& record : records)
    if (&record != target && ofListType(record, fields, listType) && isTrue(member(record, fields.isDefault)))
      write(record, false);
  return updates;
}

// Yields an update holding just the name, or nothing when the id is unknown, the name is blank or
// it hasn't changed.
std::optional<PresetUpdate> renameUpdate(PresetKind kind, const std::vector<Value>& records, std::string_view id,
                                         std::string_view name) {
  const PresetFields fields = presetFields(kind);
  const Value* target = findRecord(records, id);
  if (!target) return std::nullopt;
  const std::string trimmed = trim(name);
  // The comparison uses the trimmed name, so typing "A " over a stored "A" writes nothing.
  if (trimmed.empty() || trimmed == contentText(*target, fields.name)) return std::nullopt;
  Value updates = Value::object();
  updates[std::string(fields.name)] = trimmed;
  return PresetUpdate{idText(*target), std::move(updates)};
}

// Comparing the rewritten JSON ignores spacing: {"a": 1} equals {"a":1}. When either text can't be
// parsed, the raw texts have to match exactly.
bool sameContentText(std::string_view a, std::string_view b) {
  auto x = parseJson(a);
  auto y = parseJson(b);
  if (x && y) return toJsonText(*x) == toJsonText(*y);
  return a == b;
}

// Decides whether serialized should replace stored; no value means leave the record alone.
std::optional<std::string> presetContentToWrite(std::string_view stored, std::string_view serialized,
                                                bool storedReadable, bool userEdited) {
  if (sameContentText(stored, serialized)) return std::nullopt;
  // Stored text that can't be read is kept until the user edits something, so merely opening a
  // preset doesn't overwrite it. Empty stored text has nothing to lose and is written.
  if (!stored.empty() && !storedReadable && !userEdited) return std::nullopt;
  return std::string(serialized);
}

std::optional<std::string> viewContentToWrite(std::string_view stored, std::string_view serialized, bool userEdited) {
  return presetContentToWrite(stored, serialized, parseViewContent(stored).has_value(), userEdited);
}

// An empty parse result can mean either no filters or unreadable text, so this tells the two
// apart. A JSON array counts as readable, "[]" included, as does an object of the current version
// whose filters array is empty.
bool isReadableFilterContent(std::string_view stored) {
  if (!filters::parseFilterContent(stored).empty()) return true;
  auto json = parseJson(stored);
  if (!json) return false;
  if (json->is_array()) return true;
  const Value& entries = member(*json, "filters");
  return json->is_object() && numberOf(member(*json, "v")) == std::optional<double>(filters::kFilterContentVersion) &&
         entries.is_array() && entries.empty();
}

std::optional<std::string> filterContentToWrite(std::string_view stored, std::string_view serialized, bool userEdited) {
  return presetContentToWrite(stored, serialized, isReadableFilterContent(stored), userEdited);
}

Value toValue(const ViewState& state) { return toValue(ViewContent{state.columns, state.flags}); }

// Takes the columns and their order from the default view when it is an object, otherwise from the
// catalogue without its excluded columns.
ViewState viewStateFromDefault(const std::vector<Value>& catalogColumns, const Value& defaultView) {
  // A column may be given as plain text or as an object with a key, so "Id" and {"key":"Id"} name
  // the same one.
  auto keyOf = [](const Value& v) -> std::optional<std::string> {
    if (auto text = textOf(v)) return std::string(*text);
    if (auto text = textOf(member(v, "key"))) return std::string(*text);
    return std::nullopt;
  };
  auto columnWith = [&](std::string_view key) -> const Value* {
    for (const auto& column : catalogColumns)
      if (keyOf(column) == std::optional<std::string>(std::string(key))) return &column;
    return nullptr;
  };
  auto viewColumn = [](const std::string& key, const Value& column) {
    // The width comes from the catalogue column, even if the default view's entry has its own, and
    // the sort starts unset.
    return ViewColumn{key, numberOf(member(column, "width")), std::nullopt};
  };
  ViewState state;
  if (defaultView.is_object()) {
    const Value& keys = member(defaultView, "columns");
    // An object without a columns array gives no columns; it doesn't fall through to the catalogue
    // below.
    if (keys.is_array())
      for (const auto& entry : keys) {
        auto key = keyOf(entry);
        if (!key) continue;
        // Keys the catalogue doesn't know are dropped. The excluded mark isn't consulted on this
        // path, so a default view can show an excluded column.
        if (const Value* column = columnWith(*key)) state.columns.push_back(viewColumn(*key, *column));
      }
    state.flags.isCompact = isTrue(member(defaultView, "isCompact"));
    state.flags.isColored = isTrue(member(defaultView, "isColored"));
    state.flags.sidebarFilters = isTrue(member(defaultView, "sidebarFilters"));
    state.flags.showLocks = isTrue(member(defaultView, "showLocks"));
    return state;
  }
  for (const auto& column : catalogColumns) {
    auto key = keyOf(column);
    if (key && !isTrue(member(column, "excluded"))) state.columns.push_back(viewColumn(*key, column));
  }
  return state;
}

ActiveView resolveActiveView(const std::vector<Value>& savedViews, std::string_view selectedId,
                             const ViewState& fallback) {
  ActiveView fallbackView{std::string(DEFAULT_PRESET_ID), fallback, std::nullopt};
  // Choosing the built-in view must be settled before the search below, which would otherwise
  // replace it with a record marked IsDefault.
  if (selectedId == DEFAULT_PRESET_ID) return fallbackView;
  const Value* view = findRecord(savedViews, selectedId);
  if (!view)
    for (const auto& record : savedViews)
      if (isTrue(member(record, "IsDefault"))) {
        view = &record;
        break;
      }
  if (!view) return fallbackView;
  auto content = parseViewContent(contentText(*view, "Content"));
  // Unreadable content falls back completely, id included, whereas planningViewInForce keeps the
  // chosen id.
  if (!content) return fallbackView;
  ActiveView active{idText(*view), ViewState{content->columns, content->flags}, std::nullopt};
  if (auto filter = textOf(member(*view, "FilterPreferencesId"))) active.filterPreferencesId = std::string(*filter);
  return active;
}

// Tries the selected preset, then the one the view names, then the first marked DefaultFilter,
// then the built-in one. A view naming the built-in preset matches no record, so the search goes
// on to DefaultFilter.
ActiveFilterPreset resolveActiveFilterPreset(const std::vector<Value>& savedPresets, std::string_view selectedId,
                                             const std::optional<std::string>& viewPresetId, const Value& defaultContent) {
  ActiveFilterPreset fallback{std::string(DEFAULT_PRESET_ID), defaultContent};
  if (selectedId == DEFAULT_PRESET_ID) return fallback;
  const Value* preset = findRecord(savedPresets, selectedId);
  if (!preset && viewPresetId) preset = findRecord(savedPresets, *viewPresetId);
  if (!preset)
    for (const auto& record : savedPresets)
      if (isTrue(member(record, "DefaultFilter"))) {
        preset = &record;
        break;
      }
  if (!preset) return fallback;
  // The content is handed over as stored, without parsing. If it is missing the result holds null,
  // not defaultContent, because a preset was found.
  const Value& content = member(*preset, "Content");
  return {idText(*preset), isMissing(content) ? Value(nullptr) : content};
}

// One sort applies at a time, so the first column with a direction wins and later ones are
// ignored.
std::optional<SortState> sortFromColumns(const std::vector<ViewColumn>& columns) {
  for (const auto& column : columns)
    if (column.sortDirection) return SortState{column.key, *column.sortDirection};
  return std::nullopt;
}

}  // namespace vorlane::views
