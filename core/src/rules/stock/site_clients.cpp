// The primary client-at-site of a client, which movements, purchases and supplier orders
// take from a construction site's paying client.
#include "stock_helpers.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules {

using namespace stock;

std::optional<Record> resolvePrimarySiteClient(std::string_view clientId, const engine::RuleContext& ctx) {
  store::RecordPtr client = find(ctx.getStore("client"), clientId);
  if (!client) return std::nullopt;
  const std::string siteId = refOf(*client, "SiteId");
  store::StoreState siteClients = ctx.getStore("siteClient");
  if (siteId.empty() || !siteClients) return std::nullopt;
  for (const auto& entry : siteClients.itemsCache()) {
    const Record& sc = *entry.record;
    if (refOf(sc, "SiteId") == siteId && refOf(sc, "ClientId") == clientId) return sc;
  }
  return std::nullopt;
}

}  // namespace vorlane::rules
