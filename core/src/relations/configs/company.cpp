/*
 * Expands a company's site down to the address and its area and residence, and attaches
 * costTypeAccount rows by CompanyId.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig company() {
  RelationConfig config;
  config.expand = {link("site", "SiteId", "site", {link("address", "AddressId", "address")}),
                   path("site.address"),
                   path("site.address.geographicalArea"),
                   path("site.address.residence")};
  // The empty {} holds the parent links position so that the VatId pair is taken as a lookup.
  config.children = {
      child("costTypeAccount", "costTypeAccount", "CompanyId", {.cascadeSave = true}, {}, {{"VatId", "vat"}})};
  return config;
}

}  // namespace vorlane::relations::configs
