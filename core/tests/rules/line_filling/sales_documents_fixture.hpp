// Quotations and invoices with all their rules (header, lines, totals) and the commands that
// fill their lines in bulk, on the application's stores, with company parameters.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/rules/invoice.hpp"
#include "vorlane/rules/line_filling.hpp"
#include "vorlane/rules/quotation.hpp"

namespace vorlane::testing {

inline void registerSalesDocumentRules(engine::RuleCatalogue& c) {
  rules::registerQuotationRules(c);
  rules::registerInvoiceRules(c);
  rules::registerLineFillingRules(c);
}

struct SalesDocumentsFixture : ::testing::Test, AreaFixture {
  params::ParameterSet parameters;

  SalesDocumentsFixture() : AreaFixture(&registerSalesDocumentRules) { stores.setParameters(&parameters); }

  // Parameters as the server sends them: {"name": ["value text", "type"], ...}.
  void setParameters(const char* byNameJson) {
    std::vector<Record> records;
    const Value byName = Value::parse(byNameJson);
    for (const auto& [name, valueAndType] : byName.items())
      records.push_back(Record{{"Name", name}, {"Value", valueAndType[0]}, {"Type", valueAndType[1]}});
    parameters.setRecords(std::move(records));
  }

  Value run(std::string_view entity, std::string_view id, std::string_view name, const char* paramsJson = "{}") {
    return command(entity, record(entity, id), name, paramsJson);
  }

  // The listed fields of a record ("<absent>" for a field it lacks).
  static Value pick(const Value& r, const std::vector<std::string>& names) {
    Value out = Value::object();
    for (const auto& n : names) out[n] = member(r, n).is_discarded() ? Value("<absent>") : member(r, n);
    return out;
  }

  // The document's lines not marked for deletion in document order, reduced to the fields.
  std::vector<Value> linesOf(std::string_view lineEndpoint, std::string_view documentField, std::string_view documentId,
                             const std::vector<std::string>& names) {
    std::vector<Value> lines;
    for (const Value& l : live(lineEndpoint))
      if (textOf(member(l, documentField)).value_or("") == documentId) lines.push_back(l);
    std::vector<Value> out;
    for (const Value* l : calc::flattenLineTree(lines)) out.push_back(pick(*l, names));
    return out;
  }
};

}  // namespace vorlane::testing
