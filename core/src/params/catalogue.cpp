// Lookups over the generated catalogue tables.
#include "vorlane/params/catalogue.hpp"

#include <unordered_map>

namespace vorlane::params {
namespace {

const std::unordered_map<std::string_view, std::size_t>& settingIndex() {
  // Built on the first call and kept for the whole run. The keys are views, not copies, so the
  // catalogue's texts must outlive the map.
  static const auto index = [] {
    std::unordered_map<std::string_view, std::size_t> map;
    auto settings = parameterCatalogue();
    // emplace keeps the first position when a key repeats, so a later duplicate is never found.
    for (std::size_t i = 0; i < settings.size(); ++i) map.emplace(settings[i].key, i);
    return map;
  }();
  return index;
}

// The defaults parsed once from the table's JSON texts, by catalogue position.
const std::vector<Value>& defaults() {
  static const auto values = [] {
    std::vector<Value> out;
    for (const auto& info : parameterCatalogue()) {
      if (info.defaultJson.empty()) {
        // A setting without a default still takes a place: settingIndex() positions index this
        // vector, and skipping one would shift all later defaults. A text that fails to parse
        // takes its place the same way.
        out.push_back(undefinedValue());
        continue;
      }
      auto parsed = parseJson(info.defaultJson);
      out.push_back(parsed ? std::move(parsed).value() : undefinedValue());
    }
    return out;
  }();
  return values;
}

}  // namespace

bool isParameterKey(std::string_view name) { return settingIndex().count(name) != 0; }

const ParameterInfo* findParameter(std::string_view key) {
  auto it = settingIndex().find(key);
  return it == settingIndex().end() ? nullptr : &parameterCatalogue()[it->second];
}

const Value& parameterDefault(std::string_view key) {
  // Static because the function returns a reference, which must outlive the call. An unknown key
  // and a setting without a default both read as undefined.
  static const Value none = undefinedValue();
  auto it = settingIndex().find(key);
  return it == settingIndex().end() ? none : defaults()[it->second];
}

std::string_view parameterLabel(std::string_view name) {
  // The catalogue wins over the page-only labels, even when its label is empty. A name in neither
  // gives an empty view.
  if (const ParameterInfo* info = findParameter(name)) return info->label;
  for (const auto& page : pageOnlyParameterLabels())
    if (page.name == name) return page.label;
  return {};
}

std::string_view parameterKindName(ParameterKind kind) {
  switch (kind) {
    case ParameterKind::Boolean: return "boolean";
    case ParameterKind::Number: return "number";
    case ParameterKind::Text: return "text";
    case ParameterKind::Code: return "code";
    case ParameterKind::Id: return "id";
    case ParameterKind::Date: return "date";
    case ParameterKind::Time: return "time";
    case ParameterKind::FilePath: return "filePath";
    case ParameterKind::FolderPath: return "folderPath";
    case ParameterKind::FormattedText: return "formattedText";
    case ParameterKind::LabelPattern: return "labelPattern";
    case ParameterKind::Stored: return "stored";
  }
  // Reached only by a value outside the listed kinds, such as a cast integer.
  return "stored";
}

}  // namespace vorlane::params
