// The stored content of a list view (the JSON text of a UserListPreferences record): the
// visible columns in order with their widths and the one sort, and four display flags.
// Written as version 2; the two older forms (a bare array of columns, or {columns,
// isCompact}) are still read.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::views {

inline constexpr int VIEW_CONTENT_VERSION = 2;

struct ViewColumn {
  std::string key;
  std::optional<double> width;
  std::optional<std::string> sortDirection;  // "ASC" or "DESC"
};

struct ViewFlags {
  bool isCompact = false;
  bool isColored = false;
  bool sidebarFilters = false;
  bool showLocks = false;
};

struct ViewContent {
  std::vector<ViewColumn> columns;
  ViewFlags flags;
};

// Nothing for empty text, text that is not JSON, or JSON of no known form.
std::optional<ViewContent> parseViewContent(std::string_view text);
// Version 2 with all four flags; each column as {key, width?, sort?}.
std::string serializeViewContent(const std::vector<ViewColumn>& columns, const ViewFlags& flags);
// The same from column definitions (their key, width and sortDirection).
std::string serializeViewColumns(const std::vector<Value>& definitions, const ViewFlags& flags);

Value toValue(const ViewContent& content);  // the in-memory form {columns:[{key,width,sortDirection}], flags}

// The stored columns that still have a definition, in stored order, each as its definition
// with visible true, the stored width (else the definition's) and the stored sort; then every
// other definition in definition order with visible false.
std::vector<Value> mergeViewColumns(const std::vector<ViewColumn>& stored, const std::vector<Value>& definitions);

// Columns of the listed entity (key without a dot), and per relation path ("siteClient.site"
// for "siteClient.site.City") the columns of that path, groups in first-seen order.
struct RelationalSplit {
  std::vector<Value> mainColumns;
  std::vector<std::pair<std::string, std::vector<Value>>> relationalGroups;
};
RelationalSplit splitRelationalColumns(const std::vector<Value>& columns);

// A column's sort set by the views tab: the column takes the direction, or loses it when it
// already had it; every other column loses its sort.
std::vector<ViewColumn> withColumnSort(std::vector<ViewColumn> columns, std::string_view key, std::string_view direction);

}  // namespace vorlane::views
