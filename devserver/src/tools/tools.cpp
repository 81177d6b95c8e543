/*
 * Resolves a request's route to a tool key, runs the tool bound to that key and turns the outcome
 * into an HTTP answer. A run goes from key to table entry, then through the optional JSON form to
 * a ToolRun inside a transaction, and the caller's change log is replaced only after the commit.
 * Two further checks tell callers which entity writes concern administrators; the one on accounts
 * may have to query the store.
 */
#include "tools/tools.hpp"

#include <cctype>

#include "actions/action_support.hpp"
#include "tools/families.hpp"
#include "vorlane/params/tool_catalog.hpp"

namespace vorlane::devserver {
namespace {

// The size test comes first because the loop indexes b with a's positions. The casts to unsigned
// char are needed since std::tolower is undefined for negative values.
bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Every tool this server runs, by key, gathered from the families' tables.
const std::vector<tools::ToolEntry>& toolTable() {
  // Built on the first call and constant afterwards, so the entry pointer runTool takes into it
  // stays valid.
  static const std::vector<tools::ToolEntry> kTable = [] {
    std::vector<tools::ToolEntry> all;
    for (const auto* family : {&tools::contract_tools::entries(), &tools::client_tools::entries(), &tools::address_tools::entries(),
                               &tools::payment_tools::entries(), &tools::article_tools::entries(), &tools::device_tools::entries()})
      all.insert(all.end(), family->begin(), family->end());
    return all;
  }();
  return kTable;
}

HttpResponse refusal(int status, const std::string& message, const std::string& code, const std::string& parameter = {}) {
  Value v{{"Message", message}, {"ErrorCode", code}};
  if (!parameter.empty()) v["Parameter"] = parameter;
  return actions::reply(status, v);
}

}  // namespace

std::optional<std::string> toolOfRoute(std::string_view route) {
  // Answers the key as the catalogue spells it, not the route as it came; catalogue entries
  // without a route are passed over.
  for (const Value& tool : params::toolCatalog()) {
    const std::string key = tool.value("key", "");
    if (const auto r = params::toolRoute(key); r && sameText(r->route, route)) return key;
  }
  return std::nullopt;
}

std::optional<HttpResponse> runTool(std::string_view key, const std::string& body, Database& db, EntityStore& store, const Principal& who,
                                    ChangeLog& changes) {
  const tools::ToolEntry* entry = nullptr;
  for (const auto& e : toolTable())
    if (key == e.key) entry = &e;
  if (!entry) return std::nullopt;
  // A tool that sends its form reads it; the others read nothing, whatever came.
  Value params = Value::object();
  const auto route = params::toolRoute(key);
  // A body of blanks only counts as no form: params stays an empty object and each value reads as
  // not given.
  if (route && route->body && body.find_first_not_of(" \t\r\n") != std::string::npos) {
    auto parsed = parseJson(body);
    if (!parsed) return refusal(400, "JSON invalide", "BadRequestException");
    if (!parsed->is_object()) return refusal(400, "Le corps doit être un objet", "BadRequestException");
    params = std::move(*parsed);
  }
  // One transaction: a refused parameter or a failure half-way keeps nothing, and the hub
  // hears only the changes of a tool that ended.
  ChangeLog local;
  try {
    Transaction tx(db);
    tools::ToolRun run(db, store, who, local, std::move(params));
    // The report is made before the commit, so an exception while building it also leaves the
    // transaction uncommitted.
    Value report = entry->run(run);
    tx.commit();
    changes = std::move(local);
    return actions::reply(200, report);
  } catch (const tools::ParameterError& e) {
    // ParameterError and ToolFailure don't derive from std::exception, so each needs its own
    // handler.
    return refusal(400, e.message, "ToolParameterInvalid", e.parameter);
  } catch (const tools::ToolFailure& e) {
    return refusal(500, "Traitement interrompu, rien n'est modifié : " + e.message, "ToolFailed");
  } catch (const std::exception& e) {
    return refusal(500, std::string("Traitement interrompu, rien n'est modifié : ") + e.what(), "ToolFailed");
  }
}

bool isAdminOnlyWrite(std::string_view registryName) {
  for (std::string_view name : {"parameter", "agency", "agencyHeader", "company"})
    if (registryName == name) return true;
  return false;
}

bool touchesCompanyAccounts(EntityStore& store, const EntityInfo& entity, const Value& body, const Principal& who) {
  if (entity.registryName != "costTypeAccount" || !body.is_array()) return false;
  std::vector<Value> ids;
  for (const Value& item : body) {
    if (item.is_string()) ids.push_back(item);
    if (!item.is_object()) continue;
    for (const char* key : {"CompanyId", "companyId"})
      if (auto it = item.find(key); it != item.end() && !it->is_null()) return true;
    for (const char* key : {"Id", "id"})
      if (auto it = item.find(key); it != item.end() && it->is_string()) ids.push_back(*it);
  }
  // With neither a company nor an id in the batch there is nothing to look up in the store.
  if (ids.empty()) return false;
  Value conditions = Value::array();
  conditions.push_back(Value{{"Rule", Value{{"CompanyId", "!null"}}}});
  std::string joined;
  // Ids "a" and "b" become the single rule value "a,b".
  for (const Value& id : ids) joined += (joined.empty() ? "" : ",") + id.get<std::string>();
  conditions.push_back(Value{{"Rule", Value{{"Id", joined}}}});
  // One row per page is enough, as only TotalItems is read.
  Value query{{"Filters", Value{{"Operator", "AND"}, {"Conditions", conditions}}}, {"Fields", Value::array({"Id"})}, {"PageSize", 1}};
  auto answer = store.fetch(entity, query, who);
  if (!answer) return true;  // unreadable: refused rather than let through
  auto page = parseJson(*answer);
  // An answer that can't be parsed or has no numeric total counts as touching company accounts,
  // like a failed fetch.
  return !page || !(*page)["TotalItems"].is_number() || (*page)["TotalItems"].get<double>() > 0;
}


}  // namespace vorlane::devserver
