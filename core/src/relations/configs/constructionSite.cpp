/*
 * Expands parents such as the agency, salesperson, technician and state of a construction site,
 * and attaches its quotations together with their lines.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig constructionSite() {
  RelationConfig config;
  config.expand = {link("client", "PayingClientId", "client", {link("legalEntity", "LegalEntityId", "legalEntity"), link("physicalEntity", "PhysicalEntityId", "physicalEntity")}),
                   link("client", "InterventionClientId", "client"),
                   link("agency", "AgencyId", "agency"),
                   link("salesperson", "SalespersonId", "salesperson"),
                   link("technician", "TechnicianId", "technician"),
                   link("constructionSiteState", "ConstructionSiteStateId", "constructionSiteState"),
                   link("constructionSiteType", "ConstructionSiteTypeId", "constructionSiteType"),
                   link("constructionSiteGroup", "ConstructionSiteGroupId", "constructionSiteGroup")};
  // Quotations are matched by ConstructionSiteId and lines by QuotationId, so the lines must sit
  // below a quotation. Neither level sets cascadeSave; both set loadAllPages with a pageSize of
  // 500.
  config.children = {
      child("quotation", "quotation", "ConstructionSiteId", {.loadAllPages = true, .pageSize = 500}, {}, {}, {
           child("quotationLine", "quotationLine", "QuotationId", {.loadAllPages = true, .pageSize = 500})})};
  return config;
}

}  // namespace vorlane::relations::configs
