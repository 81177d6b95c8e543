// Operations of the company parameter catalogue and of the session's Parameter records.
#include "vorlane/api/ops.hpp"
#include "vorlane/params/catalogue.hpp"
#include "vorlane/params/parameters.hpp"

namespace vorlane::api {
namespace params_ops {
namespace {

using namespace vorlane::params;

// Undefined has no JSON form, so it is sent as null. The handlers below that return a typed
// parameter value pass through here for that reason.
Json orNull(Value v) { return isUndefined(v) ? Json(nullptr) : std::move(v); }

// Builds the page's description of one setting. Members that do not apply are left out rather than
// set to null, so the page must test for their presence.
Json infoJson(const ParameterInfo& info) {
  Json out = Json::object();
  out["key"] = std::string(info.key);
  out["kind"] = std::string(parameterKindName(info.kind));
  if (!info.unit.empty()) out["unit"] = std::string(info.unit);
  // The flag decides, not the number, so a minimum of 0 is still sent.
  if (info.hasMin) out["min"] = info.min;
  // Options are tied to the kind: a Code setting has the list even when it is empty, and other
  // kinds have no "options" member at all.
  if (info.kind == ParameterKind::Code) {
    Json options = Json::array();
    for (auto o : info.options) options.push_back(std::string(o));
    out["options"] = std::move(options);
  }
  if (!info.entity.empty()) out["entity"] = std::string(info.entity);
  if (info.masked) out["masked"] = true;
  // The default is looked up by key and may be undefined, in which case the member is left out.
  // Binding the result to a const reference works whether the function returns a reference or a
  // temporary, whose life would then last to the end of the if.
  if (const Value& d = parameterDefault(info.key); !isUndefined(d)) out["default"] = d;
  out["label"] = std::string(info.label);
  return out;
}

// Two sorts of handler share this table: those that ignore the session depend on the catalogue and
// their arguments alone, while those that take it read s.parameters, which setParameters fills.
// The latter therefore answer according to the last records given.
const OpRegistrar registrar{
    {"setParameters",
     "(records: readonly EntityRecord[]) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& records = arg(args, 0);
       // The list shape is checked before the iterators are taken, so that what setRecords
       // receives are the elements of a list and not the parts of some other value.
       if (!records.is_array()) return invalidArgument("setParameters: argument 1 must be a list of records");
       s.parameters.setRecords({records.begin(), records.end()});
       return Json(nullptr);
     }},
    {"PARAMETER_KEYS",
     "() => Record<ParameterKey, ParameterKey>",
     [](Session&, const Json&) -> Result<Json> {
       Json keys = Json::object();
       // Each key maps to itself, so the page can use the answer as an object of constants.
       // Starting from an empty object keeps the answer an object even with no entries.
       for (const auto& info : parameterCatalogue()) keys[std::string(info.key)] = std::string(info.key);
       return keys;
     }},
    {"isParameterKey", "(name: string) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(isParameterKey(stringArg(args, 0))); }},
    {"parameterInfo",
     "(key: string) => ParameterSetting | null",
     [](Session&, const Json& args) -> Result<Json> {
       // An unknown key is not an error: findParameter gives no entry and the answer is null.
       const ParameterInfo* info = findParameter(stringArg(args, 0));
       return info ? infoJson(*info) : Json(nullptr);
     }},
    {"parameterLabel",
     "(name: string) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       std::string_view label = parameterLabel(stringArg(args, 0));
       // An empty label stands for "no label" and is sent as null, so the page never receives an
       // empty string here.
       return label.empty() ? Json(nullptr) : Json(std::string(label));
     }},
    {"pageOnlyParameterLabels",
     "() => Record<string, string>",
     [](Session&, const Json&) -> Result<Json> {
       Json labels = Json::object();
       for (const auto& page : pageOnlyParameterLabels()) labels[std::string(page.name)] = std::string(page.label);
       return labels;
     }},
    {"typeParameterText",
     "(type: string | null, text: string) => TypedParameterValue",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& type = optionalArg(args, 0);
       // A type that is null, left out or not text falls back to "string", whereas the text itself
       // is required and throws when missing.
       return orNull(typeParameterText(type.is_string() ? type.get<std::string>() : "string", stringArg(args, 1)));
     }},
    {"typedParameterValue",
     "(parameter: EntityRecord) => TypedParameterValue",
     [](Session&, const Json& args) -> Result<Json> { return orNull(typedParameterValue(arg(args, 0))); }},
    {"getTypedValue",
     "(name: string) => TypedParameterValue",
     [](Session& s, const Json& args) -> Result<Json> { return orNull(s.parameters.getTypedValue(stringArg(args, 0))); }},
    {"parameterValue",
     "(name: string) => TypedParameterValue",
     [](Session& s, const Json& args) -> Result<Json> { return orNull(s.parameters.value(stringArg(args, 0))); }},
    {"isParameterOn",
     "(name: string) => boolean",
     [](Session& s, const Json& args) -> Result<Json> { return Json(s.parameters.isOn(stringArg(args, 0))); }},
    {"isSpecificCustomer", "() => boolean",
     [](Session& s, const Json&) -> Result<Json> { return Json(isSpecificCustomer(s.parameters)); }},
    {"takeParameterMissing", "() => string[]",
     [](Session& s, const Json&) -> Result<Json> { return Json(s.parameters.takeMissing()); }},
};

}  // namespace
}  // namespace params_ops
}  // namespace vorlane::api
