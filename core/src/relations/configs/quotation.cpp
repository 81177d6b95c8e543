/*
 * Expands the client, site, state and classifying parents of a quotation, and attaches its lines,
 * bonuses, references and rate amounts by QuotationId.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig quotation() {
  RelationConfig config;
  // The two client routes go to different depths. siteClient.client brings its physicalEntity and
  // legalEntity, and siteClient.site reaches the geographicalArea of its address, while
  // payingClient brings its own site and address. payingClient is a link because its store is
  // client.
  config.expand = {link("siteClient", "SiteClientId", "siteClient"),
                   path("siteClient.client"),
                   path("siteClient.client.physicalEntity"),
                   path("siteClient.client.legalEntity"),
                   path("siteClient.site"),
                   path("siteClient.site.address"),
                   path("siteClient.site.address.geographicalArea"),
                   link("payingClient", "PayingClientId", "client"),
                   path("payingClient.site"),
                   path("payingClient.site.address"),
                   path("quotationState"),
                   path("agency"),
                   path("depot"),
                   path("saleType"),
                   path("salesperson"),
                   path("technician"),
                   path("analytic"),
                   path("paymentMethod"),
                   path("constructionSite")};
  // The children here set cascadeSave and nestedSave with a nav name. constructionSite() attaches
  // the same quotationLine store with none of these three, so a change to the flags here does not
  // carry over there.
  config.children = {
      child("quotationLine", "quotationLine", "QuotationId", {.cascadeSave = true, .nestedSave = true, .nav = "QuotationLines", .pageSize = 500}, {link("Article", "ArticleId", "article"), link("Technician", "TechnicianId", "technician"), link("Salesperson", "SalespersonId", "salesperson"), link("Analytic", "AnalyticId", "analytic"), link("Device", "DeviceId", "device"), link("Contract", "ContractId", "contract")}),
      child("bonus", "bonus", "QuotationId", {.cascadeSave = true, .nestedSave = true, .nav = "Bonus"}),
      child("reference", "reference", "QuotationId", {.cascadeSave = true, .nestedSave = true, .nav = "References"}),
      child("rateAmount", "rateAmount", "QuotationId", {.cascadeSave = true, .nestedSave = true, .nav = "RateAmounts"}, {link("Vat", "VatId", "vat")})};
  return config;
}

}  // namespace vorlane::relations::configs
