/*
 * Runs the client sheet's park, contract, allocation and modified-cell rules on literal JSON rows.
 * The scope functions take pointers to records, so each test first parses its rows into a local
 * vector and keeps it alive through the calls. Links decide which sites count, placements then
 * decide which devices stand on those sites, and contracts are picked by link or by payer. The
 * remaining cases are small decision tables whose order of precedence is what matters.
 */
#include "vorlane/services/client_park.hpp"

#include <gtest/gtest.h>

#include "vorlane/services/client_sheet.hpp"

namespace vorlane::services {
namespace {

std::vector<Value> parseAll(const char* text) {
  std::vector<Value> out;
  for (const Value& v : Value::parse(text)) out.push_back(v);
  return out;
}

// Points into the caller's vector without copying, so that vector must outlive the result and must
// not grow meanwhile.
std::vector<const Record*> pointers(const std::vector<Value>& records) {
  std::vector<const Record*> out;
  for (const Value& r : records) out.push_back(&r);
  return out;
}

// Client C lives at S1 and S2 (a paying number of 0 is none), only pays at S3, and has left S4.
const char* kLinks = R"([
  {"ClientId":"C","SiteId":"S2","PayingClientNumber":0},
  {"ClientId":"C","SiteId":"S1","PayingClientNumber":null},
  {"ClientId":"C","SiteId":"S3","PayingClientNumber":"P7"},
  {"ClientId":"C","SiteId":"S4","ExitDate":"2024-01-01"},
  {"ClientId":"X","SiteId":"S5"}
])";

// D1 has two open placements, D3 stands at the site the client left, D4 has left S2 but is open at
// S1, one row has no device id, and D5 belongs to another client's site.
const char* kPlacements = R"([
  {"DeviceId":"D1","SiteId":"S1","EntryDate":"2020-01-01"},
  {"DeviceId":"D1","SiteId":"S2","EntryDate":"2021-01-01"},
  {"DeviceId":"D2","SiteId":"S3","EntryDate":"2022-01-01"},
  {"DeviceId":"D3","SiteId":"S4","EntryDate":"2019-01-01"},
  {"DeviceId":"D4","SiteId":"S2","EntryDate":"2018-01-01","ExitDate":"2019-01-01"},
  {"DeviceId":"D4","SiteId":"S1"},
  {"DeviceId":"","SiteId":"S1"},
  {"DeviceId":"D5","SiteId":"S5"}
])";

// Scoped sites exclude S3 when only own sites are asked for, and D2 goes with it, while
// activeSites keeps S3 either way. D1 is given to S1, its first open row, with that row's date.
// D4's closed row is passed over, and its open row has no entry date, which becomes an empty
// string. Sites come out sorted although S2 is linked first.
TEST(ClientParkScope, OwnSitesAndFirstOpenPlacement) {
  const auto links = parseAll(kLinks);
  const auto placements = parseAll(kPlacements);
  struct Case {
    const char* name;
    bool own;
    const char* expected;
  } cases[] = {
      {"own sites only: the payer's site and the left site are out", true,
       R"({"activeSites":["S1","S2","S3"],"scopedSites":["S1","S2"],"deviceIds":["D1","D4"],)"
       R"("deviceSite":{"D1":"S1","D4":"S1"},"entryDate":{"D1":"2020-01-01","D4":""}})"},
      {"every current site", false,
       R"({"activeSites":["S1","S2","S3"],"scopedSites":["S1","S2","S3"],"deviceIds":["D1","D2","D4"],)"
       R"("deviceSite":{"D1":"S1","D2":"S3","D4":"S1"},"entryDate":{"D1":"2020-01-01","D2":"2022-01-01","D4":""}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toValue(clientParkScope("C", pointers(links), pointers(placements), c.own)), Value::parse(c.expected));
  }
}

// For a client, a contract counts if its link is listed or its payer is the given one: K2 comes in
// through payer C, and K3 through L2 although Z pays. For a site the payer is ignored. An empty
// payer must not match contracts that have none, or K1 and K4 would appear in the last case.
TEST(ContractScopeIds, ByLinkAndByPayer) {
  const auto contracts = parseAll(R"([
    {"Id":"K1","SiteClientId":"L1"},
    {"Id":"K2","SiteClientId":"L9","PayingClientId":"C"},
    {"Id":"K3","SiteClientId":"L2","PayingClientId":"Z"},
    {"Id":"K4","SiteClientId":"L9"}
  ])");
  struct Case {
    const char* name;
    std::vector<std::string> links;
    const char* payer;
    const char* scope;
    std::vector<std::string> expected;
  } cases[] = {
      {"a client: its links and what it pays elsewhere", {"L1", "L2"}, "C", "client", {"K1", "K2", "K3"}},
      {"a client without a payer given", {"L1", "L2"}, "", "client", {"K1", "K3"}},
      {"a site: only its links, whatever the payer", {"L9"}, "C", "site", {"K2", "K4"}},
      {"no link", {}, "", "client", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(contractScopeIds(pointers(contracts), c.links, c.payer, c.scope), c.expected);
  }
}

// Orders continue from the row count: 10 rows and 3 copies give 11, 12 and 13. Zero copies give an
// empty list.
TEST(DuplicateOrders, StartAfterTheRowCount) {
  EXPECT_EQ(duplicateOrders(10, 3), (std::vector<long long>{11, 12, 13}));
  EXPECT_EQ(duplicateOrders(0, 1), (std::vector<long long>{1}));
  EXPECT_TRUE(duplicateOrders(5, 0).empty());
}

// These cases fit one rule: the number shows when invoicing lies above 0 and below 12, or when the
// duration exceeds 12. So 12 with 24 shows, 12 with 12 does not, and a zero or null invoicing
// leaves the decision to the duration.
TEST(ContractInvoiceNumberShown, ByPeriodOrTypeDuration) {
  struct Case {
    const char* invoicing;
    const char* duration;
    bool expected;
  } cases[] = {
      {"6", "12", true},   {"1", "null", true},  {"12", "12", false}, {"12", "24", true},
      {"0", "null", false}, {"null", "null", false}, {"null", "13", true}, {"4", "0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.invoicing) + " / " + c.duration);
    EXPECT_EQ(contractInvoiceNumberShown(Value::parse(c.invoicing), Value::parse(c.duration)), c.expected);
  }
}

// The first usable id wins in this order. Null, empty and absent ids are all passed over, and an
// allocation with none of the three yields null.
TEST(AllocationTarget, InvoiceThenQuotationThenAppointment) {
  struct Case {
    const char* allocation;
    const char* expected;
  } cases[] = {
      {R"({"InvoiceId":"I","QuotationId":"Q","AppointmentId":"A"})", R"({"endpoint":"invoice","id":"I"})"},
      {R"({"InvoiceId":null,"QuotationId":"Q","AppointmentId":"A"})", R"({"endpoint":"quotation","id":"Q"})"},
      {R"({"InvoiceId":"","AppointmentId":"A"})", R"({"endpoint":"appointment","id":"A"})"},
      {R"({"Amount":3})", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allocation);
    EXPECT_EQ(allocationTarget(Value::parse(c.allocation)), Value::parse(c.expected));
  }
}

TEST(GroupedCellModified, ContractAndParkColumns) {
  // Only Deadline differs between the two versions; Invoicing is the same on both sides, so its
  // group must stay unmodified.
  const Value deadline = Value::parse(
      R"({"row":{"stored":{"Deadline":"2025-01-01","Invoicing":12},"current":{"Deadline":"2026-01-01","Invoicing":12}}})");
  struct Case {
    const char* table;
    const char* key;
    bool expected;
  } cases[] = {
      {"contracts", "_grouped.Dates", true},      {"contracts", "_grouped.Invoicing", false},
      {"contracts", "_grouped.Financial", false}, {"contracts", "Deadline", true},
      {"contracts", "_grouped.Address", false},   {"park", "_grouped.Dates", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.key);
    EXPECT_EQ(groupedCellModified(c.table, c.key, deadline), c.expected);
  }
  // The park table answers for its grouped columns: Power marks Technical but not DeviceInfo. The
  // plain key "Power" gives false, whereas the contracts table does accept the plain key
  // "Deadline".
  const Value power = Value::parse(R"({"row":{"stored":{"Power":"20"},"current":{"Power":"24"}}})");
  EXPECT_TRUE(groupedCellModified("park", "_grouped.Technical", power));
  EXPECT_FALSE(groupedCellModified("park", "_grouped.DeviceInfo", power));
  EXPECT_FALSE(groupedCellModified("park", "Power", power));
}

}  // namespace
}  // namespace vorlane::services
