// A few invoices of the first demo contracts, each with its contract line ("E"), the first one
// followed by a completed maintenance visit under contract: the check of contracts invoiced and
// not serviced then prints the others and hides that one. Ids of kinds of their own, outside
// the running sequence, so no other demo record changes.
#include <algorithm>
#include <cstdio>

#include "demo/demo_parts.hpp"

namespace vorlane::devserver::demo {
// This file's own id kinds and helpers, in a namespace of their own: a unity batch compiles
// the demo files together.
namespace demo_contract_invoices {
namespace {

enum Kind : unsigned { kInvoice = 0xd0, kInvoiceLine, kVisit };

}  // namespace
}  // namespace demo_contract_invoices

std::size_t addContractInvoices(EntityStore& store, const Base& b, const References& r) {
  using namespace demo_contract_invoices;
  Writer w(store, 20261217);
  const std::size_t count = std::min<std::size_t>(3, b.contracts.size());
  for (std::size_t j = 0; j < count; ++j) {
    // The first part gives a contract to every third client, in client order.
    const std::size_t k = 3 * j;
    if (k >= b.siteClients.size() || b.vats.size() < 2 || b.agencies.empty()) break;
    const std::string invoice = Writer::id(kInvoice, j + 1);
    char number[32], date[16], deadline[16];
    std::snprintf(number, sizeof number, "FCT2025-%03zu", j + 1);
    std::snprintf(date, sizeof date, "2025-09-%02zu", 10 + j);
    std::snprintf(deadline, sizeof deadline, "2025-10-%02zu", 10 + j);
    // 150.00 at the intermediate rate, as the contract's amount.
    Value header{{"Id", invoice}, {"InvoiceNumber", number}, {"Date", date}, {"Deadline", deadline},
                 {"SiteClientId", b.siteClients[k]}, {"PayingClientId", b.clients[k]}, {"AgencyId", b.agencies[k % b.agencies.size()]},
                 {"TotalAmountWithoutTax", 150}, {"TotalVatAmount", 15}, {"TotalAmountIncludingTax", 165}, {"PaidAmount", 0},
                 {"NetToPay", 165}};
    if (!b.payments.empty()) header["PaymentMethodId"] = b.payments[0];
    if (k < b.clientNames.size()) header["Name"] = b.clientNames[k];
    if (k < b.siteAddresses.size()) header["AddressId"] = b.siteAddresses[k];
    // Maintenance under contract, and its analytic.
    if (!r.saleTypes.empty()) header["SaleTypeId"] = r.saleTypes[0];
    if (!r.analytics.empty()) header["AnalyticId"] = r.analytics[0];
    w.put("invoice", header);
    w.write("invoiceline", {{"Id", Writer::id(kInvoiceLine, j + 1)}, {"InvoiceId", invoice}, {"ContractId", b.contracts[j]},
                               {"Type", "E"}, {"Label", "Contrat d'entretien"}, {"Quantity", 1}, {"UnitSalePrice", 150},
                               {"UnitNetPrice", 150}, {"TotalAmount", 150}, {"VatId", b.vats[1]}, {"Position", "a0"}, {"Level", 0},
                               {"CostPrice", 60}});
  }
  if (count > 0 && !b.technicians.empty() && !b.slots.empty() && !b.interventionTypes.empty()) {
    Value visit{{"Id", Writer::id(kVisit, 1)}, {"AppointmentNumber", "RDV-CT-0001"}, {"StartDatetime", "2025-11-04T08:30:00"},
                {"EndDatetime", "2025-11-04T10:00:00"}, {"SiteClientId", b.siteClients[0]}, {"ContractId", b.contracts[0]},
                {"TechnicianId", b.technicians[0]}, {"AgencyId", b.agencies[0]}, {"TimeSlotId", b.slots[0]},
                {"InterventionTypeId", b.interventionTypes[0]}, {"InterventionReason", "Entretien annuel"}, {"Archived", true},
                {"MaintenanceVisit", true}, {"UnderContract", true}, {"ClientAbsent", false}, {"Validated", true}};
    if (!b.appointmentStates.empty()) visit["AppointmentStateId"] = b.appointmentStates[0];
    w.put("appointment", visit);
  }
  return w.written();
}

}  // namespace vorlane::devserver::demo
