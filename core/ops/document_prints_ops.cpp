// Operations of the printed documents: what the page needs to show one (its binding name,
// letterhead kind and placeholder texts), the loads of its plan and its print items.
#include "core_runtime_access.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/reports/document_prints.hpp"

namespace vorlane::api {
namespace document_prints_ops {
namespace {

// Turns the page's positional JSON arguments into calls on the reports module. Loading and
// building find the document through documentArg, which throws ArgumentError for an unknown id,
// whereas documentPrintFrame answers built false for one. The optional entity id travels as a list
// of zero or one ids. Loading and building both work on the session's stores, so a caller steps
// through documentLoadStep from 0 until it answers null or last, and then builds.
const reports::DocumentPrint& documentArg(const Json& args) {
  const std::string id = stringArg(args, 0);
  const auto* d = reports::findDocumentPrint(id);
  if (!d) throw ArgumentError{"no document print " + id};
  return *d;
}

// Anything but a non-empty string gives an empty list, so a value of the wrong type counts as no
// entity and raises no error.
std::vector<std::string> entityIdArg(const Json& args) {
  const Json& v = optionalArg(args, 1);
  if (v.is_string() && !v.get_ref<const std::string&>().empty()) return {v.get<std::string>()};
  return {};
}

const OpRegistrar registrar{
    {"documentPrintFrame", "(documentId: string) => DocumentPrintFrame",
     [](Session&, const Json& args) -> Result<Json> {
       const std::string id = stringArg(args, 0);
       const auto* d = reports::findDocumentPrint(id);
       if (!d) return Json{{"built", false}};
       return Json{{"built", true},
                   {"mainStore", d->mainStore},
                   {"lineStore", reports::lineStoreOf(*d)},
                   {"bindingName", d->bindingName},
                   {"letterheadKind", d->letterheadKind},
                   {"loadingText", d->loadingText},
                   {"notFoundPrefix", d->notFoundPrefix},
                   {"numbersTasks", d->numbersTasks}};
     }},
    // (documentId, entityId, step): the loads of that step, or null past the last one.
    {"documentLoadStep", "(documentId: string, entityId: string | null, step: number) => DocumentLoadStep | null",
     [](Session& s, const Json& args) -> Result<Json> {
       const auto& d = documentArg(args);
       const double step = numberArg(args, 2);
       // Tested before the cast to size_t below, which is undefined for a negative double. A
       // fraction is truncated there, so 1.9 loads step 1.
       if (step < 0) return invalidArgument("the step is a count from 0");
       const auto ids = entityIdArg(args);
       if (ids.empty()) return Json(nullptr);
       // At step 0 the main record may not be cached yet, so its absence counts only from step 1
       // on. An empty step marked last then ends the loading with the warning.
       if (step >= 1 && !d.missingWarning.empty()) {
         store::EntityStore* main = coreRuntime(s).stores().getStoreByName(d.mainStore);
         if (!main || !main->getById(ids.front())) return Json{{"loads", Json::array()}, {"last", true}, {"warning", d.missingWarning}};
       }
       // loadStep takes a report definition, so the print's id, main store and plan are copied
       // into a temporary one.
       reports::ReportDefinition plan;
       plan.id = d.id;
       plan.mainStore = d.mainStore;
       plan.plan = d.plan;
       auto loads = reports::loadStep(plan, coreRuntime(s).stores(), ids, static_cast<std::size_t>(step));
       return loads ? *loads : Json(nullptr);
     }},
    // (documentId, entityId, params, today?): today is the injected clock's local date unless given.
    {"buildDocumentPrint", "(documentId: string, entityId?: string | null, params?: Readonly<Record<string, unknown>> | null, today?: string | null) => DocumentPrintData",
     [](Session& s, const Json& args) -> Result<Json> {
       const auto& d = documentArg(args);
       const Json& params = optionalArg(args, 2);
       const Json& day = optionalArg(args, 3);
       // The fallback uses the session's own time and UTC offset, not the machine's.
       const std::string today = day.is_string() && !day.get_ref<const std::string&>().empty()
                                     ? day.get<std::string>()
                                     : dates::todayIso(FixedClock(s.nowMs, s.utcOffsetMinutes));
       // Params that are not an object become an empty one and are not refused.
       reports::ReportInput input{entityIdArg(args), params.is_object() ? params : Json::object(), today, s.language,
                                  coreRuntime(s).stores()};
       return reports::buildDocumentPrint(d, input);
     }},
};

}  // namespace
}  // namespace document_prints_ops
}  // namespace vorlane::api
