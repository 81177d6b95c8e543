// The collective contract's server actions: renewal of a set of contracts, all checked before
// any is changed; duplication with the children asked for; the increase campaigns applied;
// any other contract id is 404 (the price-list import has its own tests).
#include <gtest/gtest.h>

#include <algorithm>

#include "server_fixture.hpp"

namespace vorlane::devserver::testing {
namespace {

// cc-a and cc-b are renewable, cc-no is not. The two differ in duration and in date form, one with
// a time and one without, so a renewal can be seen to keep the form it found.
class CollectiveActions : public SignedInServerTest {
 protected:
  CollectiveActions() {
    // cc-b ends on 30 January so that its renewed month starts on the 31st and has to end in
    // February, a month without that day.
    ok("POST", "/api/collectivecontract",
       R"([{"Id":"cc-a","CollectiveContractNumber":"CC1","Renewable":true,"ContractStartDate":"2025-01-01T00:00:00","Duration":12,"ContractEndDate":"2025-12-31T00:00:00"},)"
       R"({"Id":"cc-b","CollectiveContractNumber":"CC2","Renewable":true,"ContractStartDate":"2025-02-01","Duration":1,"ContractEndDate":"2025-01-30"},)"
       R"({"Id":"cc-no","CollectiveContractNumber":"CC3","Renewable":false,"ContractEndDate":"2025-12-31"}])");
  }
};

// The refused set lists the renewable cc-a before cc-no. A server that renewed while it was still
// checking would already have moved cc-a, and the end date read back would show it.
TEST_F(CollectiveActions, RenewalRestartsTheDayAfterTheEndOrRefusesTheWholeSet) {
  // One contract of the set not renewable: nothing is renewed.
  HttpResponse refused = post("/api/collectiveContract/renew", R"({"collectiveContractIds":["cc-a","cc-no"]})");
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(json(refused)["ErrorCode"], "ContractNotRenewable");
  EXPECT_EQ(rows("collectivecontract", "Id", "cc-a")[0]["ContractEndDate"], "2025-12-31T00:00:00");
  EXPECT_EQ(post("/api/collectiveContract/renew", R"({"collectiveContractIds":["nobody"]})").status, 404);

  HttpResponse done = post("/api/collectiveContract/renew", R"({"collectiveContractIds":["cc-a","cc-b"]})");
  ASSERT_EQ(done.status, 200) << done.body;
  // The day after 2025-12-31 is 2026-01-01; twelve months later less one day is 2026-12-31.
  const Value a = rows("collectivecontract", "Id", "cc-a")[0];
  EXPECT_EQ(a["ContractStartDate"], "2026-01-01T00:00:00");
  EXPECT_EQ(a["ContractEndDate"], "2026-12-31T00:00:00");
  // The new start is the day after the old end, 2025-01-31, whatever the stored start was. One
  // month later there is no 31 February, so the date falls back to the 28th, and less one day the
  // contract ends on the 27th.
  const Value b = rows("collectivecontract", "Id", "cc-b")[0];
  EXPECT_EQ(b["ContractStartDate"], "2025-01-31");
  EXPECT_EQ(b["ContractEndDate"], "2025-02-27");
}

TEST_F(CollectiveActions, DuplicationCopiesTheFlaggedChildrenUnderANewNumber) {
  // The children hang at two levels: the service, the deadline and the line name the contract,
  // while the price names only its line. A copy therefore has to give the price the id of the new
  // line.
  ok("POST", "/api/collectivecontractservice", R"([{"Id":"sv-1","CollectiveContractId":"cc-a","ServiceName":"Entretien"}])");
  ok("POST", "/api/collectivecontractdeadline", R"([{"Id":"dl-1","CollectiveContractId":"cc-a","CollectiveContractServiceId":"sv-1","Deadline":"2025-01-01"}])");
  ok("POST", "/api/collectivecontractarticle", R"([{"Id":"ln-1","CollectiveContractId":"cc-a","CollectiveContractArticleName":"Ligne"}])");
  ok("POST", "/api/collectivecontractarticleprice", R"([{"Id":"pr-1","CollectiveContractArticleId":"ln-1","Price":10}])");
  // A duration of zero months is refused before the valid request below, and the copy made there
  // still gets the suffix -2.
  EXPECT_EQ(post("/api/collectiveContract/cc-a/duplicate", R"({"durationMonths":0})").status, 400);
  HttpResponse r = post("/api/collectiveContract/cc-a/duplicate",
                        R"({"startDate":"2026-01-01","durationMonths":12,"endDate":"2026-12-31","includeServices":true,"includeSchedules":false,"includeInterventions":false,"includePriceList":true})");
  ASSERT_EQ(r.status, 200) << r.body;
  const std::string copy = json(r)["Id"].get<std::string>();
  EXPECT_EQ(json(r)["CollectiveContractNumber"], "CC1-2");
  const Value made = rows("collectivecontract", "Id", copy)[0];
  EXPECT_EQ(made["ContractStartDate"], "2026-01-01");
  EXPECT_EQ(made["Duration"], 12);
  const Value services = rows("collectivecontractservice", "CollectiveContractId", copy);
  ASSERT_EQ(services.size(), 1u);
  // The schedules were not asked for, so the deadline stays behind even though the service it
  // refers to was copied.
  EXPECT_EQ(rows("collectivecontractdeadline", "CollectiveContractId", copy).size(), 0u);
  const Value lines = rows("collectivecontractarticle", "CollectiveContractId", copy);
  ASSERT_EQ(lines.size(), 1u);
  // Looked up through the copied line's id: the price must have moved to the new line and not
  // still point at ln-1.
  EXPECT_EQ(rows("collectivecontractarticleprice", "CollectiveContractArticleId", lines[0]["Id"].get<std::string>()).size(), 1u);
  // The original keeps its children.
  EXPECT_EQ(rows("collectivecontractservice", "CollectiveContractId", "cc-a").size(), 1u);
}

// The June campaign raises the current price: 100 * 1.0255 = 102.55, which gives 102.6 at one
// decimal. The September one starts from the initial price: 80 * 1.10 = 88, and not from 102.6.
// Each adds a price at its own date and leaves the earlier ones in place.
TEST_F(CollectiveActions, IncreaseCampaignsAddRoundedPricesAtTheirDatesOnce) {
  ok("POST", "/api/collectivecontractarticle", R"([{"Id":"ln-1","CollectiveContractId":"cc-a","InitialUnitPrice":80}])");
  ok("POST", "/api/collectivecontractarticleprice", R"([{"Id":"pr-1","CollectiveContractArticleId":"ln-1","Date":"2025-01-01","Price":100}])");
  // Posted with the later campaign first, so the result must not depend on the order of insertion.
  ok("POST", "/api/collectivecontractupdatearticle",
     R"([{"Id":"up-2","CollectiveContractId":"cc-a","Date":"2025-09-01","CostRise":10,"Round":0,"OnInitialPrice":true},)"
     R"({"Id":"up-1","CollectiveContractId":"cc-a","Date":"2025-06-01","CostRise":2.55,"Round":1,"OnInitialPrice":false}])");
  ASSERT_EQ(post("/api/collectiveContract/cc-a/apply-price-updates").status, 200);
  // Reads the prices afresh at each call, so the same helper serves before and after the second
  // application. Sorting the pairs puts them in date order, since dates written year first sort as
  // text.
  auto prices = [&] {
    std::vector<std::pair<std::string, double>> out;
    for (const Value& p : rows("collectivecontractarticleprice", "CollectiveContractArticleId", "ln-1"))
      out.emplace_back(p["Date"].get<std::string>().substr(0, 10), p["Price"].get<double>());
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::pair<std::string, double>> expected = {{"2025-01-01", 100}, {"2025-06-01", 102.6}, {"2025-09-01", 88}};
  EXPECT_EQ(prices(), expected);
  // Applied campaigns are dated and not applied again.
  for (const Value& c : rows("collectivecontractupdatearticle", "CollectiveContractId", "cc-a")) EXPECT_TRUE(c["ApplicationDate"].is_string());
  // A second application succeeds but finds nothing left to do. Without the application date, each
  // campaign would add its price again.
  ASSERT_EQ(post("/api/collectiveContract/cc-a/apply-price-updates").status, 200);
  EXPECT_EQ(prices(), expected);
}

TEST_F(CollectiveActions, AnUnknownContractIsNotFound) {
  // The body is an empty object for each action, and the unknown id still decides the answer: 404
  // rather than a complaint about the payload.
  for (const char* action : {"duplicate", "apply-price-updates", "add-parc-device", "import-price-list"})
    EXPECT_EQ(post(std::string("/api/collectiveContract/nobody/") + action, "{}").status, 404) << action;
}

}  // namespace
}  // namespace vorlane::devserver::testing
