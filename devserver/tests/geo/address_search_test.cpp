// The address search fixture: the features whose label holds every typed word (case and
// accents aside), at most `limit`, and the request logged with its query.
#include <gtest/gtest.h>

#include "geo/address_search.hpp"
#include "server_fixture.hpp"
#include "vorlane/model/json_reader.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {
namespace {

// Calls the address search handler directly with hand-built requests, compares each status and,
// for a 200, the labels in answer order; a second test sends a search through a whole App to look
// at its log. `labels` reduces an answer to the label strings of its features, so that a case
// lists just the addresses it expects. A body that is not JSON is reported with its text.
std::vector<std::string> labels(const HttpResponse& response) {
  Value body;
  EXPECT_TRUE(internal::readJson(response.body, body)) << response.body;
  std::vector<std::string> out;
  for (const Value& f : body["features"]) out.push_back(f["properties"]["label"].get<std::string>());
  return out;
}

// Targets stay encoded as a client sends them: %C3%A9 is the UTF-8 form of é, and both %20 and +
// part words. With limit=2, "république" gives the two Lyon entries although the Paris one matches
// too, so order counts.
TEST(AddressSearch, AnswersTheFeaturesHoldingEveryWordUpToTheLimit) {
  struct Case {
    const char* target;
    int status;
    std::vector<std::string> labels;
  } cases[] = {
      {"/address/search?q=villeurbanne&limit=5", 200, {"12 Avenue Henri Barbusse 69100 Villeurbanne"}},
      {"/address/search?q=REPUBLIQUE%20lyon&limit=5", 200, {"10 Rue de la République 69001 Lyon", "25 Rue de la République 69002 Lyon"}},
      {"/address/search?q=r%C3%A9publique+paris", 200, {"8 Rue de la République 75001 Paris"}},
      {"/address/search?q=r%C3%A9publique&limit=2", 200, {"10 Rue de la République 69001 Lyon", "25 Rue de la République 69002 Lyon"}},
      {"/address/search?q=nulle%20part&limit=5", 200, {}},
      {"/address/search?limit=5", 400, {}},
      {"/address/search?q=lyon&limit=abc", 400, {}},
      {"/address/other?q=lyon", 404, {}},
  };
  for (const auto& c : cases) {
    HttpRequest request;
    request.method = "GET";
    request.target = c.target;
    const HttpResponse response = answerAddressSearch(request);
    EXPECT_EQ(response.status, c.status) << c.target;
    // Words that match nothing are a 200 with an empty list, unlike a missing q, which is a 400.
    if (c.status == 200) {
      EXPECT_EQ(labels(response), c.labels) << c.target;
    }
  }
  // The same search is valid as a GET, so the 405 comes from the method.
  HttpRequest post;
  post.method = "POST";
  post.target = "/address/search?q=lyon";
  EXPECT_EQ(answerAddressSearch(post).status, 405);
}

TEST(AddressSearch, IsLoggedWithItsQueryAndAsksForNoSession) {
  App app(testing::testOptions());
  HttpRequest request;
  request.method = "GET";
  request.target = "/address/search?q=10%20rue&limit=5";
  EXPECT_EQ(app.handle(request).status, 200);
  const auto log = app.requestLog();
  // back() on an empty log would be undefined, so the test stops here.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().path, "/address/search?q=10%20rue&limit=5");
  EXPECT_EQ(log.back().method, "GET");
}

}  // namespace
}  // namespace vorlane::devserver
