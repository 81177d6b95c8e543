// Reading, writing and merging stored list views.
#include "vorlane/views/view_content.hpp"

namespace vorlane::views {
namespace {

// The match is exact: "asc" fails and makes readViewContentVersion2 refuse the whole text.
bool isSort(const Value& v) {
  auto text = textOf(v);
  return text && (*text == "ASC" || *text == "DESC");
}

// Version 2 holds only when every member has its type; otherwise the older reading applies.
std::optional<ViewContent> readViewContentVersion2(const Value& json) {
  if (!json.is_object()) return std::nullopt;
  auto version = numberOf(member(json, "v"));
  if (!version || *version != VIEW_CONTENT_VERSION) return std::nullopt;
  const Value& columns = member(json, "columns");
  if (!columns.is_array()) return std::nullopt;
  ViewContent content;
  for (const auto& column : columns) {
    if (!column.is_object() || !member(column, "key").is_string()) return std::nullopt;
    ViewColumn out;
    out.key = column["key"].get<std::string>();
    const Value& width = member(column, "width");
    // An absent width is fine and stays unset, but one that isn't a number rejects the whole view,
    // not just this column.
    if (!isUndefined(width)) {
      if (!width.is_number()) return std::nullopt;
      out.width = *numberOf(width);
    }
    const Value& sort = member(column, "sort");
    if (!isUndefined(sort)) {
      if (!isSort(sort)) return std::nullopt;
      out.sortDirection = std::string(*textOf(sort));
    }
    content.columns.push_back(std::move(out));
  }
  // Pairs each stored name with its member so one loop can check them alike. An absent flag keeps
  // its default; one that isn't a boolean rejects the version 2 reading.
  const std::pair<const char*, bool ViewFlags::*> flags[] = {{"isCompact", &ViewFlags::isCompact},
                                                             {"isColored", &ViewFlags::isColored},
                                                             {"sidebarFilters", &ViewFlags::sidebarFilters},
                                                             {"showLocks", &ViewFlags::showLocks}};
  for (const auto& [name, field] : flags) {
    const Value& flag = member(json, name);
    if (isUndefined(flag)) continue;
    if (!flag.is_boolean()) return std::nullopt;
    content.flags.*field = flag.get<bool>();
  }
  return content;
}

// Older columns keep their own members (key, width, sortDirection); a column with no text key
// names nothing a table could show.
std::vector<ViewColumn> legacyColumns(const Value& columns) {
  std::vector<ViewColumn> out;
  for (const auto& column : columns) {
    if (!member(column, "key").is_string()) continue;
    ViewColumn c;
    c.key = column["key"].get<std::string>();
    c.width = numberOf(member(column, "width"));
    // The direction is taken as it stands, without the isSort test that version 2 applies.
    if (auto sort = textOf(member(column, "sortDirection"))) c.sortDirection = std::string(*sort);
    out.push_back(std::move(c));
  }
  return out;
}

// The caller names the sort member: "sort" in stored text, "sortDirection" in the form toValue
// returns. Unset values are left out, since a null width or sort would fail the version 2 checks.
Value columnValue(const ViewColumn& column, const char* sortName) {
  Value out = Value::object();
  out["key"] = column.key;
  if (column.width) out["width"] = *column.width;
  if (column.sortDirection) out[sortName] = *column.sortDirection;
  return out;
}

// Keys that aren't text are converted, so merging and splitting can work on strings throughout.
std::string keyOf(const Value& definition) {
  const Value& key = member(definition, "key");
  if (auto text = textOf(key)) return std::string(*text);
  return toText(key);
}

}  // namespace

// Accepts a version 2 object, a bare array of columns or an object with a columns array. "[]" is a
// readable view without columns, whereas empty text and broken JSON give no value.
std::optional<ViewContent> parseViewContent(std::string_view text) {
  if (text.empty()) return std::nullopt;
  auto json = parseJson(text);
  if (!json) return std::nullopt;
  // This has to come first: the older reading would accept the same object but lose its sorts,
  // which it expects under sortDirection, and the flags other than isCompact.
  if (auto content = readViewContentVersion2(*json)) return content;
  if (json->is_array()) return ViewContent{legacyColumns(*json), {}};
  if (json->is_object() && member(*json, "columns").is_array()) {
    ViewContent content{legacyColumns((*json)["columns"]), {}};
    content.flags.isCompact = strictEquals(member(*json, "isCompact"), Value(true));
    return content;
  }
  return std::nullopt;
}

// Writes the form readViewContentVersion2 reads. Directions must be ASC or DESC for that reader to
// accept the text again.
std::string serializeViewContent(const std::vector<ViewColumn>& columns, const ViewFlags& flags) {
  Value out = Value::object();
  out["v"] = VIEW_CONTENT_VERSION;
  out["columns"] = Value::array();
  for (const auto& column : columns) out["columns"].push_back(columnValue(column, "sort"));
  out["isCompact"] = flags.isCompact;
  out["isColored"] = flags.isColored;
  out["sidebarFilters"] = flags.sidebarFilters;
  out["showLocks"] = flags.showLocks;
  return toJsonText(out);
}

// Stores the definitions in the order given. Their visible member isn't looked at, so hidden
// columns that are passed in are stored too.
std::string serializeViewColumns(const std::vector<Value>& definitions, const ViewFlags& flags) {
  std::vector<ViewColumn> columns;
  for (const auto& definition : definitions) {
    ViewColumn column;
    column.key = keyOf(definition);
    column.width = numberOf(member(definition, "width"));
    if (auto sort = textOf(member(definition, "sortDirection"))) column.sortDirection = std::string(*sort);
    columns.push_back(std::move(column));
  }
  return serializeViewContent(columns, flags);
}

Value toValue(const ViewContent& content) {
  Value out = Value::object();
  out["columns"] = Value::array();
  for (const auto& column : content.columns) out["columns"].push_back(columnValue(column, "sortDirection"));
  out["isCompact"] = content.flags.isCompact;
  out["isColored"] = content.flags.isColored;
  out["sidebarFilters"] = content.flags.sidebarFilters;
  out["showLocks"] = content.flags.showLocks;
  return out;
}

// Puts the stored columns first, in their stored order and visible, then the remaining definitions
// as hidden. Stored B, X, A with definitions A, B, C gives B and A visible and C hidden; X has no
// definition and is dropped.
std::vector<Value> mergeViewColumns(const std::vector<ViewColumn>& stored, const std::vector<Value>& definitions) {
  std::map<std::string, std::size_t, std::less<>> byKey;
  // emplace keeps the first index for a repeated key, so later definitions with that key end up
  // hidden.
  for (std::size_t i = 0; i < definitions.size(); ++i) byKey.emplace(keyOf(definitions[i]), i);
  std::vector<bool> used(definitions.size(), false);
  std::vector<Value> out;
  for (const auto& column : stored) {
    auto it = byKey.find(column.key);
    // The used test also drops a column stored twice, so a definition appears once in the result.
    if (it == byKey.end() || used[it->second]) continue;
    used[it->second] = true;
    Value merged = definitions[it->second];
    setMember(merged, "visible", true);
    if (column.width) setMember(merged, "width", *column.width);
    // Set even when nothing is stored, so the definition's own sort doesn't survive. The width
    // differs: without a stored one, the definition's remains.
    setMember(merged, "sortDirection", column.sortDirection ? Value(*column.sortDirection) : undefinedValue());
    out.push_back(std::move(merged));
  }
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    if (used[i]) continue;
    Value hidden = definitions[i];
    setMember(hidden, "visible", false);
    out.push_back(std::move(hidden));
  }
  return out;
}

// Splits at the last dot: siteClient.site.Name goes to the group siteClient.site, and a key
// without a dot is a main column. Groups keep the order in which their paths first appear.
RelationalSplit splitRelationalColumns(const std::vector<Value>& columns) {
  RelationalSplit split;
  for (const auto& column : columns) {
    const std::string key = keyOf(column);
    const auto dot = key.rfind('.');
    if (dot == std::string::npos) {
      split.mainColumns.push_back(column);
      continue;
    }
    const std::string path = key.substr(0, dot);
    auto group = split.relationalGroups.begin();
    while (group != split.relationalGroups.end() && group->first != path) ++group;
    if (group == split.relationalGroups.end()) {
      split.relationalGroups.emplace_back(path, std::vector<Value>{});
      // The search left group at the end, so it must be pointed at the entry just added before the
      // column is pushed.
      group = std::prev(split.relationalGroups.end());
    }
    group->second.push_back(column);
  }
  return split;
}

// Keeps at most one sorted key. With A sorted ASC, asking for A ASC again clears it, A DESC
// switches it, and B ASC clears A and sorts B. A key that matches no column clears the existing
// sorts.
std::vector<ViewColumn> withColumnSort(std::vector<ViewColumn> columns, std::string_view key, std::string_view direction) {
  for (auto& column : columns) {
    if (column.key != key) {
      column.sortDirection.reset();
      continue;
    }
    if (column.sortDirection && *column.sortDirection == direction) column.sortDirection.reset();
    else column.sortDirection = std::string(direction);
  }
  return columns;
}

}  // namespace vorlane::views
