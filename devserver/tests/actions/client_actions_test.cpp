// The client sheet's server actions: the annual turnover, the geolocation of the primary site,
// the IBAN copied to the direct-debit receipts, the billing of a contract and a residence's
// device. Each acts only on an id naming an existing record of its entity; any other id,
// however it is written, is 404.
#include <gtest/gtest.h>

#include <ctime>
#include <map>

#include "server_fixture.hpp"

namespace vorlane::devserver::testing {
namespace {

// Each test is built on a fresh fixture object, so the constructor's records are posted anew
// before each test body. The three clients differ by what their favourite site has: c-geo an
// address with coordinates, c-bare an address with only a city, c-none a site without an address.
// The tests below pick the client whose gap they need.
class ClientActions : public SignedInServerTest {
 protected:
  ClientActions() {
    // The known coordinates 1 and 2 are easy to tell from a geocoded result, so a test can see
    // whether they were overwritten. The spaces around Grenoble are deliberate: the geolocation
    // test expects the city to be found in spite of them.
    ok("POST", "/api/address", R"([{"Id":"ad-geo","City":"Lyon","Latitude":1,"Longitude":2},{"Id":"ad-bare","City":" Grenoble "}])");
    ok("POST", "/api/site", R"([{"Id":"s-geo","Name":"Geo","AddressId":"ad-geo"},{"Id":"s-bare","Name":"Bare","AddressId":"ad-bare"},{"Id":"s-none","Name":"None"}])");
    ok("POST", "/api/client",
       R"([{"Id":"c-geo","SiteId":"s-geo","Iban":"FR7630006000011234567890189","Bic":"AGRIFRPP"},{"Id":"c-bare","SiteId":"s-bare"},{"Id":"c-none","SiteId":"s-none"}])");
    // Contracts and invoices name a SiteClientId, not a client, so these links are how a bill or a
    // turnover reaches its client. c-none gets no link and therefore has no invoices to sum.
    ok("POST", "/api/siteclient", R"([{"Id":"l-geo","ClientId":"c-geo","SiteId":"s-geo"},{"Id":"l-other","ClientId":"c-bare","SiteId":"s-bare"}])");
  }
};

TEST_F(ClientActions, AnIdThatNamesNoRecordOfItsEntityIsNotFoundAndChangesNothing) {
  // ct-1 is active and properly linked, so a 404 on a path that mentions it can come only from how
  // the id is used, not from the contract's state.
  ok("POST", "/api/contract", R"([{"Id":"ct-1","SiteClientId":"l-geo","Active":true}])");
  const struct {
    const char* target;
    const char* body;
  } cases[] = {
      {"/api/client/nobody/annual-turnover", ""},
      {"/api/client/nobody/propagate-iban", ""},
      {"/api/contract/nothing/bill", ""},
      // A record of another entity is no contract, nor a contract a client.
      {"/api/contract/c-geo/bill", ""},
      {"/api/client/ct-1/annual-turnover", ""},
      // Written out of its segment, an id names nothing.
      {"/api/client/c-geo%2F..%2Fc-bare/propagate-iban", ""},
      {"/api/contract/..%2Fct-1/bill", ""},
      {"/api/client/geolocate", R"({"ClientIds":["c-geo","nobody"],"Force":true})"},
  };
  // The error code is checked besides the status because a path that matched no route could also
  // answer 404; NotFound in the body is the answer expected for a missing record.
  for (const auto& c : cases) {
    HttpResponse r = post(c.target, c.body);
    EXPECT_EQ(r.status, 404) << c.target << ": " << r.body;
    EXPECT_EQ(json(r)["ErrorCode"], "NotFound") << c.target;
  }
  // The refused geolocation wrote no coordinates, the refused billing no invoice.
  EXPECT_EQ(ok("POST", "/api/address/fetch", R"({"Filters":{"Operator":"AND","Conditions":[{"Rule":{"Id":"ad-geo"}}]}})")["Data"][0]["Latitude"], 1);
  // The fixture posts no invoice, so a total of zero shows that none of the billing requests above
  // left one behind.
  EXPECT_EQ(ok("POST", "/api/invoice/fetch", "{}")["TotalItems"], 0);
}

TEST_F(ClientActions, BillingRefusesAnInactiveOrCancelledContractAndInvoicesAnActiveOne) {
  // ct-gone is Active as well as cancelled, so its refusal has to come from the cancellation date;
  // ct-off has no such date and has to fail on its Active flag. Each of the two error codes is
  // thus reached by one cause alone.
  ok("POST", "/api/contract",
     R"([{"Id":"ct-off","SiteClientId":"l-geo","Active":false},{"Id":"ct-gone","SiteClientId":"l-geo","Active":true,"CancellationDate":"2025-06-01T00:00:00"},)"
     R"({"Id":"ct-on","SiteClientId":"l-geo","Active":true}])");
  const struct {
    const char* contract;
    int status;
    const char* code;
  } cases[] = {{"ct-off", 409, "ContractInactive"}, {"ct-gone", 409, "ContractCancelled"}};
  for (const auto& c : cases) {
    HttpResponse r = post(std::string("/api/contract/") + c.contract + "/bill");
    EXPECT_EQ(r.status, c.status) << c.contract;
    EXPECT_EQ(json(r)["ErrorCode"], c.code) << c.contract;
  }
  // Counted before ct-on is billed: the single invoice found afterwards can then only be the one
  // that ct-on produced.
  EXPECT_EQ(ok("POST", "/api/invoice/fetch", "{}")["TotalItems"], 0);
  EXPECT_EQ(post("/api/contract/ct-on/bill").status, 200);
  Value invoices = ok("POST", "/api/invoice/fetch", "{}");
  // An assertion rather than an expectation, since the next lines index the first row and would
  // have nothing to read if the list were empty.
  ASSERT_EQ(invoices["TotalItems"], 1);
  EXPECT_EQ(invoices["Data"][0]["SiteClientId"], "l-geo");
  EXPECT_EQ(invoices["Data"][0]["ForContract"], true);
}

// On a demo day the dates the server writes itself are the demo's, not the machine's: the
// contract's invoice is dated that day and numbered in that day's year, as a quotation saved
// without a date is.
class OnADemoDay : public SignedInServerTest {
 protected:
  // The day goes to the base fixture's constructor, so it is set before the test body makes its
  // first request.
  OnADemoDay() : SignedInServerTest("2025-03-14") {}
};

TEST_F(OnADemoDay, TheServerWritesTheDemosDayAsToday) {
  ok("POST", "/api/site", R"([{"Id":"s-1","Name":"Site"}])");
  ok("POST", "/api/client", R"([{"Id":"c-1","SiteId":"s-1"}])");
  ok("POST", "/api/siteclient", R"([{"Id":"l-1","ClientId":"c-1","SiteId":"s-1"}])");
  ok("POST", "/api/contract", R"([{"Id":"ct-1","SiteClientId":"l-1","Active":true,"AmountWithoutTax":150}])");
  ASSERT_EQ(post("/api/contract/ct-1/bill").status, 200);
  const Value invoice = ok("POST", "/api/invoice/fetch", "{}")["Data"][0];
  // The whole text is compared, so the invoice carries the demo day at midnight and no time of
  // day.
  EXPECT_EQ(invoice["Date"], "2025-03-14T00:00:00");
  // rfind with position 0 can match only at the very start, which makes it a prefix test: the
  // number must begin with F2025, and what follows is left open. The quotation number is tested in
  // the same way below.
  EXPECT_EQ(invoice["InvoiceNumber"].get<std::string>().rfind("F2025", 0), 0u) << invoice["InvoiceNumber"];
  ok("POST", "/api/quotation", R"([{"Id":"q-1","SiteClientId":"l-1"}])");
  EXPECT_EQ(record("quotation", "q-1")["QuotationNumber"].get<std::string>().rfind("D2025", 0), 0u);
}

// A contract bills each period once: a periodic one the period at its next invoice date, which
// then moves on with its invoice number (a late contract catches up period by period, and a
// first invoice may bill ahead), one billed at its visits the contract year its label names.
// A request for a period already billed is refused with the invoice that billed it.
class BilledOnTheDemoDay : public SignedInServerTest {
 protected:
  // The last day of January puts a period that starts on 2026-01-01 within reach and one that
  // starts on 2026-02-01 still ahead. The expected counts in the table below depend on this day,
  // so changing it means recomputing them.
  BilledOnTheDemoDay() : SignedInServerTest("2026-01-31") {
    ok("POST", "/api/site", R"([{"Id":"s-1","Name":"Site"}])");
    ok("POST", "/api/client", R"([{"Id":"c-1","SiteId":"s-1"}])");
    ok("POST", "/api/siteclient", R"([{"Id":"l-1","ClientId":"c-1","SiteId":"s-1"}])");
    ok("POST", "/api/contracttype", R"([{"Id":"ty-1","Label":"Entretien"}])");
  }
};

// Each case bills a contract as often as it should succeed, then once more to meet the refusal,
// and only then reads the contract, its invoices and its lines back.
TEST_F(BilledOnTheDemoDay, EachPeriodIsBilledOnceAndTheNextInvoiceDateMovesOn) {
  // In the late case the periods of 2025-11-01, 2025-12-01 and 2026-01-01 are billed, so three
  // requests succeed and the date stops at 2026-02-01. The invoice number runs 11, 12, 1, 2,
  // starting over after the twelfth month. A quarterly contract has four invoices a year, so its
  // number goes from 4 back to 1. The next date keeps the form it was given in, with or without a
  // time.
  const struct {
    const char* name;
    const char* fields;  // the contract's own, besides its link, type, amount and state
    int billed;          // requests answered with an invoice before the first refusal
    const char* next;    // NextInvoiceDate at the end (null: none)
    int invoiceNumber;   // InvoiceNumber at the end (0: none)
  } cases[] = {
      {"monthly, due this month", R"("Invoicing":1,"NextInvoiceDate":"2026-01-01T00:00:00","InvoiceNumber":1)", 1, "2026-02-01T00:00:00", 2},
      {"monthly, three months late", R"("Invoicing":1,"NextInvoiceDate":"2025-11-01T00:00:00","InvoiceNumber":11)", 3, "2026-02-01T00:00:00", 2},
      {"quarterly, first invoice ahead", R"("Invoicing":3,"NextInvoiceDate":"2026-03-01","InvoiceNumber":4)", 1, "2026-06-01", 1},
      {"yearly without next date: from its expiry", R"("Invoicing":12,"Deadline":"2026-01-15T00:00:00")", 1, "2027-01-15T00:00:00", 1},
      {"at each visit: its contract year", R"("Invoicing":0,"Deadline":"2026-06-01T00:00:00")", 1, nullptr, 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The contracts of the earlier cases stay in the same database, so each case needs an id of
    // its own; the line filter further down relies on it.
    const std::string id = "ct-" + std::to_string(++n);
    // The case's fields are spliced in as raw JSON members after the common ones, so they must be
    // written without a leading or trailing comma.
    ok("POST", "/api/contract",
       std::string(R"([{"Id":")") + id + R"(","SiteClientId":"l-1","ContractTypeId":"ty-1","Active":true,"AmountWithoutTax":120,)" + c.fields + "}]");
    // Collects the number of each invoice in billing order. Each case bills at least once, so
    // taking the last one below is valid.
    std::vector<std::string> numbers;
    for (int i = 0; i < c.billed; ++i) {
      HttpResponse r = post("/api/contract/" + id + "/bill");
      ASSERT_EQ(r.status, 200) << c.name << " #" << i + 1 << ": " << r.body;
      // The answer lists the created records; the first one's id is used to read the stored
      // invoice back, so the number compared later is the one in the database.
      numbers.push_back(record("invoice", json(r)["CreatedModels"][0]["Id"].get<std::string>())["InvoiceNumber"].get<std::string>());
    }
    // The request after the last allowed one. It must fail although the contract is still active,
    // because its current period has been billed.
    HttpResponse again = post("/api/contract/" + id + "/bill");
    EXPECT_EQ(again.status, 409) << c.name << ": " << again.body;
    const Value refusal = json(again);
    EXPECT_EQ(refusal["ErrorCode"], "ContractAlreadyBilled") << c.name;
    // For the contract that caught up three periods, the refusal must name the third invoice, the
    // one that billed the latest period, and not the first.
    EXPECT_EQ(refusal["InvoiceNumber"], numbers.back()) << c.name;
    EXPECT_NE(refusal["Message"].get<std::string>().find(numbers.back()), std::string::npos) << c.name << ": " << refusal["Message"];
    const Value lines = ok("POST", "/api/invoiceline/fetch", R"({"Filters":{"Operator":"AND","Conditions":[{"Rule":{"ContractId":")" + id + R"("}}]}})")["Data"];
    // One line for each accepted request: three for the late contract, one for the others. A
    // refused request that still wrote a line would show here.
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(c.billed)) << c.name;
    const Value contract = record("contract", id);
    // The contract's InvoiceId follows the newest invoice, so after several periods it points at
    // the last one made.
    EXPECT_EQ(record("invoice", contract["InvoiceId"].get<std::string>())["InvoiceNumber"], numbers.back()) << c.name;
    if (c.next) {
      EXPECT_EQ(contract["NextInvoiceDate"], c.next) << c.name;
    } else {
      // A contract billed at its visits has no next date, and a field left out counts the same as
      // one stored as null.
      EXPECT_TRUE(!contract.contains("NextInvoiceDate") || contract["NextInvoiceDate"].is_null()) << c.name;
    }
    // The number is compared only where the table gives one.
    if (c.invoiceNumber) {
      EXPECT_EQ(contract["InvoiceNumber"], c.invoiceNumber) << c.name;
    }
  }
}

// The yearly case above also lacks a next date but has a Deadline to start from. Here neither is
// given, so there is no period to bill.
TEST_F(BilledOnTheDemoDay, AContractBilledEveryMonthsWithoutAnyDateIsRefusedAndNothingIsMade) {
  ok("POST", "/api/contract", R"([{"Id":"ct-x","SiteClientId":"l-1","Active":true,"Invoicing":1}])");
  HttpResponse r = post("/api/contract/ct-x/bill");
  EXPECT_EQ(r.status, 409) << r.body;
  EXPECT_EQ(json(r)["ErrorCode"], "ContractNextInvoiceDateMissing");
  EXPECT_EQ(ok("POST", "/api/invoice/fetch", "{}")["TotalItems"], 0);
}

// The invoice says what it bills: the contract's line at its VAT, the part of its yearly amount
// that a quarterly contract bills each time, totals and payer; the contract points at it.
TEST_F(ClientActions, TheContractsInvoiceHoldsItsLineItsTotalsAndItsPayerAndTheContractPointsAtIt) {
  ok("POST", "/api/vat", R"([{"Id":"v-10","Vat1":10}])");
  ok("POST", "/api/contracttype", R"([{"Id":"ty-1","Label":"Entretien chaudière"}])");
  // A yearly amount of 150 billed every 3 months gives 150 * 3 / 12 = 37.5 per invoice. VAT at 10
  // percent adds 3.75, which makes 41.25. These values are exact in binary floating point, so
  // plain equality is enough below.
  ok("POST", "/api/contract",
     R"([{"Id":"ct-q","SiteClientId":"l-geo","Active":true,"ContractNumber":"CT9","ContractTypeId":"ty-1","AmountWithoutTax":150,)"
     R"("VatId":"v-10","Invoicing":3,"Deadline":"2026-06-01T00:00:00"}])");
  ASSERT_EQ(post("/api/contract/ct-q/bill").status, 200);
  const Value invoice = ok("POST", "/api/invoice/fetch", "{}")["Data"][0];
  // The contract names only the link l-geo; the payer is the client found through that link.
  EXPECT_EQ(invoice["PayingClientId"], "c-geo");
  EXPECT_EQ(invoice["TotalAmountWithoutTax"], 37.5);
  EXPECT_EQ(invoice["TotalVatAmount"], 3.75);
  EXPECT_EQ(invoice["TotalAmountIncludingTax"], 41.25);
  EXPECT_EQ(invoice["NetToPay"], 41.25);
  const Value lines = ok("POST", "/api/invoiceline/fetch", "{}")["Data"];
  ASSERT_EQ(lines.size(), 1u);
  // The line is tied both to its invoice and to the contract it bills; the test on billing periods
  // above finds lines by the second of these.
  EXPECT_EQ(lines[0]["InvoiceId"], invoice["Id"]);
  EXPECT_EQ(lines[0]["ContractId"], "ct-q");
  EXPECT_EQ(lines[0]["Type"], "E");
  EXPECT_EQ(lines[0]["VatId"], "v-10");
  EXPECT_EQ(lines[0]["TotalAmount"], 37.5);
  // Only the beginning is fixed: the contract type's label followed by the word that opens the
  // period. The dates after it depend on the day the test runs.
  EXPECT_EQ(lines[0]["Label"].get<std::string>().rfind("Entretien chaudière du ", 0), 0u) << lines[0]["Label"];
  const Value contract = ok("POST", "/api/contract/fetch", R"({"Filters":{"Operator":"AND","Conditions":[{"Rule":{"Id":"ct-q"}}]}})")["Data"][0];
  EXPECT_EQ(contract["InvoiceId"], invoice["Id"]);
}

TEST_F(ClientActions, TheAnnualTurnoverSumsTheClientsInvoicesYearByYearAscending) {
  // The 2025 invoice is posted first, so the ascending order of the answer cannot come from the
  // order of insertion. The two of 2024 add up to 1000 + 234.5 = 1234.5, and i4 hangs on another
  // client's link, so its 7 must not appear.
  ok("POST", "/api/invoice",
     R"([{"Id":"i1","SiteClientId":"l-geo","Date":"2025-03-01T00:00:00","TotalAmountWithoutTax":99},)"
     R"({"Id":"i2","SiteClientId":"l-geo","Date":"2024-02-01T00:00:00","TotalAmountWithoutTax":1000},)"
     R"({"Id":"i3","SiteClientId":"l-geo","Date":"2024-05-01T00:00:00","TotalAmountWithoutTax":234.5},)"
     R"({"Id":"i4","SiteClientId":"l-other","Date":"2024-05-01T00:00:00","TotalAmountWithoutTax":7}])");
  Value years = json(post("/api/client/c-geo/annual-turnover"));
  EXPECT_EQ(years, (Value::array({Value{{"year", 2024}, {"totalAmountWithoutTax", 1234.5}}, Value{{"year", 2025}, {"totalAmountWithoutTax", 99.0}}})));
  // A client that exists but has no invoices gets an empty list, unlike an unknown id, which is
  // 404.
  EXPECT_EQ(json(post("/api/client/c-none/annual-turnover")), Value::array());
}

// The cases run in order on the same records: c-geo is first skipped because its address has
// coordinates, then geocoded when forced. c-bare leaves Force out, which acts as false, and is
// geocoded because its address has none yet.
TEST_F(ClientActions, GeolocationSkipsKnownCoordinatesUnlessForcedAndSaysWhenThereIsNoAddress) {
  const struct {
    const char* body;
    const char* status;
  } cases[] = {
      {R"({"ClientIds":["c-geo"],"Force":false})", "Skipped"},
      {R"({"ClientIds":["c-none"],"Force":false})", "NoAddress"},
      {R"({"ClientIds":["c-bare"]})", "Geocoded"},
      {R"({"ClientIds":["c-geo"],"Force":true})", "Geocoded"},
  };
  for (const auto& c : cases) {
    Value answer = json(post("/api/client/geolocate", c.body));
    EXPECT_EQ(answer["results"][0]["status"], c.status) << c.body;
  }
  // Reads the address back to show that the coordinates were stored and not merely reported in the
  // answer.
  Value grenoble = ok("POST", "/api/address/fetch", R"({"Filters":{"Operator":"AND","Conditions":[{"Rule":{"Id":"ad-bare"}}]}})")["Data"][0];
  EXPECT_DOUBLE_EQ(grenoble["Latitude"].get<double>(), 45.188529);
  // Without ClientIds the request is malformed, which is 400 and not 404, even when Force is
  // given.
  EXPECT_EQ(post("/api/client/geolocate", R"({"Force":true})").status, 400);
}

TEST_F(ClientActions, TheIbanGoesToTheClientsDirectDebitReceiptsNotYetExported) {
  // Only r-due meets the three conditions. Each of the others misses exactly one: r-sent has
  // already been exported, r-cheque is of another type, and r-other belongs to another client.
  ok("POST", "/api/paymentreceipt",
     R"([{"Id":"r-due","ClientId":"c-geo","Type":"P"},{"Id":"r-sent","ClientId":"c-geo","Type":"P","DirectDebitExportDate":"2025-01-05T00:00:00"},)"
     R"({"Id":"r-cheque","ClientId":"c-geo","Type":"C"},{"Id":"r-other","ClientId":"c-bare","Type":"P"}])");
  EXPECT_EQ(json(post("/api/client/c-geo/propagate-iban"))["updatedCount"], 1);
  Value receipts = ok("POST", "/api/paymentreceipt/fetch", R"({"OrderBy":"Id-ASC"})")["Data"];
  std::map<std::string, Value> iban;
  // A missing Iban is turned into null here, so the check on the untouched receipts accepts either
  // form.
  for (const Value& r : receipts) iban[r["Id"].get<std::string>()] = r.contains("Iban") ? r["Iban"] : Value(nullptr);
  EXPECT_EQ(iban["r-due"], "FR7630006000011234567890189");
  for (const char* untouched : {"r-sent", "r-cheque", "r-other"}) EXPECT_TRUE(iban[untouched].is_null()) << untouched;
}

TEST_F(ClientActions, AResidenceDeviceGoesToTheFavouriteSiteOfEachResidentPlacedFromToday) {
  // Of the three clients in res-1, c-r3 has no site and so no place for a device; c-else has a
  // site but lives in another residence. That leaves two devices to create.
  ok("POST", "/api/residence", R"([{"Id":"res-1","Name":"Les Tilleuls"},{"Id":"res-2","Name":"Vide"}])");
  ok("POST", "/api/client", R"([{"Id":"c-r1","SiteId":"s-geo","ResidenceId":"res-1"},{"Id":"c-r2","SiteId":"s-bare","ResidenceId":"res-1"},)"
                            R"({"Id":"c-r3","ResidenceId":"res-1"},{"Id":"c-else","SiteId":"s-none","ResidenceId":"res-x"}])");
  const std::string body = R"({"deviceBrandId":"b1","deviceTypeId":"t1","deviceCategoryId":"k1","deviceEnergyId":"e1"})";
  // The brand is required; an unknown residence is not found; both write nothing.
  EXPECT_EQ(post("/api/residence/res-1/add-device", R"({"deviceTypeId":"t1"})").status, 400);
  EXPECT_EQ(post("/api/residence/nowhere/add-device", body).status, 404);
  // Checked before the valid request, so the devices counted afterwards all come from that one.
  EXPECT_EQ(ok("POST", "/api/device/fetch", "{}")["TotalItems"], 0);

  Value answer = json(post("/api/residence/res-1/add-device", body));
  EXPECT_EQ(answer["createdCount"], 2);
  // Sorting by SiteId makes the two indexes below predictable, since s-bare comes before s-geo.
  Value devices = ok("POST", "/api/device/fetch", R"({"OrderBy":"SiteId-ASC"})")["Data"];
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0]["SiteId"], "s-bare");
  EXPECT_EQ(devices[1]["SiteId"], "s-geo");
  for (const Value& d : devices) {
    EXPECT_EQ(d["DeviceBrandId"], "b1");
    EXPECT_EQ(d["DeviceTypeId"], "t1");
    EXPECT_EQ(d["DeviceCategoryId"], "k1");
    EXPECT_EQ(d["DeviceEnergyId"], "e1");
  }
  Value placements = ok("POST", "/api/sitedevice/fetch", "{}")["Data"];
  ASSERT_EQ(placements.size(), 2u);
  // This fixture sets no demo day, so the entry date expected is the machine's own, taken in local
  // time. Near midnight the UTC date could differ from it.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  for (const Value& p : placements) {
    // Only the first ten characters, the date, are compared, so a time stored after it does not
    // matter.
    EXPECT_EQ(p["EntryDate"].get<std::string>().substr(0, 10), day);
    EXPECT_TRUE(!p.contains("ExitDate") || p["ExitDate"].is_null());
    // The placements are fetched without an order, so each may belong to either device.
    const bool ofADevice = p["DeviceId"] == devices[0]["Id"] || p["DeviceId"] == devices[1]["Id"];
    EXPECT_TRUE(ofADevice) << p.dump();
  }
  // A residence without clients adds nothing.
  EXPECT_EQ(json(post("/api/residence/res-2/add-device", body))["createdCount"], 0);
}

// The refused hook asks for a 409 on the very route that is billed next. The 200 that follows
// shows that the planned outcome was not kept.
TEST_F(ClientActions, TheRouteOutcomeHookIsThereOnlyForATestThatAskedForIt) {
  HttpResponse r = post("/api/_devserver/route-outcome", R"({"route":"contract/ct-on/bill","status":409,"ErrorCode":"X"})");
  EXPECT_EQ(r.status, 404);
  ok("POST", "/api/contract", R"([{"Id":"ct-on","SiteClientId":"l-geo","Active":true}])");
  EXPECT_EQ(post("/api/contract/ct-on/bill").status, 200);
}

}  // namespace
}  // namespace vorlane::devserver::testing
