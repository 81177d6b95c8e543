// The quotation area's rules alone on the application's stores, with company parameters,
// readable ids and compact readings of record fields.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/rules/quotation.hpp"

namespace vorlane::testing {

struct QuotationFixture : ::testing::Test, AreaFixture {
  params::ParameterSet parameters;

  QuotationFixture() : AreaFixture(&rules::registerQuotationRules) { stores.setParameters(&parameters); }

  // Parameters as the server sends them: {"name": ["value text", "type"], ...}.
  void setParameters(const char* byNameJson) {
    std::vector<Record> records;
    const Value byName = Value::parse(byNameJson);
    for (const auto& [name, valueAndType] : byName.items())
      records.push_back(Record{{"Name", name}, {"Value", valueAndType[0]}, {"Type", valueAndType[1]}});
    parameters.setRecords(std::move(records));
  }

  void update(std::string_view endpoint, std::string_view id, const Value& updates) {
    ASSERT_TRUE(store(endpoint).updateItemLocally(id, updates).ok());
  }

  // The listed fields of a record as one JSON text ("<absent>" for a field it lacks).
  std::string fields(std::string_view endpoint, std::string_view id, const std::vector<std::string>& names) {
    Value r = record(endpoint, id);
    Value out = Value::object();
    for (const auto& n : names) out[n] = member(r, n).is_discarded() ? Value("<absent>") : member(r, n);
    return toJsonText(out);
  }
};

}  // namespace vorlane::testing
