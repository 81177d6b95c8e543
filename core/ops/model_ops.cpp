// Operations over the record model and the page's text forms of values.
#include "vorlane/api/ops.hpp"
#include "vorlane/model/value.hpp"

#include <cmath>

namespace vorlane::api {
namespace model_ops {
namespace {

// JSON has no NaN, infinities or computed sums, so the number table passes an optional
// arithmetic step: [x] or [a, "+" | "-" | "*" | "/", b]. A null step is none: the page's typed
// call sends its left-out arguments as null.
double numberOperand(const Json& args) {
  // The first operand is read before the step is looked at, so a missing or non-numeric argument 1
  // fails even when no arithmetic is asked for.
  const double a = numberArg(args, 0);
  if (optionalArg(args, 1).is_null()) return a;
  // From here on a step is present, so both its operator and b become required. b is read before
  // the operator is compared, so an unknown operator without b reports the missing argument 3.
  // Example: [6, "/", 4] gives 1.5, and [6] alone gives 6.
  const std::string op = stringArg(args, 1);
  const double b = numberArg(args, 2);
  if (op == "+") return a + b;
  if (op == "-") return a - b;
  if (op == "*") return a * b;
  if (op == "/") return a / b;
  throw ArgumentError{"argument 2 must be one of + - * /"};
}

// Applies the steps in list order to a local record, so a later step sees the result of earlier
// ones. An unknown kind ends the call with an error, and the partly edited record is then dropped
// rather than returned.
Result<Json> recordApply(const Json& args) {
  Value record = arg(args, 0);
  if (!record.is_object()) return invalidArgument("recordApply: argument 1 must be an object");
  for (const Json& step : arg(args, 1)) {
    // Each step is read with the same helpers as an argument list, so "argument 1" in an error
    // raised here means the step's kind, not the record.
    const std::string kind = stringArg(step, 0);
    const std::string name = stringArg(step, 1);
    // Only "set" reads a third element. "unset" stores undefinedValue() under the name while
    // "remove" goes through removeMember, so the two must stay separate steps.
    if (kind == "set") setMember(record, name, arg(step, 2));
    else if (kind == "unset") setMember(record, name, undefinedValue());
    else if (kind == "remove") removeMember(record, name);
    else return invalidArgument("recordApply: a step is [\"set\", name, value], [\"unset\", name] or [\"remove\", name]");
  }
  return record;
}

// Nothing refers to this object by name: its constructor runs during static initialisation and
// puts the entries into the operation table, where callOp finds them.
const OpRegistrar registrar{
    {"numberToText",
     "(a: number, operator?: '+' | '-' | '*' | '/', b?: number) => { text: string; json: string }",
     [](Session&, const Json& args) -> Result<Json> {
       const double x = numberOperand(args);
       return Json{{"text", numberToText(x)}, {"json", toJsonText(Value(x))}};
     }},
    {"toText", "(value: unknown) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(toText(arg(args, 0))); }},
    {"toJsonText", "(value: unknown) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(toJsonText(arg(args, 0))); }},
    {"strictEquals",
     "(a: unknown, b: unknown) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(strictEquals(arg(args, 0), arg(args, 1))); }},
    {"sameJsonText",
     "(a: unknown, b: unknown) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(sameJsonText(arg(args, 0), arg(args, 1))); }},
    {"recordApply", "(record: EntityRecord, steps: readonly RecordStep[]) => EntityRecord",
     [](Session&, const Json& args) -> Result<Json> { return recordApply(args); }},
    {"overlay",
     "(record: EntityRecord, over: EntityRecord) => EntityRecord",
     [](Session&, const Json& args) -> Result<Json> {
       Value record = arg(args, 0);
       if (!record.is_object() || !arg(args, 1).is_object())
         return invalidArgument("overlay: both arguments must be objects");
       // Plain indexing is enough here because arg(args, 1) in the check above has already thrown
       // if the argument were missing.
       overlay(record, args[1]);
       return record;
     }},
};

}  // namespace
}  // namespace model_ops
}  // namespace vorlane::api
