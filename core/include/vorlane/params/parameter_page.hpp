// The parameter page's declarative rows: which company settings, user preferences, panels and
// reference tables it edits, where they stand, how each is edited and when it is shown; and
// what the page reads from and writes into a Parameter record. The rows are data
// (core/data/parameterPage.json); labels come from the caller, in the user's language.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::params {

// The page's rows in page order (350): {name, section, subsection, control, ...}.
const Value& parameterDescriptors();
// The sections in tree order: [{key, icon, subsections: [keys]}].
const Value& parameterSections();
// The rows that are reference tables (43): {name, entity, tableFilter?}.
const Value& referenceTableDescriptors();
// The rows the page draws: the descriptors without the reference tables, then one row for
// the panel that gathers them.
const Value& parameterRegistry();
// The distinct settings that visibility reads, in first-use order.
const std::vector<std::string>& visibilityParamKeys();

// Whether a row is shown given the typed values of the visibility settings ({key: value}):
// a row without condition always is, else only when the value equals the condition's
// strictly (the number 3 is not the text "3").
bool isRowVisible(const Value& row, const Value& typedValues);

// What the page shows for some search text, over the registry's visible rows:
// {rows: [registry positions], sections: {section: count}, subsections: {"section/sub": count}}.
// `labels` = {rows: {name: label}, sections: {key: label}, subsections: {"section/sub": label}}
// in the user's language; a row matches when its label, its name, its section's or its
// subsection's label contains the lower-cased, trimmed text. A blank text matches every row.
Value parameterPageView(const Value& typedValues, std::string_view search, const Value& labels);

// The searched texts of every registry row, folded once for a set of labels: a page that
// searches at each keystroke folds its labels when they change (the language), not per key.
class ParameterSearchIndex {
 public:
  explicit ParameterSearchIndex(const Value& labels);
  // Whether registry row `index` holds the folded, trimmed query.
  bool matches(std::size_t index, const std::string& foldedQuery) const;

 private:
  // Per registry row: its label, its name, its section's and its subsection's label, folded.
  std::vector<std::array<std::string, 4>> rows_;
};
// The same view, over labels folded beforehand.
Value parameterPageView(const Value& typedValues, std::string_view search, const ParameterSearchIndex& index);

// The value a parameter row shows from its record (undefined when there is no record or its
// Value is blank): a select shows the trimmed text, any other row the record's typed value.
Value parameterRowValue(const Value& row, const Value& record);
// The parameters a row's edit changes, [{name, value}] with values as the store keeps them:
// "true"/"false" for a check box, "" for no value, a number's text; a rich text also writes
// its plain text into the row's plainTextKey.
Value parameterRowWrite(const Value& row, const Value& value);

// The device fields a designation may use, in offering order.
const std::vector<std::string>& deviceDesignationChoices();
// The chosen fields of a designation pattern ("DeviceBrandId,Power"), unknown names dropped.
std::vector<std::string> deviceDesignationFields(std::string_view pattern);
// The pattern as shown: the fields' device labels joined by "  ›  ", else the placeholder.
std::string deviceDesignationText(std::string_view pattern, std::string_view placeholder);

// The free-field label slots: link type and number of slots of each column.
struct InfoLabelColumn {
  std::string_view linkType;
  int slots;
};
const std::vector<InfoLabelColumn>& infoLabelColumns();

}  // namespace vorlane::params
