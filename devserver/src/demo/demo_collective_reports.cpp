// A second landlord whose collective contract the collective reports print: two residences of
// six lodgings each, two plannings (a yearly autumn campaign over every lodging, a visit
// without calendar over the first residence), a service per residence with its quarterly
// deadlines (the first ones invoiced), a price list and archived visits, some of them missed.
// Ids of kinds of their own, outside the running sequence, so no other demo record changes.
#include <cstdio>

#include "demo/demo_parts.hpp"

namespace vorlane::devserver::demo {
// This file's own id kinds and helpers, in a namespace of their own: a unity batch compiles
// the demo files together.
namespace demo_collective_reports {
namespace {

// The values run from 0xe0 to 0xf3 by position, and Writer::id prints a kind as the first eight
// hex digits of an id, so a visit's id starts with 000000f1. A new name belongs at the end:
// inserted in the middle, it would change the ids of the kinds after it.
enum Kind : unsigned {
  kUnit = 0xe0, kEntity, kPerson, kAddress, kSite, kClient, kSiteClient, kContact, kCollective, kResidence, kPlanning,
  kAttachment, kService, kDeadline, kInvoice, kArticle, kPrice, kVisit, kInvoiceLine, kDevice
};

// Women and men in turn, a woman first.
const char* const kTenants[][2] = {{"Morel", "Anne"},  {"Lefèvre", "Paul"},   {"Girard", "Lucie"}, {"Bonnet", "Marc"},
                                   {"Dupuis", "Inès"}, {"Lambert", "Hugo"},   {"Fontaine", "Léa"}, {"Rousseau", "Jean"},
                                   {"Vincent", "Zoé"}, {"Muller", "Louis"},   {"Faure", "Emma"},   {"André", "Noé"}};

}  // namespace
}  // namespace demo_collective_reports

// Writes the landlord, the contract and the lodgings first, then the plannings, invoice,
// deadlines, prices and visits that refer to them. The return value counts the records written,
// 141 in a full run: thirteen clients of seven records each, plus fifty for the contract. A
// missing reference list gives 0.
std::size_t addCollectiveReportsLandlord(EntityStore& store, const Base& b, const References& r) {
  using namespace demo_collective_reports;
  Writer w(store, 20261218);
  // The test comes before the first write, so the landlord is added whole or left out. It covers
  // the lists that are indexed, read with back() or used as a divisor below; the VAT list needs
  // two entries because the second one is read.
  if (b.agencies.empty() || b.vats.size() < 2 || b.payments.empty() || b.clientTypes.empty() || b.technicians.empty() ||
      b.slots.empty() || b.interventionTypes.empty() || b.articles.empty())
    return 0;
  const std::string& agency = b.agencies[0];
  // The second rate is the ten percent one, which the invoice below relies on: 84 of tax on 840.
  const std::string& vat = b.vats[1];
  // Writes one client with its address, person or company, site, site link, contact address and
  // device. The number n sets the street number, door, phone and serial number, and for a tenant
  // it is also the row of kTenants. An empty residence leaves out the residence and the mobile
  // phone. The returned pair is the client's id and its site client's id.
  auto client = [&](const std::string& name, const std::string& reference, bool legal, const std::string& residence, std::size_t n) {
    // The ids are drawn before the first write so that the records can name one another. The
    // entity's kind follows the legal flag, because companies and persons are separate tables.
    const std::string id = w.next(kClient), site = w.next(kSite), address = w.next(kAddress), entity = w.next(legal ? kEntity : kPerson);
    Value a{{"Id", address}, {"Address1", std::to_string(2 + n) + " allée des Platanes"}, {"Zip", "69008"}, {"City", "Lyon"},
            {"Country", "France"}};
    if (!legal) {
      // The building follows the same split as residences[n / 6] below: lodgings 0 to 5 are in A,
      // 6 to 11 in B. Lodging 7, for instance, is in building B, floor 1, door 17.
      a["Building"] = n < 6 ? "A" : "B";
      a["Floor"] = std::to_string(n % 3);
      a["Door"] = std::to_string(10 + n);
    }
    w.put("address", a);
    // An odd n gives "M." and an even one "Mme", which holds as long as kTenants keeps its
    // alternation. The table is read for persons only, so the landlord's n of 0 takes nothing from
    // it.
    if (legal) w.write("legalentity", {{"Id", entity}, {"Name", name}, {"Siret", "27690002800021"}});
    else w.write("physicalentity", {{"Id", entity}, {"Civility", n % 2 ? "M." : "Mme"}, {"LastName", name}, {"FirstName", kTenants[n][1]}});
    w.write("site", {{"Id", site}, {"Name", name + " - Lyon"}, {"AddressId", address}, {"VatId", vat}});
    // The last field's name is itself chosen by the legal flag, so a client points to a company or
    // to a person, not to both.
    Value c{{"Id", id}, {"Reference", reference}, {"CreationDate", "2024-12-01"}, {"AgencyId", agency}, {"SiteId", site},
            {"ClientTypeId", b.clientTypes.back()}, {"PaymentMethodId", b.payments[0]}, {"VatId", vat}, {legal ? "LegalEntityId" : "PhysicalEntityId", entity}};
    if (!residence.empty()) {
      c["ResidenceId"] = residence;
      c["MobilePhone"] = "06 20 30 40 " + std::to_string(10 + n);
    }
    w.put("client", c);
    // Kept for the caller, because the invoice and the visits name the site client, whereas the
    // plannings' attachments name the client.
    const std::string siteClient = w.next(kSiteClient);
    w.write("siteclient", {{"Id", siteClient}, {"SiteId", site}, {"ClientId", id}, {"ClientTypeId", b.clientTypes.back()}, {"EntryDate", "2024-12-01"}});
    w.write("clientaddress", {{"Id", w.next(kContact)}, {"ClientId", id}, {"AddressType", "contact"}, {"AddressId", address}});
    // Each lodging's own gas boiler, the one the contract maintains; the office's
    // air-conditioning.
    char serial[16];
    // Lodgings get SN500001 to SN500012 and the office SN500000, so the thirteen serial numbers
    // differ.
    std::snprintf(serial, sizeof serial, "SN5%05zu", legal ? 0 : n + 1);
    Value device{{"Id", w.next(kDevice)}, {"SiteId", site}, {"Location", legal ? "Bureaux" : "Cuisine"}, {"SerialNumber", serial},
                 {"UnderActiveContract", false}};
    // The device is completed before it is stored, since put inserts the record as it stands at
    // that moment. The last digit of a boiler's date is n % 10, so the dates run from 2018-09-10
    // to 2018-09-19 and lodging 10 starts again at the 10th.
    fitDevice(device, legal ? DeviceModel::Split : DeviceModel::WallBoiler, b, r, legal ? "2022-06-20" : "2018-09-1" + std::to_string(n % 10));
    w.put("device", device);
    return std::make_pair(id, siteClient);
  };

  // The reference follows B00001, which addCompany gives its own landlord. The client id is the
  // payer in the residences and the invoice; the site client id serves the invoice.
  const auto [landlord, landlordSiteClient] = client("Habitat Rhône Sud", "B00002", true, "", 0);
  const std::string unit = w.next(kUnit);
  w.write("managementunit", {{"Id", unit}, {"Label", "Agence Lyon 8e"}});
  const std::string collective = w.next(kCollective);
  // The two dates span 24 months, the same period and duration as the services below. Change them
  // together.
  w.write("collectivecontract", {{"Id", collective}, {"CollectiveContractNumber", "CC2025-002"},
                                    {"CollectiveContractName", "Chauffage individuel - Habitat Rhône Sud"},
                                    {"ContractStartDate", "2025-01-01"}, {"ContractEndDate", "2026-12-31"}, {"Duration", 24},
                                    {"ClientId", landlord}, {"AgencyId", agency}, {"TechnicianId", b.technicians[0]},
                                    {"Name", "Habitat Rhône Sud"}});
  const char* const kResidences[] = {"Résidence Les Tilleuls", "Résidence Le Verger"};
  std::vector<std::string> residences;
  // Six lodgings per residence is also what the n / 6 split, the services' quantity and the
  // invoice total assume.
  for (const char* name : kResidences) {
    residences.push_back(w.next(kResidence));
    w.write("residence", {{"Id", residences.back()}, {"Name", name}, {"AccomodationNumber", 6}, {"PayingClientId", landlord},
                             {"VatId", vat}, {"ManagementUnitId", unit}});
  }
  std::vector<std::pair<std::string, std::string>> lodgings;  // client, site client
  for (std::size_t n = 0; n < 12; ++n) {
    char reference[16];
    std::snprintf(reference, sizeof reference, "L%04zu", n + 1);
    // Stored in order of n, so index n below means the same tenant as row n of kTenants. The
    // division sends 0 to 5 to the first residence and 6 to 11 to the second.
    lodgings.push_back(client(kTenants[n][0], reference, false, residences[n / 6], n));
  }

  // The autumn campaign over every lodging, and a visit without calendar over the first residence.
  const std::string campaign = w.next(kPlanning), visitRound = w.next(kPlanning);
  const std::string& maintenance = b.interventionTypes[0];
  // The remainder falls back to the first intervention type when there is just one, so the index
  // stays in range.
  const std::string& repair = b.interventionTypes[1 % b.interventionTypes.size()];
  // Month holds the campaign's months as one text, separated by a semicolon: October and November.
  // The second planning carries no Month at all, which is what makes it a visit without calendar.
  w.write("collectivecontractintervention", {{"Id", campaign}, {"CollectiveContractId", collective}, {"ManagementUnitId", unit},
                                                {"InterventionTypeId", maintenance}, {"TechnicianId", b.technicians[0]},
                                                {"Number", 1}, {"Month", "10;11"}, {"Duration", "00:45"}});
  w.write("collectivecontractintervention", {{"Id", visitRound}, {"CollectiveContractId", collective}, {"ManagementUnitId", unit},
                                                {"InterventionTypeId", repair}, {"Number", 1}, {"Duration", "00:30"}});
  // A lodging is attached once per planning, so the first six get two records and the others one,
  // eighteen in total.
  for (std::size_t n = 0; n < 12; ++n) {
    w.write("collectivecontractclient", {{"Id", w.next(kAttachment)}, {"CollectiveContractId", collective},
                                            {"CollectiveContractInterventionId", campaign}, {"ClientId", lodgings[n].first}});
    if (n < 6)
      w.write("collectivecontractclient", {{"Id", w.next(kAttachment)}, {"CollectiveContractId", collective},
                                              {"CollectiveContractInterventionId", visitRound}, {"ClientId", lodgings[n].first}});
  }

  // One invoice for the first quarter's deadlines.
  const std::string invoice = w.next(kInvoice);
  // The total is two residences of 6 lodgings at 70 a quarter, so 840, plus 84 of tax, 924.
  // Nothing is paid yet, so the net to pay is the full 924. The sale type is the one reference the
  // opening test doesn't cover, hence the null when that list is empty.
  w.write("invoice", {{"Id", invoice}, {"InvoiceNumber", "FCT2026-CC01"}, {"Date", "2026-01-15"}, {"Deadline", "2026-02-15"},
                         {"Name", "Habitat Rhône Sud"}, {"SaleTypeId", r.saleTypes.empty() ? Value(nullptr) : Value(r.saleTypes[0])},
                         {"SiteClientId", landlordSiteClient}, {"PayingClientId", landlord}, {"AgencyId", agency},
                         {"PaymentMethodId", b.payments[0]}, {"TotalAmountWithoutTax", 840}, {"TotalVatAmount", 84},
                         {"TotalAmountIncludingTax", 924}, {"PaidAmount", 0}, {"NetToPay", 924}});
  w.write("invoiceline", {{"Id", w.next(kInvoiceLine)}, {"InvoiceId", invoice}, {"Type", "M"}, {"Label", "Entretien 1er trimestre 2026"},
                             {"Quantity", 1}, {"UnitSalePrice", 840}, {"UnitNetPrice", 840}, {"TotalAmount", 840}, {"VatId", vat},
                             {"CostPrice", 540},
                             {"Position", "a0"}, {"Level", 0}});
  // Each row gives the deadline, then the first and last day of the quarter it bills.
  const char* const kQuarters[][3] = {{"2026-01-15", "2026-01-01", "2026-03-31"}, {"2026-04-15", "2026-04-01", "2026-06-30"},
                                      {"2026-07-15", "2026-07-01", "2026-09-30"}, {"2026-10-15", "2026-10-01", "2026-12-31"}};
  // Inside this loop r is the residence's index and hides the References parameter of the same
  // name.
  for (std::size_t r = 0; r < residences.size(); ++r) {
    const std::string service = w.next(kService);
    // A lodging costs 280 a year, so six make 1680. Four deadlines a year give the reviewed price
    // of 70 per lodging below, or 420 per residence and quarter.
    w.write("collectivecontractservice", {{"Id", service}, {"CollectiveContractId", collective}, {"ResidenceId", residences[r]},
                                             {"ArticleId", b.articles[r % b.articles.size()]}, {"ServiceName", r ? "Entretien Le Verger" : "Entretien Les Tilleuls"},
                                             {"Reference", "PRE-" + std::to_string(r + 1)}, {"Quantity", 6}, {"AnnualPrice", 280},
                                             {"TotalAmount", 1680}, {"StartDate", "2025-01-01"}, {"EndDate", "2026-12-31"}, {"Duration", 24},
                                             {"Periodicity", 4}, {"VatId", vat}});
    for (std::size_t q = 0; q < 4; ++q) {
      Value d{{"Id", w.next(kDeadline)}, {"CollectiveContractId", collective}, {"CollectiveContractServiceId", service},
              {"Deadline", kQuarters[q][0]}, {"StartDate", kQuarters[q][1]}, {"EndDate", kQuarters[q][2]}, {"Quantity", 6},
              {"ReviewedPrice", 70}};
      // Both services' first deadlines name the one invoice, 420 each, which is how its 840 is
      // reached. The other three quarters stay without an invoice.
      if (q == 0) d["InvoiceId"] = invoice;
      w.put("collectivecontractdeadline", d);
    }
  }
  std::size_t next = 0;
  const struct { const char* reference; const char* name; double initial, price; } kPriceList[] = {
      {"VE-08", "Vase d'expansion 8 l", 58, 61.5}, {"CI-25", "Circulateur 25-60", 165, 171}};
  // An article of the contract carries its initial price, and a separate dated record holds the
  // price from 2026 on: 58 becomes 61.5 for the first. The counter walks the catalogue with a
  // remainder, so a short catalogue repeats articles.
  for (const auto& item : kPriceList) {
    const std::string article = w.next(kArticle);
    w.write("collectivecontractarticle", {{"Id", article}, {"CollectiveContractId", collective}, {"ArticleId", b.articles[next++ % b.articles.size()]},
                                             {"ArticleReferenceFromClient", item.reference},
                                             {"CollectiveContractArticleName", item.name}, {"InitialUnitPrice", item.initial}, {"Unit", "U"}});
    w.write("collectivecontractarticleprice", {{"Id", w.next(kPrice)}, {"CollectiveContractArticleId", article}, {"Date", "2026-01-01"},
                                                  {"Price", item.price}});
  }

  // The autumn 2025 campaign: eight lodgings visited, two missed (one refused), two never seen.
  for (std::size_t n = 0; n < 10; ++n) {
    // Indexes 8 and 9 are the missed visits, and 9 is also the refused one. The loop stops at 10,
    // which leaves lodgings 10 and 11 without a visit.
    const bool absent = n >= 8;
    char number[24], start[24], end[24];
    std::snprintf(number, sizeof number, "RDV-CC-%04zu", n + 1);
    // Days run from the 6th to the 15th and hours from 8 to 11. Visit 9 goes from
    // 2025-10-15T09:00:00 to 09:45:00, the 45 minutes that SpentTime repeats.
    std::snprintf(start, sizeof start, "2025-10-%02zuT%02zu:00:00", 6 + n, 8 + n % 4);
    std::snprintf(end, sizeof end, "2025-10-%02zuT%02zu:45:00", 6 + n, 8 + n % 4);
    Value visit{{"Id", w.next(kVisit)}, {"AppointmentNumber", number}, {"StartDatetime", start}, {"EndDatetime", end},
                {"SiteClientId", lodgings[n].second}, {"CollectiveContractId", collective}, {"TechnicianId", b.technicians[0]},
                {"AgencyId", agency}, {"TimeSlotId", b.slots[0]}, {"InterventionTypeId", maintenance},
                {"InterventionReason", "Entretien annuel"}, {"Archived", true}, {"Validated", true}, {"MaintenanceVisit", true},
                {"UnderContract", true}, {"ClientAbsent", absent}, {"SpentTime", "00:45"}, {"TravelTime", "00:15"}};
    // A missed visit has no report, since no work was done.
    if (!absent) visit["Report"] = "Chaudière entretenue, combustion contrôlée";
    if (n == 9) visit["Refusal"] = true;
    // The states are not part of the opening test, so the field is left out when there are none.
    if (!b.appointmentStates.empty()) visit["AppointmentStateId"] = b.appointmentStates[0];
    w.put("appointment", visit);
  }
  return w.written();
}

}  // namespace vorlane::devserver::demo
