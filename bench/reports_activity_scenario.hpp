// The technicians' activity and the contracts invoiced but not serviced over large books, for
// the native and WebAssembly benchmarks: 10,000 appointments with 40,000 lines and their
// support technicians, clients and reference tables; 5,000 contracts with their invoices,
// contract lines and visits.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/activity_reports.hpp"
#include "vorlane/reports/reports.hpp"
#include "vorlane/store/runtime.hpp"

namespace vorlane::bench {

// Maps an index to a valid ISO date by using only days 1 to 28, so no month length matters. Index
// 0 is January 1st, 27 January 28th, 28 February 1st; at 336 (12 x 28) it is back to January 1st
// of the same year, as the year never advances. The index must not be negative.
inline std::string dayOfYear(int i, int year = 2025) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, 1 + (i / 28) % 12, 1 + i % 28);
  return text;
}

// Takes the records by value so callers can move their vectors in. The endpoint must name an
// existing store, since the lookup is dereferenced directly; the outcome of the insertion is
// dropped.
inline void addRecords(store::StoreRegistry& stores, const char* endpoint, std::vector<Record> records) {
  (void)stores.getStoreByName(endpoint)->addItemsToCache(std::move(records));
}

// Fills the stores with linked records whose keys all derive from the loop index by modulo, so
// every construction gives the same data and the row counts can be compared between runs. The two
// build methods then run reports over the same ids: one keeps their order between reports, the
// other changes it on each call.
struct ActivityScenario {
  store::CoreRuntime core;
  // Given to the stores by address, so the scenario should stay where it was built and not be
  // copied or moved.
  params::ParameterSet company;
  std::vector<std::string> appointmentIds;

  explicit ActivityScenario(int appointments, int linesPer = 4) {
    auto& s = core.stores();
    s.setParameters(&company);
    std::vector<Record> technicians, analytics, types, codes, saleTypes, clients, siteClients, appts, lines, supports, quotations;
    for (int t = 0; t < 40; ++t) technicians.push_back(Value{{"Id", "t" + std::to_string(t)}, {"Name", "Technicien " + std::to_string(t)}});
    for (int a = 0; a < 30; ++a) analytics.push_back(Value{{"Id", "an" + std::to_string(a)}, {"Code", "ANA" + std::to_string(a)}});
    // Twelve types, each with its own sale type. "C" codes repeat every five types (types 0, 5 and
    // 10 share C0), and even types have a second "D" code, so a type can have several codes and a
    // code several types. Only type 11 is a construction site.
    for (int k = 0; k < 12; ++k) {
      saleTypes.push_back(Value{{"Id", "st" + std::to_string(k)}, {"Label", "Vente " + std::to_string(k)}});
      types.push_back(Value{{"Id", "it" + std::to_string(k)}, {"Label", "Type " + std::to_string(k)}, {"SaleTypeId", "st" + std::to_string(k)},
                            {"ConstructionSite", k == 11}});
      codes.push_back(Value{{"Id", "k" + std::to_string(k)}, {"InterventionTypeId", "it" + std::to_string(k)}, {"Code", "C" + std::to_string(k % 5)}});
      if (k % 2 == 0)
        codes.push_back(Value{{"Id", "kb" + std::to_string(k)}, {"InterventionTypeId", "it" + std::to_string(k)}, {"Code", "D" + std::to_string(k)}});
    }
    // One site for each client, under the same number, so appointment i reaches client i % 2000
    // through "sc" and then "c".
    for (int c = 0; c < 2000; ++c) {
      clients.push_back(Value{{"Id", "c" + std::to_string(c)}, {"AnalyticId", "an" + std::to_string(c % 30)}, {"Reference", "CL" + std::to_string(c)}});
      siteClients.push_back(Value{{"Id", "sc" + std::to_string(c)}, {"ClientId", "c" + std::to_string(c)}});
    }
    // An appointment's own analytic can differ from its client's: number 2000 has an20, while its
    // client c0 has an0. One in ten is not validated.
    for (int i = 0; i < appointments; ++i) {
      const std::string id = "a" + std::to_string(i);
      appointmentIds.push_back(id);
      // The minutes run from 10 to 49, so the times have two digits without any padding.
      Value a{{"Id", id}, {"AppointmentNumber", "RDV" + std::to_string(i)}, {"Validated", i % 10 != 0},
              {"TechnicianId", "t" + std::to_string(i % 40)}, {"SiteClientId", "sc" + std::to_string(i % 2000)},
              {"AnalyticId", "an" + std::to_string(i % 30)}, {"InterventionTypeId", "it" + std::to_string(i % 12)},
              {"StartDatetime", dayOfYear(i) + "T08:30:00"}, {"TravelTime", "00:" + std::to_string(10 + i % 40)},
              {"SearchTime", "00:05"}, {"SpentTime", "01:" + std::to_string(10 + i % 40)}, {"TotalAmountWithoutTax", 50.0 + i % 300 + 0.37},
              {"MaintenanceVisit", i % 3 == 0}, {"UnderContract", i % 4 == 0}, {"ClientAbsent", i % 50 == 0}};
      // One in five comes from a quotation whose sale type may differ from that of the
      // intervention type: appointment 10 has st3 by its quotation and st10 by its type.
      if (i % 5 == 0) {
        a["QuotationId"] = "q" + std::to_string(i);
        quotations.push_back(Value{{"Id", "q" + std::to_string(i)}, {"SaleTypeId", "st" + std::to_string(i % 7)}});
      }
      appts.push_back(std::move(a));
      // Shifted by 7 among 40, the support technician is never the appointment's main one.
      if (i % 3 == 0) supports.push_back(Value{{"Id", "s" + std::to_string(i)}, {"AppointmentId", id}, {"TechnicianId", "t" + std::to_string((i + 7) % 40)}});
      for (int l = 0; l < linesPer; ++l)
        lines.push_back(Value{{"Id", id + "-" + std::to_string(l)}, {"AppointmentId", id}, {"Type", l == 0 ? "M" : "P"},
                              {"ArticleId", "art" + std::to_string((i + l) % 500)}, {"Quantity", 1 + l}, {"TotalAmount", 12.5 * (l + 1)},
                              {"Invoice", l % 2 == 0}});
    }
    addRecords(s, "technician", std::move(technicians));
    addRecords(s, "analytic", std::move(analytics));
    addRecords(s, "interventionType", std::move(types));
    addRecords(s, "interventionStatisticCode", std::move(codes));
    addRecords(s, "saleType", std::move(saleTypes));
    addRecords(s, "client", std::move(clients));
    addRecords(s, "siteClient", std::move(siteClients));
    addRecords(s, "appointment", std::move(appts));
    addRecords(s, "appointmentLine", std::move(lines));
    addRecords(s, "interventionSupportTechnician", std::move(supports));
    addRecords(s, "quotation", std::move(quotations));
  }

  // One cross-tab over a selection no report was built over just before (the reading of the
  // appointments kept between reports does not help it): the selection alternates between two
  // orders of the same ids.
  std::size_t buildCrossTabCold(const char* id) {
    // Flipped before use, so the first call takes the reversed order and the next the original
    // one. Calls must alternate like this, or two in a row would pass the same selection.
    flip_ = !flip_;
    // Filled on the first call only; a later change to appointmentIds would not reach it.
    if (reversed_.empty()) reversed_.assign(appointmentIds.rbegin(), appointmentIds.rend());
    reports::ReportInput input{flip_ ? reversed_ : appointmentIds, Value::object(), "2026-01-01", "fr", core.stores()};
    const auto document = reports::buildReport(id, input);
    // The rows are those of the document's last item, which is taken to be the table; an id that
    // yields no document counts as 0.
    return document ? document->items.back().table.rows.size() : 0;
  }

  // The seven cross-tabs one after the other; the rows they print.
  std::size_t buildCrossTabs() {
    // These ids are looked up as text by buildReport, and one it does not know would only lower
    // the row count, without an error.
    static const char* const IDS[] = {"activity-analytic-by-intervention-type", "activity-analytic-by-technician",
                                      "activity-intervention-type-by-analytic", "activity-technician-by-analytic",
                                      "activity-technician-by-intervention-type", "activity-technician-by-sale-type",
                                      "activity-technician-by-stat-code"};
    std::size_t rows = 0;
    for (const char* id : IDS) {
      // The same ids in the same order for all seven, so the reports after the first can gain from
      // the reading kept between them.
      reports::ReportInput input{appointmentIds, Value::object(), "2026-01-01", "fr", core.stores()};
      const auto document = reports::buildReport(id, input);
      if (document) rows += document->items.back().table.rows.size();
    }
    return rows;
  }

 private:
  // Tells which order the last cold build used: true for the reversed one.
  bool flip_ = false;
  std::vector<std::string> reversed_;
};

// The same pattern for contracts: the constructor loads contracts, invoices, lines and visits
// derived from the loop index, and build makes one report over all of them. Nothing is changed by
// this struct after construction, so build can be repeated and its row counts compared.
struct InvoicedNotDoneScenario {
  store::CoreRuntime core;
  params::ParameterSet company;
  std::vector<std::string> contractIds;

  explicit InvoicedNotDoneScenario(int contracts) {
    auto& s = core.stores();
    s.setParameters(&company);
    std::vector<Record> types, vats, clients, siteClients, ks, invoices, lines, visits;
    types.push_back(Value{{"Id", "ty1"}, {"Label", "Annuel"}, {"ContractDuration", 12}});
    types.push_back(Value{{"Id", "ty2"}, {"Label", "Semestriel"}, {"ContractDuration", 6}});
    vats.push_back(Value{{"Id", "v20"}, {"Vat1", 20}});
    vats.push_back(Value{{"Id", "v10"}, {"Vat1", 10}});
    for (int c = 0; c < contracts; ++c) {
      // With 5,000 contracts, contract 3000 goes back to client c0, so 2,000 clients hold two
      // contracts and 1,000 hold one.
      const std::string id = "k" + std::to_string(c), client = "c" + std::to_string(c % 3000);
      contractIds.push_back(id);
      // Clients and sites are created on the first pass over them only; without this test contract
      // 3000 would add c0 and sc0 a second time.
      if (c < 3000) {
        clients.push_back(Value{{"Id", client}, {"Reference", "CL" + std::to_string(c)}});
        siteClients.push_back(Value{{"Id", "sc" + std::to_string(c)}, {"ClientId", client}});
      }
      // Odd contracts are of the 12-month type and even ones of the 6-month type.
      ks.push_back(Value{{"Id", id}, {"ContractNumber", "CT" + std::to_string(c)}, {"SiteClientId", "sc" + std::to_string(c % 3000)},
                         {"ContractTypeId", c % 2 ? "ty1" : "ty2"}, {"Active", true}});
      // Two yearly invoices with a contract line at each rate, and a visit after the first.
      for (int y = 0; y < 2; ++y) {
        // Contract 5 gets invoices "i5-0" and "i5-1", dated the same day in 2024 and 2025. Each
        // carries 120 at 10 % and 30 at 20 %, thus 150 in two lines with different rates.
        const std::string inv = "i" + std::to_string(c) + "-" + std::to_string(y);
        invoices.push_back(Value{{"Id", inv}, {"Date", dayOfYear(c, 2024 + y)}, {"InvoiceNumber", "F" + std::to_string(c) + "-" + std::to_string(y)}});
        lines.push_back(Value{{"Id", inv + "a"}, {"InvoiceId", inv}, {"ContractId", id}, {"Type", "E"}, {"TotalAmount", 120}, {"VatId", "v10"}});
        lines.push_back(Value{{"Id", inv + "b"}, {"InvoiceId", inv}, {"ContractId", id}, {"Type", "E"}, {"TotalAmount", 30}, {"VatId", "v20"}});
      }
      // Only even contracts, hence the 6-month ones, have a visit; the 12-month ones are invoiced
      // with none at all. For contract 0 the first invoice is dated 2024-01-01 and the visit
      // 2024-02-13.
      if (c % 2 == 0)
        visits.push_back(Value{{"Id", "ap" + std::to_string(c)}, {"ContractId", id}, {"StartDatetime", dayOfYear(c + 40, 2024) + "T09:00:00"},
                               {"Archived", true}, {"MaintenanceVisit", true}, {"UnderContract", true}});
    }
    addRecords(s, "contractType", std::move(types));
    addRecords(s, "vat", std::move(vats));
    addRecords(s, "client", std::move(clients));
    addRecords(s, "siteClient", std::move(siteClients));
    addRecords(s, "contract", std::move(ks));
    addRecords(s, "invoice", std::move(invoices));
    addRecords(s, "invoiceLine", std::move(lines));
    addRecords(s, "appointment", std::move(visits));
  }

  std::size_t build() {
    // The selection is the same on every call, unlike the cold cross-tab, so repeated calls
    // measure the same request.
    reports::ReportInput input{contractIds, Value::object(), "2026-01-01", "fr", core.stores()};
    const auto document = reports::buildContractInvoicedNotDone(input);
    return document.items.back().table.rows.size();
  }
};

}  // namespace vorlane::bench
