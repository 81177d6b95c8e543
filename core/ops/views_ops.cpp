// Operations over stored list views and presets: content, merge, the preset rules and the
// view and filter preset a list opens with.
#include "vorlane/api/ops.hpp"
#include "vorlane/views/presets.hpp"
#include "vorlane/views/view_content.hpp"

namespace vorlane::api {
namespace views_ops {
namespace {

using views::PresetKind;

// Turns the zero-based index into the position a caller counts, so index 0 reads "argument 1" in
// the error messages.
std::string where(std::size_t index) { return "argument " + std::to_string(index + 1); }

// A missing or null list reads as empty, so optional lists need no check in the operations. Any
// other kind throws, and the elements themselves are copied unchecked.
std::vector<Value> listArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return {};
  if (!value.is_array()) throw ArgumentError{where(index) + " must be a list"};
  return std::vector<Value>(value.begin(), value.end());
}

// The match is exact and case-sensitive. There is no default kind: a wrong text throws instead of
// falling back to one of the two.
PresetKind kindArg(const Json& args, std::size_t index) {
  const std::string kind = stringArg(args, index);
  if (kind == "view") return PresetKind::View;
  if (kind == "filter") return PresetKind::Filter;
  throw ArgumentError{where(index) + " must be \"view\" or \"filter\""};
}

// Entries that are not texts are skipped without an error, so ["a", 3, null, "b"] gives "a" and
// "b". An argument that is not a list at all still throws, through listArg.
std::vector<std::string> idsArg(const Json& args, std::size_t index) {
  std::vector<std::string> ids;
  for (const auto& id : listArg(args, index))
    if (id.is_string()) ids.push_back(id.get<std::string>());
  return ids;
}

// Only the key is required: a value that is no object, or whose key is not a text, throws. The
// index is that of the whole argument, so the message names the list and not the failing column.
views::ViewColumn columnOf(const Json& value, std::size_t index) {
  if (!value.is_object() || !member(value, "key").is_string())
    throw ArgumentError{where(index) + " must hold columns {key, width?, sortDirection?}"};
  views::ViewColumn column;
  column.key = value["key"].get<std::string>();
  column.width = numberOf(member(value, "width"));
  const Value& sort = member(value, "sortDirection");
  // A direction of another kind leaves the column unsorted instead of failing. The text is taken
  // as it is, without a check against ASC or DESC.
  if (sort.is_string()) column.sortDirection = sort.get<std::string>();
  return column;
}

std::vector<views::ViewColumn> columnsArg(const Json& args, std::size_t index) {
  std::vector<views::ViewColumn> columns;
  for (const auto& value : listArg(args, index)) columns.push_back(columnOf(value, index));
  return columns;
}

// Reads four arguments in a row, starting at first: with first = 1 these are arguments 1 to 4,
// counted from zero. Only a real true sets a flag; absent, null, 1 or "true" all read as false.
views::ViewFlags flagsArg(const Json& args, std::size_t first) {
  auto flag = [&](std::size_t i) {
    const Json& v = optionalArg(args, i);
    return v.is_boolean() && v.get<bool>();
  };
  // The flags are filled by position, in the order isCompact, isColored, sidebarFilters,
  // showLocks. stateArg fills them in the same order, so a reordering of the struct's fields must
  // be followed in both places.
  return {flag(first), flag(first + 1), flag(first + 2), flag(first + 3)};
}

// A view state {columns, isCompact, isColored, sidebarFilters, showLocks}.
views::ViewState stateArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  views::ViewState state;
  // Without a state the caller gets the default-built one, which serves as an empty fallback in
  // resolveActiveView.
  if (value.is_null()) return state;
  if (!value.is_object()) throw ArgumentError{where(index) + " must be a view state"};
  const Value& columns = member(value, "columns");
  // A columns member that is absent or no list leaves the state without columns, but a malformed
  // column inside a list throws through columnOf.
  if (columns.is_array())
    for (const auto& column : columns) state.columns.push_back(columnOf(column, index));
  // Same rule as in flagsArg: nothing but a real true switches a flag on, and a missing member
  // reads as false.
  auto flag = [&](const char* name) { return strictEquals(member(value, name), Value(true)); };
  state.flags = {flag("isCompact"), flag("isColored"), flag("sidebarFilters"), flag("showLocks")};
  return state;
}

// Keeps the order of the updates. With nothing to change the result is an empty list, not null.
Json updatesJson(const std::vector<views::PresetUpdate>& updates) {
  Json out = Json::array();
  for (const auto& update : updates) out.push_back(Json{{"id", update.id}, {"updates", update.updates}});
  return out;
}

Json maybeText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// The lambdas turn JSON into typed arguments, call one views function and turn its result back.
// Wrong arguments leave as a thrown ArgumentError, not through the returned Result. The argument
// order of an operation need not be that of the function behind it, so check both when editing a
// row.
const OpRegistrar registrar{
    {"parseViewContent", "(text?: string | null) => ViewState | null",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& text = optionalArg(args, 0);
       // Anything but a text gives null here, with no error, the same answer as for a text that
       // parseViewContent yields no content for.
       if (!text.is_string()) return Json(nullptr);
       auto content = views::parseViewContent(text.get<std::string>());
       return content ? views::toValue(*content) : Json(nullptr);
     }},
    {"serializeViewContent",
     "(columns: readonly ViewColumn[], isCompact?: boolean, isColored?: boolean, sidebarFilters?: boolean, "
     "showLocks?: boolean) => string",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(views::serializeViewContent(columnsArg(args, 0), flagsArg(args, 1)));
     }},
    {"serializeViewColumns",
     "(definitions: readonly ColumnDefinitionLike[], isCompact?: boolean, isColored?: boolean, "
     "sidebarFilters?: boolean, showLocks?: boolean) => string",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(views::serializeViewColumns(listArg(args, 0), flagsArg(args, 1)));
     }},
    {"mergeViewColumns",
     "(stored: readonly ViewColumn[], definitions?: readonly ColumnDefinitionLike[] | null) => MergedViewColumn[]",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(views::mergeViewColumns(columnsArg(args, 0), listArg(args, 1)));
     }},
    {"splitRelationalColumns", "(columns?: readonly ColumnDefinitionLike[] | null) => RelationalColumnSplit",
     [](Session&, const Json& args) -> Result<Json> {
       const auto split = views::splitRelationalColumns(listArg(args, 0));
       Json groups = Json::object();
       // The groups become one object keyed by path, with the list of columns of that path as its
       // value.
       for (const auto& [path, columns] : split.relationalGroups) groups[path] = columns;
       return Json{{"mainColumns", split.mainColumns}, {"relationalGroups", groups}};
     }},
    {"withColumnSort", "(columns: readonly ViewColumn[], key: string, direction: 'ASC' | 'DESC') => ViewColumn[]",
     [](Session&, const Json& args) -> Result<Json> {
       const auto columns = views::withColumnSort(columnsArg(args, 0), stringArg(args, 1), stringArg(args, 2));
       // The sorted columns are wrapped in a content with default flags just to reuse its
       // conversion to JSON; the flags are then dropped and the column list alone is returned.
       return views::toValue(views::ViewContent{columns, {}})["columns"];
     }},
    {"listPresets",
     "(kind: PresetKind, records: readonly EntityRecord[], listType: string, deletedIds?: readonly string[] | null) "
     "=> ViewPreset[]",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(views::listPresets(kindArg(args, 0), listArg(args, 1), stringArg(args, 2), idsArg(args, 3)));
     }},
    {"newPresetName", "(kind: PresetKind, records: readonly EntityRecord[], listType: string) => string",
     [](Session&, const Json& args) -> Result<Json> {
       // The operation takes the kind first, as the other preset operations do, while
       // newPresetName takes it last; hence the indexes 1, 2, 0.
       return Json(views::newPresetName(listArg(args, 1), stringArg(args, 2), kindArg(args, 0)));
     }},
    {"toggleFavoriteUpdates",
     "(kind: PresetKind, records: readonly EntityRecord[], listType: string, id: string) => PresetUpdate[]",
     [](Session&, const Json& args) -> Result<Json> {
       return updatesJson(views::toggleFavoriteUpdates(kindArg(args, 0), listArg(args, 1), stringArg(args, 2),
                                                       stringArg(args, 3)));
     }},
    {"renameUpdate",
     "(kind: PresetKind, records: readonly EntityRecord[], id: string, name: string) => PresetUpdate | null",
     [](Session&, const Json& args) -> Result<Json> {
       auto update = views::renameUpdate(kindArg(args, 0), listArg(args, 1), stringArg(args, 2), stringArg(args, 3));
       // No update is answered with null. An update is returned as a single object, not as the
       // list that toggleFavoriteUpdates gives.
       if (!update) return Json(nullptr);
       return Json{{"id", update->id}, {"updates", update->updates}};
     }},
    {"presetContentToWrite",
     "(stored: string, serialized: string, storedReadable: boolean, userEdited?: boolean | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& readable = arg(args, 2);
       // This flag has no default: a missing or non-boolean value is refused, whereas userEdited
       // may be left out and then counts as false.
       if (!readable.is_boolean()) throw ArgumentError{"argument 3 must be a boolean"};
       const Json& edited = optionalArg(args, 3);
       return maybeText(views::presetContentToWrite(stringArg(args, 0), stringArg(args, 1), readable.get<bool>(),
                                                    edited.is_boolean() && edited.get<bool>()));
     }},
    {"viewContentToWrite", "(stored: string, serialized: string, userEdited?: boolean | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& edited = optionalArg(args, 2);
       return maybeText(
           views::viewContentToWrite(stringArg(args, 0), stringArg(args, 1), edited.is_boolean() && edited.get<bool>()));
     }},
    {"filterContentToWrite", "(stored: string, serialized: string, userEdited?: boolean | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& edited = optionalArg(args, 2);
       return maybeText(
           views::filterContentToWrite(stringArg(args, 0), stringArg(args, 1), edited.is_boolean() && edited.get<bool>()));
     }},
    {"viewStateFromDefault",
     "(catalogColumns?: readonly ColumnDefinitionLike[] | null, defaultView?: DefaultView | null) => ViewState",
     [](Session&, const Json& args) -> Result<Json> {
       return views::toValue(views::viewStateFromDefault(listArg(args, 0), optionalArg(args, 1)));
     }},
    {"resolveActiveView",
     "(savedViews: readonly EntityRecord[], selectedId: string | null, fallback?: ViewState | null) => ActiveView",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& selected = optionalArg(args, 1);
       // A selection that is null, absent or not a text is passed on as the empty text. The
       // fallback state may be left out too and is then the default-built one.
       const auto view = views::resolveActiveView(listArg(args, 0), selected.is_string() ? selected.get<std::string>() : "",
                                                  stateArg(args, 2));
       return Json{{"viewId", view.viewId},
                   {"state", views::toValue(view.state)},
                   {"filterPreferencesId", maybeText(view.filterPreferencesId)}};
     }},
    {"resolveActiveFilterPreset",
     "(savedPresets: readonly EntityRecord[], selectedId: string | null, viewPresetId: string | null, "
     "defaultContent?: string | null) => ActiveFilterPreset",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& selected = optionalArg(args, 1);
       const Json& viewPreset = optionalArg(args, 2);
       // The view's preset id stays optional, so "no id" and an empty id remain different to the
       // resolver. The selected id does not keep that difference: both reach it as the empty text.
       std::optional<std::string> viewPresetId;
       if (viewPreset.is_string()) viewPresetId = viewPreset.get<std::string>();
       const auto preset = views::resolveActiveFilterPreset(
           listArg(args, 0), selected.is_string() ? selected.get<std::string>() : "", viewPresetId, optionalArg(args, 3));
       return Json{{"filterId", preset.filterId}, {"content", preset.content}};
     }},
    {"sortFromColumns", "(columns?: readonly ViewColumn[] | null) => SortState | null",
     [](Session&, const Json& args) -> Result<Json> {
       auto sort = views::sortFromColumns(columnsArg(args, 0));
       // Null stands for columns that yield no sort, which includes an absent list, since
       // columnsArg reads that as empty.
       if (!sort) return Json(nullptr);
       return Json{{"field", sort->field}, {"direction", sort->direction}};
     }},
};

}  // namespace
}  // namespace views_ops
}  // namespace vorlane::api
