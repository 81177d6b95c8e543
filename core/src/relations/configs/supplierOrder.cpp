/*
 * Expands the supplier, siteClient, origin and delivery parents of a supplier order, and attaches
 * its purchases by SupplierOrderId.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig supplierOrder() {
  RelationConfig config;
  // Two sites can appear: siteClient.site, reached through the siteClient, and site, reached
  // through the order's own SiteId. Each brings its address.
  config.expand = {path("articleSupplier"),
                   path("agency"),
                   path("analytic"),
                   link("siteClient", "SiteClientId", "siteClient"),
                   path("siteClient.client"),
                   path("siteClient.client.physicalEntity"),
                   path("siteClient.client.legalEntity"),
                   path("siteClient.site"),
                   path("siteClient.site.address"),
                   path("constructionSite"),
                   path("quotation"),
                   path("appointment"),
                   path("depot"),
                   link("site", "SiteId", "site", {link("address", "AddressId", "address")}),
                   path("site.address")};
  // nav is Purchases while the child is named purchase, and the article link uses the capitalised
  // path Article.
  config.children = {
      child("purchase", "purchase", "SupplierOrderId", {.cascadeSave = true, .nestedSave = true, .nav = "Purchases", .pageSize = 500}, {link("Article", "ArticleId", "article")})};
  return config;
}

}  // namespace vorlane::relations::configs
