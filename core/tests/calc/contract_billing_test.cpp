/*
 * Checks how a contract is worded and how much of it one invoice bills. The label tests fix the
 * period, which runs up to the deadline or starts from it, and the wording of the invoicing
 * rhythm. The amount table runs one computation over instalments, visits and distributed
 * percentages, whose text form the last test parses on its own. Records are JSON literals, and
 * several tests change one contract step by step, so the order of their statements matters.
 */
#include "vorlane/calc/contract_billing.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using vorlane::Record;
using namespace vorlane::calc;

Record json(const char* text) { return Record::parse(text); }

const Record kClient = json(R"({"Id":"c1"})");
// The spaces around the label must not reach the text, and 36 is a length in months.
const Record kThreeYears = json(R"({"Label":"  Entretien chaudière ","ContractDuration":36})");

TEST(ContractLabel, YearlyThreeYearTypeInArrearsAndAhead) {
  // A payment date means that the contract is billed in arrears: the period ends the day before
  // the deadline, so 36 months back from 01/01/26 run from 01/01/23 to 31/12/25.
  Record contract = json(R"({"Deadline":"2026-01-01","ContractPaymentDate":"2025-06-01","Invoicing":12,"InvoiceNumber":2})");
  EXPECT_EQ(getContractLabel(kClient, contract, &kThreeYears),
            "Entretien chaudière du 01/01/23 au 31/12/25\nFacture 2ème année");
  // Without a payment date the same deadline starts the period instead of ending it.
  contract.erase("ContractPaymentDate");
  contract["InvoiceNumber"] = 1;
  EXPECT_EQ(getContractLabel(kClient, contract, &kThreeYears),
            "Entretien chaudière du 01/01/26 au 31/12/28\nFacture 1ère année");
  // The null date of the server does not count as a payment date.
  contract["ContractPaymentDate"] = "0001-01-01T00:00:00";
  EXPECT_EQ(getContractLabel(kClient, contract, &kThreeYears),
            "Entretien chaudière du 01/01/26 au 31/12/28\nFacture 1ère année");
  // The planning shows the period ahead whatever was paid.
  contract["ContractPaymentDate"] = "2025-06-01";
  EXPECT_EQ(getContractLabel(kClient, contract, &kThreeYears, {.isPlanningVersion = true}),
            "Entretien chaudière du 01/01/26 au 31/12/28\nFacture 1ère année");
}

TEST(ContractLabel, NextInvoiceDateDecidesWhenInvoicingTheContract) {
  // The next invoice falls after the deadline, so the period ahead is billed although a payment
  // date is present.
  Record contract = json(R"({"Deadline":"2026-03-01","NextInvoiceDate":"2026-04-01","ContractPaymentDate":"2025-06-01","Invoicing":3})");
  // A type without a duration counts as twelve months.
  const Record yearType = json(R"({"Label":"Clim"})");
  EXPECT_EQ(getContractLabel(kClient, contract, &yearType, {.isInvoicingContract = true}),
            "Clim du 01/03/26 au 28/02/27\nFacture trimestrielle");
  // Both signals are turned round: the invoice now falls before the deadline and no payment date
  // is left. The period that has passed is chosen, so the payment date plays no part in this mode.
  contract["NextInvoiceDate"] = "2026-02-01";
  contract.erase("ContractPaymentDate");
  EXPECT_EQ(getContractLabel(kClient, contract, &yearType, {.isInvoicingContract = true}),
            "Clim du 01/03/25 au 28/02/26\nFacture trimestrielle");
}

TEST(ContractLabel, MonthArithmeticRollsOver) {
  // 31 January plus one month rolls into March rather than clamping to February.
  const Record oneMonth = json(R"({"Label":"Mensuel","ContractDuration":1})");
  // One month on is 31 February, which is 3 March in 2026; the day before it, 2 March, ends the
  // period.
  const Record contract = json(R"({"Deadline":"2026-01-31","Invoicing":1})");
  EXPECT_EQ(getContractLabel(kClient, contract, &oneMonth), "Mensuel du 31/01/26 au 02/03/26\nFacture mensuelle");
  // In a leap year 31 February is 2 March, so the period ends on 1 March.
  const Record leap = json(R"({"Deadline":"2024-01-31","Invoicing":1})");
  EXPECT_EQ(getContractLabel(kClient, leap, &oneMonth), "Mensuel du 31/01/24 au 01/03/24\nFacture mensuelle");
}

TEST(ContractLabel, WordingContractNumberAndMissingDeadline) {
  const Record distributed = json(R"({"Label":"PAC","ContractDuration":24,"InvoiceDistribution":"50;50"})");
  // Invoicing 0 means billing at each visit. The contract number is printed without its trailing
  // spaces.
  Record contract = json(R"({"Deadline":"2026-01-01","Invoicing":0,"InvoiceNumber":1,"ContractNumber":"C-12  "})");
  EXPECT_EQ(getContractLabel(kClient, contract, &distributed, {.formatInvoiceByType = true}),
            "PAC du 01/01/26 au 31/12/27, N° C-12\nFacture 1ère année");
  // At each visit without a distribution there is no yearly wording.
  const Record plain = json(R"({"Label":"PAC","ContractDuration":24})");
  EXPECT_EQ(getContractLabel(kClient, contract, &plain), "PAC du 01/01/26 au 31/12/27");
  // A number made of spaces counts as absent, so the text has no number part.
  contract["ContractNumber"] = "   ";
  contract["Invoicing"] = 6;
  EXPECT_EQ(getContractLabel(kClient, contract, &plain, {.formatInvoiceByType = true}),
            "PAC du 01/01/26 au 31/12/27\nFacture semestrielle");
  contract["Invoicing"] = 2;
  // Without a type the label is empty, which leaves the leading space, and the period falls back
  // to twelve months.
  EXPECT_EQ(getContractLabel(kClient, contract, nullptr), " du 01/01/26 au 31/12/26\nFacture bimestrielle");
  // A deadline that cannot be read is treated like a missing one: the label stands alone, with no
  // period and no invoice line.
  contract["Deadline"] = "not a date";
  EXPECT_EQ(getContractLabel(kClient, contract, &plain), "PAC");
  contract.erase("Deadline");
  EXPECT_EQ(getContractLabel(kClient, contract, &plain), "PAC");
}

// One row of the amount table; the two records are kept as JSON text and parsed when the test
// runs.
struct AmountCase {
  const char* name;
  double amount;
  const char* contract;
  const char* type;  // nullptr for none
  bool isAppointment;
  double expected;
};

class ContractAmountTable : public ::testing::TestWithParam<AmountCase> {};

TEST_P(ContractAmountTable, Computes) {
  const AmountCase& c = GetParam();
  // Declared outside the condition because its address is passed on; a row without a type passes a
  // null pointer instead.
  Record type;
  if (c.type) type = json(c.type);
  // Exact comparison of doubles works because the result is rounded to cents, as the expected
  // literals are.
  EXPECT_EQ(computeContractAmountToInvoice(c.amount, json(c.contract), c.type ? &type : nullptr, c.isAppointment),
            c.expected);
}

// Three yearly shares. Of 1000.01 the first two bill 300.00 each, and the third takes the
// remaining 400.01, so the cent lost in rounding is recovered.
const char* kDistributed36 = R"({"ContractDuration":36,"InvoiceDistribution":"30;30;40"})";
const char* kCommaDistribution = R"({"InvoiceDistribution":"33,33;33,33"})";

// A quarter of 100.01 is 25.0025, billed as 25.00 three times; the fourth invoice takes 100.01 -
// 75.00 = 25.01, and so does a later one. The row names become test names, so they must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContractAmountTable,
    ::testing::Values(
        AmountCase{"quarterly1", 100.01, R"({"Invoicing":3,"InvoiceNumber":1})", nullptr, false, 25.00},
        AmountCase{"quarterly3", 100.01, R"({"Invoicing":3,"InvoiceNumber":3})", nullptr, false, 25.00},
        AmountCase{"quarterly4", 100.01, R"({"Invoicing":3,"InvoiceNumber":4})", nullptr, false, 25.01},
        AmountCase{"quarterlyLater", 100.01, R"({"Invoicing":3,"InvoiceNumber":7})", nullptr, false, 25.01},
        AmountCase{"yearlyDistributed1", 1000.01, R"({"Invoicing":12,"InvoiceNumber":1})", kDistributed36, false, 300.00},
        AmountCase{"yearlyDistributed2", 1000.01, R"({"Invoicing":12,"InvoiceNumber":2})", kDistributed36, false, 300.00},
        AmountCase{"yearlyDistributed3", 1000.01, R"({"Invoicing":12,"InvoiceNumber":3})", kDistributed36, false, 400.01},
        AmountCase{"yearlyOneYearType", 1000.006, R"({"Invoicing":12,"InvoiceNumber":1})",
                   R"({"InvoiceDistribution":"30;70"})", false, 1000.01},
        AmountCase{"visit1", 100, R"({"Invoicing":0,"VisitNumber":1,"TotalVisitNumber":4})", kCommaDistribution, true, 33.33},
        AmountCase{"visit3RepeatsLastPercentage", 100, R"({"Invoicing":0,"VisitNumber":3,"TotalVisitNumber":4})",
                   kCommaDistribution, true, 33.33},
        AmountCase{"visit4TakesTheRest", 100, R"({"Invoicing":0,"VisitNumber":4,"TotalVisitNumber":4})",
                   kCommaDistribution, true, 66.67},
        AmountCase{"singleVisitWhole", 100.004, R"({"Invoicing":0,"VisitNumber":1,"TotalVisitNumber":1})",
                   kCommaDistribution, true, 100},
        AmountCase{"atVisitOnInvoiceIsYearly", 1000.01, R"({"Invoicing":0,"InvoiceNumber":3})", kDistributed36, false, 400.01},
        AmountCase{"zeroAmount", 0, R"({"Invoicing":3,"InvoiceNumber":4})", nullptr, false, 0},
        AmountCase{"negativePeriodWhole", 99.999, R"({"Invoicing":-1,"InvoiceNumber":2})", nullptr, false, 100},
        AmountCase{"monthlyDistributedByVisit", 1000, R"({"Invoicing":1,"InvoiceNumber":2,"VisitNumber":2})",
                   R"({"InvoiceDistribution":"10;20"})", false, 200},
        AmountCase{"monthlyDistributedLast", 1000, R"({"Invoicing":1,"InvoiceNumber":12,"VisitNumber":2})",
                   R"({"InvoiceDistribution":"10;20"})", false, 900},
        AmountCase{"distributionPieceWithoutNumber", 100, R"({"Invoicing":12,"InvoiceNumber":2})",
                   R"({"ContractDuration":36,"InvoiceDistribution":"x;;60"})", false, 60},
        // Above twelve months a period is billed as a yearly one instead of dividing by zero.
        AmountCase{"periodAboveAYearIsYearly", 100.005, R"({"Invoicing":24,"InvoiceNumber":1})", nullptr, false, 100.01},
        AmountCase{"periodAboveAYearDistributed", 1000.01, R"({"Invoicing":24,"InvoiceNumber":3})", kDistributed36, false,
                   400.01}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InvoiceDistribution, ReadsLeadingNumbersWithDecimalComma) {
  EXPECT_EQ(parseInvoiceDistribution("30;30;40"), (std::vector<double>{30, 30, 40}));
  // A blank piece is skipped, but one without a number counts as 0 and keeps its position. Text
  // after the number is dropped, so "12.5%" gives 12.5 and "1,5,5" gives 1.5.
  EXPECT_EQ(parseInvoiceDistribution(" 33,33 ; ;12.5%;abc;1,5,5;"), (std::vector<double>{33.33, 12.5, 0, 1.5}));
  EXPECT_TRUE(parseInvoiceDistribution("").empty());
}

}  // namespace
