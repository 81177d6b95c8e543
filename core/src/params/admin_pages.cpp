// The parameter page's rows and the tools catalogue, read once from the checked data text,
// and what the two pages compute over them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "vorlane/labels/labels.hpp"
#include "vorlane/labels/translations.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/params/parameter_page.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/params/tool_catalog.hpp"

namespace vorlane::params {
namespace internal {
std::string_view adminPagesDataText();
}  // namespace internal

namespace {

// What both pages read, filled once by tables() and constant afterwards, so references and
// positions into it stay good for the rest of the program.
struct Tables {
  Value descriptors, sections, referenceTables, registry;
  // Names of the parameters that other rows' visibleWhen refers to, each once, in order of first
  // appearance.
  std::vector<std::string> visibilityKeys;
  Value tools;
  std::vector<std::string> toolSections;
  // Tool key to its position in tools, for findTool.
  std::unordered_map<std::string, std::size_t> toolIndex;
};

// The static is built on the first call, by one thread while others wait; later calls return the
// same object.
const Tables& tables() {
  static const Tables loaded = [] {
    Tables t;
    // The text was checked when it was generated; a parse failure here is a build fault.
    const std::string_view text = internal::adminPagesDataText();
    Value data = Value::parse(text.begin(), text.end());
    Value& page = data["parameterPage"];
    // Moved out rather than copied, so the loop below must read t.descriptors: page no longer
    // holds the rows.
    t.descriptors = std::move(page["descriptors"]);
    t.sections = std::move(page["sections"]);
    t.referenceTables = Value::array();
    t.registry = Value::array();
    for (const Value& row : t.descriptors) {
      // A reference table keeps its full row in descriptors, but enters referenceTables with its
      // name, entity and filter only, and does not enter the registry.
      if (row.value("control", "") == "reference-table") {
        Value ref = Value::object();
        ref["name"] = row["name"];
        ref["entity"] = row["entity"];
        if (row.contains("tableFilter")) ref["tableFilter"] = row["tableFilter"];
        t.referenceTables.push_back(std::move(ref));
        continue;
      }
      // Copied, since descriptors keeps every row. The registry's order is the row numbering that
      // ParameterSearchIndex and parameterPageView share.
      t.registry.push_back(row);
      if (row.contains("visibleWhen")) {
        std::string key = row["visibleWhen"]["param"].get<std::string>();
        if (std::find(t.visibilityKeys.begin(), t.visibilityKeys.end(), key) == t.visibilityKeys.end())
          t.visibilityKeys.push_back(std::move(key));
      }
    }
    // One last row stands for all the reference tables left out above. It has no visibleWhen, so
    // isRowVisible keeps it whatever the values are.
    t.registry.push_back(Value{{"name", "referenceTablesPanel"}, {"section", "tablesReference"},
                               {"subsection", "tablesReference"}, {"control", "reference-tables-panel"}, {"fullWidth", true}});
    Value& tools = data["tools"];
    t.tools = std::move(tools["tools"]);
    for (const Value& s : tools["sections"]) t.toolSections.push_back(s.get<std::string>());
    // Must follow the move into t.tools, whose positions it records. For a key present twice,
    // emplace keeps the first tool.
    for (std::size_t i = 0; i < t.tools.size(); ++i) t.toolIndex.emplace(t.tools[i]["key"].get<std::string>(), i);
    return t;
  }();
  return loaded;
}

// Gives a shared undefined value when v is not an object or lacks the key, so lookups can be
// chained without a test at each step. Otherwise the reference points into v and lasts no longer
// than v does.
const Value& member(const Value& v, std::string_view key) {
  static const Value none = undefinedValue();
  if (!v.is_object()) return none;
  auto it = v.find(key);
  return it == v.end() ? none : *it;
}

// An absent member, one of another kind and an empty text all come back as "", so use member()
// where the difference matters.
std::string textMember(const Value& v, std::string_view key) {
  const Value& m = member(v, key);
  return m.is_string() ? m.get<std::string>() : std::string();
}

// The search's case folding: both sides upper-cased the one way in both runtimes.
std::string folded(std::string_view text) { return rules::toUpperCase(text); }

// Both sides must already have gone through folded(). An empty query is found in every text, which
// is why callers test for it first.
bool contains(const std::string& foldedText, const std::string& foldedQuery) {
  return foldedText.find(foldedQuery) != std::string::npos;
}

// A number's text as the page writes it (JavaScript's String(n) for the numbers a field holds).
std::string numberText(double n) {
  // Below 1e15 a whole double is exact, so it is printed in full, without a point or an exponent.
  if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", n);
    // Negative zero passes the test above and prints as "-0"; it is written as plain zero.
    return buffer == std::string("-0") ? "0" : buffer;
  }
  // Tries more digits until the text reads back as n: 12.5 gives 1e+01, then 12, then 12.5, which
  // is kept.
  for (int digits = 1; digits <= 17; ++digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, n);
    if (std::strtod(buffer, nullptr) == n) return buffer;
  }
  // Seventeen digits read back for any finite double, so only NaN, which equals nothing, gets
  // here.
  return std::to_string(n);
}

// A French sort key: letters first (accents and case set aside), then accents, then case.
struct SortKey {
  std::string base, accented, raw;
};
// Decomposing splits each accented letter into a letter and its marks, and the marks are then
// dropped: "Été" has base "ETE", accented "ÉTÉ" and raw "Été".
SortKey sortKey(std::string_view text) {
  SortKey key{folded(rules::removeCombiningMarks(rules::toNfd(text))), folded(text), std::string(text)};
  return key;
}
// Each level decides only when the one before ties: "cote" and "côte" share the base COTE, so the
// accented form puts "cote" first, while "coter" comes after both on its base.
bool sortsBefore(const SortKey& a, const SortKey& b) {
  if (a.base != b.base) return a.base < b.base;
  if (a.accented != b.accented) return a.accented < b.accented;
  return a.raw > b.raw;  // lower case first
}

// Only the boolean true counts; the text "true" or the number 1 does not.
bool isTrue(const Value& v) { return v.is_boolean() && v.get<bool>(); }

// Tells whether a field counts as left empty: nothing, null, blank text or an empty list. False
// and 0 are real answers and do not count as empty, so a required parameter may hold them.
bool clearedValue(const Value& v) {
  if (isUndefined(v) || v.is_null()) return true;
  if (v.is_string()) return rules::trimText(v.get<std::string>()).empty();
  if (v.is_array()) return v.empty();
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The parameter page

const Value& parameterDescriptors() { return tables().descriptors; }
const Value& parameterSections() { return tables().sections; }
const Value& referenceTableDescriptors() { return tables().referenceTables; }
const Value& parameterRegistry() { return tables().registry; }
const std::vector<std::string>& visibilityParamKeys() { return tables().visibilityKeys; }

// A row without a visibleWhen object is shown. Otherwise the parameter it names must hold the
// expected value among typedValues.
bool isRowVisible(const Value& row, const Value& typedValues) {
  const Value& when = member(row, "visibleWhen");
  if (!when.is_object()) return true;
  const Value& value = member(typedValues, textMember(when, "param"));
  const Value& expected = member(when, "equals");
  // Tested before the comparison, so a parameter with no value hides the row whatever value is
  // expected.
  if (isUndefined(value) || value.is_null()) return false;
  // Strict equality: the same kind of value and the same value (3 and 3.0 are one number).
  if (value.is_number() && expected.is_number()) return value.get<double>() == expected.get<double>();
  return value.type() == expected.type() && value == expected;
}

// Folds the four searchable texts of each registry row once, so that a search only has to fold its
// query. Entry i belongs to registry row i, so an entry is added for each row, even when labels
// are missing: those become empty texts, which match no query but an empty one.
ParameterSearchIndex::ParameterSearchIndex(const Value& labels) {
  const Value& rowLabels = member(labels, "rows");
  const Value& sectionLabels = member(labels, "sections");
  const Value& subsectionLabels = member(labels, "subsections");
  const Value& registry = parameterRegistry();
  rows_.reserve(registry.size());
  for (const Value& row : registry) {
    const std::string name = textMember(row, "name");
    const std::string section = textMember(row, "section");
    // The same "section/subsection" key that parameterPageView counts under.
    const std::string place = section + "/" + textMember(row, "subsection");
    rows_.push_back({folded(textMember(rowLabels, name)), folded(name), folded(textMember(sectionLabels, section)),
                     folded(textMember(subsectionLabels, place))});
  }
}

// The query must already be folded. It has to be found whole within one of the row's texts; words
// spread over the label and the section do not add up to a match. A position past the end matches
// nothing.
bool ParameterSearchIndex::matches(std::size_t index, const std::string& foldedQuery) const {
  if (index >= rows_.size()) return false;
  for (const std::string& text : rows_[index])
    if (contains(text, foldedQuery)) return true;
  return false;
}

// Works out which rows to show and how many fall in each section and subsection. The index must
// come from the same registry, as it is asked by row position.
Value parameterPageView(const Value& typedValues, std::string_view search, const ParameterSearchIndex& index) {
  const std::string query = folded(rules::trimText(search));
  Value rows = Value::array();
  Value sections = Value::object();
  Value subsections = Value::object();
  const Value& registry = parameterRegistry();
  for (std::size_t i = 0; i < registry.size(); ++i) {
    const Value& row = registry[i];
    if (!isRowVisible(row, typedValues)) continue;
    // With a blank search the index is not consulted and visibility alone decides.
    if (!query.empty() && !index.matches(i, query)) continue;
    const std::string section = textMember(row, "section");
    const std::string place = section + "/" + textMember(row, "subsection");
    // The result holds registry positions, not the rows themselves.
    rows.push_back(i);
    // Counts start at 0 on a section's first kept row, so a section with no row left is absent
    // from the result rather than present with 0.
    sections[section] = sections.value(section, 0) + 1;
    subsections[place] = subsections.value(place, 0) + 1;
  }
  return Value{{"rows", std::move(rows)}, {"sections", std::move(sections)}, {"subsections", std::move(subsections)}};
}

// Builds a whole index for this one call; to search repeatedly with the same labels, keep an index
// and use the overload above.
Value parameterPageView(const Value& typedValues, std::string_view search, const Value& labels) {
  return parameterPageView(typedValues, search, ParameterSearchIndex(labels));
}

// A record without text, or with blank text, reads as undefined for every kind of control, before
// any typing is tried.
Value parameterRowValue(const Value& row, const Value& record) {
  if (!record.is_object()) return undefinedValue();
  const Value& text = member(record, "Value");
  if (!text.is_string() || rules::trimText(text.get<std::string>()).empty()) return undefinedValue();
  if (textMember(row, "control") == "select") {
    // A store's record id or an option's value: the text itself, whatever the record's type.
    return member(row, "storeName").is_string() ? Value(rules::trimText(text.get<std::string>())) : text;
  }
  return typedParameterValue(record);
}

// Turns an edited value into the list of parameter changes to save, with each value as text: false
// becomes "false", 12.5 becomes "12.5", and null or undefined becomes "", which parameterRowValue
// reads back as undefined.
Value parameterRowWrite(const Value& row, const Value& value) {
  std::string written;
  if (isUndefined(value) || value.is_null()) written = "";
  else if (value.is_boolean()) written = value.get<bool>() ? "true" : "false";
  else if (value.is_number()) written = numberText(value.get<double>());
  else if (value.is_string()) written = value.get<std::string>();
  else written = toText(value);
  Value changes = Value::array();
  changes.push_back(Value{{"name", textMember(row, "name")}, {"value", written}});
  // A rich text can name a second parameter that holds its text without HTML. Both changes leave
  // in one list, so the two are derived from the same value.
  if (textMember(row, "control") == "richtext") {
    const std::string plain = textMember(row, "plainTextKey");
    if (!plain.empty()) changes.push_back(Value{{"name", plain}, {"value", rules::stripHtml(written)}});
  }
  return changes;
}

const std::vector<std::string>& deviceDesignationChoices() {
  static const std::vector<std::string> fields{"DeviceBrandId", "DeviceTypeId", "DeviceCategoryId", "Power", "SerialNumber", "Location"};
  return fields;
}

// Reads a comma-separated pattern, keeping its order and dropping unknown and repeated names:
// "Power, Other,Power,Location" gives Power and Location.
std::vector<std::string> deviceDesignationFields(std::string_view pattern) {
  std::vector<std::string> out;
  const auto& known = deviceDesignationChoices();
  std::size_t start = 0;
  // An empty pattern or one ending in a comma makes a last pass with start at the end; its empty
  // name is not a known field and is dropped.
  while (start <= pattern.size()) {
    const auto comma = pattern.find(',', start);
    const std::string name = rules::trimText(pattern.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (std::find(known.begin(), known.end(), name) != known.end() && std::find(out.begin(), out.end(), name) == out.end())
      out.push_back(name);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

std::string deviceDesignationText(std::string_view pattern, std::string_view placeholder) {
  const auto fields = deviceDesignationFields(pattern);
  // Decided on the fields kept, so a pattern made only of unknown names shows the placeholder too.
  if (fields.empty()) return std::string(placeholder);
  std::string out;
  for (const auto& field : fields) {
    if (!out.empty()) out += "  \u203a  ";
    out += labels::getFieldLabel("device", field);
  }
  return out;
}

const std::vector<InfoLabelColumn>& infoLabelColumns() {
  static const std::vector<InfoLabelColumn> columns{{"Client", 5}, {"Device", 15}, {"Installer", 15}};
  return columns;
}

// ---------------------------------------------------------------------------------------
// The tools page

const Value& toolCatalog() { return tables().tools; }
const std::vector<std::string>& toolSections() { return tables().toolSections; }

// Null for an unknown key; otherwise a pointer into the static catalogue, which callers need not
// copy or free.
const Value* findTool(std::string_view key) {
  const auto& index = tables().toolIndex;
  auto it = index.find(std::string(key));
  return it == index.end() ? nullptr : &tables().tools[it->second];
}

// Empty both for an unknown tool and for one whose route is not a text, so callers cannot tell the
// two apart.
std::optional<ToolRoute> toolRoute(std::string_view key) {
  const Value* tool = findTool(key);
  if (!tool || !member(*tool, "route").is_string()) return std::nullopt;
  return ToolRoute{textMember(*tool, "route"), isTrue(member(*tool, "body"))};
}

// Parameters without a default get no entry, and missingToolParams then reports those that are
// required.
Value toolDefaults(const Value& tool) {
  Value values = Value::object();
  const Value& params = member(tool, "params");
  if (params.is_array())
    for (const Value& p : params)
      if (p.contains("defaultValue")) values[textMember(p, "key")] = p["defaultValue"];
  return values;
}

// Returns the keys in the order of the tool's params. An entry that is present but blank is as
// missing as an absent one.
std::vector<std::string> missingToolParams(const Value& tool, const Value& values) {
  std::vector<std::string> missing;
  const Value& params = member(tool, "params");
  if (!params.is_array()) return missing;
  for (const Value& p : params) {
    if (!isTrue(member(p, "required"))) continue;
    const std::string key = textMember(p, "key");
    if (clearedValue(member(values, key))) missing.push_back(key);
  }
  return missing;
}

// Undefined means the tool takes no body, while an empty object means it takes one and nothing was
// filled in.
Value toolRequestBody(const Value& tool, const Value& values) {
  if (!isTrue(member(tool, "body"))) return undefinedValue();
  Value body = Value::object();
  if (!values.is_object()) return body;
  // Cleared fields are left out rather than sent as null or "", by the same test missingToolParams
  // uses.
  for (auto it = values.begin(); it != values.end(); ++it)
    if (!clearedValue(it.value())) body[it.key()] = it.value();
  return body;
}

std::string toolReportText(const Value& report, std::string_view lineTemplate) {
  std::vector<std::string> lines;
  const Value& entities = member(report, "entities");
  if (entities.is_array())
    for (const Value& e : entities) {
      Value values = Value::object();
      // The name falls back to an empty text and each count to 0, so the template finds all five
      // values even in a partial report.
      values["entity"] = member(e, "entity").is_string() ? e["entity"] : Value("");
      for (const char* count : {"created", "updated", "deleted", "ignored"})
        values[count] = member(e, count).is_number() ? e[count] : Value(0);
      lines.push_back(labels::interpolate(lineTemplate, values));
    }
  const Value& warnings = member(report, "warnings");
  if (warnings.is_array() && !warnings.empty()) {
    // An empty line sets the warnings apart from the entity lines; a report with warnings alone
    // therefore starts with a line break.
    lines.emplace_back();
    for (const Value& w : warnings) lines.push_back(w.is_string() ? w.get<std::string>() : toText(w));
  }
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

// Groups the tools' keys by section, in the catalogue's section order, each group sorted by label.
// Sections where nothing matches are left out.
Value toolTree(std::string_view search, const Value& labels) {
  const std::string query = folded(rules::trimText(search));
  const Value& toolLabels = member(labels, "tools");
  const Value& sectionLabels = member(labels, "sections");
  Value tree = Value::array();
  for (const std::string& section : toolSections()) {
    // Compared along with each tool's own texts below, so a query found in the section's name
    // keeps all of its tools.
    const std::string sectionText = folded(textMember(sectionLabels, section));
    std::vector<std::pair<SortKey, std::string>> matching;
    for (const Value& tool : toolCatalog()) {
      if (textMember(tool, "section") != section) continue;
      const std::string key = textMember(tool, "key");
      const Value& texts = member(toolLabels, key);
      // A tool without a label is searched and sorted under its key.
      const std::string label = textMember(texts, "label").empty() ? key : textMember(texts, "label");
      if (!query.empty() && !contains(folded(label), query) && !contains(folded(textMember(texts, "description")), query) &&
          !contains(sectionText, query))
        continue;
      // The sort key is computed once per tool here, not at each comparison, since it normalises
      // and folds the label.
      matching.emplace_back(sortKey(label), key);
    }
    if (matching.empty()) continue;
    // Two keys tie only when the labels are identical; stable sorting then keeps the catalogue's
    // order.
    std::stable_sort(matching.begin(), matching.end(), [](const auto& a, const auto& b) { return sortsBefore(a.first, b.first); });
    Value keys = Value::array();
    for (auto& m : matching) keys.push_back(std::move(m.second));
    tree.push_back(Value{{"section", section}, {"tools", std::move(keys)}});
  }
  return tree;
}

}  // namespace vorlane::params
