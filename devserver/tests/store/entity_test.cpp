// The entity resources against a seeded in-memory database: filter encodings, relations,
// order and grouping, batches (flat and nested), freezes, stamps, secrets, auth and CORS.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

#include "figures/client_balances.hpp"
#include "server_fixture.hpp"
#include "vorlane/desktop/app_origin.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/catalogues/catalogue.hpp"
#include "vorlane/lists/list_rows.hpp"
#include "vorlane/relations/config.hpp"
#include "vorlane/tables/table_config.hpp"

namespace vorlane::devserver::testing::entity_test {
namespace {

// The fixture gives this token to the server and call() sends it, which makes the tests act as the
// development administrator.
const std::string kToken = "test-token";

// Unreadable text fails the test but yields null, so the test goes on and reports its other
// checks.
Value parse(const std::string& s) {
  auto v = parseJson(s);
  EXPECT_TRUE(v.ok()) << s;
  return v.ok() ? std::move(v).value() : Value();
}

// Each test gets a server of its own on an empty in-memory database. Records go in and come back
// through HTTP, so the checks cover the whole way from the request to the stored row; a few tests
// reach into the app for its events, its log or its store.
class EntityApi : public ::testing::Test {
 protected:
  EntityApi() : server_([] {
                  Options o = testOptions();
                  o.token = kToken;
                  return o;
                }()) {}

  // Sends a request with the token added to the caller's headers. A discarded value sends an empty
  // body, which is not the same as the JSON text null.
  HttpResponse call(const std::string& method, const std::string& target, const Value& body,
                    std::vector<std::pair<std::string, std::string>> headers = {}) {
    headers.emplace_back("Authorization", "Bearer " + kToken);
    return server_.request(method, target, body.is_discarded() ? std::string() : toJsonText(body), headers);
  }
  // A status of 200 says that the batch was handled, not that its records were accepted: a refused
  // record comes back with 200 and IsSuccess false, so callers have to look at that too.
  Value ok(const std::string& method, const std::string& target, const Value& body) {
    HttpResponse r = call(method, target, body);
    EXPECT_EQ(r.status, 200) << method << " " << target << ": " << r.body;
    return parse(r.body);
  }
  void create(const std::string& entity, Value records) {
    Value answer = ok("POST", "/api/" + entity, records);
    EXPECT_EQ(answer["IsSuccess"], true) << toJsonText(answer);
  }
  Value fetch(const std::string& entity, Value body) { return ok("POST", "/api/" + entity + "/fetch", body); }
  // The ids of a page as a set, so the order is not compared; tests about order read Data
  // themselves.
  static std::set<std::string> ids(const Value& page) {
    std::set<std::string> out;
    for (const auto& r : page["Data"]) out.insert(r["Id"].get<std::string>());
    return out;
  }
  // A filter of one condition whose comparison is encoded in the text: rule("PaymentDay", "<=10")
  // selects the days up to ten.
  static Value rule(const std::string& field, const std::string& encoded) {
    return Value{{"Operator", "AND"}, {"Conditions", Value::array({Value{{"Rule", Value{{field, encoded}}}}})}};
  }

  // Quotation q1 goes through sc-1 to client c1 and is paid by c2; q2 goes through sc-2 to c3 and
  // is paid by c3 too. Both site clients share the site si-1 and its address. Several tests count
  // on the six clients and on the three lines of q1, so a record added here changes their figures.
  void seed() {
    create("clienttype", parse(R"([{"Id":"ct-b","Label":"Particulier"},{"Id":"ct-a","Label":"Entreprise"}])"));
    create("address", parse(R"([{"Id":"ad-1","Address1":"3 rue des Lilas","Zip":"69003","City":"Lyon"}])"));
    create("site", parse(R"([{"Id":"si-1","Name":"Maison Dupont","AddressId":"ad-1"}])"));
    // The references are chosen for the filters: two differ in case, two differ just where one has
    // a percent sign, and one is missing. Clients c4 to c6 have neither a payment day nor a date.
    create("client", parse(R"([
      {"Id":"c1","Reference":"DUP001","ClientTypeId":"ct-b","CreationDate":"2025-12-31","PaymentDay":5},
      {"Id":"c2","Reference":"dupont","ClientTypeId":"ct-a","CreationDate":"2026-01-01","PaymentDay":10},
      {"Id":"c3","Reference":"MARTIN","ClientTypeId":"ct-b","CreationDate":"2026-03-02","PaymentDay":15},
      {"Id":"c4","Reference":null,"ClientTypeId":null,"CreationDate":null},
      {"Id":"c5","Reference":"A50%B","ClientTypeId":"ct-a"},
      {"Id":"c6","Reference":"A50xB","ClientTypeId":"ct-a"}])"));
    // A new client without a reference is numbered: c4's is taken away afterwards.
    ok("PATCH", "/api/client", parse(R"([{"Id":"c4","Reference":null}])"));
    create("siteclient", parse(R"([{"Id":"sc-1","SiteId":"si-1","ClientId":"c1"},{"Id":"sc-2","SiteId":"si-1","ClientId":"c3"}])"));
    create("quotation", parse(R"([{"Id":"q1","QuotationNumber":"D-001","SiteClientId":"sc-1","PayingClientId":"c2"},
                                  {"Id":"q2","QuotationNumber":"D-002","SiteClientId":"sc-2","PayingClientId":"c3"}])"));
    create("quotationline", parse(R"([{"Id":"l1","QuotationId":"q1","Label":"Chaudière","Quantity":1,"Position":"a0"},
                                      {"Id":"l2","QuotationId":"q1","Label":"Pose","Quantity":2,"Position":"a1"},
                                      {"Id":"l3","QuotationId":"q1","Label":"Déplacement","Quantity":1,"Position":"a2"}])"));
  }

  RunningServer server_;
};

// Runs each row as a filter of its own and compares the ids found. The encoding sits at the front
// of the value: % for contains, ! for not, or a comparison sign. The word null stands for no
// value, and a comma separates alternatives.
TEST_F(EntityApi, FilterEncodingsSelectTheRightRecords) {
  seed();
  struct Case {
    std::string entity, field, encoded;
    std::set<std::string> expected;
  };
  // Negated rules keep the records that hold no value: "!5" also expects c4 to c6, which have no
  // payment day, where a bare SQL inequality would drop them. Comparisons do drop them:
  // "<2026-01-01" finds c1 alone. Matching by % ignores case, and a dotted field follows
  // relations, up to three of them for the city of a site's address.
  const std::vector<Case> cases = {
      {"client", "Reference", "%Dup", {"c1", "c2"}},
      {"client", "Reference", "!%dup", {"c3", "c4", "c5", "c6"}},
      {"client", "Reference", "!null", {"c1", "c2", "c3", "c5", "c6"}},
      {"client", "Reference", "null", {"c4"}},
      {"client", "Reference", "DUP001,MARTIN", {"c1", "c3"}},
      {"client", "CreationDate", ">=2026-01-01", {"c2", "c3"}},
      {"client", "CreationDate", "<2026-01-01", {"c1"}},
      {"client", "PaymentDay", "<=10", {"c1", "c2"}},
      {"client", "PaymentDay", "!5", {"c2", "c3", "c4", "c5", "c6"}},
      // LIKE wildcards in the value are literal characters.
      {"client", "Reference", "%50%", {"c5"}},
      {"client", "Reference", "%_", {}},
      {"quotation", "siteClient.ClientId", "c3", {"q2"}},
      {"quotation", "siteClient.site.address.City", "%lyon", {"q1", "q2"}},
      {"quotation", "payingClient.Reference", "%dup", {"q1"}},
      {"client", "Reference", "' OR 1=1 --", {}},
      {"client", "clientType.Label", "Entreprise", {"c2", "c5", "c6"}},
  };
  // The page is larger than the seed, so no match can be missing because it fell on a second page.
  for (const auto& c : cases) {
    Value page = fetch(c.entity, Value{{"Filters", rule(c.field, c.encoded)}, {"PageSize", 50}});
    EXPECT_EQ(ids(page), c.expected) << c.field << " " << c.encoded;
  }
  // Groups nest, with OR.
  Value tree = parse(R"({"Operator":"OR","Conditions":[{"Rule":{"Reference":"MARTIN"}},
      {"Group":{"Operator":"AND","Conditions":[{"Rule":{"Reference":"%dup"}},{"Rule":{"PaymentDay":">5"}}]}}]})");
  // The first rule gives c3. In the nested group "%dup" matches c1 and c2, and of these just c2
  // has a payment day above 5.
  EXPECT_EQ(ids(fetch("client", Value{{"Filters", tree}})), (std::set<std::string>{"c2", "c3"}));
  // A conjunction means all of its rules: two ids under "AND" match no record.
  Value both = parse(R"({"Operator":"AND","Conditions":[{"Rule":{"Id":"c2"}},{"Rule":{"Id":"c3"}}]})");
  EXPECT_TRUE(ids(fetch("client", Value{{"Filters", both}})).empty());
}

TEST_F(EntityApi, NamesOutsideTheSchemaAreRefusedAndTheDatabaseStaysIntact) {
  seed();
  // Unlike a value, a column name cannot be bound as an SQL parameter, so it has to be found in
  // the schema first. The rows put unknown names or SQL text into filters, order, grouping,
  // fields, relations and virtuals. The last three break other rules: an unknown operator, a word
  // compared with a number, and an empty page size.
  const std::vector<Value> bodies = {
      Value{{"Filters", rule("NoSuchField", "x")}},
      Value{{"Filters", rule("Reference\" OR 1=1 --", "x")}},
      Value{{"Filters", rule("nosuch.Reference", "x")}},
      Value{{"OrderBy", "Reference; DROP TABLE e_client-ASC"}},
      Value{{"GroupBy", "1); DELETE FROM e_client; --"}},
      Value{{"Fields", Value::array({"Reference", "sqlite_master"})}},
      Value{{"Relations", Value::array({"nosuchRelation"})}},
      Value{{"Virtuals", Value::array({"x) --"})}},
      Value{{"Filters", Value{{"Operator", "XOR"}, {"Conditions", Value::array()}}}},
      Value{{"Filters", rule("PaymentDay", ">abc")}},
      Value{{"PageSize", 0}},
  };
  for (const auto& b : bodies) {
    HttpResponse r = call("POST", "/api/client/fetch", b);
    EXPECT_EQ(r.status, 400) << toJsonText(b);
    Value err = parse(r.body);
    // Clients read both members, so a refusal has to carry them as text whatever caused it.
    EXPECT_TRUE(err["Message"].is_string()) << r.body;
    EXPECT_TRUE(err["ExceptionType"].is_string()) << r.body;
  }
  // The six seeded clients are still there: no DROP or DELETE in the bodies was run.
  EXPECT_EQ(fetch("client", Value::object())["TotalItems"], 6);
}

// Every path the core's relation configurations ask for when they load a record and its
// children is one this server knows; an unknown one is still a 400 that names it.
TEST_F(EntityApi, EveryRelationPathOfTheCoresConfigurationsIsKnown) {
  // Pairs of an endpoint and the relation paths asked of it, gathered first and requested
  // afterwards.
  std::vector<std::pair<std::string, std::vector<std::string>>> asked;
  // Children can have children, and a lambda declared with auto cannot call itself; the
  // std::function gives it a name to capture. Each child is asked under its own store with its own
  // paths.
  std::function<void(const std::vector<relations::ChildRelation>&)> children = [&](const auto& list) {
    for (const auto& child : list) {
      asked.emplace_back(child.store, relations::linkPaths(child.expand));
      children(child.children);
    }
  };
  for (const auto& [endpoint, config] : relations::entityRelationConfigs()) {
    asked.emplace_back(endpoint, relations::expansionPaths(config));
    children(config.children);
  }
  // Without a lower bound an empty set of configurations would let the test pass with nothing
  // checked.
  EXPECT_GE(relations::entityRelationConfigs().size(), 53u);
  for (const auto& [endpoint, paths] : asked) {
    // Nothing is seeded: a 200 on an empty table already shows that the paths were recognised.
    HttpResponse r = call("POST", "/api/" + endpoint + "/fetch", Value{{"Relations", Value(paths)}});
    EXPECT_EQ(r.status, 200) << endpoint << ": " << r.body;
  }
  // A known relation stands beside the unknown one, so the message must name the right one of the
  // two.
  HttpResponse unknown = call("POST", "/api/technician/fetch", Value{{"Relations", Value::array({"interventionType", "nosuchRelation"})}});
  EXPECT_EQ(unknown.status, 400);
  EXPECT_NE(unknown.body.find("Relation inconnue : nosuchRelation"), std::string::npos) << unknown.body;
}

// The children the core deletes with a record, by the names its relation configurations give
// them, are known to a delete: an article goes with its own component rows (named by their
// MainArticleId), while the articles those rows name stay.
TEST_F(EntityApi, ACascadeDeleteOfTheCoresConfigurationsTakesTheChildrenItNames) {
  std::size_t cascades = 0;
  for (const auto& [endpoint, config] : relations::entityRelationConfigs()) {
    const std::vector<std::string> names = relations::deleteRelations(endpoint);
    // An endpoint without relations to delete has nothing to check here and is not counted.
    if (names.empty()) continue;
    ++cascades;
    const std::string id = "cascade-" + endpoint;
    // A record with just an id is enough: it has no children, so a successful delete shows that
    // the relation names were understood.
    create(endpoint, Value::array({Value{{"Id", id}}}));
    Value answer = ok("DELETE", "/api/" + endpoint, Value::array({Value{{"id", id}, {"relations", Value(names)}}}));
    EXPECT_EQ(answer["IsSuccess"], true) << endpoint << ": " << toJsonText(answer);
  }
  // Guards against a loop that skipped every endpoint.
  EXPECT_GE(cascades, 1u);

  create("article", parse(R"([{"Id":"kit","Reference":"KIT"},{"Id":"pump","Reference":"PMP"},{"Id":"valve","Reference":"VLV"}])"));
  // Both rows belong to the kit through MainArticleId and name another article through
  // ComponentId; the delete below must follow the first key and not the second.
  create("componentarticle", parse(R"([{"Id":"ca-1","MainArticleId":"kit","ComponentId":"pump","Quantity":1},
                                       {"Id":"ca-2","MainArticleId":"kit","ComponentId":"valve","Quantity":2}])"));
  // The relation named here stands for the component rows whose MainArticleId is the deleted
  // article.
  Value deleted = ok("DELETE", "/api/article", parse(R"([{"id":"kit","relations":["ComponentArticleMainArticles"]}])"));
  EXPECT_EQ(deleted["IsSuccess"], true) << toJsonText(deleted);
  // The kit's two rows were the only component rows, so an empty table means that both went with
  // it.
  EXPECT_EQ(fetch("componentarticle", Value::object())["Data"].size(), 0u);
  EXPECT_EQ(ids(fetch("article", Value::object())), (std::set<std::string>{"pump", "valve"}));
  // A component still named by another article's row is not deleted with its own rows.
  create("componentarticle", parse(R"([{"Id":"ca-3","MainArticleId":"valve","ComponentId":"pump","Quantity":1}])"));
  // The relation covers rows where the pump is the main article, and it has none. Row ca-3 names
  // it as a component, and that reference blocks the delete.
  Value refused = ok("DELETE", "/api/article", parse(R"([{"id":"pump","relations":["ComponentArticleMainArticles"]}])"));
  EXPECT_EQ(refused["IsSuccess"], false);
  // The reason names the entity and the key that hold the article back.
  EXPECT_NE(toJsonText(refused).find("ComponentArticle (ComponentId)"), std::string::npos) << toJsonText(refused);
}

// Every column a list may be given (its own and those its configurator offers from related
// records) loads with its page: the relation paths the page asks for with them are known.
TEST_F(EntityApi, EveryColumnAListOffersLoadsWithItsRelations) {
  std::size_t lists = 0;
  std::set<std::string> deep;
  for (const auto& catalogue : catalogues::allCatalogues()) {
    auto config = tables::loadConfig(catalogue.name);
    // Passes over catalogues that have no table configuration or no entity behind them; the
    // minimum count after the loop makes sure that enough lists remain.
    if (!config || !catalog().byRoute(catalogue.name)) continue;
    ++lists;
    std::vector<Value> columns;
    for (const auto& c : tables::getAllAvailableColumns(**config)) columns.push_back(catalogues::toValue(c));
    const Value chains = tables::relationChainsValue(*(*config)->relationChains);
    // Works out from the columns which relation paths a page has to request to fill them.
    const std::vector<std::string> paths = lists::collectColumnRelations(chains, columns);
    // A dot means that the path crosses at least two relations. The list's name is put in front,
    // so the same path used by two lists counts twice.
    for (const auto& p : paths)
      if (p.find('.') != std::string::npos) deep.insert(std::string(catalogue.name) + ":" + p);
    // The tables are empty, so the status tells whether the paths are known and nothing about
    // their contents.
    HttpResponse r = call("POST", "/api/" + std::string(catalogue.name) + "/fetch", Value{{"PageSize", 5}, {"Relations", Value(paths)}});
    EXPECT_EQ(r.status, 200) << catalogue.name << ": " << r.body;
  }
  EXPECT_GE(lists, 40u);
  EXPECT_GE(deep.size(), 20u);  // paths of two records and more were asked for
}

// A technician's areas, rights and commission types are reached through his rows of each.
TEST_F(EntityApi, ARelationThroughLinkRowsEmbedsTheRecordsTheRowsName) {
  create("geographicalarea", parse(R"([{"Id":"ga-n","Label":"Nord"},{"Id":"ga-s","Label":"Sud"}])"));
  create("interventiontype", parse(R"([{"Id":"it-e","Label":"Entretien"}])"));
  create("technician", parse(R"([{"Id":"te-1","Name":"Paul"},{"Id":"te-2","Name":"Jean"}])"));
  create("technicianarea", parse(R"([{"Id":"ta-1","TechnicianId":"te-1","GeographicalAreaId":"ga-s"},
                                     {"Id":"ta-2","TechnicianId":"te-1","GeographicalAreaId":"ga-n"}])"));
  // Just te-2 gets a commission row, so the two technicians show the relation both with and
  // without a record.
  create("techniciancommission", parse(R"([{"Id":"tc-1","TechnicianId":"te-2","InterventionTypeId":"it-e"}])"));
  // Descending by name puts te-1 first and te-2 second, which fixes the indexes used below.
  Value page = fetch("technician", parse(R"({"OrderBy":"Name-DESC","Relations":["interventionType","technicianRight"]})"));
  ASSERT_EQ(page["Data"].size(), 2u);
  EXPECT_EQ(page["Data"][0]["interventionType"].size(), 0u);  // Paul
  ASSERT_EQ(page["Data"][1]["interventionType"].size(), 1u);
  // What is embedded is the intervention type itself, with its label, and not the commission row
  // that leads to it.
  EXPECT_EQ(page["Data"][1]["interventionType"][0]["Label"], "Entretien");
  EXPECT_EQ(page["Data"][1]["technicianRight"].size(), 0u);
  // A filter through such a relation selects the technicians whose rows name a match.
  Value south = fetch("technician", Value{{"Filters", rule("interventionType.Label", "Entretien")}});
  ASSERT_EQ(south["Data"].size(), 1u);
  EXPECT_EQ(south["Data"][0]["Name"], "Jean");
  // Never written through: a nested array of that name is refused, and a delete does not take them.
  HttpResponse nested = call("PATCH", "/api/technician", parse(R"([{"Id":"te-2","interventionType":[{"Id":"it-e","Label":"x"}]}])"));
  EXPECT_EQ(parse(nested.body)["IsSuccess"], false) << nested.body;
  // The label sent in the nested array was "x"; the stored one is unchanged, so the refused save
  // did not reach the other table.
  EXPECT_EQ(fetch("interventiontype", Value::object())["Data"][0]["Label"], "Entretien");
}

TEST_F(EntityApi, RelationsAreEmbeddedByNameThroughKeysRolesAndCollections) {
  seed();
  // Asks for the three kinds of relation at once: a chain of keys, a second key to the same table
  // under its role name, and a collection of child rows.
  Value page = fetch("quotation", parse(R"({"Filters":{"Operator":"AND","Conditions":[{"Rule":{"Id":"q1"}}]},
      "Relations":["siteClient.site.address","siteClient.client","payingClient","QuotationLines"]})"));
  ASSERT_EQ(page["Data"].size(), 1u);
  const Value& q = page["Data"][0];
  // The one path embeds each record it passes: q1 leads to sc-1, then to si-1, then to its
  // address.
  EXPECT_EQ(q["siteClient"]["site"]["address"]["City"], "Lyon");
  EXPECT_EQ(q["siteClient"]["client"]["Reference"], "DUP001");
  // The payer c2 and the site's client c1 are both clients, so the role name has to pick the right
  // key.
  EXPECT_EQ(q["payingClient"]["Id"], "c2");
  ASSERT_EQ(q["QuotationLines"].size(), 3u);
  EXPECT_EQ(q["QuotationLines"][0]["Id"], "l1");
  // A missing target embeds null; field projection keeps Id and the relations.
  Value projected = fetch("client", parse(R"({"Fields":["Reference"],"Relations":["clientType"],"OrderBy":"Reference-ASC"})"));
  for (const auto& r : projected["Data"]) {
    // Three members are the requested Reference, the relation, and the Id, which comes along
    // without being asked for.
    EXPECT_EQ(r.size(), 3u) << toJsonText(r);
    // Client c4 has no type. Together with the count above, this shows that the relation is
    // present as null and not left out.
    if (r["Id"] == "c4") {
      EXPECT_TRUE(r["clientType"].is_null());
    }
  }
}

TEST_F(EntityApi, AnswersAreTheTextTheirRecordsPrintAs) {
  seed();
  // Values whose text is easy to get wrong: escapes, non-ASCII, decimals, integral reals,
  // large and tiny numbers, booleans and nulls.
  create("client", parse(R"([{"Id":"c7","Reference":"Q\"uote\\ \n\t\u0001 é 😀","PaymentDay":2.5,"PieceDiscount":3,
      "LabourDiscount":1e21,"TravelDiscount":-0.000001,"UnderContract":true,"ClientTypeId":"ct-a"}])"));
  // The bodies cover the shapes an answer can take: collections with records below them, a field
  // and a relation named twice, a filtered second page, groups, and a page past the end.
  const char* bodies[] = {
      R"({"Relations":["clientType","SiteClients","SiteClients.site.address"],"PageSize":50})",
      R"({"Fields":["Reference","PaymentDay","reference"],"Relations":["clientType","clientType","SiteClients"],"OrderBy":"Reference-DESC"})",
      R"({"Filters":{"Operator":"OR","Conditions":[{"Rule":{"Reference":"%Q"}},{"Rule":{"PaymentDay":">9"}}]},"Page":2,"PageSize":1})",
      R"({"GroupBy":"ClientTypeId","PageSize":10})",
      R"({"Page":9,"PageSize":3,"Relations":["clientType"]})",
  };
  for (const char* body : bodies) {
    HttpResponse r = call("POST", "/api/client/fetch", parse(body));
    ASSERT_EQ(r.status, 200) << body << ": " << r.body;
    // Parsing the answer and printing it again must give the same bytes, so a stray space, another
    // escape or a number written as 3.0 would fail here.
    EXPECT_EQ(r.body, toJsonText(parse(r.body))) << body;
  }
  // The comparison above would also hold for an answer that is consistently wrong, so the awkward
  // values are checked against what was sent.
  Value c7 = fetch("client", Value{{"Filters", rule("Id", "c7")}, {"Relations", Value::array({"clientType"})}})["Data"][0];
  EXPECT_EQ(c7["Reference"], "Q\"uote\\ \n\t\u0001 é 😀");
  EXPECT_EQ(c7["PaymentDay"], 2.5);
  EXPECT_EQ(c7["UnderContract"], true);
  EXPECT_EQ(c7["clientType"]["Label"], "Entreprise");
  HttpResponse raw = call("POST", "/api/client/fetch", Value{{"Filters", rule("Id", "c7")}});
  // Looks at the raw text because 3 and 3.0 are equal once parsed. The comma after the number pins
  // down where it ends.
  EXPECT_NE(raw.body.find(R"("PieceDiscount":3,)"), std::string::npos) << raw.body;
  EXPECT_NE(raw.body.find(R"("LabourDiscount":1e+21,)"), std::string::npos) << raw.body;
}

TEST_F(EntityApi, AnEmbeddedRecordSharedByRowsHoldsWhatItsOwnPathAsked) {
  seed();
  // q2 is paid by c3, which is also the client of its site (sc-2); both quotations' sites are si-1.
  Value page = fetch("quotation", parse(R"({"OrderBy":"QuotationNumber-ASC","Relations":["payingClient",
      "siteClient.client","siteClient.client.clientType","siteClient.site","siteClient.site.address"]})"));
  ASSERT_EQ(page["Data"].size(), 2u);
  // Sorted by number, D-002 comes second.
  const Value& q2 = page["Data"][1];
  EXPECT_EQ(q2["payingClient"]["Id"], "c3");
  EXPECT_EQ(q2["siteClient"]["client"]["Id"], "c3");
  EXPECT_EQ(q2["siteClient"]["client"]["clientType"]["Label"], "Particulier");
  // Client c3 is reached by two paths and just the longer one asks for its type. The payer must
  // not show it, which it would if both places shared one embedded record.
  EXPECT_FALSE(q2["payingClient"].contains("clientType")) << toJsonText(q2["payingClient"]);
  for (const auto& q : page["Data"]) {
    EXPECT_EQ(q["siteClient"]["site"]["address"]["City"], "Lyon") << toJsonText(q);
    // Each row must have the same number of members, whichever records it shares with others.
    EXPECT_EQ(q.size(), page["Data"][0].size());
  }
}

TEST_F(EntityApi, AnswersFollowEveryChangeMadeBetweenThem) {
  seed();
  const Value body = parse(R"({"Filters":{"Operator":"AND","Conditions":[{"Rule":{"Id":"q1"}}]},
      "Relations":["payingClient","QuotationLines"]})");
  // Sends the same request at each call, so an answer kept from an earlier call would show up as
  // stale.
  auto q1 = [&] { return fetch("quotation", body)["Data"][0]; };
  EXPECT_EQ(q1()["payingClient"]["Reference"], "dupont");
  // The change is made to the payer and not to the quotation, so the quotation's answer must also
  // depend on the records embedded in it.
  EXPECT_EQ(ok("PATCH", "/api/client", parse(R"([{"Id":"c2","Reference":"DUPONT2"}])"))["IsSuccess"], true);
  EXPECT_EQ(q1()["payingClient"]["Reference"], "DUPONT2");
  // The last line's row number goes to the next line created: its own text must show.
  EXPECT_EQ(ok("DELETE", "/api/quotationline", parse(R"([{"id":"l3","relations":[]}])"))["IsSuccess"], true);
  EXPECT_EQ(q1()["QuotationLines"].size(), 2u);
  create("quotationline", parse(R"([{"Id":"l4","QuotationId":"q1","Label":"Mise en service","Quantity":1,"Position":"a3"}])"));
  Value lines = q1()["QuotationLines"];
  ASSERT_EQ(lines.size(), 3u);
  // The new line has position a3 and comes third; its id and label must be its own and not those
  // of the deleted l3.
  EXPECT_EQ(lines[2]["Id"], "l4");
  EXPECT_EQ(lines[2]["Label"], "Mise en service");
}

// Uses a database file, unlike the other tests, because a second connection cannot open the
// server's in-memory database.
TEST(PageAnswers, FollowChangesCommittedByAnotherConnection) {
  const std::string path = ::testing::TempDir() + "/vorlane-page-answers.db";
  // SQLite keeps its write-ahead log and shared memory beside the file. All three go, or client c1
  // from an earlier run would be in the way of the one created below.
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  Options o = testOptions();
  o.token = kToken;
  o.dbPath = path;
  RunningServer server(o);
  auto fetchClient = [&] {
    HttpResponse r = server.request("POST", "/api/client/fetch", "{}", {{"Authorization", "Bearer " + kToken}});
    EXPECT_EQ(r.status, 200) << r.body;
    return parse(r.body)["Data"][0]["Reference"];
  };
  HttpResponse created = server.request("POST", "/api/client", R"([{"Id":"c1","Reference":"DUP001"}])",
                                        {{"Authorization", "Bearer " + kToken}});
  ASSERT_EQ(created.status, 200) << created.body;
  // The first read comes before the outside change, so that anything the server keeps from this
  // answer is out of date afterwards.
  EXPECT_EQ(fetchClient(), "DUP001");
  {
    // Writes to the table directly, past the server's own store. The block closes this connection
    // before the next read.
    Database other(path);
    other.exec("UPDATE \"e_client\" SET \"Reference\" = 'DUP002' WHERE \"Id\" = 'c1'");
  }
  EXPECT_EQ(fetchClient(), "DUP002");
}

TEST_F(EntityApi, OrderGroupAndPaging) {
  seed();
  // The rule "!null" drops c4, the client without a type, so five rows are left. Ordering by label
  // puts Entreprise (ct-a) before Particulier (ct-b), the reverse of the order in which the two
  // types were created.
  Value byType = fetch("client", parse(R"({"OrderBy":"ClientType.Label-ASC","Filters":{"Operator":"AND","Conditions":[{"Rule":{"ClientTypeId":"!null"}}]},"PageSize":10})"));
  std::vector<std::string> order;
  for (const auto& r : byType["Data"]) order.push_back(r["ClientTypeId"]);
  EXPECT_EQ(order, (std::vector<std::string>{"ct-a", "ct-a", "ct-a", "ct-b", "ct-b"}));
  Value desc = fetch("client", parse(R"({"OrderBy":"PaymentDay-DESC","PageSize":1})"));
  // Client c3 has the highest payment day, 15.
  EXPECT_EQ(desc["Data"][0]["Id"], "c3");

  // With pages of four, the second one skips c1 to c4 and holds the last two; six records over
  // four make two pages, rounded up.
  Value page2 = fetch("client", parse(R"({"Page":2,"PageSize":4,"OrderBy":"Id-ASC"})"));
  EXPECT_EQ(page2["TotalItems"], 6);
  EXPECT_EQ(page2["TotalPages"], 2);
  EXPECT_EQ(ids(page2), (std::set<std::string>{"c5", "c6"}));
  // Six records in pages of three fill two pages exactly, and in pages of five they spill onto a
  // second. Together the two lines catch a page count that is wrong by one either way.
  EXPECT_EQ(fetch("client", parse(R"({"PageSize":3})"))["TotalPages"], 2);
  EXPECT_EQ(fetch("client", parse(R"({"PageSize":5})"))["TotalPages"], 2);

  Value groups = fetch("client", parse(R"({"GroupBy":"ClientTypeId","PageSize":10})"));
  // When grouping, the total counts groups and not records: three groups holding 1, 3 and 2
  // clients, with the clients without a type as a group of their own.
  EXPECT_EQ(groups["TotalItems"], 3);
  EXPECT_EQ(toJsonText(groups["Data"]),
            R"([{"ClientTypeId":null,"Count":1},{"ClientTypeId":"ct-a","Count":3},{"ClientTypeId":"ct-b","Count":2}])");
}

// A collection sent under its parent stands for the whole collection wanted: a line sent with its
// id alone is kept, one with other fields is updated, an unknown id is created, and a stored line
// that is not listed, here l3, is deleted.
TEST_F(EntityApi, NestedPatchCreatesKeepsUpdatesAndDeletesLines) {
  seed();
  std::vector<ModelChangedEvent> events;
  // Subscribed after the seed, so the events of its creations are not among those counted below.
  server_.app().bus().subscribe([&](const ModelChangedEvent& e) { events.push_back(e); });
  Value body = parse(R"([{"Id":"q1","Name":"Chantier","QuotationLines":[
      {"Id":"l1"},
      {"Id":"l2","Quantity":5},
      {"Id":"l9","Label":"Vase d'expansion","Quantity":1,"Position":"a3"}]}])");
  // The connection id in the header has to reappear on the events, which is how a listener can
  // tell who made the change.
  HttpResponse r = call("PATCH", "/api/quotation", body, {{"X-SignalR-ConnectionId", "conn-7"}});
  ASSERT_EQ(r.status, 200) << r.body;
  Value answer = parse(r.body);
  EXPECT_EQ(answer["IsSuccess"], true) << r.body;
  EXPECT_EQ(answer["SyncedModels"][0]["Id"], "q1");

  Value lines = fetch("quotationline", Value{{"Filters", rule("QuotationId", "q1")}, {"OrderBy", "Position-ASC"}});
  ASSERT_EQ(lines["Data"].size(), 3u);
  EXPECT_EQ(lines["Data"][0]["Id"], "l1");
  // Line l1 was sent with its id alone and keeps its quantity: fields left out are not cleared.
  EXPECT_EQ(lines["Data"][0]["Quantity"], 1);
  EXPECT_EQ(lines["Data"][1]["Quantity"], 5);
  EXPECT_EQ(lines["Data"][2]["Id"], "l9");
  EXPECT_EQ(lines["Data"][2]["QuotationId"], "q1");  // set from the parent it was sent under
  EXPECT_EQ(fetch("quotationline", Value{{"Filters", rule("Id", "l3")}})["TotalItems"], 0);
  EXPECT_EQ(fetch("quotation", Value{{"Filters", rule("Id", "q1")}})["Data"][0]["Name"], "Chantier");

  // One event per kind of record, however many lines changed: the quotation first, then its lines.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].originConnectionId, "conn-7");
  // Compared as text, which also fixes the order of the members. Just the id and the changed field
  // are listed.
  EXPECT_EQ(toJsonText(events[0].payload),
            R"({"modelType":"Quotation","created":[],"updated":[{"Id":"q1","Name":"Chantier"}],"deleted":[],"modifiedBy":")" +
                std::string(kDevAdminUserId) + "\"}");
  EXPECT_EQ(events[1].payload["modelType"], "QuotationLine");
  EXPECT_EQ(events[1].payload["created"][0]["Id"], "l9");
  // Line l1 is missing here because nothing in it changed.
  EXPECT_EQ(toJsonText(events[1].payload["updated"]), R"([{"Id":"l2","Quantity":5}])");
  EXPECT_EQ(toJsonText(events[1].payload["deleted"]), R"(["l3"])");

  // A new document goes as a PATCH too; a collection not sent is left alone.
  Value created = ok("PATCH", "/api/quotation", parse(R"([{"Id":"q9","QuotationNumber":"D-009","QuotationLines":[{"Label":"Pièce","Quantity":2}]}])"));
  EXPECT_EQ(created["IsSuccess"], true);
  // The line was sent without a QuotationId and is found under q9, so the key was filled in from
  // its parent.
  EXPECT_EQ(fetch("quotationline", Value{{"Filters", rule("QuotationId", "q9")}})["TotalItems"], 1);
  ok("PATCH", "/api/quotation", parse(R"([{"Id":"q1","Name":"Autre"}])"));
  // The collection was left out of this patch, so l1, l2 and l9 stay; sending an empty array would
  // ask for their removal.
  EXPECT_EQ(fetch("quotationline", Value{{"Filters", rule("QuotationId", "q1")}})["TotalItems"], 3);

  // A line of another document cannot be taken over; the whole record is refused.
  Value stolen = ok("PATCH", "/api/quotation", parse(R"([{"Id":"q9","Name":"x","QuotationLines":[{"Id":"l1"}]}])"));
  // Line l1 belongs to q1.
  EXPECT_EQ(stolen["IsSuccess"], false);
  EXPECT_EQ(stolen["SkippedModels"][0]["Id"], "q9");
  // The refused record had a valid name as well, and that was not written either.
  EXPECT_EQ(fetch("quotation", Value{{"Filters", rule("Id", "q9")}})["Data"][0]["Name"], nullptr);
  EXPECT_EQ(fetch("quotationline", Value{{"Filters", rule("QuotationId", "q1")}})["TotalItems"], 3);
}

// The numbers the server gives a new record left without one, each the next of its series in
// the demo's forms; a typed number is kept, and a changed record is never renumbered.
TEST_F(EntityApi, NewRecordsWithoutANumberGetTheNextOfTheirSeries) {
  // Each series gets a highest number to go on from, beside a record that must not count: another
  // prefix for clients, another form for appointments, last year for quotations.
  create("client", parse(R"([{"Id":"k1","Reference":"C00041"},{"Id":"k2","Reference":"B00007"}])"));
  create("appointment", parse(R"([{"Id":"r1","AppointmentNumber":"RDV100041"},{"Id":"r2","AppointmentNumber":"RDV-CT-0001"}])"));
  create("quotation", parse(R"([{"Id":"d1","QuotationNumber":"D2026041","Date":"2026-01-05"},{"Id":"d2","QuotationNumber":"D2025999"}])"));
  // A save and the number the record must hold afterwards in the given field.
  struct Case {
    std::string method, entity, body, id, field, number;
  };
  // The rows share one database and run in order, so each builds on those before it: k3 takes
  // C00042 and k4 C00043. A reference made of spaces counts as missing. The numbers of quotations
  // follow the year of the record's date: D2026041 is followed by D2026042, while a date in 2027
  // starts at D2027001. Supplier orders go on from January to February, so their series is not
  // monthly. Contracts start at CT10000 and carry no year.
  const Case cases[] = {
      {"POST", "client", R"([{"Id":"k3","Reference":null}])", "k3", "Reference", "C00042"},
      {"POST", "client", R"([{"Id":"k4","Reference":"  "}])", "k4", "Reference", "C00043"},
      {"POST", "client", R"([{"Id":"k5","Reference":"DUPRE"}])", "k5", "Reference", "DUPRE"},
      {"POST", "appointment", R"([{"Id":"r3"}])", "r3", "AppointmentNumber", "RDV100042"},
      // A document saved with its lines comes as a PATCH, new or not.
      {"PATCH", "appointment", R"([{"Id":"r4","AppointmentLines":[{"Label":"Pièce"}]}])", "r4", "AppointmentNumber", "RDV100043"},
      {"PATCH", "quotation", R"([{"Id":"d3","Date":"2026-03-02","QuotationLines":[]}])", "d3", "QuotationNumber", "D2026042"},
      {"POST", "quotation", R"([{"Id":"d4","Date":"2027-01-04"}])", "d4", "QuotationNumber", "D2027001"},
      {"POST", "invoice", R"([{"Id":"f1","Date":"2026-02-10"}])", "f1", "InvoiceNumber", "F2026001"},
      {"POST", "contract", R"([{"Id":"t1"}])", "t1", "ContractNumber", "CT10000"},
      {"POST", "contract", R"([{"Id":"t2"}])", "t2", "ContractNumber", "CT10001"},
      {"POST", "supplierorder", R"([{"Id":"o1","Date":"2026-01-31"}])", "o1", "SupplierOrderNumber", "CF2026001"},
      {"POST", "supplierorder", R"([{"Id":"o2","Date":"2026-02-02"}])", "o2", "SupplierOrderNumber", "CF2026002"},
      {"POST", "deliverynote", R"([{"Id":"n1","Date":"2026-01-31"}])", "n1", "DeliveryNoteNumber", "BL2026001"},
  };
  for (const Case& c : cases) {
    Value answer = ok(c.method, "/api/" + c.entity, parse(c.body));
    EXPECT_EQ(answer["IsSuccess"], true) << c.id << ": " << toJsonText(answer);
    // The answer to a POST holds the created record with its number; for a PATCH the number is
    // checked in the stored record below.
    if (c.method == "POST") {
      EXPECT_EQ(answer["CreatedModels"][0][c.field], c.number) << c.id;
    }
    EXPECT_EQ(fetch(c.entity, Value{{"Filters", rule("Id", c.id)}})["Data"][0][c.field], c.number) << c.id;
  }
  // A saved record whose number is cleared keeps it cleared.
  ok("PATCH", "/api/client", parse(R"([{"Id":"k3","Reference":null}])"));
  EXPECT_EQ(fetch("client", Value{{"Filters", rule("Id", "k3")}})["Data"][0]["Reference"], nullptr);

  // The number given reaches the sender's own connection too, since the answer of a document
  // saved with its lines is not read back.
  ChangeLog changes;
  // Calls the store directly to get hold of the change log, which an HTTP answer does not show.
  server_.app().store().change(*catalog().byRoute("appointment"), parse(R"([{"Id":"r5","AppointmentLines":[]}])"),
                               Principal{kDevAdminUserId, "admin", true}, changes);
  // The argument is the user named as modifiedBy in the events; it need not be the one who made
  // the change.
  const std::vector<Value> numbers = changes.serverGivenEvents("u-1");
  ASSERT_EQ(numbers.size(), 1u);
  // The record is new, yet its number is reported as an update with just that field. RDV100044
  // follows the two numbers given in the loop.
  EXPECT_EQ(toJsonText(numbers[0]),
            R"({"modelType":"Appointment","created":[],"updated":[{"Id":"r5","AppointmentNumber":"RDV100044"}],"deleted":[],"modifiedBy":"u-1"})");
}

// A client's balance (what it paid less what it was invoiced) and turnover (invoiced before
// tax) follow its saved invoices and receipts, as the business server keeps them.
TEST_F(EntityApi, AClientsBalanceAndTurnoverFollowItsInvoicesAndReceipts) {
  create("client", parse(R"([{"Id":"b1","Reference":"BAL1"},{"Id":"b2","Reference":"BAL2"}])"));
  create("siteclient", parse(R"([{"Id":"bl-1","ClientId":"b1"}])"));
  // Reads a client's balance and turnover back from the stored record.
  const auto figures = [&](const char* id) {
    Value c = fetch("client", Value{{"Filters", rule("Id", id)}})["Data"][0];
    return std::vector<Value>{c["Balance"], c["ClientTurnover"]};
  };
  // A save followed by the figures both clients must show after it; they are running totals, so
  // the steps cannot be reordered.
  struct Step {
    const char* method;
    const char* entity;
    const char* body;
    std::vector<Value> b1, b2;
  };
  // Invoice bi-1 puts b1 at -120. Invoice bi-2 goes through b1's site client but names b2 as
  // payer, so it counts for b2 alone. The receipt of 70.5 brings b1 to -49.5, and the cancelled
  // one changes nothing. Raising bi-1 to 240 gives 70.5 - 240 = -169.5. Client b2 shows null, not
  // zero, until something is counted for it.
  const Step steps[] = {
      // Counted for the client of its site client when it has no payer.
      {"POST", "invoice", R"([{"Id":"bi-1","SiteClientId":"bl-1","TotalAmountWithoutTax":100,"TotalAmountIncludingTax":120}])", {-120.0, 100.0}, {nullptr, nullptr}},
      {"POST", "invoice", R"([{"Id":"bi-2","SiteClientId":"bl-1","PayingClientId":"b2","TotalAmountWithoutTax":50,"TotalAmountIncludingTax":55}])", {-120.0, 100.0}, {-55.0, 50.0}},
      {"POST", "paymentreceipt", R"([{"Id":"br-1","ClientId":"b1","Amount":70.5}])", {-49.5, 100.0}, {-55.0, 50.0}},
      {"POST", "paymentreceipt", R"([{"Id":"br-2","ClientId":"b1","Amount":49.5,"Cancelled":true}])", {-49.5, 100.0}, {-55.0, 50.0}},
      // A document saved with its lines, totalled again.
      {"PATCH", "invoice", R"([{"Id":"bi-1","TotalAmountWithoutTax":200,"TotalAmountIncludingTax":240,"InvoiceLines":[]}])", {-169.5, 200.0}, {-55.0, 50.0}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(ok(step.method, std::string("/api/") + step.entity, parse(step.body))["IsSuccess"], true) << step.body;
    EXPECT_EQ(figures("b1"), step.b1) << step.body;
    EXPECT_EQ(figures("b2"), step.b2) << step.body;
  }
  // A deleted receipt no longer counts.
  HttpResponse deleted = call("DELETE", "/api/paymentreceipt", parse(R"(["br-1"])"));
  ASSERT_EQ(deleted.status, 200) << deleted.body;
  // Without the receipt of 70.5 the balance is the invoice alone, -240; the turnover does not
  // depend on receipts.
  EXPECT_EQ(figures("b1"), (std::vector<Value>{-240.0, 200.0}));

  // The sender's page learns the figures as values the server gave.
  ChangeLog changes;
  // Created through the store, the receipt is recorded in this change log, from which the next
  // call has to learn which clients to work out again.
  server_.app().store().create(*catalog().byRoute("paymentreceipt"), parse(R"([{"Id":"br-3","ClientId":"b2","Amount":55}])"),
                               Principal{kDevAdminUserId, "admin", true}, changes);
  // Has to run after the save and before the events are read, since it adds the new figures to the
  // same log.
  refreshClientFiguresAfter(server_.app().database(), changes);
  const std::vector<Value> given = changes.serverGivenEvents("u-1");
  ASSERT_EQ(given.size(), 1u);
  // The receipt of 55 settles the invoice of 55, so the balance is 0. Whole amounts are printed
  // without decimals.
  EXPECT_EQ(toJsonText(given[0]["updated"]), R"([{"Id":"b2","Balance":0,"ClientTurnover":50}])");
}

TEST_F(EntityApi, AccountingFreezesRefuseFrozenFieldsAndDeletes) {
  // Two invoices that differ in whether accounting has them, so one batch can show a frozen record
  // next to a free one.
  create("invoice", parse(R"([{"Id":"i1","InvoiceNumber":"F-1","TransferredToAccounting":true,"TotalAmountWithoutTax":100,"PaidAmount":0,"NetToPay":120},
                               {"Id":"i2","InvoiceNumber":"F-2","TransferredToAccounting":false,"TotalAmountWithoutTax":50}])"));
  create("bankdeposit", parse(R"([{"Id":"bd1","Type":"CHQ","Date":"2026-02-01"}])"));
  // The receipt belongs to a bank deposit; its amount must then stay as it is, while what has been
  // dispatched may still change.
  create("paymentreceipt", parse(R"([{"Id":"r1","Amount":120,"BankDepositId":"bd1","DispatchedAmount":0,"RemainingAmount":120}])"));

  Value frozen = ok("PATCH", "/api/invoice", parse(R"([{"Id":"i1","TotalAmountWithoutTax":90},{"Id":"i2","TotalAmountWithoutTax":40}])"));
  // One refused record makes the whole answer unsuccessful, yet i2 is saved: a batch is settled
  // record by record.
  EXPECT_EQ(frozen["IsSuccess"], false);
  ASSERT_EQ(frozen["SkippedModels"].size(), 1u);
  EXPECT_EQ(frozen["SkippedModels"][0]["Id"], "i1");
  EXPECT_EQ(frozen["SyncedModels"][0]["Id"], "i2");
  // Settlement still writes, and an unchanged frozen field sent along is no change.
  Value settled = ok("PATCH", "/api/invoice", parse(R"([{"Id":"i1","PaidAmount":120,"NetToPay":0,"TotalAmountWithoutTax":100}])"));
  EXPECT_EQ(settled["IsSuccess"], true) << toJsonText(settled);
  Value deleted = ok("DELETE", "/api/invoice", parse(R"([{"id":"i1","relations":[]}])"));
  EXPECT_EQ(deleted["IsSuccess"], false);
  // The answer to a delete gives the outcome by id, and the reasons in a list of their own.
  EXPECT_EQ(deleted["Result"]["i1"], false);
  EXPECT_FALSE(deleted["BlockingItems"][0]["Reasons"].empty());

  Value receipt = ok("PATCH", "/api/paymentreceipt", parse(R"([{"Id":"r1","Amount":100}])"));
  EXPECT_EQ(receipt["IsSuccess"], false);
  // Dispatching a receipt changes neither its amount nor its deposit and goes through, although
  // the save just before it was refused.
  EXPECT_EQ(ok("PATCH", "/api/paymentreceipt", parse(R"([{"Id":"r1","DispatchedAmount":120,"RemainingAmount":0}])"))["IsSuccess"], true);
  EXPECT_EQ(ok("DELETE", "/api/paymentreceipt", parse(R"([{"id":"r1","relations":[]}])"))["IsSuccess"], false);
  Value stored = fetch("invoice", Value{{"Filters", rule("Id", "i1")}});
  // The amount is the one first saved, and the payment was kept: the refusals undid nothing that
  // had been accepted.
  EXPECT_EQ(stored["Data"][0]["TotalAmountWithoutTax"], 100);
  EXPECT_EQ(stored["Data"][0]["PaidAmount"], 120);
}

TEST_F(EntityApi, DeleteTakesItsRelationsAndIsBlockedByReferences) {
  seed();
  // No relation is listed, so nothing may be deleted along with the client and the reference from
  // sc-1 stops it.
  Value blocked = ok("DELETE", "/api/client", parse(R"([{"id":"c1","relations":[]}])"));
  EXPECT_EQ(blocked["IsSuccess"], false);  // a site-client points to it
  EXPECT_EQ(blocked["Data"][0]["IsSuccess"], false);
  Value gone = ok("DELETE", "/api/quotation", parse(R"([{"id":"q1","relations":["QuotationLines"]}])"));
  EXPECT_EQ(gone["IsSuccess"], true) << toJsonText(gone);
  EXPECT_EQ(gone["Data"][0]["Id"], "q1");
  // The seed has lines for q1 alone, so none may be left once it is deleted with them.
  EXPECT_EQ(fetch("quotationline", Value::object())["TotalItems"], 0);
  // An id that does not exist is reported as not deleted, in an ordinary answer and not as an
  // error status.
  EXPECT_EQ(ok("DELETE", "/api/quotation", parse(R"([{"id":"nope","relations":[]}])"))["Result"]["nope"], false);
}

TEST_F(EntityApi, CreatorIsStampedFromTheTokenAndBatchesReportPerRecord) {
  // One good record with made-up user ids, one with a number where text belongs, and one that
  // repeats the first id.
  Value answer = ok("POST", "/api/article", parse(R"([{"Id":"a1","Reference":"CH-1","CreatorUserId":"someone-else","SaverUserId":"x"},
                                                     {"Id":"a2","Reference":12},
                                                     {"Id":"a1","Reference":"again"}])"));
  EXPECT_EQ(answer["IsSuccess"], false);
  ASSERT_EQ(answer["CreatedModels"].size(), 1u);
  // Both users come from the token; the ids sent in the record are overridden without refusing it.
  EXPECT_EQ(answer["CreatedModels"][0]["CreatorUserId"], kDevAdminUserId);
  EXPECT_EQ(answer["CreatedModels"][0]["SaverUserId"], kDevAdminUserId);
  // The two refused records are listed in the order they were sent.
  ASSERT_EQ(answer["SkippedModels"].size(), 2u);
  EXPECT_EQ(answer["SkippedModels"][0]["Id"], "a2");
  EXPECT_EQ(answer["SkippedModels"][1]["Id"], "a1");
  // A patch cannot change the creator either. That field is passed over while the label beside it
  // is saved, as the checks below show.
  ok("PATCH", "/api/article", parse(R"([{"Id":"a1","CreatorUserId":"someone-else","Label":"Chaudière"}])"));
  Value stored = fetch("article", Value{{"Filters", rule("Id", "a1")}});
  EXPECT_EQ(stored["Data"][0]["CreatorUserId"], kDevAdminUserId);
  EXPECT_EQ(stored["Data"][0]["Label"], "Chaudière");
  // A stored query text is data, never run.
  create("query", parse(R"([{"Id":"qr1","Name":"x","SqlQuery":"DELETE FROM e_article"}])"));
  // The article is still there after the query was stored.
  EXPECT_EQ(fetch("article", Value::object())["TotalItems"], 1);
}

TEST_F(EntityApi, SecretsReachOnlyAdministratorsAndNeverTheLog) {
  // A second token whose user is not an administrator; the fixture's own token is one.
  server_.app().addToken("reader", Principal{"0b5e3f1a-6c1d-4e2a-9f00-000000000002", "tech", false});
  create("agency", parse(R"([{"Id":"ag1","Name":"Lyon","BatigestPassword":"s3cret!"}])"));
  // Parameters share one Value column, so here it is the parameter's name that decides whether the
  // value is hidden.
  create("parameter", parse(R"([{"Id":"p1","Name":"smtpPassword","Value":"mailpass"},{"Id":"p2","Name":"specific","Value":"X"}])"));
  // The administrator sees the value, which shows that it was stored and is hidden on reading.
  EXPECT_EQ(fetch("agency", Value::object())["Data"][0]["BatigestPassword"], "s3cret!");
  auto asReader = [&](const std::string& entity, const Value& body) {
    return server_.request("POST", "/api/" + entity + "/fetch", toJsonText(body), {{"Authorization", "Bearer reader"}});
  };
  Value agencies = parse(asReader("agency", Value::object()).body);
  EXPECT_TRUE(agencies["Data"][0]["BatigestPassword"].is_null());
  Value params = parse(asReader("parameter", Value{{"OrderBy", "Name-ASC"}}).body);
  // Sorted by name, smtpPassword comes before specific.
  EXPECT_TRUE(params["Data"][0]["Value"].is_null());
  EXPECT_EQ(params["Data"][1]["Value"], "X");
  // Filtering by a hidden field is refused as well: which records match would otherwise tell what
  // the field holds.
  EXPECT_EQ(asReader("agency", Value{{"Filters", rule("BatigestPassword", "%s")}}).status, 400);
  // Embedded under another record, the secret is masked all the same.
  create("client", parse(R"([{"Id":"c1","Reference":"DUP001","AgencyId":"ag1"}])"));
  Value clients = parse(asReader("client", Value{{"Relations", Value::array({"Agency"})}}).body);
  EXPECT_EQ(clients["Data"][0]["Agency"]["Name"], "Lyon");
  EXPECT_TRUE(clients["Data"][0]["Agency"]["BatigestPassword"].is_null());
  EXPECT_EQ(fetch("client", Value{{"Relations", Value::array({"Agency"})}})["Data"][0]["Agency"]["BatigestPassword"], "s3cret!");
  // By now the log holds the requests that created the agency and the parameters, with both
  // secrets in their bodies, so it must have masked them; the token in the header is replaced too.
  for (const auto& e : server_.app().requestLog()) {
    EXPECT_EQ(e.body.find("s3cret"), std::string::npos);
    EXPECT_EQ(e.body.find("mailpass"), std::string::npos);
    if (e.headers.count("Authorization")) {
      EXPECT_EQ(e.headers.at("Authorization"), "Bearer ***");
    }
  }
}

TEST_F(EntityApi, BearerJsonAndCorsChecks) {
  // An expiry one minute in the past makes this token known but no longer valid.
  server_.app().addToken("old", Principal{"u-old", "old", false}, std::chrono::system_clock::now() - std::chrono::minutes(1));
  struct Case {
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int status;
  };
  // No token, an unknown one, another scheme and an expired one give 401. With a valid token the
  // body is what counts: broken JSON gives 400, an empty object is a plain fetch.
  const std::vector<Case> cases = {
      {{}, "{}", 401},
      {{{"Authorization", "Bearer wrong"}}, "{}", 401},
      {{{"Authorization", "Basic dGVzdA=="}}, "{}", 401},
      {{{"Authorization", "Bearer old"}}, "{}", 401},
      {{{"Authorization", "Bearer " + kToken}}, "{not json", 400},
      {{{"Authorization", "Bearer " + kToken}}, "{}", 200},
  };
  for (const auto& c : cases) {
    HttpResponse r = server_.request("POST", "/api/client/fetch", c.body, c.headers);
    EXPECT_EQ(r.status, c.status) << c.body;
    if (r.status != 200) {
      Value err = parse(r.body);
      EXPECT_TRUE(err["Message"].is_string() && err["ExceptionType"].is_string()) << r.body;
    }
  }
  HttpResponse r = server_.request("POST", "/api/client/fetch", "{}",
                                   {{"Authorization", "Bearer " + kToken}, {"Origin", "http://localhost:5173"}});
  // The origin is repeated by name and not given as a star, because browsers refuse a star on
  // requests that carry credentials.
  EXPECT_EQ(*r.header("Access-Control-Allow-Origin"), "http://localhost:5173");
  EXPECT_EQ(*r.header("Access-Control-Allow-Credentials"), "true");
  HttpResponse other = server_.request("POST", "/api/client/fetch", "{}",
                                       {{"Authorization", "Bearer " + kToken}, {"Origin", "http://evil.example"}});
  // An origin that is not on the list gets no such header, and without it a browser keeps the
  // answer from the page.
  EXPECT_EQ(other.header("Access-Control-Allow-Origin"), nullptr);
  HttpResponse preflight = server_.request("OPTIONS", "/api/client", "",
                                           {{"Origin", vorlane::desktop::kAppOrigin}, {"Access-Control-Request-Method", "PATCH"},
                                            {"Access-Control-Request-Headers", "authorization, content-type, x-signalr-connectionid"}});
  // The preflight is sent without a token, as browsers do, so it must be answered before any check
  // of who is calling.
  EXPECT_EQ(preflight.status, 204);
  EXPECT_EQ(*preflight.header("Access-Control-Allow-Origin"), vorlane::desktop::kAppOrigin);
  // The requested headers have to be allowed by name, the connection id included, or the browser
  // would not send the real request.
  EXPECT_EQ(*preflight.header("Access-Control-Allow-Headers"), "authorization, content-type, x-signalr-connectionid");
  EXPECT_NE(preflight.header("Access-Control-Allow-Methods")->find("PATCH"), std::string::npos);
  // A preflight from an unknown origin is refused outright with a 403.
  EXPECT_EQ(server_.request("OPTIONS", "/api/client", "", {{"Origin", "http://evil.example"}, {"Access-Control-Request-Method", "GET"}}).status, 403);
}

TEST_F(EntityApi, ActionRoutesAnswerNotImplementedAndSideResourcesAnswer) {
  // An action this server does not run (validating appointments now has a route of its own).
  EXPECT_EQ(call("POST", "/api/appointment/no-such-action", Value{{"appointmentIds", Value::array()}}).status, 501);
  // A tool runs: without any criterion ticked it deletes nothing.
  EXPECT_EQ(call("POST", "/api/tools/article/delete-unused", undefinedValue()).status, 200);
  // The entity is written with a capital inside and the user route below with one in front, where
  // the other tests use lower case.
  Value props = parse(call("GET", "/api/siteClient/props", undefinedValue()).body);
  EXPECT_EQ(props.size() > 3, true);
  create("client", parse(R"([{"Id":"c1","Reference":"A"},{"Id":"c2","Reference":"A"},{"Id":"c3","Reference":"B"}])"));
  // The count asks for values found more than once: A occurs twice and is listed, B occurs once
  // and is not.
  EXPECT_EQ(parse(call("GET", "/api/client/countfield/Reference?count=1", undefinedValue()).body).dump(),
            R"([{"Value":"A","Count":2}])");
  // The field is part of the path here and has to be a known one, just as in a filter.
  EXPECT_EQ(call("GET", "/api/client/countfield/Nope", undefinedValue()).status, 400);
  Value user = parse(call("GET", std::string("/api/User/informations/") + kDevAdminUserId, undefinedValue()).body);
  EXPECT_EQ(user["Username"], "admin");
}

TEST_F(EntityApi, FilesAreStoredByGeneratedIdAndSizeLimited) {
  std::string boundary = "XyZ123";
  // The length is spelled out because a zero byte inside would end a plain literal early; 14
  // covers the 13 characters and the closing zero.
  std::string content("\x89PNG\r\n\0binary", 14);
  // Built by hand: two dashes and the boundary open a part, and two more dashes close the last
  // one. The file name tries to climb out of its folder.
  std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"entityId\"\r\n\r\nag1\r\n--" + boundary +
                     "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"../../etc/header.png\"\r\n"
                     "Content-Type: image/png\r\n\r\n" + content + "\r\n--" + boundary + "--\r\n";
  auto auth = std::pair<std::string, std::string>{"Authorization", "Bearer " + kToken};
  HttpResponse up = server_.request("POST", "/api/files/upload", body, {auth, {"Content-Type", "multipart/form-data; boundary=" + boundary}});
  ASSERT_EQ(up.status, 200) << up.body;
  std::string id = parse(up.body)["documentId"];
  Value doc = fetch("document", Value{{"Filters", rule("Id", id)}})["Data"][0];
  // The storage key is the generated id, so the name sent by the client has no say in where the
  // file is kept.
  EXPECT_EQ(doc["StorageKey"], id);
  // Of the path that was sent, just the last part is kept as the name shown to users.
  EXPECT_EQ(doc["FileName"], "header.png");
  HttpResponse down = server_.request("GET", "/api/files/download/" + id, "", {auth});
  EXPECT_EQ(down.status, 200);
  // The bytes come back unchanged, the zero bytes and line breaks included.
  EXPECT_EQ(down.body, content);
  EXPECT_EQ(*down.header("Content-Type"), "image/png");
  EXPECT_EQ(server_.request("DELETE", "/api/files/delete/" + id, "", {auth}).status, 200);
  // Once deleted, the content can no longer be downloaded by its id.
  EXPECT_EQ(server_.request("GET", "/api/files/download/" + id, "", {auth}).status, 404);
  // The file's content alone is one byte above the limit, the smallest size that has to be refused
  // with a 413.
  std::string big = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\n\r\n" +
                    std::string(App::kMaxUploadBytes + 1, 'a') + "\r\n--" + boundary + "--\r\n";
  EXPECT_EQ(server_.request("POST", "/api/files/upload", big, {auth, {"Content-Type", "multipart/form-data; boundary=" + boundary}}).status, 413);
}

}  // namespace
}  // namespace vorlane::devserver::testing::entity_test
