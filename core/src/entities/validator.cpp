/*
 * Runs lists of validators over a record and collects the issues they find, and builds the common
 * validator for a required field. A validator gets its parameters and stores through a context;
 * the context also keeps memos per store, and an empty one serves callers that have neither.
 * Issues can then be turned into JSON objects.
 */
#include "vorlane/entities/validator.hpp"

namespace vorlane::entities {
namespace {

// With no parameter defined, a requirement that depends on one is off in this context.
class EmptyContext final : public ValidatorContext {
 public:
  Value param(std::string_view) const override { return undefinedValue(); }
  const StoreView* getStore(std::string_view) const override { return nullptr; }
};

}  // namespace

// Creates an empty memo on the first request. The key is the store's address, not its content, so
// a change within the store still finds the same memo.
ValidatorContext::Memo& ValidatorContext::memoFor(const StoreView& store, std::string_view name) const {
  auto key = std::make_pair(&store, std::string(name));
  auto it = memos_.find(key);
  if (it == memos_.end()) it = memos_.emplace(std::move(key), Memo{}).first;
  return it->second;
}

const ValidatorContext& emptyValidatorContext() {
  static const EmptyContext context;
  return context;
}

Validator required(std::string field, RequiredOptions options) {
  Validator validator;
  // Must come before options is moved into the closure. The declared key is what lets
  // entitiesUsingParameter find the entity.
  if (!options.param.empty()) validator.params.push_back(options.param);
  validator.check = [field = std::move(field), options = std::move(options)](
                        const Value& item, const ValidatorContext& ctx) -> std::vector<ValidationIssue> {
    // A parameter that is missing, false or a text switches the requirement off.
    if (!options.param.empty()) {
      const Value p = ctx.param(options.param);
      if (!p.is_boolean() || !p.get<bool>()) return {};
    }
    if (options.when && !options.when(item)) return {};
    const Value& v = member(item, field);
    // Lets a numeric 0 count as missing, for fields where 0 stands for no choice.
    const bool zero = options.rejectZero && v.is_number() && numberOf(v) == 0.0;
    if (!isMissing(v) && !zero) return {};
    ValidationIssue issue;
    issue.field = field;
    issue.code = "REQUIRED";
    issue.messageKey = options.messageKey;
    return {std::move(issue)};
  };
  return validator;
}

// Issues keep the order of the list, and an issue does not stop the validators after it. An entry
// without a check is skipped.
std::vector<ValidationIssue> runValidators(const ValidatorList& validators, const Value& item,
                                           const ValidatorContext& ctx) {
  std::vector<ValidationIssue> issues;
  for (const Validator& validator : validators) {
    if (!validator.check) continue;
    auto found = validator.check(item, ctx);
    issues.insert(issues.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  return issues;
}

// The field is always written; the other members appear only when they are not empty.
Value toValue(const ValidationIssue& issue) {
  Value v = Value::object();
  v["field"] = issue.field;
  if (!issue.code.empty()) v["code"] = issue.code;
  if (!issue.messageKey.empty()) v["messageKey"] = issue.messageKey;
  if (!issue.severity.empty()) v["severity"] = issue.severity;
  if (!issue.params.empty()) v["params"] = issue.params;
  return v;
}

}  // namespace vorlane::entities
