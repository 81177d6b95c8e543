// The request descriptors of the entity resource, the reading of its answers and the user
// message of a failed batch.
#include "vorlane/store/query.hpp"

#include <gtest/gtest.h>

namespace vorlane::store {
namespace {

// Turns builder settings into request descriptors and hand-built HTTP answers into outcomes,
// without sending anything. QueryBuilder collects filters, relations, ids and paging until
// request() makes the method, path, headers and body; readSendAnswer then reads the matching
// answer as a value or as a message with a type. The batch helpers gather and clean the error
// texts, and the comparer finds the fields that changed. Many checks compare JSON text, so the
// order of keys counts as well as their values.
Value json(const char* text) { return Value::parse(text); }
constexpr const char* kGuid = "3f2b8c1e-9a4d-4e7b-8c2a-1d5e6f7a8b9c";

// The base address ends with a slash because the resource is appended directly to it. With an
// empty base the URL is just the resource.
Transport transport() { return Transport{"https://api.example/", "conn-1"}; }

HttpAnswer answerOf(int status, const char* body) {
  HttpAnswer answer;
  answer.status = status;
  answer.body = json(body);
  return answer;
}

TEST(QueryBuilderTest, UnsetQueryCarriesItsEightKeysToTheFetchResource) {
  // A Get query is sent as a POST to the fetch resource, since its filters and paging travel in
  // the body. The entity name is put in lower case for the path.
  QueryBuilder query("siteClient", HttpMethod::Get, transport());
  auto request = query.request();
  ASSERT_TRUE(request.ok());
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->resource, "siteclient/fetch");
  EXPECT_EQ(request->url, "https://api.example/siteclient/fetch");
  EXPECT_EQ(toJsonText(request->body),
            R"({"Filters":{"Operator":"AND","Conditions":[]},"Relations":[],"Fields":[],"Virtuals":[],)"
            R"("OrderBy":null,"GroupBy":null,"Page":1,"PageSize":10})");
  // Queries do not name the hub connection; change batches do, empty when not connected.
  EXPECT_EQ(request->headers.size(), 1u);
  // A change batch goes to the entity resource itself, without the fetch suffix, and the value
  // given here becomes the body unchanged.
  QueryBuilder patch("siteClient", HttpMethod::Patch, Transport{"", ""}, json(R"([{"Id":"a"}])"));
  auto batch = patch.request();
  ASSERT_TRUE(batch.ok());
  EXPECT_EQ(batch->method, "PATCH");
  EXPECT_EQ(batch->url, "siteclient");
  ASSERT_EQ(batch->headers.size(), 2u);
  EXPECT_EQ(batch->headers[1], (std::pair<std::string, std::string>{"X-SignalR-ConnectionId", ""}));
  EXPECT_EQ(toJsonText(batch->body), R"([{"Id":"a"}])");
}

TEST(QueryBuilderTest, BuilderOperationsShapeTheBody) {
  QueryBuilder query("client", HttpMethod::Get, transport());
  query.addRelations({"site", "site.address"});
  // Removal matches the whole path: taking out site leaves site.address in place.
  query.removeRelation("site");
  query.addFields({"Name", "Code"});
  query.removeField("Code");
  query.addVirtual("Balance");
  // Without a direction the order is ascending, so the body carries "Name-ASC".
  query.setOrderBy("Name");
  query.setGroupBy("City");
  query.setPage(3);
  query.setPageSize(50);
  query.setFilterTree(json(R"({"Operator":"OR","Conditions":[{"Rule":{"Name":"%a"}}]})"));
  EXPECT_EQ(toJsonText(query.queryBody()),
            R"({"Filters":{"Operator":"OR","Conditions":[{"Rule":{"Name":"%a"}}]},"Relations":["site.address"],)"
            R"("Fields":["Name"],"Virtuals":["Balance"],"OrderBy":"Name-ASC","GroupBy":"City","Page":3,"PageSize":50})");
  // Clearing puts back the empty AND group that an unset query sends, not a null.
  query.clearFilters();
  EXPECT_EQ(toJsonText(query.filterTree()), R"({"Operator":"AND","Conditions":[]})");
}

TEST(QueryBuilderTest, DeleteNeedsIdsAndPutIsRefused) {
  QueryBuilder remove("article", HttpMethod::Delete, transport());
  // A delete without ids is an error and not an empty batch, so nothing is sent by mistake for a
  // forgotten id.
  auto empty = remove.request();
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().message, "ID is required for DELETE method");
  remove.addIdsToDelete({"a1", "a2", "a3"});
  remove.removeIdToDelete("a2");
  // The relations are set once, after the ids, and still appear beside each id that is left, here
  // a1 and a3.
  remove.setDeleteRelations({"ComponentArticleMainArticles"});
  auto request = remove.request();
  ASSERT_TRUE(request.ok());
  EXPECT_EQ(request->method, "DELETE");
  EXPECT_EQ(toJsonText(request->body), R"([{"id":"a1","relations":["ComponentArticleMainArticles"]},)"
                                       R"({"id":"a3","relations":["ComponentArticleMainArticles"]}])");
  // Put exists as a method value, but the builder makes no request for it and returns an error.
  auto put = QueryBuilder("article", HttpMethod::Put, transport()).request();
  ASSERT_FALSE(put.ok());
  EXPECT_EQ(put.error().message, "Unsupported method");
}

TEST(QueryBuilderTest, CountFieldValuesCannotChangeThePath) {
  QueryBuilder query("client", HttpMethod::Get, transport());
  EXPECT_EQ(query.countFieldRequest("City", "5", "Name-ASC").resource, "client/countfield/City?count=5&orderBy=Name-ASC");
  // The field name is percent-encoded, so its slash, question mark, equals sign and ampersand
  // become %2F, %3F, %3D and %26 and it stays a single path segment. An empty count and an omitted
  // order keep their keys with empty values.
  EXPECT_EQ(query.countFieldRequest("../x?y=1&z", "").resource, "client/countfield/..%2Fx%3Fy%3D1%26z?count=&orderBy=");
  EXPECT_EQ(query.entityPropsRequest().resource, "client/props");
}

TEST(SendAnswerTest, EachMethodReadsItsAnswerAndItsError) {
  // A successful Get keeps only the five page keys and drops Extra, while a successful Post passes
  // its body on whole. For failures the type is read under exceptionType or ExceptionType. Without
  // one, the Patch refused with 409 becomes BatchError and the Delete refused with 400 becomes
  // Unknown.
  struct Case {
    HttpMethod method;
    int status;
    const char* body;
    const char* outcome;
  } cases[] = {
      {HttpMethod::Get, 200, R"({"Page":1,"PageSize":10,"TotalItems":0,"TotalPages":0,"Data":[],"Extra":1})",
       R"({"ok":true,"value":{"Page":1,"PageSize":10,"TotalItems":0,"TotalPages":0,"Data":[]}})"},
      {HttpMethod::Get, 500, R"({"Message":"boom"})", R"({"ok":false,"message":"boom","exceptionType":"Unknown"})"},
      {HttpMethod::Get, 400, "{}", R"({"ok":false,"message":"Erreur serveur","exceptionType":"Unknown"})"},
      {HttpMethod::Post, 400, R"({"SkippedModels":[{"Id":"a","Errors":"bad"}],"exceptionType":"Validation"})",
       R"({"ok":false,"message":"bad","exceptionType":"Validation"})"},
      {HttpMethod::Patch, 400, R"({"ExceptionType":"Conflict"})",
       R"({"ok":false,"message":"Erreur serveur","exceptionType":"Conflict"})"},
      {HttpMethod::Patch, 409, "{}", R"({"ok":false,"message":"Erreur serveur","exceptionType":"BatchError"})"},
      {HttpMethod::Delete, 400, R"({"BlockingItems":[{"Reasons":["used"]}]})",
       R"({"ok":false,"message":"used","exceptionType":"Unknown"})"},
      {HttpMethod::Post, 201, R"({"CreatedModels":[],"IsSuccess":true})",
       R"({"ok":true,"value":{"CreatedModels":[],"IsSuccess":true}})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toJsonText(toValue(readSendAnswer(c.method, answerOf(c.status, c.body)))), c.outcome) << c.body;
  }
  HttpAnswer network;
  network.failed = true;
  network.failure = "Failed to fetch";
  EXPECT_EQ(readSendAnswer(HttpMethod::Get, network).message, "Failed to fetch");
  // With no failure text and no HTTP answer the fallback is "An error occurred", not the "Erreur
  // serveur" used when a server answered without a message.
  network.failure.clear();
  EXPECT_EQ(readSendAnswer(HttpMethod::Get, network).message, "An error occurred");
}

TEST(BatchErrorsTest, GathersRefusalsReasonsAndSkippedRecords) {
  const std::string guid = kGuid;
  // Entries of Data that succeeded add nothing, and a list in Message gives one line per element.
  // The top-level Message is used only when nothing else was gathered, so "ignoré" is dropped.
  // Inside Errors the field names are left out and values under id are not taken as messages:
  // {"id":"x","Name":"Nom requis"} gives only "Nom requis".
  struct Case {
    std::string answer;
    std::string message;
  } cases[] = {
      // The same refusal twice counts twice.
      {R"({"Data":[{"Id":"a","IsSuccess":false,"Message":"Refusé"},{"Id":"b","IsSuccess":false,"Message":"Refusé"},)"
       R"({"Id":"c","IsSuccess":true,"Message":"ok"}]})",
       "Refusé\nRefusé"},
      // The same reason in two blocking items once.
      {R"({"BlockingItems":[{"Reasons":["Utilisé",""]},{"Reasons":["Utilisé","Facturé"]}]})", "Utilisé\nFacturé"},
      {R"({"SkippedModels":[{"Errors":{"Label":["x","x"],"Id":")" + guid + R"("}}]})", "x"},
      {R"({"Message":"Seulement ceci"})", "Seulement ceci"},
      {"{}", "Erreur serveur"},
      {R"({"Data":[{"IsSuccess":false,"Message":["un","deux"]}],"Message":"ignoré"})", "un\ndeux"},
      {R"({"SkippedModels":[{"Errors":["L'article «)" + guid + R"(» est utilisé .", {"id":"x","Name":"Nom requis"}]}]})",
       "L'article est utilisé.\nNom requis"},
  };
  for (const auto& c : cases) EXPECT_EQ(collectBatchErrors(Value::parse(c.answer)), c.message) << c.answer;
}

TEST(BatchErrorsTest, StripGuidsRemovesIdentifiersWithTheirQuotes) {
  const std::string guid = kGuid;
  // Removing an identifier leaves gaps that are closed as well: runs of spaces shrink to one,
  // spaces before punctuation go and the ends are trimmed. A lone non-breaking space is kept, but
  // one next to a plain space becomes a single plain space. The literal before "2" is split
  // because a hex escape would otherwise take in that digit.
  struct Case {
    std::string text;
    std::string cleaned;
  } cases[] = {
      {"L'article «" + guid + "» est utilisé .", "L'article est utilisé."},
      {"Record '" + guid + "' refused", "Record refused"},
      {"Record \"" + guid + "\" refused", "Record refused"},
      {"  id " + guid + " , then  more !  ", "id, then more!"},
      {"x" + guid, "x" + guid},  // no word boundary: not an identifier
      {"Ligne\xc2\xa0" "2", "Ligne\xc2\xa0" "2"},
      {"deux\xc2\xa0 espaces", "deux espaces"},
  };
  for (const auto& c : cases) EXPECT_EQ(stripGuids(c.text), c.cleaned) << c.text;
}

TEST(BatchErrorsTest, ErrorsByIdMergeEntriesOfOneId) {
  // Ids keep the order in which they first appear. Both entries of a end up together, with the
  // repeated x listed once and the field name F left out; the entry without an Id is filed under
  // the empty string.
  auto byId = collectErrorsById(json(R"([{"Id":"a","Errors":["x"]},{"Errors":"y"},{"Id":"a","Errors":{"F":["x","z"]}}])"));
  ASSERT_EQ(byId.size(), 2u);
  EXPECT_EQ(byId[0].first, "a");
  EXPECT_EQ(byId[0].second, (std::vector<std::string>{"x", "z"}));
  EXPECT_EQ(byId[1].first, "");
  EXPECT_EQ(byId[1].second, (std::vector<std::string>{"y"}));
}

TEST(ModelComparerTest, ReportsTheKeysOfTheOriginalThatChanged) {
  // Only the keys of the first model are walked, so the added E is not reported. Each change
  // carries the new value: C went from 1 to 2 and is returned as 2.
  auto changes = getAllModifiedProperties(json(R"({"Id":"a","A":null,"B":{"k":1},"C":1,"D":"x"})"),
                                          json(R"({"Id":"a","B":{"k":1},"C":2,"D":"x","E":5})"));
  ASSERT_TRUE(changes.ok());
  ASSERT_EQ(changes->size(), 2u);
  EXPECT_EQ((*changes)[0].first, "A");  // null in the original, missing now: changed
  EXPECT_TRUE(isUndefined((*changes)[0].second));
  EXPECT_EQ((*changes)[1].first, "C");
  EXPECT_EQ((*changes)[1].second, 2);
  // An array against an object is an error, not a list of changes.
  auto wrong = getAllModifiedProperties(json("[]"), json("{}"));
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().message, "The 2 models must be of the same type.");
  EXPECT_FALSE(isValueChanged(Value(nullptr), Value(nullptr)));
  EXPECT_TRUE(isValueChanged(Value(nullptr), undefinedValue()));
  EXPECT_FALSE(isValueChanged(Value(1), Value(1.0)));
  // Objects are compared in key order, so the same members written in another order count as a
  // change, whereas 1 and 1.0 are equal.
  EXPECT_TRUE(isValueChanged(json(R"({"a":1,"b":2})"), json(R"({"b":2,"a":1})")));
}

TEST(QueryBuilderTest, ForeignKeysSortByTheRelatedRecordsLabel) {
  EXPECT_EQ(resolveSortField("ClientTypeId"), "ClientType.Label");
  EXPECT_EQ(resolveSortField("Id"), "Id");
  EXPECT_EQ(resolveSortField("Name"), "Name");
  // The Id ending alone is not enough: a name that leads to no known relation is returned as it
  // is, just like the plain Id.
  EXPECT_EQ(resolveSortField("NoSuchThingId"), "NoSuchThingId");
}

}  // namespace
}  // namespace vorlane::store
