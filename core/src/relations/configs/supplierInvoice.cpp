/*
 * Expands parents of a supplier invoice such as its supplier and construction site, and attaches
 * movements.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig supplierInvoice() {
  RelationConfig config;
  config.expand = {link("articleSupplier", "ArticleSupplierId", "articleSupplier"),
                   link("agency", "AgencyId", "company"),
                   link("analytic", "AnalyticId", "analytic"),
                   link("constructionSite", "ConstructionSiteId", "constructionSite")};
  // Movements are matched by SupplierInvoiceId. They bring four direct parents and nothing deeper,
  // so siteClient comes without its client or site, unlike in movement().
  config.children = {
      child("movement", "movement", "SupplierInvoiceId", {.cascadeSave = true, .pageSize = 500}, {link("article", "ArticleId", "article"), link("analytic", "AnalyticId", "analytic"), link("siteClient", "SiteClientId", "siteClient"), link("movementType", "MovementTypeId", "movementType")})};
  return config;
}

}  // namespace vorlane::relations::configs
