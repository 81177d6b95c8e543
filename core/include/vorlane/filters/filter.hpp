// Filter trees: the format in which a query tells the server which records to read.
//   FilterGroup {"Operator": "AND" | "OR", "Conditions": [FilterNode...]}
//   FilterNode  {"Rule": {<field>: <encoded value>}} or {"Group": FilterGroup}
// Trees are Values so they go to the server as they are; they are built only through the
// builders below. An encoded value is "!" when negated, then a comparison operator or "%"
// for a non-exact match (or nothing for an exact one), then the value as text; "null" is
// IS NULL, and values joined by commas are an IN list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::filters {

using FilterNode = Value;
using FilterGroup = Value;

enum class Comparison { None, Less, LessOrEqual, Greater, GreaterOrEqual };
enum class GroupOperator { And, Or };

struct RuleOptions {
  bool isExact = true;
  bool isNegated = false;
  Comparison comparison = Comparison::None;
};

// "<", "<=", ">", ">=" (and "" for none); nothing for any other text.
std::optional<Comparison> comparisonFromText(std::string_view text);
std::string_view comparisonText(Comparison comparison);

// The encoded text of a value under the options; the value is first turned into text as
// the page's String() does (true gives "true", 12.5 gives "12.5", null gives "null").
std::string encodeValue(const Value& value, const RuleOptions& options = {});

// {"Rule": {field: encoded}}.
FilterNode rule(std::string_view field, const Value& value, const RuleOptions& options = {});
// rule() of the values' texts joined by ","; nothing for an empty list.
std::optional<FilterNode> ruleIn(std::string_view field, const std::vector<Value>& values,
                                 const RuleOptions& options = {});
// {"Group": {"Operator": "AND" | "OR", "Conditions": nodes}}: a nested group node.
FilterNode and_(std::vector<FilterNode> nodes);
FilterNode or_(std::vector<FilterNode> nodes);
// The group itself, not wrapped in a node: the usual root of a query.
FilterGroup flatAnd(std::vector<FilterNode> nodes);
FilterGroup flatOr(std::vector<FilterNode> nodes);
// The filter of a query without conditions.
FilterGroup emptyFilterGroup(GroupOperator op = GroupOperator::And);

bool isRuleNode(const Value& node);
bool isGroupNode(const Value& node);

// ---- Reading encoded values back (the server side of the encoding).

enum class MatchKind { Equal, Like, Less, LessOrEqual, Greater, GreaterOrEqual, IsNull, In };

struct DecodedValue {
  bool negated = false;
  MatchKind kind = MatchKind::Equal;
  std::string operand;              // the value compared with; empty for IsNull and In
  std::vector<std::string> values;  // the listed values of In
};

// Total: every text decodes to something. Read in the order the encoding writes: "!", then
// a comparison ("<=" and ">=" before "<" and ">") or "%", then the value; "!=" followed by a
// value is a negated equality with that value (the "not equal" comparison). An exact value
// "null" is IS NULL; an exact value with a comma is an IN list (the encoding has no way to
// write an exact match on a text holding a comma).
DecodedValue parseEncodedValue(std::string_view encoded);
std::string_view matchKindName(MatchKind kind);

}  // namespace vorlane::filters
