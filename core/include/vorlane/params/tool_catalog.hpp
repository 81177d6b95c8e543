// The tools page's catalogue of database-wide batch operations: each tool's section, server
// use case, route, whether it sends its form, its parameters with their defaults, and what
// the page does with a form before and after the call. The catalogue is data
// (core/data/tools.json); labels come from the caller, in the user's language.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::params {

// The tools (37): {key, section, uca, destructive, route?, body?, params?, panel?}.
const Value& toolCatalog();
// The sections in tree order.
const std::vector<std::string>& toolSections();
// A tool, or nullptr for an unknown key.
const Value* findTool(std::string_view key);

struct ToolRoute {
  std::string route;  // under the business API root
  bool body;          // whether the form values are sent as the JSON body
};
// The server call of a tool; none for an unknown key or a tool drawn by its own panel.
std::optional<ToolRoute> toolRoute(std::string_view key);

// A fresh form: the parameters that have a default.
Value toolDefaults(const Value& tool);
// The keys of the required parameters missing from the form (absent, blank text, empty list).
std::vector<std::string> missingToolParams(const Value& tool, const Value& values);
// The body a tool's call sends: its parameters' values without the cleared ones (null, blank
// text, empty list); undefined for a tool that sends no body.
Value toolRequestBody(const Value& tool, const Value& values);
// The report of a finished tool: one line per entity by `lineTemplate` ({{entity}},
// {{created}}, {{updated}}, {{deleted}}, {{ignored}}), then an empty line and the warnings.
std::string toolReportText(const Value& report, std::string_view lineTemplate);

// The tree for a search: [{section, tools: [keys]}] in section order, each section's matching
// tools sorted by label as French text sorts; sections without a match left out. `labels` =
// {tools: {key: {label, description}}, sections: {key: label}}; a tool matches when its
// label, description or section label contains the lower-cased, trimmed text.
Value toolTree(std::string_view search, const Value& labels);

}  // namespace vorlane::params
