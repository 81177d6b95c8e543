// The built reports and the concrete loads of their plans.
#include <map>
#include <set>

#include "vorlane/reports/activity_reports.hpp"
#include "vorlane/reports/collective_reports.hpp"
#include "vorlane/reports/invoice_reports.hpp"
#include "vorlane/reports/followup.hpp"
#include "vorlane/reports/quotation_costs.hpp"
#include "vorlane/reports/reports.hpp"

namespace vorlane::reports {
namespace {

using RecordSet = std::vector<store::RecordPtr>;

// Collects one field of a record set as text, without duplicates and in the order first met: A, B,
// A gives A, B.
std::vector<std::string> distinctValues(const RecordSet& records, std::string_view field, const LoadSpec& load,
                                        store::StoreRegistry& stores) {
  std::vector<std::string> out;
  std::set<std::string, std::less<>> seen;
  for (const auto& r : records) {
    // The filter is optional; an unset one lets all records through.
    if (load.keep && !load.keep(*r, stores)) continue;
    const Value& v = member(*r, field);
    std::string text;
    if (auto t = textOf(v))
      text = std::string(*t);
    else if (v.is_number())
      text = toText(v);
    // A value that is neither text nor a number leaves the text empty and is dropped here, as are
    // blanks and repeats.
    if (text.empty() || !seen.insert(text).second) continue;
    out.push_back(std::move(text));
  }
  return out;
}

// The values a load takes, from the selection or an earlier set.
std::vector<std::string> valuesOf(const LoadSpec& load, const std::map<std::string, RecordSet, std::less<>>& sets,
                                  const std::vector<std::string>& entityIds, store::StoreRegistry& stores) {
  // The selected ids are taken in their given order, without blanks or repeats. The load's filter
  // does not apply to them.
  if (load.from == "selection") {
    std::vector<std::string> out;
    std::set<std::string, std::less<>> seen;
    for (const auto& id : entityIds)
      if (!id.empty() && seen.insert(id).second) out.push_back(id);
    return out;
  }
  // Splits a source such as siteClients.ClientId into the set siteClients and the field ClientId.
  // An unknown set or a source without a dot gives no values.
  const auto dot = load.from.find('.');
  const auto set = sets.find(std::string_view(load.from).substr(0, dot));
  if (set == sets.end() || dot == std::string::npos) return {};
  return distinctValues(set->second, std::string_view(load.from).substr(dot + 1), load, stores);
}

// The cached records a load stands for.
RecordSet recordsOf(const LoadSpec& load, store::StoreRegistry& stores, const std::vector<std::string>& values) {
  RecordSet out;
  store::EntityStore* s = stores.getStoreByName(load.store);
  // A whole-table load yields no records here, so naming one would give later steps an empty set.
  if (!s || load.mode == LoadSpec::Mode::Table) return out;
  // Lookup by id follows the order of the values and skips ids that are not cached. Other fields
  // need the scan of the whole store below, which follows the store's order.
  if (load.field == "Id") {
    for (const auto& id : values)
      if (auto r = s->getById(id)) out.push_back(std::move(r));
    return out;
  }
  const std::set<std::string, std::less<>> wanted(values.begin(), values.end());
  for (auto& r : s->getItems()) {
    const Value& v = member(*r, load.field);
    const auto text = textOf(v);
    // A numeric field is compared through toText, the same conversion distinctValues applies, so a
    // number collected there matches again here.
    if (text ? wanted.contains(*text) : (v.is_number() && wanted.contains(toText(v)))) out.push_back(std::move(r));
  }
  return out;
}

const char* modeName(LoadSpec::Mode mode) {
  switch (mode) {
    case LoadSpec::Mode::ByValue: return "byValue";
    case LoadSpec::Mode::Children: return "children";
    case LoadSpec::Mode::Table: return "table";
  }
  // Reached only when the mode holds none of the listed enumerators.
  return "byValue";
}

}  // namespace

// Built on the first call and constant afterwards, so the references returned here and the
// pointers from findReport stay valid until the program ends.
const std::vector<ReportDefinition>& builtReports() {
  static const std::vector<ReportDefinition> reports = [] {
    std::vector<ReportDefinition> all = {CLIENT_ACCOUNT_REPORT};
    appendInvoiceReports(all);
    for (auto& r : activityFamilyReports()) all.push_back(std::move(r));
    for (auto& r : collectiveContractReports()) all.push_back(std::move(r));
    appendFollowUpReports(all);
    appendQuotationCostReports(all);
    return all;
  }();
  return reports;
}

// Linear search in which the first definition wins if two share an id. The pointer refers to the
// shared list and is not the caller's to free.
const ReportDefinition* findReport(std::string_view id) {
  for (const auto& r : builtReports())
    if (r.id == id) return &r;
  return nullptr;
}

// Describes the loads of one step without fetching anything. The caller must have put the records
// of the earlier steps into the stores first, because the values of this step are worked out from
// them.
std::optional<Value> loadStep(const ReportDefinition& report, store::StoreRegistry& stores,
                              const std::vector<std::string>& entityIds, std::size_t step) {
  // A step past the end of the plan and a report whose notice gives a result both end the loading.
  if (step >= report.plan.size() || (report.notice && report.notice())) return std::nullopt;
  // The sets of the earlier steps, read from the caches as they are now.
  std::map<std::string, RecordSet, std::less<>> sets;
  // Replays the steps in order because a set may be derived from the one before it. Unnamed loads
  // cannot be referred to, so they are skipped.
  for (std::size_t s = 0; s < step; ++s)
    for (const auto& load : report.plan[s])
      if (!load.name.empty()) sets[load.name] = recordsOf(load, stores, valuesOf(load, sets, entityIds, stores));
  Value loads = Value::array();
  for (const auto& load : report.plan[step]) {
    Value j = Value::object();
    j["store"] = load.store;
    j["mode"] = modeName(load.mode);
    j["field"] = load.field;
    // A table load sends no values and uses its own page size; the other modes take fixed sizes.
    if (load.mode == LoadSpec::Mode::Table) {
      j["values"] = Value::array();
      j["pageSize"] = load.pageSize;
    } else {
      j["values"] = valuesOf(load, sets, entityIds, stores);
      j["pageSize"] = load.mode == LoadSpec::Mode::Children ? CHILDREN_PAGE_SIZE : static_cast<int>(IDS_CHUNK);
    }
    // A negative task number means none was set, so the key is left out.
    if (load.task >= 0) j["task"] = load.task;
    loads.push_back(std::move(j));
  }
  // In a plan of two steps, step 1 is the last, as 1 + 1 equals 2.
  return Value{{"loads", std::move(loads)}, {"last", step + 1 == report.plan.size()}};
}

// Builds straight from the input and does not check that the plan's loads have been done.
Result<ReportDocument> buildReport(std::string_view id, const ReportInput& input) {
  const ReportDefinition* report = findReport(id);
  if (!report) return notFound("no builder for the report " + std::string(id));
  return report->build(input);
}

}  // namespace vorlane::reports
