// Stores for the reports over appointments, clients, articles and contracts: records are added
// as JSON, a report is built over a selection, and its rows are read back by id as short texts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine_fixture.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/activity_reports.hpp"
#include "vorlane/reports/reports.hpp"

namespace vorlane::reports::activity {

using vorlane::testing::json;

struct ReportStores : vorlane::testing::EngineFixture {
  params::ParameterSet company;
  std::string today = "2026-04-30";
  std::string now;                       // the clock's local instant; empty: today's midnight
  std::function<int(double)> zoneOffset;  // empty: a zone without summer time

  ReportStores() {
    stores.declareEndpoints({"agency", "appointment", "appointmentLine", "interventionSupportTechnician", "technician", "siteClient",
                             "client", "legalEntity", "physicalEntity", "analytic", "interventionType", "quotation", "saleType",
                             "interventionStatisticCode", "appointmentState", "timeSlot", "site", "address", "device", "deviceBrand",
                             "deviceType", "deviceEnergy", "deviceCategory", "technicianUnavailability", "unavailabilityReason",
                             "invoicePayingClient", "geographicalArea", "article", "bankDeposit", "bank", "paymentReceipt", "call",
                             "articleSupplier", "salesperson", "callState", "callType", "clientAddress", "residence", "installer",
                             "clientType", "contract", "contractType", "deliveryNote", "invoice", "invoiceLine", "reference", "vat",
                             "cancellationReason", "paymentMethod", "tariff", "articleFamily", "articleDepot", "articleTariff",
                             "articleTariffType"});
    stores.setParameters(&company);
    add("agency", R"([{"Id":"ag1","Name":"Agence Lyon"}])");
  }

  void add(const char* endpoint, const std::string& records) {
    const Value list = json(records.c_str());
    (void)store(endpoint).addItemsToCache(std::vector<Record>(list.begin(), list.end()));
  }
  void setting(const char* name, const char* value, const char* type) {
    company.setRecords({Value{{"Name", name}, {"Value", value}, {"Type", type}}});
  }

  Value build(const char* id, std::vector<std::string> ids, const char* params = "{}") {
    ReportInput input{std::move(ids), json(params), today, "fr", stores, now, zoneOffset};
    auto document = buildReport(id, input);
    EXPECT_TRUE(document.ok()) << id;
    return document.ok() ? documentJson(*document) : Value();
  }
};

inline const Value& header(const Value& doc) { return doc["items"][0]; }

// Every row of every table of the document, in print order.
inline std::vector<const Value*> allRows(const Value& doc) {
  std::vector<const Value*> out;
  for (const auto& item : doc["items"])
    if (item["kind"] == "table")
      for (const auto& r : item["rows"]) out.push_back(&r);
  return out;
}
inline std::vector<std::string> rowIds(const Value& doc) {
  std::vector<std::string> out;
  for (const Value* r : allRows(doc)) out.push_back((*r)["id"]);
  return out;
}
inline const Value& row(const Value& doc, std::string_view id) {
  for (const Value* r : allRows(doc))
    if ((*r)["id"] == id) return *r;
  static const Value none = Value::object();
  ADD_FAILURE() << "no row " << id;
  return none;
}
inline std::vector<std::string> itemIds(const Value& doc) {
  std::vector<std::string> out;
  for (const auto& item : doc["items"]) out.push_back(item["id"]);
  return out;
}

// A cell as a short text: a text or date as it is, a number in its shortest form, entries as
// "label: value" (or the value) joined by " | "; "" for an absent cell.
inline std::string cellText(const Value& cell) {
  if (!cell.is_object()) return {};
  const Value& v = cell["v"];
  if (cell["t"] == "entries") {
    std::string out;
    for (const auto& e : v) {
      if (!out.empty()) out += " | ";
      if (hasMember(e, "label")) out += e["label"].get<std::string>() + ": ";
      out += cellText(e["value"]);
    }
    return out;
  }
  if (v.is_string()) return v;
  return toText(v);
}
inline std::string cell(const Value& row, const char* key) {
  const Value* cells = findMember(row, "cells");
  const Value* c = cells ? findMember(*cells, key) : nullptr;
  return c ? cellText(*c) : std::string();
}

// A table of cases: each runs on fresh stores, its name in the failure messages.
template <typename Stores>
struct Case {
  const char* name;
  std::function<void(Stores&)> check;
};
template <typename Stores>
void runCases(const std::vector<Case<Stores>>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stores stores;
    c.check(stores);
  }
}

}  // namespace vorlane::reports::activity
