/*
 * Expands the site with its address, as a nested link and as a dotted path.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig siteClient() {
  RelationConfig config;
  config.expand = {link("site", "SiteId", "site", {link("address", "AddressId", "address")}),
                   path("site.address")};
  return config;
}

}  // namespace vorlane::relations::configs
