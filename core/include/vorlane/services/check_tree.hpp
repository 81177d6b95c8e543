// The checks tree: the rows the catalogue of typical checks (families, device categories,
// checks) and an intervention type's checks (categories, checks) are shown as, the page's
// filters over the catalogue, the label suggestions and the category choices of a scope.
//
// A node is a record {Id, ParentId, Position, Type, Label, ScopeId, DeviceCategoryId}: Type
// is "family", "category" or "check"; a family node has the family's id, a check node the
// check's, a category node "<scope>|<category>" with "all" for the null category.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::services {

inline constexpr std::string_view ALL_CATEGORIES_OPTION = "__all-categories__";
inline constexpr std::string_view NULL_CATEGORY_KEY = "all";

// The labels the page gives the null category and a category missing from its store.
struct CheckTreeTexts {
  std::string allCategories;
  std::string unavailable;
};

// "<scope>|<category key>", and the category id a node id gives back (null for "all").
std::string categoryNodeId(std::string_view scopeId, const Value& categoryId);
Value categoryOfNodeId(std::string_view nodeId);

// The families the user added and, per family (or for the intervention type, under its id),
// the category keys added ("all" for the null category).
struct CheckTreeDisplay {
  std::vector<std::string> scopes;
  std::unordered_map<std::string, std::vector<std::string>> categories;
};

std::vector<Record> buildTypicalCheckTree(const std::vector<Record>& families, const std::vector<Record>& categories,
                                          const std::vector<Record>& typicalChecks, const CheckTreeDisplay& display,
                                          const CheckTreeTexts& texts);
// The same over records read in place (the session's stores, a call's arguments): nothing copied.
using RecordRefs = std::vector<const Record*>;
std::vector<Record> buildTypicalCheckTree(const RecordRefs& families, const RecordRefs& categories, const RecordRefs& typicalChecks,
                                          const CheckTreeDisplay& display, const CheckTreeTexts& texts);

// The same tree as its JSON text (an array of the nodes as toJsonText writes them), written as
// the nodes are found, without making their records: the catalogue page's answer.
std::string typicalCheckTreeText(const RecordRefs& families, const RecordRefs& categories, const RecordRefs& typicalChecks,
                                 const CheckTreeDisplay& display, const CheckTreeTexts& texts);

struct CheckTreeFilter;
// The same text with only the nodes the filter keeps (as filterCheckTree keeps them), written as
// the walk finds them: the page's answer on each change of the label filter.
std::string typicalCheckTreeText(const RecordRefs& families, const RecordRefs& categories, const RecordRefs& typicalChecks,
                                 const CheckTreeDisplay& display, const CheckTreeTexts& texts, const CheckTreeFilter& filter);

// Only the checks of the type itself (CollectiveContractId null); category nodes at the root.
std::vector<Record> buildInterventionCheckTree(std::string_view typeId, const std::vector<Record>& categories,
                                               const std::vector<Record>& interventionChecks,
                                               const CheckTreeDisplay& display, const CheckTreeTexts& texts);

struct CheckTreeFilter {
  std::vector<std::string> familyIds;
  std::vector<std::string> categoryIds;
  std::string label;
};

// The nodes kept by the filters, in tree order.
std::vector<Record> filterCheckTree(const std::vector<Record>& nodes, const CheckTreeFilter& filter);
bool isEmptyFilter(const CheckTreeFilter& filter);
// One flag per node: kept by the filter.
std::vector<char> checkTreeKept(const RecordRefs& nodes, const CheckTreeFilter& filter);

// The distinct trimmed labels of the checks containing the text (case-insensitive), sorted.
std::vector<std::string> checkLabelSuggestions(const std::vector<Record>& checks, std::string_view text);

// The device categories offered for a scope: {value, label} by label, without the categories
// present (their keys, "all" for null), led by ALL_CATEGORIES_OPTION unless null is present.
std::vector<Record> checkCategoryOptions(const std::vector<Record>& categories, const std::vector<std::string>& present,
                                         const CheckTreeTexts& texts);

}  // namespace vorlane::services
