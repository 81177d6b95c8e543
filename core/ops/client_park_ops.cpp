// Operations of the client sheet's park, contracts and history tabs and of the contract
// sheet, over the records cached in the session's stores.
#include "core_runtime_access.hpp"
#include "vorlane/api/ops.hpp"
#include "vorlane/services/client_park.hpp"

namespace vorlane::api {
namespace client_park_ops {
namespace {

using namespace vorlane::services;

std::vector<const Record*> cached(store::EntityStore& store) {
  std::vector<const Record*> out;
  const auto& items = store.data().itemsCache;
  out.reserve(items.size());
  for (const auto& entry : items) out.push_back(entry.record.get());
  return out;
}

store::EntityStore& named(Session& s, const char* endpoint) {
  store::EntityStore* found = coreRuntime(s).stores().getStoreByName(endpoint);
  if (!found) throw ArgumentError{std::string("no store named ") + endpoint};
  return *found;
}

std::vector<std::string> textList(const Json& value, std::size_t index) {
  if (value.is_null()) return {};
  if (!value.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a list of ids"};
  std::vector<std::string> out;
  for (const Json& v : value)
    if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

std::string textOrEmpty(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  return value.is_string() ? value.get<std::string>() : std::string();
}

const OpRegistrar registrar{
    // (client id, own sites only) → {activeSites, scopedSites, deviceIds, deviceSite, entryDate}
    {"clientParkScope", "(clientId: string, ownSitesOnly?: boolean) => ParkScope",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& own = optionalArg(args, 1);
       return toValue(clientParkScope(stringArg(args, 0), cached(named(s, "siteClient")),
                                      cached(named(s, "siteDevice")), !own.is_boolean() || own.get<bool>()));
     }},
    // (site-client ids, paying client id, scope "client" | "site") → contract ids
    {"contractScopeIds",
     "(siteClientIds?: readonly string[] | null, payingClientId?: string, scope?: ContractScope) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(contractScopeIds(cached(named(s, "contract")), textList(optionalArg(args, 0), 0),
                                    textOrEmpty(args, 1), textOrEmpty(args, 2)));
     }},
    // (row count, count) → order numbers
    {"duplicateOrders", "(rowCount: number, count: number) => number[]",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(duplicateOrders(static_cast<long long>(numberArg(args, 0)), static_cast<long long>(numberArg(args, 1))));
     }},
    // (Invoicing, the type's ContractDuration) → shown
    {"contractInvoiceNumberShown", "(invoicing?: unknown, contractDuration?: unknown) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(contractInvoiceNumberShown(optionalArg(args, 0), optionalArg(args, 1)));
     }},
    // (payment allocation) → {endpoint, id} | null
    {"allocationTarget", "(allocation?: EntityRecord | null) => AllocationTarget | null",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& allocation = optionalArg(args, 0);
       return allocationTarget(allocation.is_object() ? allocation : Json::object());
     }},
};

}  // namespace
}  // namespace client_park_ops
}  // namespace vorlane::api
