/*
 * Expands a call with its people, state and type, and reaches client and address through
 * siteClient as an appointment does. siteClient is the one link, and its path equals its store, so
 * navigationToStore has no pair to give.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig call() {
  RelationConfig config;
  config.expand = {link("siteClient", "SiteClientId", "siteClient"),
                   path("siteClient.client"),
                   path("siteClient.client.physicalEntity"),
                   path("siteClient.client.legalEntity"),
                   path("siteClient.site"),
                   path("siteClient.site.address"),
                   path("technician"),
                   path("callState"),
                   path("callType"),
                   path("salesperson"),
                   path("agency"),
                   path("articleSupplier")};
  return config;
}

}  // namespace vorlane::relations::configs
