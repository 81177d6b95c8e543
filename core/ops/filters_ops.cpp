// Operations of the filter tree builders and of the reading of encoded values.
#include "vorlane/api/ops.hpp"
#include "vorlane/filters/filter.hpp"

namespace vorlane::api {
namespace filters_ops {
namespace {

using namespace vorlane::filters;

// {isExact, isNegated, comparisonOp}; absent or null gives the defaults.
RuleOptions optionsArg(const Json& args, std::size_t index) {
  const Json& o = optionalArg(args, index);
  RuleOptions options;
  if (o.is_null()) return options;
  if (!o.is_object()) throw ArgumentError{"options must be an object"};
  // Writes the flag only when the member is present and not null, so the default set in
  // RuleOptions stands otherwise. Another type is refused, not converted: the text "true" is an
  // error.
  auto flag = [&](const char* name, bool& out) {
    const Value* v = findMember(o, name);
    if (v == nullptr || v->is_null()) return;
    if (!v->is_boolean()) throw ArgumentError{std::string(name) + " must be a boolean"};
    out = v->get<bool>();
  };
  flag("isExact", options.isExact);
  flag("isNegated", options.isNegated);
  if (const Value* op = findMember(o, "comparisonOp"); op != nullptr && !op->is_null()) {
    // A value that is not a text takes the same way as an unknown text: both leave the optional
    // empty and meet the one error below.
    auto comparison = op->is_string() ? comparisonFromText(op->get<std::string>()) : std::nullopt;
    if (!comparison) throw ArgumentError{"comparisonOp must be one of <, <=, >, >="};
    options.comparison = *comparison;
  }
  return options;
}

// Copies the elements, so the builders get a list of their own; what each element holds is not
// checked here.
std::vector<Value> listArg(const Json& args, std::size_t index) {
  const Json& list = arg(args, index);
  if (!list.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a list"};
  return std::vector<Value>(list.begin(), list.end());
}

// The operand's member depends on the kind: an In match carries a list under values, an IsNull
// match carries neither member, and the other kinds carry a single value. A reader must therefore
// look at kind first.
Json decodedJson(const DecodedValue& d) {
  Json out = Json::object();
  out["negated"] = d.negated;
  out["kind"] = std::string(matchKindName(d.kind));
  if (d.kind == MatchKind::In)
    out["values"] = d.values;
  else if (d.kind != MatchKind::IsNull)
    out["value"] = d.operand;
  return out;
}

const OpRegistrar registrar{
    {"rule", "(field: string, value: FilterValue, options?: RuleOptions | null) => FilterRuleNode",
     [](Session&, const Json& args) -> Result<Json> {
       return rule(stringArg(args, 0), arg(args, 1), optionsArg(args, 2));
     }},
    {"ruleIn",
     "(field: string, values: readonly FilterValue[], "
     "options?: RuleOptions | null) => FilterRuleNode | null",
     [](Session&, const Json& args) -> Result<Json> {
       auto node = ruleIn(stringArg(args, 0), listArg(args, 1), optionsArg(args, 2));
       // No node is a valid outcome, answered as null, so the page must test for it before adding
       // the result to a group.
       return node ? std::move(*node) : Json(nullptr);
     }},
    {"and", "(...nodes: FilterNode[]) => FilterGroupNode",
     [](Session&, const Json& args) -> Result<Json> { return and_({args.begin(), args.end()}); }},
    {"or", "(...nodes: FilterNode[]) => FilterGroupNode",
     [](Session&, const Json& args) -> Result<Json> { return or_({args.begin(), args.end()}); }},
    {"flatAnd", "(nodes: readonly FilterNode[]) => FilterGroup",
     [](Session&, const Json& args) -> Result<Json> { return flatAnd(listArg(args, 0)); }},
    {"flatOr", "(nodes: readonly FilterNode[]) => FilterGroup",
     [](Session&, const Json& args) -> Result<Json> { return flatOr(listArg(args, 0)); }},
    {"emptyFilterGroup", "(operator?: 'AND' | 'OR' | null) => FilterGroup",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& op = optionalArg(args, 0);
       // Comparing the Json itself with a text needs no type check first: a number is simply
       // unequal to both names and reaches the error at the end. That one is returned as a failed
       // Result, whereas the argument readers throw.
       if (op.is_null() || op == "AND") return emptyFilterGroup(GroupOperator::And);
       if (op == "OR") return emptyFilterGroup(GroupOperator::Or);
       return invalidArgument("emptyFilterGroup: the operator is AND or OR");
     }},
    {"isRuleNode", "(node: unknown) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(isRuleNode(arg(args, 0))); }},
    {"isGroupNode", "(node: unknown) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(isGroupNode(arg(args, 0))); }},
    {"parseEncodedValue", "(encoded: string) => DecodedFilterValue",
     [](Session&, const Json& args) -> Result<Json> { return decodedJson(parseEncodedValue(stringArg(args, 0))); }},
};

}  // namespace
}  // namespace filters_ops
}  // namespace vorlane::api
