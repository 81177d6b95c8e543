/*
 * Gathers the parents and dependent rows of a collective contract into one configuration. The
 * direct children are keyed by CollectiveContractId, and price rows sit one level deeper, below
 * the article rows they belong to.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig collectiveContract() {
  RelationConfig config;
  // payingClient is a link because its name does not match its store, client, so the key and store
  // have to be spelled out. Its physicalEntity and legalEntity are nested links, while the same
  // two parents of client are dotted paths.
  config.expand = {path("client"),
                   path("client.physicalEntity"),
                   path("client.legalEntity"),
                   link("payingClient", "PayingClientId", "client", {link("physicalEntity", "PhysicalEntityId", "physicalEntity"), link("legalEntity", "LegalEntityId", "legalEntity")}),
                   path("agency"),
                   path("analytic"),
                   path("saleType"),
                   path("technician"),
                   path("address")};
  config.children = {
      child("services", "collectiveContractService", "CollectiveContractId", {.cascadeSave = true, .loadAllPages = true, .pageSize = 500}, {link("article", "ArticleId", "article"), link("residence", "ResidenceId", "residence"), link("managementUnit", "ManagementUnitId", "managementUnit"), link("vat", "VatId", "vat"), link("analytic", "AnalyticId", "analytic")}),
      child("deadlines", "collectiveContractDeadline", "CollectiveContractId", {.cascadeSave = true, .loadAllPages = true, .pageSize = 500}, {link("invoice", "InvoiceId", "invoice")}),
      child("interventions", "collectiveContractIntervention", "CollectiveContractId", {.cascadeSave = true, .loadAllPages = true, .pageSize = 500}, {link("residence", "ResidenceId", "residence"), link("managementUnit", "ManagementUnitId", "managementUnit"), link("interventionType", "InterventionTypeId", "interventionType"), link("timeSlot", "TimeSlotId", "timeSlot"), link("technician", "TechnicianId", "technician"), link("appointmentState", "AppointmentStateId", "appointmentState")}),
      child("priceListLines", "collectiveContractArticle", "CollectiveContractId", {.cascadeSave = true, .loadAllPages = true, .pageSize = 500}, {link("article", "ArticleId", "article")}, {}, {
           child("prices", "collectiveContractArticlePrice", "CollectiveContractArticleId", {.cascadeSave = true, .loadAllPages = true, .pageSize = 500})}),
      child("updateCampaigns", "collectiveContractUpdateArticle", "CollectiveContractId", {.cascadeSave = true, .pageSize = 500}),
      child("priceReviews", "collectiveContractPriceReview", "CollectiveContractId", {.cascadeSave = true, .pageSize = 500}, {link("article", "ArticleId", "article"), link("collectiveContractPriceReviewFormula", "CollectiveContractPriceReviewFormulaId", "collectiveContractPriceReviewFormula")}),
      child("concernedClients", "collectiveContractClient", "CollectiveContractId", {.cascadeSave = true, .loadAllPages = true, .pageSize = 500}, {link("client", "ClientId", "client")})};
  return config;
}

}  // namespace vorlane::relations::configs
