/*
 * Expands a site's address and attaches its devices and its siteClient rows, with contracts one
 * level below the latter.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig site() {
  RelationConfig config;
  config.expand = {link("address", "AddressId", "address")};
  // A siteClient row brings its client with both entities as nested links, but its client type as
  // a lookup. Contracts are matched by SiteClientId, so they hang off that row and not off the
  // site. client() nests contract the same way, with the same links and pageSize of 50.
  config.children = {
      child("siteDevice", "siteDevice", "SiteId", {.cascadeSave = true, .pageSize = 500}, {link("device", "DeviceId", "device")}, {{"DeviceId", "device"}}),
      child("siteClient", "siteClient", "SiteId", {.cascadeSave = true}, {link("client", "ClientId", "client", {link("legalEntity", "LegalEntityId", "legalEntity"), link("physicalEntity", "PhysicalEntityId", "physicalEntity")})}, {{"ClientTypeId", "clientType"}}, {
           child("contract", "contract", "SiteClientId", {.cascadeSave = true, .pageSize = 50}, {link("contractType", "ContractTypeId", "contractType"), link("cancellationReason", "CancellationReasonId", "cancellationReason"), link("paymentMethod", "PaymentMethodId", "paymentMethod"), link("contractGroup", "ContractGroupId", "contractGroup"), link("agency", "AgencyId", "agency"), link("vat", "VatId", "vat"), link("payingClient", "PayingClientId", "client", {link("legalEntity", "LegalEntityId", "legalEntity"), link("physicalEntity", "PhysicalEntityId", "physicalEntity")})})})};
  return config;
}

}  // namespace vorlane::relations::configs
