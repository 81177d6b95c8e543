/*
 * Expands the article, siteClient, order, stock and staff parents of a purchase, and sets no
 * children.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig purchase() {
  RelationConfig config;
  // The two technicians at the end share one store: senderTechnician goes through
  // SenderTechnicianId and technician through TechnicianId. The dotted siteClient paths continue
  // from the siteClient link.
  config.expand = {path("article"),
                   link("siteClient", "SiteClientId", "siteClient"),
                   path("siteClient.client"),
                   path("siteClient.client.physicalEntity"),
                   path("siteClient.client.legalEntity"),
                   path("siteClient.site"),
                   path("siteClient.site.address"),
                   path("constructionSite"),
                   path("appointment"),
                   path("analytic"),
                   path("agency"),
                   path("depot"),
                   path("articleSupplier"),
                   path("supplierOrder"),
                   link("senderTechnician", "SenderTechnicianId", "technician"),
                   link("technician", "TechnicianId", "technician")};
  return config;
}

}  // namespace vorlane::relations::configs
