// Stores over a synthetic engine, with a validator that flags records whose "Bad" field is
// true, and helpers to play the page's side of a query.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::testing {

struct StoreFixture : EngineFixture {
  int validations = 0;

  StoreFixture() {
    stores.declareEndpoints({"client", "site", "address", "quotation", "component", "article"});
    stores.hooks().validate = [this](std::string_view, const Record& record) {
      ++validations;
      if (!strictEquals(member(record, "Bad"), Value(true))) return Value::object();
      return json(R"({"Bad":{"isValid":false,"errors":[{"field":"Bad","code":"CUSTOM","message":"bad","severity":"error"}]}})");
    };
  }

  static store::HttpAnswer ok(const Value& body) {
    store::HttpAnswer answer;
    answer.status = 200;
    answer.body = body;
    return answer;
  }
  static store::HttpAnswer status(int code, const Value& body) {
    store::HttpAnswer answer;
    answer.status = code;
    answer.body = body;
    return answer;
  }
  static Value page(const char* data, double total = 0, double pages = 1) {
    return Value{{"Page", 1}, {"PageSize", 50}, {"TotalItems", total}, {"TotalPages", pages}, {"Data", json(data)}};
  }

  // Begins a query that must go to the server and answers it.
  store::QueryEnd query(std::string_view endpoint, const store::GetAllParams& params, const store::HttpAnswer& answer) {
    store::QueryStart start = store(endpoint).beginGetAll(params);
    EXPECT_TRUE(start.request.has_value());
    auto end = store(endpoint).finishGetAll(start.ticket, answer);
    EXPECT_TRUE(end.ok());
    return end.ok() ? *end : store::QueryEnd{};
  }

  std::vector<std::string> cachedIds(std::string_view endpoint) {
    std::vector<std::string> out;
    for (const auto& entry : store(endpoint).data().itemsCache) out.push_back(entry.id);
    return out;
  }
};

}  // namespace vorlane::testing
