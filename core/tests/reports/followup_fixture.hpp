// Stores for the follow-up reports' tables of cases: records added to the caches, a report
// built over them, and what a printed cell, a row or the header reads.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/followup.hpp"

namespace vorlane::reports {

struct FollowUpFixture : testing::EngineFixture {
  params::ParameterSet company;

  FollowUpFixture() {
    stores.declareEndpoints({"agency", "client", "legalEntity", "physicalEntity", "siteClient", "site", "address",
                             "quotation", "quotationState", "analytic", "appointment", "appointmentLine", "article",
                             "technician", "articleDepot", "vehicleStock", "vehicle", "articleFamily", "articleSupplier",
                             "deviceBrand", "movement", "movementType", "purchase", "supplierOrder",
                             "interventionSupportTechnician", "appointmentState", "interventionType", "geographicalArea",
                             "technicianUnavailability", "unavailabilityReason", "leakCheck", "fluidManipulation", "bottle",
                             "fluid", "contract", "device", "deviceCategory", "deviceType", "contractType",
                             "periodicDeviceAppointment", "invoicePayingClient", "tariff", "invoice", "invoiceLine",
                             "satisfactionSurveyAnswer", "satisfactionSurveyQuestion", "siteDevice", "clientAddress",
                             "installer"});
    stores.setParameters(&company);
  }

  void add(const char* endpoint, const char* records) {
    const Value list = testing::json(records);
    (void)store(endpoint).addItemsToCache(std::vector<Record>(list.begin(), list.end()));
  }
  void setting(const char* name, const char* value, const char* type) {
    company.setRecords({Value{{"Name", name}, {"Value", value}, {"Type", type}}});
  }

  Value build(const std::string& id, std::vector<std::string> ids, const char* params = "{}", std::string today = "2026-03-15") {
    ReportInput input{std::move(ids), testing::json(params), std::move(today), "fr", stores};
    auto document = buildReport(id, input);
    EXPECT_TRUE(document.ok()) << id;
    return document.ok() ? documentJson(*document) : Value();
  }
};

// A printed cell as one text: numbers as their shortest digits, entries as "label: value"
// joined by " | ", minutes as the page's "HH:MM".
inline std::string show(const Value& cell) {
  if (!cell.is_object()) return "";
  const std::string kind = cell["t"];
  if (kind == "entries") {
    std::string out;
    for (const auto& e : cell["v"]) {
      if (!out.empty()) out += " | ";
      if (e.contains("label")) out += e["label"].get<std::string>() + ": ";
      out += show(e["value"]);
    }
    return out;
  }
  if (kind == "text" || kind == "date") return cell["v"];
  if (kind == "minutes") {
    const long long m = static_cast<long long>(cell["v"].get<double>());
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", m / 60, m % 60);
    return text;
  }
  return numberToText(cell["v"].get<double>());
}

inline const Value& tableOf(const Value& document) {
  static const Value none = Value::object();
  for (const auto& item : document["items"])
    if (item["kind"] == "table") return item;
  return none;
}

inline std::vector<std::string> rowIds(const Value& document) {
  std::vector<std::string> out;
  for (const auto& row : tableOf(document)["rows"]) out.push_back(row["id"]);
  return out;
}

inline std::string joinedRowIds(const Value& document) {
  std::string out;
  for (const auto& id : rowIds(document)) out += (out.empty() ? "" : ",") + id;
  return out;
}

inline const Value& rowOf(const Value& document, std::string_view id) {
  for (const auto& r : tableOf(document)["rows"])
    if (r["id"] == id) return r;
  static const Value none = Value::object();
  return none;
}

// What a case reads: "@title", "@subtitle", "@agency", "@rows" (the row ids), "@label" (a
// header's or total's label), or the cell of a column.
inline std::string readOf(const Value& document, std::string_view rowId, std::string_view column) {
  const Value& header = document["items"][0];
  if (column == "@title") return header["title"];
  if (column == "@subtitle") return header["subtitle"];
  if (column == "@agency") return header["agencyName"];
  if (column == "@rows") return joinedRowIds(document);
  const Value& row = rowOf(document, rowId);
  if (!row.contains("id")) return "<no row " + std::string(rowId) + ">";
  if (column == "@label") return row.value("label", "");
  const Value& cells = row["cells"];
  return cells.contains(column) ? show(cells[std::string(column)]) : "<absent>";
}

// One row of a table of cases: a report over selected ids, and what one place of it reads.
struct ReadCase {
  const char* what;
  const char* report;
  std::vector<std::string> ids;
  const char* params;
  const char* row;
  const char* column;
  const char* expected;
};

inline void checkCases(FollowUpFixture& f, const std::vector<ReadCase>& cases) {
  for (const auto& c : cases) {
    const Value doc = f.build(c.report, c.ids, c.params);
    EXPECT_EQ(readOf(doc, c.row, c.column), c.expected) << c.what;
  }
}

}  // namespace vorlane::reports
