// Operations of the parameter page and the tools page: their catalogues, the rows shown for a
// search, a row's value read from and written into Parameter records, and a tool's form.
#include "vorlane/api/ops.hpp"
#include "vorlane/params/parameter_page.hpp"
#include "vorlane/params/tool_catalog.hpp"

namespace vorlane::api {
namespace admin_pages_ops {
namespace {

using namespace vorlane::params;

// Turns the undefined value into an explicit JSON null, so the answer holds a value the caller can
// read. Anything else is moved through unchanged.
Json orNull(Value v) { return isUndefined(v) ? Json(nullptr) : std::move(v); }

// Keeps order and duplicates of the list; an empty list gives an empty array, because the result
// starts as an array and not as null.
Json strings(const std::vector<std::string>& list) {
  Json out = Json::array();
  for (const auto& s : list) out.push_back(s);
  return out;
}

// Looks up the tool named by the first argument. The result wraps a pointer, so callers test the
// result first and then write **tool: one star opens the result, the other follows the pointer.
// The null case ends here as a notFound error, so a successful result holds a pointer that can be
// followed.
Result<const Value*> toolArg(const Json& args) {
  const Value* tool = findTool(stringArg(args, 0));
  if (!tool) return notFound("unknown tool");
  return tool;
}

const OpRegistrar registrar{
    {"parameterPageCatalog", "() => ParameterPageCatalog",
     [](Session&, const Json&) -> Result<Json> {
       // Built before the answer because each column record has to be reduced to its link type and
       // slots; the finished array is then moved into the last member.
       Json columns = Json::array();
       for (const auto& c : infoLabelColumns()) columns.push_back(Json{{"linkType", std::string(c.linkType)}, {"slots", c.slots}});
       return Json{{"descriptors", parameterDescriptors()},
                   {"sections", parameterSections()},
                   {"referenceTables", referenceTableDescriptors()},
                   {"registry", parameterRegistry()},
                   {"visibilityParamKeys", strings(visibilityParamKeys())},
                   {"deviceDesignationChoices", strings(deviceDesignationChoices())},
                   {"infoLabelColumns", std::move(columns)}};
     }},
    {"parameterPageView", "(typedValues: Readonly<Record<string, unknown>> | null, search: string, labels?: ParameterPageLabels | null) => ParameterPageView",
     [](Session& session, const Json& args) -> Result<Json> {
       // Labels given: searched as they are; none: the ones parameterPageLabels folded last.
       const Value labels = optionalArg(args, 2);
       // Labels in the call win over the stored index and leave it untouched, so a one-off search
       // does not disturb later ones. Anything that is not an object counts as no labels and falls
       // through to the session's index.
       if (labels.is_object()) return parameterPageView(optionalArg(args, 0), stringArg(args, 1), labels);
       // Without labels the call depends on an earlier parameterPageLabels in the same session.
       // The check has to come before the dereference below, since the pointer is null until then.
       if (!session.parameterSearch) return failedPrecondition("parameterPageView: no labels (parameterPageLabels first)");
       return parameterPageView(optionalArg(args, 0), stringArg(args, 1), *session.parameterSearch);
     }},
    {"parameterPageLabels", "(labels: ParameterPageLabels) => null",
     [](Session& session, const Json& args) -> Result<Json> {
       // Replaces the session's search index as a whole. parameterPageView reads it whenever it
       // gets no labels, so the page sends its labels once and then searches with the text alone;
       // a change of labels needs a new call here.
       session.parameterSearch = std::make_shared<const ParameterSearchIndex>(optionalArg(args, 0));
       return Json(nullptr);
     }},
    {"parameterRowValue", "(row: ParameterDescriptor, record?: EntityRecord | null) => TypedParameterValue",
     [](Session&, const Json& args) -> Result<Json> { return orNull(parameterRowValue(arg(args, 0), optionalArg(args, 1))); }},
    {"parameterRowWrite", "(row: ParameterDescriptor, value?: unknown) => ParameterChange[]",
     [](Session&, const Json& args) -> Result<Json> { return parameterRowWrite(arg(args, 0), optionalArg(args, 1)); }},
    {"deviceDesignationFields", "(pattern: string) => string[]",
     [](Session&, const Json& args) -> Result<Json> { return strings(deviceDesignationFields(stringArg(args, 0))); }},
    {"deviceDesignationText", "(pattern: string, placeholder: string) => string",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(deviceDesignationText(stringArg(args, 0), stringArg(args, 1)));
     }},
    {"toolCatalog", "() => ToolCatalog",
     [](Session&, const Json&) -> Result<Json> { return Json{{"tools", toolCatalog()}, {"sections", strings(toolSections())}}; }},
    {"toolTree", "(search: string, labels?: ToolLabels | null) => ToolTreeSection[]", [](Session&, const Json& args) -> Result<Json> { return toolTree(stringArg(args, 0), optionalArg(args, 1)); }},
    {"toolDefaults", "(toolKey: string) => Record<string, boolean | number>",
     [](Session&, const Json& args) -> Result<Json> {
       auto tool = toolArg(args);
       // An unknown tool key is handed back as the error from toolArg, before the pointer is
       // followed.
       if (!tool) return tool.error();
       return toolDefaults(**tool);
     }},
    {"toolMissingParams", "(toolKey: string, values?: Readonly<Record<string, unknown>> | null) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       auto tool = toolArg(args);
       if (!tool) return tool.error();
       return strings(missingToolParams(**tool, optionalArg(args, 1)));
     }},
    // The call a form makes: {route, body?} (no body member for a tool that sends none), or
    // null for a key without a server route.
    {"toolRequest", "(toolKey: string, values?: Readonly<Record<string, unknown>> | null) => ToolRequest | null",
     [](Session&, const Json& args) -> Result<Json> {
       // A key without a route is an ordinary answer here, not an error as in toolDefaults and
       // toolMissingParams, so this operation does not go through toolArg.
       const auto route = toolRoute(stringArg(args, 0));
       if (!route) return Json(nullptr);
       Json out = Json{{"route", route->route}};
       Value body = toolRequestBody(*findTool(stringArg(args, 0)), optionalArg(args, 1));
       // The test is for undefined and not for null: an undefined body leaves the member out,
       // while a body that is null would still be sent as "body": null.
       if (!isUndefined(body)) out["body"] = std::move(body);
       return out;
     }},
    {"toolReportText", "(report: unknown, lineTemplate: string) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(toolReportText(optionalArg(args, 0), stringArg(args, 1))); }},
};

}  // namespace
}  // namespace admin_pages_ops
}  // namespace vorlane::api
