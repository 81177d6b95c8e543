/*
 * Expands the records a delivery note refers to and attaches its lines, rate amounts and
 * references by DeliveryNoteId. siteClient is a link, and the dotted paths after it continue to
 * its client and site.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig deliveryNote() {
  RelationConfig config;
  config.expand = {link("siteClient", "SiteClientId", "siteClient"),
                   path("siteClient.client"),
                   path("siteClient.client.physicalEntity"),
                   path("siteClient.client.legalEntity"),
                   path("siteClient.site"),
                   path("siteClient.site.address"),
                   path("address"),
                   path("agency"),
                   path("analytic"),
                   path("salesperson"),
                   path("paymentMethod"),
                   path("invoice"),
                   path("quotation"),
                   path("constructionSite"),
                   path("depot")};
  // Every child here pairs nestedSave with a nav name, and that name is not the child name:
  // deliveryNoteLine goes with DeliveryNoteLines. The links use capitalised paths such as Article
  // and Vat, unlike those in expand, while their store names keep a lower-case first letter.
  config.children = {
      child("deliveryNoteLine", "deliveryNoteLine", "DeliveryNoteId", {.cascadeSave = true, .nestedSave = true, .nav = "DeliveryNoteLines", .pageSize = 500}, {link("Article", "ArticleId", "article"), link("Vat", "VatId", "vat"), link("Technician", "TechnicianId", "technician"), link("Salesperson", "SalespersonId", "salesperson")}),
      child("rateAmount", "rateAmount", "DeliveryNoteId", {.cascadeSave = true, .nestedSave = true, .nav = "RateAmounts"}, {link("Vat", "VatId", "vat")}),
      child("reference", "reference", "DeliveryNoteId", {.cascadeSave = true, .nestedSave = true, .nav = "References"})};
  return config;
}

}  // namespace vorlane::relations::configs
