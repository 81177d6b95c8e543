// Every store of the application over a synthetic engine (no business rules), a validator
// that flags records whose "Bad" field is true, the relation configuration's cascade-delete
// children, and a scripted server that answers a plan's requests and keeps what was sent.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine_fixture.hpp"
#include "vorlane/relations/config.hpp"
#include "vorlane/save/save.hpp"
#include "vorlane/store/store_registry.hpp"

namespace vorlane::testing {

// One request as the scripted server saw it, reduced to what the tests compare. connectionId stays
// empty when the request carries no such header.
struct Sent {
  std::string method;
  std::string resource;
  Value body;
  std::string connectionId;
};

struct SaveFixture : EngineFixture {
  // Requests pile up across runs of the same test, so a test that saves twice clears this list
  // before checking the second save.
  std::vector<Sent> sent;

  SaveFixture() {
    std::vector<std::string> endpoints;
    for (std::string_view endpoint : store::storeEndpoints()) endpoints.emplace_back(endpoint);
    stores.declareEndpoints(endpoints);
    stores.transport().apiUrl = "https://erp.example/api/";
    stores.transport().connectionId = "hub-7";
    // An empty object means the record is valid. The comparison is strict: a "Bad" holding 1 or
    // "true" is not flagged, only the boolean true.
    stores.hooks().validate = [](std::string_view, const Record& record) {
      if (!strictEquals(member(record, "Bad"), Value(true))) return Value::object();
      return json(R"({"Bad":{"isValid":false,"errors":[{"field":"Bad","code":"CUSTOM","message":"bad","severity":"error"}]}})");
    };
    // An endpoint without a relation configuration gets an empty list, so marking its record for
    // deletion cascades to nothing through this hook.
    stores.hooks().cascadeDeleteChildren = [](std::string_view endpoint) {
      std::vector<store::CascadeDeleteChild> out;
      if (const auto* config = relations::relationConfig(endpoint))
        for (const auto& child : config->children)
          if (child.flags.cascadeDelete) out.push_back({child.store, child.fk});
      return out;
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
  // A page of a fetch: {Page, PageSize, TotalItems, TotalPages, Data}.
  static store::HttpAnswer page(const Value& data, double total, double pages = 1) {
    return ok(Value{{"Page", 1}, {"PageSize", 50}, {"TotalItems", total}, {"TotalPages", pages}, {"Data", data}});
  }
  // What a server that accepts everything answers.
  static store::HttpAnswer accept(const Sent& request) {
    // This test has to come before the plain POST below: a fetch is a POST too and would otherwise
    // be answered as a creation.
    if (request.method == "POST" && request.resource.find("/fetch") != std::string::npos)
      return page(Value::array(), 0, 0);
    // The request body is echoed back as the created models, so each sent record finds its own id
    // in the answer.
    if (request.method == "POST") return ok(Value{{"CreatedModels", request.body}, {"IsSuccess", true}});
    if (request.method == "DELETE") return ok(Value{{"IsSuccess", true}});
    // What remains is treated as a PATCH: each entry of the batch is acknowledged by its Id, with
    // no field changed by the server.
    Value synced = Value::array();
    for (const auto& entry : request.body) synced.push_back(Value{{"Id", entry["Id"]}});
    return ok(Value{{"SyncedModels", synced}, {"IsSuccess", true}});
  }

  using Server = std::function<store::HttpAnswer(const Sent&)>;

  // Runs the plan to its end, the server answering each request in turn.
  Value run(save::StorePlan& plan, save::Task<Value> task, const Server& server = accept) {
    plan.start(std::move(task));
    // The bound of 200 rounds turns a plan that never finishes into a failed check after the loop
    // instead of a test that hangs.
    for (int guard = 0; !plan.done() && guard < 200; ++guard) {
      for (const save::PlanRequest& request : plan.takeRequests()) {
        // The request is recorded before the server function answers it, so sent also holds the
        // requests that fail.
        Sent s{request.request.method, request.request.resource, request.request.body, {}};
        for (const auto& [name, value] : request.request.headers)
          if (name == "X-SignalR-ConnectionId") s.connectionId = value;
        sent.push_back(s);
        // The ticket ties the answer to its request, since one round may hand out several
        // requests.
        EXPECT_TRUE(plan.answer(request.ticket, server(s)).ok());
      }
    }
    EXPECT_TRUE(plan.done());
    return plan.outcome();
  }

  // The plan is a local that the task refers to; run drives it to the end before returning, so the
  // task does not outlive it.
  Value saveRecord(std::string endpoint, std::string id, const Server& server = accept) {
    save::StorePlan plan(stores);
    return run(plan, save::save(plan, std::move(endpoint), std::move(id)), server);
  }
  Value saveStore(std::string endpoint, const Server& server = accept) {
    save::StorePlan plan(stores);
    return run(plan, save::saveAll(plan, std::move(endpoint)), server);
  }

  // "METHOD resource" of every request sent, in order.
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const auto& s : sent) out.push_back(s.method + " " + s.resource);
    return out;
  }

  // Rules are skipped so that the store holds exactly the record given. The status is returned,
  // leaving the test to assert it.
  Status create(std::string_view endpoint, const char* record) {
    auto id = store(endpoint).createItemLocally(json(record), nullptr, {.skipRules = true});
    return id.ok() ? okStatus() : Status(id.error());
  }
  // A failed ASSERT leaves only this helper, not the calling test, which goes on with the record
  // unedited and the failure reported.
  void edit(std::string_view endpoint, std::string_view id, const char* updates) {
    ASSERT_TRUE(store(endpoint).updateItemLocally(id, json(updates), nullptr, {.skipRules = true}).ok());
  }
  // Skipping the rules does not skip the cascade: children named by the cascadeDeleteChildren hook
  // are still marked.
  void remove(std::string_view endpoint, std::string_view id) {
    ASSERT_TRUE(store(endpoint).markForDeletion(id, {.skipRules = true}).ok());
  }
};

}  // namespace vorlane::testing
