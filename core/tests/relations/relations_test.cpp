// The relation configurations and the relation loader's plan: expansion paths, role names
// resolved to stores, embedded parents split into their stores, children loaded page by
// page, and collections fetched in full known to the save's guard.
#include "save/save_fixture.hpp"
#include "vorlane/save/relation_loader.hpp"

namespace vorlane::testing {
namespace {

using Strings = std::vector<std::string>;

// Walks the whole configuration table, so a misspelt store name at any nesting depth fails here,
// with the name printed. The count is exact: adding or removing an entity's configuration means
// changing 53 as well.
TEST(RelationConfigs, FiftyThreeEntitiesEachStoreKnown) {
  EXPECT_EQ(relations::entityRelationConfigs().size(), 53u);
  std::vector<std::string> endpoints;
  for (std::string_view e : store::storeEndpoints()) endpoints.emplace_back(e);
  auto known = [&](const std::string& name) { return std::find(endpoints.begin(), endpoints.end(), name) != endpoints.end(); };
  // Declared as std::function because the body calls itself through its own name, which a lambda
  // held in an auto variable cannot do.
  std::function<void(const std::vector<relations::ParentLink>&)> links = [&](const auto& list) {
    for (const auto& link : list) {
      EXPECT_TRUE(known(link.store)) << link.store;
      links(link.expand);
    }
  };
  std::function<void(const std::vector<relations::ChildRelation>&)> children = [&](const auto& list) {
    for (const auto& child : list) {
      EXPECT_TRUE(known(child.store)) << child.store;
      // An implication: a child with nestedSave must name its nav, while one without nestedSave
      // passes whatever its nav holds.
      EXPECT_TRUE(!child.flags.nestedSave || !child.flags.nav.empty()) << child.name;
      for (const auto& lookup : child.lookups) EXPECT_TRUE(known(lookup.store)) << lookup.store;
      // A child has two kinds of descendants, its own parent links and further children, so both
      // walks continue from here.
      links(child.expand);
      children(child.children);
    }
  };
  for (const auto& [name, config] : relations::entityRelationConfigs()) {
    EXPECT_TRUE(known(name)) << name;
    links(relations::parentLinks(config));
    children(config.children);
  }
}

TEST(RelationConfigs, QuotationExpansionAndRoleNames) {
  const auto* quotation = relations::relationConfig("quotation");
  ASSERT_TRUE(quotation);
  // The loader test below expects the same 19 as the size of the quotation request's Relations;
  // the two numbers change together.
  EXPECT_EQ(relations::expansionPaths(*quotation).size(), 19u);
  // Only the role name that differs from its store is listed: SiteClient also arrives embedded in
  // the loader test, yet has no pair here.
  EXPECT_EQ(relations::navigationToStore(*quotation),
            (std::vector<std::pair<std::string, std::string>>{{"payingClient", "client"}}));
  const auto& line = quotation->children.front();
  EXPECT_EQ(line.flags.nav, "QuotationLines");
  // The simulated line pages below use this size, so 501 items make two pages.
  EXPECT_EQ(line.pageSize(), 500);
  EXPECT_EQ(quotation->children[1].pageSize(), 100);  // bonus: none given
  // Nested links flatten to dotted paths, a parent before the links under it: client first, then
  // client.legalEntity.
  EXPECT_EQ(relations::linkPaths(relations::relationConfig("site")->children[1].expand),
            (Strings{"client", "client.legalEntity", "client.physicalEntity"}));
  EXPECT_EQ(relations::deleteRelations("article"), (Strings{"ComponentArticleMainArticles"}));
  EXPECT_TRUE(relations::deleteRelations("quotation").empty());
  EXPECT_EQ(relations::relationConfig("unknown"), nullptr);
}

// SaveFixture supplies the stores, the request log and run(); ::testing::Test is what TEST_F
// requires. GoogleTest builds a new object per test, so nothing cached or sent carries over.
struct LoaderTest : SaveFixture, ::testing::Test {};

TEST_F(LoaderTest, QuotationWithItsParentsThenEveryLineAndItsCollections) {
  save::StorePlan plan(stores);
  // With nullopt every configured child collection is loaded, which is why the call list below
  // goes on past the lines.
  Value outcome = run(plan, relations::loadEntityRelations(plan, "quotation", "Q1", std::nullopt), [](const Sent& s) {
    if (s.resource == "quotation/fetch")
      return page(json(R"([{"Id":"Q1","PayingClientId":"C9","PayingClient":{"Id":"C9","Name":"Syndic"},
                             "SiteClient":{"Id":"SC1","Client":{"Id":"C1"}}}])"), 1);
    // Each page holds a single record although 500 are allowed, so the second request can only
    // come from the announced totals, not from a full page.
    if (s.resource == "quotationline/fetch" && s.body["Page"] == 1)
      return ok(Value{{"Page", 1}, {"PageSize", 500}, {"TotalItems", 501}, {"TotalPages", 2},
                      {"Data", json(R"([{"Id":"L1","QuotationId":"Q1","Article":{"Id":"A1"}}])")}});
    if (s.resource == "quotationline/fetch")
      return ok(Value{{"Page", 2}, {"PageSize", 500}, {"TotalItems", 501}, {"TotalPages", 2},
                      {"Data", json(R"([{"Id":"L2","QuotationId":"Q1"}])")}});
    // Answers the remaining collections with an empty page, which must not stop the load.
    return page(Value::array(), 0, 0);
  });

  EXPECT_EQ(outcome, json(R"({"ok":true})"));
  // An assertion rather than an expectation, since the checks below index into sent.
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0].body["Relations"].size(), 19u);
  EXPECT_EQ(sent[0].body["PageSize"], 1);
  // The paying client is cached in the client store, the quotation kept flat.
  ASSERT_TRUE(store("client").getById("C9"));
  EXPECT_FALSE(store("quotation").getById("Q1")->contains("PayingClient"));
  // C1 sits two levels down, inside SiteClient, so splitting embedded parents has to recurse.
  EXPECT_TRUE(store("client").getById("C1"));
  EXPECT_TRUE(store("siteClient").getById("SC1"));
  // Both pages of the lines, each line's article in its store; then bonus, references, VAT rows.
  EXPECT_EQ(calls(), (Strings{"POST quotation/fetch", "POST quotationline/fetch", "POST quotationline/fetch",
                              "POST bonus/fetch", "POST reference/fetch", "POST rateamount/fetch"}));
  EXPECT_EQ(sent[1].body["Relations"], json(R"(["Article","Technician","Salesperson","Analytic","Device","Contract"])"));
  EXPECT_TRUE(store("article").getById("A1"));
  // Holds only once both pages are in; the appointment test below shows the opposite case.
  EXPECT_TRUE(save::isCollectionLoaded(stores, "quotationLine", "QuotationId", "Q1"));
}

TEST_F(LoaderTest, SelectedChildrenOnlyAndFirstPageOfAPagedCollection) {
  save::StorePlan plan(stores);
  Value outcome = run(plan, relations::loadEntityRelations(plan, "client", "C1", Strings{"appointment"}),
                      [](const Sent& s) {
                        if (s.resource == "client/fetch") return page(json(R"([{"Id":"C1"}])"), 1);
                        if (s.resource == "appointment/fetch")
                          return ok(Value{{"Page", 1}, {"PageSize", 100}, {"TotalItems", 120}, {"TotalPages", 2},
                                          {"Data", json(R"([{"Id":"P1","SiteClientId":"C1","TechnicianId":"T1"}])")}});
                        // The appointment carries just TechnicianId, with no embedded technician,
                        // so T1 takes a request of its own, answered here.
                        return page(json(R"([{"Id":"T1"}])"), 1);
                      });
  EXPECT_EQ(outcome["ok"], true);
  EXPECT_EQ(calls(), (Strings{"POST client/fetch", "POST appointment/fetch", "POST technician/fetch"}));
  EXPECT_EQ(sent[1].body["PageSize"], 100);
  // One page of 100 out of 120 items was read, so the collection must not count as complete: 20
  // appointments are still unknown to the stores.
  EXPECT_FALSE(save::isCollectionLoaded(stores, "appointment", "SiteClientId", "C1"));
  EXPECT_TRUE(store("technician").getById("T1"));
}

TEST_F(LoaderTest, FailedQueryEndsTheLoadWithItsMessage) {
  save::StorePlan plan(stores);
  Value outcome = run(plan, relations::loadEntityRelations(plan, "vat", "V1", std::nullopt), [](const Sent&) {
    return status(500, Value{{"Message", "Erreur interne"}, {"ExceptionType", "X"}});
  });
  // Compares the whole object: the message comes from the response's Message, and ExceptionType
  // must not leak into the outcome.
  EXPECT_EQ(outcome, json(R"({"ok":false,"message":"Erreur interne"})"));
}

}  // namespace
}  // namespace vorlane::testing
