/*
 * Expands the client, bank and classifying parents of a payment receipt, and attaches its detail
 * and contract rows.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig paymentReceipt() {
  RelationConfig config;
  // companyBank is a link because its store is bank.
  config.expand = {link("client", "ClientId", "client"),
                   path("client.physicalEntity"),
                   path("client.legalEntity"),
                   link("companyBank", "CompanyBankId", "bank"),
                   path("vat"),
                   path("analytic"),
                   path("agency"),
                   path("bankDeposit")};
  // Both children are matched by PaymentReceiptId and point onward: details to an invoice,
  // quotation or appointment, contract rows to a contract.
  config.children = {
      child("paymentReceiptDetail", "paymentReceiptDetail", "PaymentReceiptId", {.cascadeSave = true, .pageSize = 500}, {link("invoice", "InvoiceId", "invoice"), link("quotation", "QuotationId", "quotation"), link("appointment", "AppointmentId", "appointment")}),
      child("contractPaymentReceipt", "contractPaymentReceipt", "PaymentReceiptId", {.cascadeSave = true, .pageSize = 500}, {link("Contract", "ContractId", "contract")})};
  return config;
}

}  // namespace vorlane::relations::configs
