/*
 * Expands what a stock movement refers to, from article and depot to the documents behind it, and
 * sets no children.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig movement() {
  RelationConfig config;
  // siteClient is the one link in the list; the dotted paths after it reach the client's two
  // entities and the site's address, so they depend on siteClient keeping that name.
  config.expand = {path("article"),
                   path("movementType"),
                   path("agency"),
                   path("depot"),
                   path("technician"),
                   path("vehicle"),
                   path("analytic"),
                   path("articleSupplier"),
                   link("siteClient", "SiteClientId", "siteClient"),
                   path("siteClient.client"),
                   path("siteClient.client.physicalEntity"),
                   path("siteClient.client.legalEntity"),
                   path("siteClient.site"),
                   path("siteClient.site.address"),
                   path("constructionSite"),
                   path("quotation"),
                   path("appointment"),
                   path("deliveryNote"),
                   path("invoice")};
  return config;
}

}  // namespace vorlane::relations::configs
