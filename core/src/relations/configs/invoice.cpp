/*
 * Expands the parties, origin documents and classifying records of an invoice, and attaches its
 * lines, credit notes, bonuses, references and rate amounts.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig invoice() {
  RelationConfig config;
  // payingClient is a link because the name differs from its store, client, and its two entity
  // paths continue from there. The site address is reached through siteClient, apart from the
  // invoice's own address path further down.
  config.expand = {link("payingClient", "PayingClientId", "client"),
                   path("payingClient.physicalEntity"),
                   path("payingClient.legalEntity"),
                   link("siteClient", "SiteClientId", "siteClient"),
                   path("siteClient.site"),
                   path("siteClient.site.address"),
                   path("quotation"),
                   path("constructionSite"),
                   path("agency"),
                   path("saleType"),
                   path("paymentMethod"),
                   path("analytic"),
                   path("salesperson"),
                   path("address"),
                   path("collectiveContract")};
  // creditNote is keyed by NewInvoiceId where its siblings use InvoiceId, and it alone has no
  // nestedSave or nav. A nav name is not always a plural of the child name: reference goes with
  // References, but bonus with Bonus.
  config.children = {
      child("invoiceLine", "invoiceLine", "InvoiceId", {.cascadeSave = true, .nestedSave = true, .nav = "InvoiceLines", .pageSize = 500}, {link("Article", "ArticleId", "article"), link("Vat", "VatId", "vat"), link("Technician", "TechnicianId", "technician"), link("Salesperson", "SalespersonId", "salesperson"), link("Analytic", "AnalyticId", "analytic")}),
      child("creditNote", "creditNote", "NewInvoiceId", {.cascadeSave = true}),
      child("bonus", "bonus", "InvoiceId", {.cascadeSave = true, .nestedSave = true, .nav = "Bonus"}),
      child("reference", "reference", "InvoiceId", {.cascadeSave = true, .nestedSave = true, .nav = "References"}),
      child("rateAmount", "rateAmount", "InvoiceId", {.cascadeSave = true, .nestedSave = true, .nav = "RateAmounts"}, {link("Vat", "VatId", "vat")})};
  return config;
}

}  // namespace vorlane::relations::configs
