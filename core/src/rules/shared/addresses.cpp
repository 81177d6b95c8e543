// Address lookups of clients and sites.
#include "vorlane/rules/addresses.hpp"

#include "vorlane/entities/catalogue.hpp"
#include "vorlane/store/entity_store.hpp"

#include "record_values.hpp"

namespace vorlane::rules {
namespace {

using shared::idText;

}  // namespace

// Takes the first row in cache order whose client and type both equal the arguments exactly. An
// empty clientId or an absent store gives no address.
std::optional<std::string> findClientAddressIdByType(const engine::RuleContext& context, std::string_view clientId,
                                                     std::string_view addressType) {
  namespace CA = fields::ClientAddress;
  store::StoreState rows = context.getStore(ENTITIES::CLIENT_ADDRESS.endpoint);
  if (!rows || clientId.empty()) return std::nullopt;
  for (const auto& entry : rows.itemsCache()) {
    const Record& row = *entry.record;
    auto client = textOf(member(row, CA::ClientId));
    auto type = textOf(member(row, CA::AddressType));
    if (!client || *client != clientId || !type || *type != addressType) continue;
    // A matching row with no usable AddressId does not end the search: a later row of the same
    // client and type may still supply one.
    if (auto address = idText(member(row, CA::AddressId))) return address;
  }
  return std::nullopt;
}

// No result can mean an empty id, an absent store, an unknown site or a site without an address;
// callers cannot tell these apart.
std::optional<std::string> siteAddressId(const engine::RuleContext& context, std::string_view siteId) {
  if (siteId.empty()) return std::nullopt;
  store::StoreState sites = context.getStore(ENTITIES::SITE.endpoint);
  if (!sites) return std::nullopt;
  const Record* site = sites.get(siteId);
  return site ? idText(member(*site, fields::Site::AddressId)) : std::nullopt;
}

}  // namespace vorlane::rules
