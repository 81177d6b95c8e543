// The stock and purchasing rules, with the article rules their commands drive, on the
// application's stores; a signed-in user and two agencies, one of them the user's.
#pragma once

#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/rules/articles.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::testing {

// Puts the stock and article rules into one catalogue, which StockTest hands to its AreaFixture.
// SetUp then signs in u1 and loads the agencies, and the helpers below write, read and run
// commands on the same stores. A derived fixture that overrides SetUp has to call this one first,
// or it starts without user and agencies.
inline void registerStockAndArticles(engine::RuleCatalogue& c) {
  rules::registerStockRules(c);
  rules::registerArticleRules(c);
}

struct StockTest : ::testing::Test {
  AreaFixture f{registerStockAndArticles};

  void SetUp() override {
    f.stores.auth().userId = "u1";
    f.load("agency", R"([{"Id": "AG1", "DepotId": "D1", "AgencyDeliverySiteId": "S-AG1"},
                         {"Id": "AG2", "DepotId": null}])");
    // AG2 is linked to u1 but not as primary; the default agency of new records in the tests comes
    // from this row.
    f.load("userAgency", R"([{"Id": "UA1", "UserId": "u1", "AgencyId": "AG2", "IsPrimary": false}])");
  }

  // A failed creation is recorded and gives an empty id, and the test goes on.
  std::string create(std::string_view endpoint, const char* recordJson) {
    auto id = f.store(endpoint).createItemLocally(json(recordJson));
    EXPECT_TRUE(id.ok());
    return id.ok() ? *id : std::string();
  }
  // The ASSERT leaves this helper, not the calling test.
  void update(std::string_view endpoint, std::string_view id, const char* updatesJson) {
    ASSERT_TRUE(f.store(endpoint).updateItemLocally(id, json(updatesJson)).ok());
  }
  Value get(std::string_view endpoint, std::string_view id) { return f.record(endpoint, id); }
  Value field(std::string_view endpoint, std::string_view id, const char* name) {
    return member(get(endpoint, id), name);
  }
  // The record is read afresh for the call, so a command sees earlier updates.
  Value command(std::string_view entity, std::string_view id, std::string_view name, const char* params = "{}") {
    return f.command(entity, get(entity, id), name, params);
  }
};

}  // namespace vorlane::testing
