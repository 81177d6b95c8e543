// The core's save plans played against the devserver: every request a plan hands out is sent
// over HTTP and the server's answer handed back, so the nested document batch, the flat
// batches and the relation loader meet the real peer's protocol.
#include <gtest/gtest.h>

#include "server_fixture.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/model/providers.hpp"
#include "vorlane/relations/config.hpp"
#include "vorlane/save/relation_loader.hpp"
#include "vorlane/save/save.hpp"
#include "vorlane/store/store_registry.hpp"

namespace vorlane::devserver::testing::save_plans_test {
namespace {

// Plays the core's save and load plans against a running server and checks both ends: the requests
// sent and the records kept. A test fills the local stores of a Window and hands a plan to play,
// which sends its requests and returns the answers until the plan is done. The test then compares
// calls and the outcome. Windows of one test share server_ but not their stores, so a second
// Window knows just what it loads or creates. fetchLines reads the server without touching a store
// or adding to calls.
const std::string kToken = "plan-token";

// The stores of one window (no business rules, no validation) pointed at the server.
struct Window {
  // Members are built in this order and destroyed in reverse. The engine is given registry, bus,
  // console, clock and random, and stores is given the engine, so each has to stand after what it
  // is built from.
  FixedClock clock{1700000000000.0};
  SeededRandom random{7};
  engine::RuleRegistry registry;
  engine::StoreEventBus bus;
  engine::ConsoleSink console;
  engine::RuleEngine engine{registry, bus, console, clock, random};
  store::StoreRegistry stores{engine};

  explicit Window(uint16_t port) {
    std::vector<std::string> endpoints;
    for (std::string_view endpoint : store::storeEndpoints()) endpoints.emplace_back(endpoint);
    stores.declareEndpoints(endpoints);
    stores.transport().apiUrl = "http://127.0.0.1:" + std::to_string(port) + "/api/";
    stores.transport().connectionId = "window-1";
    // Deleting a parent needs its dependants: the hook lists the store and foreign key of each
    // child relation flagged cascadeDelete, and an empty list when the endpoint has no relation
    // configuration.
    stores.hooks().cascadeDeleteChildren = [](std::string_view endpoint) {
      std::vector<store::CascadeDeleteChild> out;
      if (const auto* config = relations::relationConfig(endpoint))
        for (const auto& child : config->children)
          if (child.flags.cascadeDelete) out.push_back({child.store, child.fk});
      return out;
    };
  }
  // The pointer is dereferenced unchecked, so the endpoint must be one the constructor declared.
  store::EntityStore& store(std::string_view endpoint) { return *stores.getStoreByName(endpoint); }
};

class SavePlans : public ::testing::Test {
 protected:
  // The options are built by a lambda called on the spot because server_ takes them at
  // construction; the token must match the Bearer header that play and fetchLines send.
  SavePlans()
      : server_([] {
          Options o = testOptions();
          o.token = kToken;
          return o;
        }()) {}

  // Plays the plan against the server until it is done; "METHOD resource" of each request.
  Value play(save::StorePlan& plan, save::Task<Value> task) {
    plan.start(std::move(task));
    // Answers can make the plan hand out further requests, hence the rounds. The cap of 100 turns
    // a plan that does not finish into a failed done() check instead of an endless loop.
    for (int guard = 0; !plan.done() && guard < 100; ++guard)
      for (const save::PlanRequest& request : plan.takeRequests()) {
        std::vector<std::pair<std::string, std::string>> headers = request.request.headers;
        headers.emplace_back("Authorization", "Bearer " + kToken);
        // A request without a body goes out as empty text rather than as serialized JSON.
        const std::string body = isUndefined(request.request.body) ? std::string() : toJsonText(request.request.body);
        HttpResponse response =
            server_.request(request.request.method, "/api/" + request.request.resource, body, headers);
        calls.push_back(request.request.method + " " + request.request.resource);
        store::HttpAnswer answer;
        answer.status = response.status;
        auto parsed = parseJson(response.body);
        // An answer that is not JSON reaches the plan as null with its status, so the plan itself
        // decides what to make of it.
        answer.body = parsed.ok() ? std::move(parsed).value() : Value(nullptr);
        EXPECT_TRUE(plan.answer(request.ticket, std::move(answer)).ok());
      }
    EXPECT_TRUE(plan.done());
    return plan.outcome();
  }
  Value save(Window& window, const std::string& endpoint, const std::string& id) {
    save::StorePlan plan(window.stores);
    return play(plan, save::save(plan, endpoint, id));
  }
  // Lines come back sorted by Position (a1, a2, ...), which is what lets the tests address them by
  // index.
  Value fetchLines(const std::string& quotationId) {
    Value query = Value{{"Filters", Value{{"Operator", "AND"},
                                          {"Conditions", Value::array({Value{{"Rule", Value{{"QuotationId", quotationId}}}}})}}},
                        {"OrderBy", "Position-ASC"}};
    HttpResponse r = server_.request("POST", "/api/quotationline/fetch", toJsonText(query),
                                     {{"Authorization", "Bearer " + kToken}});
    EXPECT_EQ(r.status, 200) << r.body;
    auto parsed = parseJson(r.body);
    return parsed.ok() ? std::move(parsed).value() : Value();
  }
  // ASSERT_TRUE needs a function returning void, and its failure leaves this helper without
  // stopping the calling test.
  static void create(Window& window, std::string_view endpoint, const char* record) {
    ASSERT_TRUE(window.store(endpoint).createItemLocally(Value::parse(record), nullptr, {.skipRules = true}).ok());
  }

  // GoogleTest builds a new fixture object for each test, so server_ and calls start afresh each
  // time.
  RunningServer server_;
  std::vector<std::string> calls;
};

TEST_F(SavePlans, NestedQuotationCreatesKeepsUpdatesAndDeletesLines) {
  {
    // The inner scope ends this window before the second one opens, so nothing local carries over.
    Window window(server_.port());
    create(window, "article", R"({"Id":"art-1","Reference":"VAN-01","Label":"Vanne"})");
    create(window, "quotation", R"({"Id":"q-1","QuotationNumber":"D-001","Name":"Chaufferie"})");
    create(window, "quotationLine", R"({"Id":"l-1","QuotationId":"q-1","Position":"a1","ArticleId":"art-1","Quantity":1})");
    create(window, "quotationLine", R"({"Id":"l-2","QuotationId":"q-1","Position":"a2","Label":"Pose","Quantity":2})");
    create(window, "quotationLine", R"({"Id":"l-3","QuotationId":"q-1","Position":"a3","Label":"Purge","Quantity":3})");

    EXPECT_EQ(save(window, "quotation", "q-1")["status"], "saved");
    // Line l-1 refers to art-1, itself new, so the article goes first in a request of its own. The
    // three lines travel inside the quotation's PATCH and show no request of their own.
    EXPECT_EQ(calls, (std::vector<std::string>{"POST article", "PATCH quotation"}));
    Value lines = fetchLines("q-1");
    ASSERT_EQ(lines["Data"].size(), 3u);
    EXPECT_EQ(lines["Data"][0]["ArticleId"], "art-1");
  }

  // Another window opens the quotation (every page of its lines), edits one line and deletes another.
  Window window(server_.port());
  save::StorePlan load(window.stores);
  EXPECT_EQ(play(load, relations::loadEntityRelations(load, "quotation", "q-1", std::nullopt))["ok"], true);
  ASSERT_EQ(window.store("quotationLine").data().itemsCache.size(), 3u);
  ASSERT_TRUE(window.store("quotationLine").updateItemLocally("l-2", Value{{"Quantity", 5}}, nullptr, {.skipRules = true}).ok());
  ASSERT_TRUE(window.store("quotationLine").markForDeletion("l-3", {.skipRules = true}).ok());
  create(window, "quotationLine", R"({"Id":"l-4","QuotationId":"q-1","Position":"a4","Label":"Mise en service","Quantity":1})");
  // The load above also went through play, so its requests are dropped before the save is
  // measured.
  calls.clear();

  EXPECT_EQ(save(window, "quotation", "q-1")["status"], "saved");
  EXPECT_EQ(calls, (std::vector<std::string>{"PATCH quotation"}));
  Value lines = fetchLines("q-1");
  // Three lines less l-3 plus l-4 is three again, so the count proves little alone; the ids and
  // quantities below tell the cases apart.
  ASSERT_EQ(lines["Data"].size(), 3u);
  EXPECT_EQ(lines["Data"][0]["Id"], "l-1");
  EXPECT_EQ(lines["Data"][0]["Quantity"], 1);
  EXPECT_EQ(lines["Data"][1]["Id"], "l-2");
  EXPECT_EQ(lines["Data"][1]["Quantity"], 5);
  EXPECT_EQ(lines["Data"][2]["Id"], "l-4");
  EXPECT_EQ(window.store("quotationLine").getPendingCount(), 0u);
  EXPECT_FALSE(window.store("quotationLine").getById("l-3"));
}

// A nested batch built from an incomplete list could pass for the whole set of lines. The save
// therefore has to notice the gap and stop before writing.
TEST_F(SavePlans, PartlyLoadedLinesAreCountedAndNeverSent) {
  {
    Window window(server_.port());
    create(window, "quotation", R"({"Id":"q-2","QuotationNumber":"D-002"})");
    create(window, "quotationLine", R"({"Id":"m-1","QuotationId":"q-2","Position":"a1","Quantity":1})");
    create(window, "quotationLine", R"({"Id":"m-2","QuotationId":"q-2","Position":"a2","Quantity":1})");
    ASSERT_EQ(save(window, "quotation", "q-2")["status"], "saved");
  }
  Window window(server_.port());
  // Only the header and one line are known here: the server holds two.
  ASSERT_TRUE(window.store("quotation").loadRecords({Value{{"Id", "q-2"}}}).ok());
  ASSERT_TRUE(window.store("quotationLine").loadRecords({Value{{"Id", "m-1"}, {"QuotationId", "q-2"}, {"Quantity", 1}}}).ok());
  ASSERT_TRUE(window.store("quotationLine").updateItemLocally("m-1", Value{{"Quantity", 9}}, nullptr, {.skipRules = true}).ok());
  calls.clear();

  Value outcome = save(window, "quotation", "q-2");

  // The one request is a read: the quotation's PATCH must not follow it.
  EXPECT_EQ(calls, (std::vector<std::string>{"POST quotationline/fetch"}));
  EXPECT_EQ(outcome["status"], "failed");
  // 1/2 means one line known in this window against two held by the server.
  EXPECT_NE(outcome["message"].get<std::string>().find("Chargement incomplet (1/2)"), std::string::npos);
  EXPECT_EQ(fetchLines("q-2")["Data"].size(), 2u);
}

TEST_F(SavePlans, FlatBatchesOfAPlainStore) {
  Window window(server_.port());
  create(window, "vat", R"({"Id":"v-1","Vat1":20,"Code":"N"})");
  create(window, "vat", R"({"Id":"v-2","Vat1":10,"Code":"I"})");
  save::StorePlan first(window.stores);
  Value saved = play(first, save::saveAll(first, "vat"));
  ASSERT_EQ(saved["status"], "saved") << toJsonText(saved);
  ASSERT_TRUE(window.store("vat").updateItemLocally("v-1", Value{{"Vat1", 21}}, nullptr, {.skipRules = true}).ok());
  ASSERT_TRUE(window.store("vat").markForDeletion("v-2", {.skipRules = true}).ok());
  create(window, "vat", R"({"Id":"v-3","Vat1":5.5,"Code":"R"})");
  calls.clear();

  save::StorePlan plan(window.stores);
  EXPECT_EQ(play(plan, save::saveAll(plan, "vat"))["status"], "saved");

  // One request per kind of change, in the order create (v-3), delete (v-2), update (v-1).
  EXPECT_EQ(calls, (std::vector<std::string>{"POST vat", "DELETE vat", "PATCH vat"}));
  EXPECT_EQ(window.store("vat").getPendingCount(), 0u);
  // Sorted by Code, v-1 (N) precedes v-3 (R). A surviving v-2 (I) would come first and shift both.
  HttpResponse r = server_.request("POST", "/api/vat/fetch", R"({"OrderBy":"Code-ASC"})", {{"Authorization", "Bearer " + kToken}});
  auto page = parseJson(r.body);
  ASSERT_TRUE(page.ok());
  ASSERT_EQ((*page)["Data"].size(), 2u);
  EXPECT_EQ((*page)["Data"][0]["Vat1"], 21);  // N
  EXPECT_EQ((*page)["Data"][1]["Id"], "v-3");  // R
}

}  // namespace
}  // namespace vorlane::devserver::testing::save_plans_test
