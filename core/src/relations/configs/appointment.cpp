/*
 * Describes what is loaded with an appointment and which rows are saved with it. The client and
 * the address are reached through siteClient, the same chain that appointmentAddress walks in the
 * planning code. The other expansions hang directly on the appointment.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig appointment() {
  RelationConfig config;
  // Where a path does not name its store, the link supplies it: payingClient leads to client,
  // lastTechnician to technician, and both clientInvoice and workOrderInvoice to invoice.
  // originalAppointment leads back to the appointment store but nests no links, so walks over the
  // links still end.
  config.expand = {link("siteClient", "SiteClientId", "siteClient"),
                   path("siteClient.client"),
                   path("siteClient.client.physicalEntity"),
                   path("siteClient.client.legalEntity"),
                   path("siteClient.site"),
                   path("siteClient.site.address"),
                   link("payingClient", "PayingClientId", "client"),
                   path("technician"),
                   link("lastTechnician", "LastTechnicianId", "technician"),
                   path("interventionType"),
                   path("timeSlot"),
                   link("lastPassageTimeSlot", "LastPassageTimeSlotId", "timeSlot"),
                   path("appointmentState"),
                   path("analytic"),
                   path("salesperson"),
                   path("vehicle"),
                   path("quotation"),
                   path("device"),
                   path("deviceBrand"),
                   path("deviceType"),
                   path("contract"),
                   path("collectiveContract"),
                   path("agency"),
                   path("depot"),
                   path("constructionSite"),
                   path("wasteReceiver"),
                   path("wasteType"),
                   path("planning"),
                   link("clientInvoice", "ClientInvoiceId", "invoice"),
                   link("workOrderInvoice", "WorkOrderInvoiceId", "invoice"),
                   link("originalAppointment", "OriginalAppointmentId", "appointment")};
  // Only satisfactionSurveyAnswer lacks cascadeSave, so cascadeChildren leaves it out. None has
  // cascadeDelete, so deleteRelations returns no names for an appointment. invoicePayingClient
  // hangs under the line through AppointmentLineId, so cascadeChildren returns it only when given
  // the line's own children.
  config.children = {
      child("appointmentLine", "appointmentLine", "AppointmentId", {.cascadeSave = true, .nestedSave = true, .nav = "AppointmentLines", .pageSize = 500}, {link("Article", "ArticleId", "article"), link("Vat", "VatId", "vat"), link("Salesperson", "SalespersonId", "salesperson"), link("Analytic", "AnalyticId", "analytic"), link("Device", "DeviceId", "device")}, {}, {
           child("invoicePayingClient", "invoicePayingClient", "AppointmentLineId", {.cascadeSave = true})}),
      child("payingClientIntervention", "payingClientIntervention", "AppointmentId", {.cascadeSave = true}),
      child("interventionSupportTechnician", "interventionSupportTechnician", "AppointmentId", {.cascadeSave = true}, {link("Technician", "TechnicianId", "technician")}),
      child("appointmentAdvice", "appointmentAdvice", "AppointmentId", {.cascadeSave = true}, {link("Advice", "AdviceId", "advice")}),
      child("satisfactionSurveyAnswer", "satisfactionSurveyAnswer", "AppointmentId", {}, {link("SatisfactionSurveyQuestion", "SatisfactionSurveyQuestionId", "satisfactionSurveyQuestion")}),
      child("rateAmount", "rateAmount", "AppointmentId", {.cascadeSave = true, .nestedSave = true, .nav = "RateAmounts"}, {link("Vat", "VatId", "vat")}),
      child("check", "check", "AppointmentId", {.cascadeSave = true, .loadAllPages = true}),
      child("reference", "reference", "AppointmentId", {.cascadeSave = true, .nestedSave = true, .nav = "References"})};
  return config;
}

}  // namespace vorlane::relations::configs
