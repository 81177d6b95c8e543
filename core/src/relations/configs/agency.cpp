/*
 * Describes what is loaded with an agency and the header rows saved with it. Its two sites both
 * live in the site store, so navigationToStore needs the link to map agencyDeliverySite there. The
 * paths below each site are listed separately because expansionPaths does not follow nested links.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig agency() {
  RelationConfig config;
  config.expand = {path("company"),
                   link("site", "SiteId", "site", {link("address", "AddressId", "address")}),
                   path("site.address"),
                   path("site.address.geographicalArea"),
                   path("site.address.residence"),
                   link("agencyDeliverySite", "AgencyDeliverySiteId", "site", {link("address", "AddressId", "address")}),
                   path("agencyDeliverySite.address"),
                   path("agencyDeliverySite.address.geographicalArea"),
                   path("agencyDeliverySite.address.residence"),
                   path("depot"),
                   link("typicalEmailContent", "WorkOrderTypicalEmailContentId", "typicalEmailContent")};
  // Cascades on save only, so deleteRelations finds no names for an agency.
  config.children = {
      child("agencyHeader", "agencyHeader", "AgencyId", {.cascadeSave = true})};
  return config;
}

}  // namespace vorlane::relations::configs
