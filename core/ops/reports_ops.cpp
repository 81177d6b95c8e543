// Operations of the reports: the catalogue and the initial parameter values, the collation of
// texts, the loads of a report's plan and the building of a report, over the session's stores
// or over records given with the call.
#include "core_runtime_access.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/reports/catalogue.hpp"
#include "vorlane/reports/reports.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::api {
namespace reports_ops {
namespace {

Json descriptors(const std::vector<const reports::TemplateDescriptor*>& list) {
  Json out = Json::array();
  for (const auto* d : list) out.push_back(reports::descriptorJson(*d));
  return out;
}

std::vector<std::string> idsArg(const Json& args, std::size_t index) {
  const Json& v = optionalArg(args, index);
  std::vector<std::string> out;
  if (v.is_null()) return out;
  if (!v.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a list of ids"};
  for (const auto& id : v)
    if (id.is_string()) out.push_back(id.get<std::string>());
  return out;
}

const reports::TemplateDescriptor& templateArg(const Json& args, std::size_t index) {
  const std::string id = stringArg(args, index);
  const auto* d = reports::findTemplate(id);
  if (!d) throw ArgumentError{"no report template " + id};
  return *d;
}

std::string optionalText(const Json& args, std::size_t index, std::string fallback) {
  const Json& v = optionalArg(args, index);
  return v.is_string() && !v.get_ref<const std::string&>().empty() ? v.get<std::string>() : fallback;
}

// A report built over records given with the call ({stores: {endpoint: [records]},
// parameters: [Parameter records]}), in a runtime of its own so the session's stores stay
// as they are.
Result<Json> buildOverFixture(const std::string& id, reports::ReportInput input, const Json& fixture) {
  store::CoreRuntime runtime;
  params::ParameterSet company;
  if (const Value* list = findMember(fixture, "parameters"); list && list->is_array())
    company.setRecords(std::vector<Record>(list->begin(), list->end()));
  runtime.stores().setParameters(&company);
  if (const Value* storesData = findMember(fixture, "stores"); storesData && storesData->is_object())
    for (const auto& [endpoint, records] : storesData->items()) {
      store::EntityStore* s = runtime.stores().getStoreByName(endpoint);
      if (!s) return invalidArgument("no store named " + endpoint);
      if (records.is_array()) (void)s->addItemsToCache(std::vector<Record>(records.begin(), records.end()));
    }
  reports::ReportInput local{std::move(input.entityIds), std::move(input.params), std::move(input.today),
                             std::move(input.language), runtime.stores(), std::move(input.now),
                             std::move(input.utcOffsetMinutesAt)};
  auto document = reports::buildReport(id, local);
  if (!document) return document.error();
  return reports::documentJson(*document);
}

const OpRegistrar registrar{
    {"templateCatalogue", "() => TemplateData[]",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::array();
       for (const auto& d : reports::allTemplates()) out.push_back(reports::descriptorJson(d));
       return out;
     }},
    {"getEntityTemplates", "(entityType: string) => TemplateData[]",
     [](Session&, const Json& args) -> Result<Json> { return descriptors(reports::getEntityTemplates(stringArg(args, 0))); }},
    {"getSelectionTemplates", "(entityType: string) => TemplateData[]",
     [](Session&, const Json& args) -> Result<Json> { return descriptors(reports::getSelectionTemplates(stringArg(args, 0))); }},
    {"initialTemplateParameterValues", "(templateId: string) => Record<string, TypedParameterValue>",
     [](Session& s, const Json& args) -> Result<Json> {
       return reports::initialTemplateParameterValues(templateArg(args, 0), s.parameters);
     }},
    // The texts in the collation's order (natural: digit runs by value); ties keep their order.
    {"collateTexts", "(texts: readonly string[], natural?: boolean | null) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& list = arg(args, 0);
       if (!list.is_array()) return invalidArgument("argument 1 must be a list of texts");
       std::vector<std::string> texts;
       for (const auto& t : list) texts.push_back(t.is_string() ? t.get<std::string>() : std::string());
       const bool natural = strictEquals(optionalArg(args, 1), Value(true));
       reports::stableSortByKey(texts, [](const std::string& t) { return text::textKey(t); },
                                natural ? text::compareTextKeysNatural : text::compareTextKeys);
       return Json(texts);
     }},
    {"reportFrame", "(templateId: string) => ReportFrame",
     [](Session&, const Json& args) -> Result<Json> {
       const auto& d = templateArg(args, 0);
       const auto* report = reports::findReport(d.id);
       if (!report) return Json{{"built", false}};
       Json frame{{"built", true},
                  {"mainStore", report->mainStore},
                  {"loadingText", report->loadingText},
                  {"loadingWhileEmpty", report->loadingWhileEmpty}};
       if (report->notice)
         if (auto notice = report->notice()) frame["notice"] = *notice;
       return frame;
     }},
    {"reportLoadStep", "(templateId: string, entityIds: readonly string[] | null, step: number) => ReportLoadStep | null",
     [](Session& s, const Json& args) -> Result<Json> {
       const auto& d = templateArg(args, 0);
       const auto* report = reports::findReport(d.id);
       if (!report) return Json(nullptr);
       const double step = numberArg(args, 2);
       if (step < 0) return invalidArgument("the step is a count from 0");
       auto loads = reports::loadStep(*report, coreRuntime(s).stores(), idsArg(args, 1), static_cast<std::size_t>(step));
       return loads ? *loads : Json(nullptr);
     }},
    // (templateId, entityIds, params, today?, language?, fixture?): today is the injected
    // clock's local date unless given.
    {"buildReport", "(templateId: string, entityIds: readonly string[] | null, params?: Readonly<Record<string, unknown>> | null, today?: string | null, language?: string | null, fixture?: ReportFixture | null) => ReportDocumentData",
     [](Session& s, const Json& args) -> Result<Json> {
       const auto& d = templateArg(args, 0);
       const Json& params = optionalArg(args, 2);
       const std::string today = optionalText(args, 3, dates::todayIso(FixedClock(s.nowMs, s.utcOffsetMinutes)));
       const std::string language = optionalText(args, 4, s.language);
       const Json& fixture = optionalArg(args, 5);
       reports::ReportInput input{idsArg(args, 1), params.is_object() ? params : Json::object(), today, language,
                                  coreRuntime(s).stores()};
       // A given day stands for its midnight; otherwise the clock's instant.
       if (optionalText(args, 3, "").empty()) input.now = dates::nowLocalIso(FixedClock(s.nowMs, s.utcOffsetMinutes));
       // The session's offset now, moved by the summer-time changes of the machine's zone (in
       // the page, the browser's) between now and the instant asked for.
       input.utcOffsetMinutesAt = [offset = s.utcOffsetMinutes, nowMs = s.nowMs](double utcMs) {
         return offset + systemClock().utcOffsetMinutesAt(utcMs) - systemClock().utcOffsetMinutesAt(nowMs);
       };
       if (fixture.is_object()) return buildOverFixture(d.id, std::move(input), fixture);
       auto document = reports::buildReport(d.id, input);
       if (!document) return document.error();
       return reports::documentJson(*document);
     }},
};

}  // namespace
}  // namespace reports_ops
}  // namespace vorlane::api
