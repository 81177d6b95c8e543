// Filter tree builders and the reading of encoded values.
#include "vorlane/filters/filter.hpp"

namespace vorlane::filters {
namespace {

// Builds the bare form, an object holding only Operator and Conditions. An empty node list still
// yields an empty Conditions array, which emptyFilterGroup relies on.
Value makeGroup(GroupOperator op, std::vector<FilterNode> nodes) {
  Value group = Value::object();
  group["Operator"] = op == GroupOperator::And ? "AND" : "OR";
  Value conditions = Value::array();
  for (auto& node : nodes) conditions.push_back(std::move(node));
  group["Conditions"] = std::move(conditions);
  return group;
}

// Puts the bare group under a Group member, the shape isGroupNode recognises and the one that lets
// a group stand among another group's Conditions.
Value wrapGroup(Value group) {
  Value node = Value::object();
  node["Group"] = std::move(group);
  return node;
}

bool hasSetMember(const Value& node, std::string_view name) {
  const Value* v = findMember(node, name);
  return v != nullptr && !isMissing(*v);
}

}  // namespace

// nullopt means the text is unknown, while empty text is a valid None. A plain "=" is unknown
// here, because equality is written without a sign.
std::optional<Comparison> comparisonFromText(std::string_view text) {
  if (text.empty()) return Comparison::None;
  if (text == "<") return Comparison::Less;
  if (text == "<=") return Comparison::LessOrEqual;
  if (text == ">") return Comparison::Greater;
  if (text == ">=") return Comparison::GreaterOrEqual;
  return std::nullopt;
}

std::string_view comparisonText(Comparison comparison) {
  switch (comparison) {
    case Comparison::Less: return "<";
    case Comparison::LessOrEqual: return "<=";
    case Comparison::Greater: return ">";
    case Comparison::GreaterOrEqual: return ">=";
    case Comparison::None: break;
  }
  return "";
}

// The prefixes have a fixed order that parseEncodedValue depends on: '!' first, then either a
// comparison or '%'. With 12 as the value, negation and LessOrEqual give "!<=12", no option set
// gives "%12", and isExact alone gives "12". A comparison wins over isExact, so '%' never follows
// one.
std::string encodeValue(const Value& value, const RuleOptions& options) {
  std::string out;
  if (options.isNegated) out += '!';
  if (options.comparison != Comparison::None)
    out += comparisonText(options.comparison);
  else if (!options.isExact)
    out += '%';
  out += toText(value);
  return out;
}

FilterNode rule(std::string_view field, const Value& value, const RuleOptions& options) {
  Value body = Value::object();
  body[std::string(field)] = encodeValue(value, options);
  Value node = Value::object();
  node["Rule"] = std::move(body);
  return node;
}

// An empty list gives no rule at all, so the caller must handle nullopt. The joined text gets the
// same prefix as a single value: with isExact and no comparison, 3 and 7 become "3,7", which
// parseEncodedValue splits again, but without isExact they become "%3,7", which it reads as one
// Like operand.
std::optional<FilterNode> ruleIn(std::string_view field, const std::vector<Value>& values,
                                 const RuleOptions& options) {
  if (values.empty()) return std::nullopt;
  std::string joined;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) joined += ',';
    joined += toText(values[i]);
  }
  return rule(field, Value(joined), options);
}

FilterNode and_(std::vector<FilterNode> nodes) { return wrapGroup(makeGroup(GroupOperator::And, std::move(nodes))); }
FilterNode or_(std::vector<FilterNode> nodes) { return wrapGroup(makeGroup(GroupOperator::Or, std::move(nodes))); }
// The flat forms skip the Group wrapper, so isGroupNode is false for them; use and_ and or_ for a
// group that goes inside another.
FilterGroup flatAnd(std::vector<FilterNode> nodes) { return makeGroup(GroupOperator::And, std::move(nodes)); }
FilterGroup flatOr(std::vector<FilterNode> nodes) { return makeGroup(GroupOperator::Or, std::move(nodes)); }
FilterGroup emptyFilterGroup(GroupOperator op) { return makeGroup(op, {}); }

bool isRuleNode(const Value& node) { return hasSetMember(node, "Rule"); }
bool isGroupNode(const Value& node) { return hasSetMember(node, "Group"); }

// Undoes encodeValue by peeling prefixes from the left, so the order of the tests decides the
// result. "!<=5" sets negated, then matches "<=" and leaves the operand "5".
DecodedValue parseEncodedValue(std::string_view encoded) {
  DecodedValue out;
  std::string_view rest = encoded;
  if (!rest.empty() && rest.front() == '!') {
    out.negated = true;
    rest.remove_prefix(1);
    // "!=" is the "not equal" comparison the filter converters write: a negated equality.
    if (!rest.empty() && rest.front() == '=') {
      out.operand = std::string(rest.substr(1));
      return out;
    }
  }
  // The two-character signs must come before their first characters: if "<" were tried first,
  // "<=5" would become Less with the operand "=5".
  static constexpr std::pair<std::string_view, MatchKind> kOperators[] = {
      {"<=", MatchKind::LessOrEqual}, {">=", MatchKind::GreaterOrEqual}, {"<", MatchKind::Less},
      {">", MatchKind::Greater},      {"%", MatchKind::Like},
  };
  for (const auto& [prefix, kind] : kOperators) {
    if (rest.substr(0, prefix.size()) == prefix) {
      out.kind = kind;
      out.operand = std::string(rest.substr(prefix.size()));
      return out;
    }
  }
  // Reached only when no operator prefix matched, so "%null" stays a Like search for the word,
  // while "!null" is a negated IsNull.
  if (rest == "null") {
    out.kind = MatchKind::IsNull;
    return out;
  }
  // Empty parts are kept: "a,,b" gives three values, the middle one empty, and a trailing comma
  // adds an empty last value.
  if (rest.find(',') != std::string_view::npos) {
    out.kind = MatchKind::In;
    std::size_t start = 0;
    while (true) {
      std::size_t comma = rest.find(',', start);
      out.values.emplace_back(rest.substr(start, comma == std::string_view::npos ? comma : comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    return out;
  }
  out.operand = std::string(rest);
  return out;
}

std::string_view matchKindName(MatchKind kind) {
  switch (kind) {
    case MatchKind::Equal: return "equal";
    case MatchKind::Like: return "like";
    case MatchKind::Less: return "less";
    case MatchKind::LessOrEqual: return "lessOrEqual";
    case MatchKind::Greater: return "greater";
    case MatchKind::GreaterOrEqual: return "greaterOrEqual";
    case MatchKind::IsNull: return "isNull";
    case MatchKind::In: return "in";
  }
  return "equal";
}

}  // namespace vorlane::filters
