// Bank, bank deposit and bonus rules on the application's stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/rules/banks.hpp"

namespace vorlane::testing {
namespace {

// Registers the payment rules on an AreaFixture, so a creation, an update or a command sent
// through the fixture's stores runs them as the application would. Google Test builds a new
// fixture for each TEST_F, so records loaded or a user signed in by one test do not reach the
// next.
struct BanksTest : ::testing::Test {
  AreaFixture f{rules::registerPaymentRules};

  // Goes through the store's creation path, so the creation rules have already filled the record
  // when its Id comes back. The check is an EXPECT because an ASSERT cannot leave a function that
  // returns a value; on failure the caller gets an empty Id and the test goes on.
  std::string create(std::string_view endpoint, const char* recordJson) {
    auto id = f.store(endpoint).createItemLocally(json(recordJson));
    EXPECT_TRUE(id.ok());
    return id.ok() ? *id : std::string();
  }
  // The deposit the commands receive. It is passed directly and not put in the store, so the tests
  // look at the change the command returns.
  Value deposit() { return json(R"({"Id": "BD1"})"); }
};

TEST_F(BanksTest, BankTakesTheOnlyAgencyAndKeepsAGivenOne) {
  f.load("agency", R"([{"Id": "AG1"}])");
  EXPECT_EQ(f.record("bank", create("bank", "{}"))["AgencyId"], "AG1");
  // No agency AG9 is loaded, so a given Id is kept as it is and not replaced by the only known
  // agency.
  EXPECT_EQ(f.record("bank", create("bank", R"({"AgencyId": "AG9"})"))["AgencyId"], "AG9");
}

TEST_F(BanksTest, BankWithoutAChoosableAgencyGetsNull) {
  // With two agencies there is no single candidate, and the rule does not pick the first one.
  f.load("agency", R"([{"Id": "AG1"}, {"Id": "AG2"}])");
  EXPECT_TRUE(f.record("bank", create("bank", "{}"))["AgencyId"].is_null());
}

TEST_F(BanksTest, DepositDefaultsFillOnlyWhatIsEmpty) {
  f.load("agency", R"([{"Id": "AG1"}])");
  Value fresh = f.record("bankDeposit", create("bankDeposit", "{}"));
  EXPECT_EQ(fresh["Date"], "2024-03-01");
  EXPECT_EQ(fresh["Type"], "C");
  EXPECT_EQ(fresh["AgencyId"], "AG1");
  // Each given value differs from the default asserted above, so an overwritten field would show.
  Value given =
      f.record("bankDeposit", create("bankDeposit", R"({"Type": "E", "Date": "2024-02-10", "AgencyId": "AG7"})"));
  EXPECT_EQ(given["Type"], "E");
  EXPECT_EQ(given["Date"], "2024-02-10");
  EXPECT_EQ(given["AgencyId"], "AG7");
}

TEST_F(BanksTest, StampWritesTheInputDateAndTheSignedInUser) {
  // Nobody is signed in yet: the change then leaves CreatorUserId out altogether instead of
  // setting it to null.
  EXPECT_EQ(f.command("bankDeposit", deposit(), rules::STAMP_BANK_DEPOSIT_INPUT_COMMAND),
            json(R"({"InputDate": "2024-03-01"})"));
  f.stores.auth().userId = "u1";
  EXPECT_EQ(f.command("bankDeposit", deposit(), rules::STAMP_BANK_DEPOSIT_INPUT_COMMAND),
            json(R"({"InputDate": "2024-03-01", "CreatorUserId": "u1"})"));
}

// The expected text is the whole change the command returns; "{}" means that the deposit is left
// as it is.
struct TotalsCase {
  const char* name;
  const char* params;
  const char* expected;
};

TEST_F(BanksTest, TotalsCountAndSumTheSelectedReceipts) {
  // R4 and R5 are chosen for their binary sum: 33.6 + 16.8 gives 50.400000000000006 in doubles,
  // which equals 50.4 only after rounding. R6 has a null amount: it is counted in PaymentNumber
  // but adds 0.
  f.load("paymentReceipt", R"([{"Id": "R1", "Amount": 10}, {"Id": "R2", "Amount": 20.1}, {"Id": "R3", "Amount": 0.2},
                              {"Id": "R4", "Amount": 33.6}, {"Id": "R5", "Amount": 16.8}, {"Id": "R6", "Amount": null}])");
  // PaymentNumber counts the receipts found, not the entries sent: R1, NOPE, R2 gives 2 and 10 +
  // 20.1 = 30.1. An empty list is a valid selection and writes zeros, while a missing or non-list
  // parameter writes nothing.
  const std::vector<TotalsCase> cases = {
      {"three receipts", R"({"selectedPaymentIds": ["R1", "R2", "R3"]})", R"({"PaymentNumber": 3, "Amount": 30.3})"},
      {"rounded once at the end", R"({"selectedPaymentIds": ["R4", "R5"]})", R"({"PaymentNumber": 2, "Amount": 50.4})"},
      {"unknown id dropped", R"({"selectedPaymentIds": ["R1", "NOPE", "R2"]})", R"({"PaymentNumber": 2, "Amount": 30.1})"},
      {"non-text entries dropped", R"({"selectedPaymentIds": ["R1", 2, null]})", R"({"PaymentNumber": 1, "Amount": 10})"},
      {"missing amount counts 0", R"({"selectedPaymentIds": ["R6", "R1"]})", R"({"PaymentNumber": 2, "Amount": 10})"},
      {"empty selection", R"({"selectedPaymentIds": []})", R"({"PaymentNumber": 0, "Amount": 0})"},
      {"not a list", R"({"selectedPaymentIds": "R1"})", "{}"},
      {"no parameter", "{}", "{}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Value result = f.command("bankDeposit", deposit(), rules::RECOMPUTE_BANK_DEPOSIT_TOTALS_COMMAND, c.params);
    EXPECT_EQ(result, json(c.expected));
  }
  // Read as a double and compared exactly, so a sum left unrounded fails here.
  EXPECT_EQ(f.command("bankDeposit", deposit(), rules::RECOMPUTE_BANK_DEPOSIT_TOTALS_COMMAND,
                      R"({"selectedPaymentIds": ["R4", "R5"]})")["Amount"].get<double>(),
            50.4);
}

// The same sum without stores or command: the record with no Amount still counts, hence 3 receipts
// for 50.4.
TEST(BankDepositTotals, SumsThroughMoneyRounding) {
  Record totals = rules::computeBankDepositTotals({json(R"({"Amount": 33.6})"), json(R"({"Amount": 16.8})"), json("{}")});
  EXPECT_EQ(totals["PaymentNumber"], 3);
  EXPECT_EQ(totals["Amount"].get<double>(), 50.4);
}

// The change is applied as an update to a saved bonus; expected is the amount stored afterwards.
struct BonusCase {
  const char* name;
  const char* change;
  double expected;
};

TEST_F(BanksTest, BonusTypeTakesTheAmountOfTheAidWithThatLabel) {
  // A2 and A3 share a label with different amounts, so 1500 rather than 99 proves that the first
  // match wins.
  f.load("aid", R"([{"Id": "A1", "Label": "CEE isolation", "Type": "X", "Amount": 800},
                    {"Id": "A2", "Label": "Prime énergie", "Type": "Y", "Amount": 1500},
                    {"Id": "A3", "Label": "Prime énergie", "Type": "Y", "Amount": 99}])");
  const std::vector<BonusCase> cases = {
      {"label matches: first aid", R"({"BonusType": "Prime énergie"})", 1500},
      {"no aid matches: typed amount stays", R"({"BonusType": "Autre aide"})", 42},
      {"match is exact", R"({"BonusType": "prime énergie"})", 42},
      {"blank type", R"({"BonusType": "   "})", 42},
      {"type cleared", R"({"BonusType": null})", 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bonus for each case, so that no amount carries over from the case before. Its type "x"
    // matches no aid and differs from every tested type, so each update is a real change of
    // BonusType; 42 is no aid's amount.
    const std::string id = create("bonus", R"({"BonusType": "x", "Amount": 42})");
    ASSERT_TRUE(f.store("bonus").updateItemLocally(id, json(c.change)).ok());
    EXPECT_EQ(f.record("bonus", id)["Amount"].get<double>(), c.expected);
  }
}

}  // namespace
}  // namespace vorlane::testing
