// The appointment commands: the call, quotation and appointment they create, the payment
// receipt of a validated appointment, the salesperson of the lines, support technicians,
// advices and the devices a quotation's lines bring into the installed base.
#include <gtest/gtest.h>

#include "appointments_fixture.hpp"

namespace vorlane::testing {
namespace {

// Drives the appointment commands end to end: a test loads or creates records, runs a command by
// name on one of them, then reads the stores to see what was written. A command that creates
// something answers with the entity and id, which the test uses to fetch the new record; a refused
// one answers with an empty object. When a receipt could go to several payers, the command first
// answers with the choice and writes nothing until it is called again with a payer. The records
// shared by the tests come from the fixture's set-up, and the clock decides the dates.
constexpr double kAfternoon = 1772717530000.0;  // 2026-03-05T13:32:10Z, 14:32:10 local

// Shared records for the commands: one site with its client, two ranked payers and a blocked
// client. Each test gets a fresh instance, so what one test writes is not seen by the next.
struct Commands : AppointmentTest {
  void SetUp() override {
    // The base set-up comes first, so the clock, the settings and the signed-in user are in place
    // before records are loaded.
    AppointmentTest::SetUp();
    f.load("agency", R"([{"Id": "AG1"}])");
    f.load("site", R"([{"Id": "S1", "SalespersonId": "SP-SITE"}])");
    f.load("client", R"([{"Id": "C1", "AnalyticId": "AN-C1"}, {"Id": "P1"}, {"Id": "P2"},
                         {"Id": "C-BLOCKED", "BlockInput": true}])");
    // Rank 0 is the client itself and ranks 1 and 2 are payers. Only the second payer has the
    // Quotation flag, so a quotation that simply took the lowest rank would pick P1 and fail.
    f.load("siteClient", R"([
      {"Id": "SC1", "SiteId": "S1", "ClientId": "C1", "PayingClientNumber": 0},
      {"Id": "SC-P2", "SiteId": "S1", "ClientId": "P2", "PayingClientNumber": 2, "Quotation": true},
      {"Id": "SC-P1", "SiteId": "S1", "ClientId": "P1", "PayingClientNumber": 1, "Quotation": false},
      {"Id": "SC-BLOCKED", "SiteId": "S1", "ClientId": "C-BLOCKED"}
    ])");
    // Two rates, so that an amount built from lines has to use the rate of the lines concerned.
    f.load("vat", R"([{"Id": "V20", "Vat1": 20}, {"Id": "V10", "Vat1": 10}])");
  }
  // A validated appointment of 2026-03-05 for 120 VAT included, with lines of its own.
  void loadValidated(const char* extra = "{}") {
    // The header total of 120 is deliberately not what the lines add up to, so a test can tell
    // whether a receipt took the total or summed the lines.
    Value a = json(R"({"Id": "A1", "SiteClientId": "SC1", "Validated": true, "TotalAmountIncludingTax": 120,
                       "StartDatetime": "2026-03-05T09:00:00", "MaintenanceVisit": false, "UnderContract": false,
                       "ContractId": null})");
    // Fields in extra replace those above before the record is loaded, so a test states only what
    // differs, such as a total of 0.
    a.update(json(extra));
    // A failed ASSERT here leaves only this helper; the calling test goes on with incomplete data.
    ASSERT_TRUE(f.store("appointment").loadRecords({a}).ok());
    // L2 and L3 share the 10 % rate and have amounts whose separate rounding would lose a cent. L4
    // has an amount although it is a comment, to show that its type keeps it out.
    f.load("appointmentLine", R"([
      {"Id": "L1", "AppointmentId": "A1", "Type": "P", "TotalAmount": 100, "VatId": "V20"},
      {"Id": "L2", "AppointmentId": "A1", "Type": "M", "TotalAmount": 33.33, "VatId": "V10"},
      {"Id": "L3", "AppointmentId": "A1", "Type": "M", "TotalAmount": 33.34, "VatId": "V10"},
      {"Id": "L4", "AppointmentId": "A1", "Type": "C", "TotalAmount": 5, "VatId": "V20"}
    ])");
  }
};

// The day comes from the appointment and the time from the clock: a start at 08:00 with the clock
// at 14:32:10 local gives a call at 14:32:10, not 08:00.
TEST_F(Commands, ANewAppointmentBecomesACallOnItsDayAtTheCurrentTime) {
  f.clock.set(kAfternoon);
  // Created locally rather than loaded, which makes it a new appointment; the conversion accepts
  // only those.
  const std::string id = create("appointment", R"({"StartDatetime": "2026-03-05T08:00:00", "SiteClientId": "SC1",
      "TechnicianId": "T1", "AppointmentComment": "Fuite", "AgencyId": "AG1"})");
  const Value result = command("appointment", id, "convert-appointment-to-call");
  // Stops the test when nothing was created, since the next line reads the new id from the result.
  ASSERT_EQ(result["_createdEntity"], "call");
  const Value call = get("call", result["_createdId"].get<std::string>());
  EXPECT_EQ(call["CallDateTime"], "2026-03-05T14:32:10");
  EXPECT_EQ(call["SiteClientId"], "SC1");
  EXPECT_EQ(call["TechnicianId"], "T1");
  EXPECT_EQ(call["Object"], "Fuite");
  EXPECT_EQ(call["AgencyId"], "AG1");
  // Without a start the call is dated now.
  const std::string undated = create("appointment", R"({"StartDatetime": null})");
  const Value second = command("appointment", undated, "convert-appointment-to-call");
  EXPECT_EQ(get("call", second["_createdId"].get<std::string>())["CallDateTime"], "2026-03-05T14:32:10");
}

// A loaded record counts as saved, and that alone makes the conversion refuse here: the start is
// the same as in the previous test.
TEST_F(Commands, ASavedAppointmentIsNotConverted) {
  f.load("appointment", R"([{"Id": "A-SAVED", "StartDatetime": "2026-03-05T08:00:00"}])");
  // The empty object is how a command reports that it did nothing; the store is then checked for a
  // stray call.
  EXPECT_EQ(command("appointment", "A-SAVED", "convert-appointment-to-call"), json("{}"));
  EXPECT_TRUE(f.live("call").empty());
}

// The same command runs twice on one appointment, first without agency and then with it, so the
// agency is the only difference between refusal and success.
TEST_F(Commands, AQuotationNeedsTheAgencyAndTakesTheQuotationPayer) {
  // Turns on the setting under which the quotation is expected to carry the client's analytic id,
  // AN-C1.
  setParameters(R"({"analyticsInitialization": ["1", "bit"]})");
  f.load("appointment", R"([{"Id": "A1", "SiteClientId": "SC1", "AgencyId": null, "TechnicianId": "T1"}])");
  EXPECT_EQ(command("appointment", "A1", "create-quotation-from-appointment"), json("{}"));
  update("appointment", "A1", R"({"AgencyId": "AG1"})");
  const Value result = command("appointment", "A1", "create-quotation-from-appointment");
  ASSERT_EQ(result["_createdEntity"], "quotation");
  const Value q = get("quotation", result["_createdId"].get<std::string>());
  // Today is the local date, already the 5th while UTC is still on the 4th.
  EXPECT_EQ(q["Date"], "2026-03-05");
  EXPECT_EQ(q["CreationDate"], "2026-03-05");
  EXPECT_EQ(q["AgencyId"], "AG1");
  EXPECT_EQ(q["TechnicianId"], "T1");
  // The appointment has no salesperson of its own here; this one belongs to site S1, reached
  // through SC1.
  EXPECT_EQ(q["SalespersonId"], "SP-SITE");
  EXPECT_EQ(q["SiteClientId"], "SC1");
  // P2 wins over the lower-ranked P1 because its link has the Quotation flag.
  EXPECT_EQ(q["PayingClientId"], "P2");
  EXPECT_EQ(q["AnalyticId"], "AN-C1");
}

// The command runs on a site client, not on an appointment, so the site client's id has to reach
// the new record.
TEST_F(Commands, AnAppointmentFromASiteClientStartsAtLocalMidnight) {
  const Value result = command("siteClient", "SC1", "create-appointment-from-site-client");
  ASSERT_EQ(result["_createdEntity"], "appointment");
  const Value a = get("appointment", result["_createdId"].get<std::string>());
  // The clock stands at 00:30 local, so the time of day is dropped. Taking midnight of the UTC
  // date would give the 4th.
  EXPECT_EQ(a["StartDatetime"], "2026-03-05T00:00:00");
  EXPECT_EQ(a["SiteClientId"], "SC1");
  // A client with BlockInput set gets no appointment.
  EXPECT_EQ(command("siteClient", "SC-BLOCKED", "create-appointment-from-site-client"), json("{}"));
}

// No line is linked to a payer and no site payer covers maintenance, so no choice is asked for and
// the client is billed the appointment's own total.
TEST_F(Commands, AReceiptForTheClientTakesTheTotalAndIsDispatchedInFull) {
  loadValidated();
  const Value result = command("appointment", "A1", "create-payment-receipt-from-appointment");
  ASSERT_EQ(result["_createdEntity"], "paymentReceipt");
  const Value receipt = get("paymentReceipt", result["_createdId"].get<std::string>());
  EXPECT_EQ(receipt["ClientId"], "C1");
  EXPECT_EQ(receipt["Amount"], 120);
  // The dispatched and remaining amounts always add up to the receipt: 120 + 0 = 120 here, matched
  // by a single detail of 120 below.
  EXPECT_EQ(receipt["DispatchedAmount"], 120);
  EXPECT_EQ(receipt["RemainingAmount"], 0);
  EXPECT_EQ(receipt["Date"], "2026-03-05");
  EXPECT_EQ(receipt["ForContract"], false);
  std::vector<Value> details = f.live("paymentReceiptDetail");
  // The size is asserted before the element is read, because indexing an empty vector is undefined
  // behaviour.
  ASSERT_EQ(details.size(), 1u);
  EXPECT_EQ(details[0]["AppointmentId"], "A1");
  EXPECT_EQ(details[0]["Amount"], 120);
  EXPECT_TRUE(f.live("contractPaymentReceipt").empty());
}

TEST_F(Commands, APayerLinkedLineAsksForThePayerThenBillsItsLinesWithTheirVat) {
  loadValidated();
  // P1 is linked to the two labour lines and the comment line, P2 to the piece line. The mixture
  // makes the command ask which payer the receipt is for.
  f.load("invoicePayingClient", R"([{"Id": "IP1", "AppointmentLineId": "L2", "PayingClientId": "P1"},
                                    {"Id": "IP2", "AppointmentLineId": "L3", "PayingClientId": "P1"},
                                    {"Id": "IP3", "AppointmentLineId": "L4", "PayingClientId": "P1"},
                                    {"Id": "IP4", "AppointmentLineId": "L1", "PayingClientId": "P2"}])");
  // The first call names no payer, so it returns the candidates in order and leaves the store
  // untouched, as the next check confirms.
  EXPECT_EQ(command("appointment", "A1", "create-payment-receipt-from-appointment"),
            json(R"({"_requiresPayerChoice": ["P1", "P2"]})"));
  EXPECT_TRUE(f.live("paymentReceipt").empty());
  // 33.33 + 33.34 at 10 %: 66.67 + 6.67; the comment line does not count.
  const Value result =
      command("appointment", "A1", "create-payment-receipt-from-appointment", R"({"payingClientId": "P1"})");
  const Value receipt = get("paymentReceipt", result["_createdId"].get<std::string>());
  EXPECT_EQ(receipt["ClientId"], "P1");
  // VAT is taken on the sum of the lines: rounding it line by line gives 3.33 + 3.33 and a receipt
  // of 73.33. The comparison is exact, so an unrounded 73.337 would fail as well.
  EXPECT_EQ(receipt["Amount"], 73.34);
  EXPECT_EQ(receipt["RemainingAmount"], 0);
}

// A zero total still produces a receipt, but no detail row of 0 is written under it.
TEST_F(Commands, AReceiptOfNothingGetsNoDispatch) {
  loadValidated(R"({"TotalAmountIncludingTax": 0})");
  const Value result = command("appointment", "A1", "create-payment-receipt-from-appointment");
  const Value receipt = get("paymentReceipt", result["_createdId"].get<std::string>());
  EXPECT_EQ(receipt["Amount"], 0);
  EXPECT_EQ(receipt["DispatchedAmount"], 0);
  EXPECT_TRUE(f.live("paymentReceiptDetail").empty());
}

TEST_F(Commands, AMaintenanceReceiptUnderContractIsForTheContract) {
  // The contract must exist in the store for the receipt to be linked to it.
  f.load("contract", R"([{"Id": "K1", "MaintenancePlanningDate": null, "LastMaintenance": null}])");
  // Maintenance visit, under contract and a contract id are set together; the plain receipt above,
  // with all three off, was not for a contract.
  loadValidated(R"({"MaintenanceVisit": true, "UnderContract": true, "ContractId": "K1"})");
  const Value result = command("appointment", "A1", "create-payment-receipt-from-appointment");
  EXPECT_EQ(get("paymentReceipt", result["_createdId"].get<std::string>())["ForContract"], true);
  std::vector<Value> links = f.live("contractPaymentReceipt");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]["ContractId"], "K1");
  EXPECT_EQ(links[0]["PaymentReceiptId"], result["_createdId"]);
}

// Differs from the previous test by one flag: P1 now pays labour on maintenance, which is enough
// to bring up the choice of payer.
TEST_F(Commands, AMaintenancePayerUnderContractIsAskedForAndDecidesTheContractFlag) {
  f.load("contract", R"([{"Id": "K1", "MaintenancePlanningDate": "2026-03-01", "LastMaintenance": "2026-03-01"}])");
  // Loads the link of P1 again under its existing id, this time with LabourMaintenance set.
  f.load("siteClient", R"([{"Id": "SC-P1", "SiteId": "S1", "ClientId": "P1", "PayingClientNumber": 1,
                           "LabourMaintenance": true}])");
  loadValidated(R"({"MaintenanceVisit": true, "UnderContract": true, "ContractId": "K1"})");
  // P2 is offered too although it pays no maintenance: once the question is asked, the site's
  // payers are all listed.
  EXPECT_EQ(command("appointment", "A1", "create-payment-receipt-from-appointment"),
            json(R"({"_requiresPayerChoice": ["P1", "P2"]})"));
  // P1 pays maintenance: the receipt is for the contract, even for nothing billed to it.
  Value result =
      command("appointment", "A1", "create-payment-receipt-from-appointment", R"({"payingClientId": "P1"})");
  Value receipt = get("paymentReceipt", result["_createdId"].get<std::string>());
  EXPECT_EQ(receipt["ClientId"], "P1");
  // No line is linked to P1 in this test, so its share is 0, and the receipt is still created.
  EXPECT_EQ(receipt["Amount"], 0);
  EXPECT_EQ(receipt["ForContract"], true);
  result = command("appointment", "A1", "create-payment-receipt-from-appointment", R"({"payingClientId": "P2"})");
  // The flag follows the chosen payer: P2 does not pay maintenance, so its receipt is not for the
  // contract although the visit is the same.
  EXPECT_EQ(get("paymentReceipt", result["_createdId"].get<std::string>())["ForContract"], false);
  // Two receipts, two links: the link to the contract is written even for P2, whose receipt has
  // ForContract false. Do not derive one from the other.
  EXPECT_EQ(f.live("contractPaymentReceipt").size(), 2u);
}

TEST_F(Commands, AnAppointmentNotValidatedGetsNoReceipt) {
  // Validated is the only field changed from the data that gave a receipt above.
  loadValidated(R"({"Validated": false})");
  EXPECT_EQ(command("appointment", "A1", "create-payment-receipt-from-appointment"), json("{}"));
}

TEST_F(Commands, TheSalespersonGoesOntoEveryLineWithItsCommission) {
  // Three different rates, so that the commission on a line shows which one was used: 5 for P and
  // 7 for O. A free-standing M line would be told apart by 3.
  f.load("salesperson", R"([{"Id": "SP1", "PieceCommission": 5, "LabourCommission": 3, "WorksCommission": 7}])");
  f.load("appointment", R"([{"Id": "A1", "SalespersonId": "SP1"}, {"Id": "A2", "SalespersonId": "SP-GONE"}])");
  // L3 sits under L2 and already has a commission of 1, L4 is a comment with 2, and L5 belongs to
  // another appointment whose salesperson has no record.
  f.load("appointmentLine", R"([
    {"Id": "L1", "AppointmentId": "A1", "Type": "P", "Commission": 0},
    {"Id": "L2", "AppointmentId": "A1", "Type": "O", "Commission": 0},
    {"Id": "L3", "AppointmentId": "A1", "Type": "M", "ParentId": "L2", "Commission": 1},
    {"Id": "L4", "AppointmentId": "A1", "Type": "C", "Commission": 2},
    {"Id": "L5", "AppointmentId": "A2", "Type": "P", "Commission": 9}
  ])");
  command("appointment", "A1", "appointment-fill-salesperson-lines");
  // The child line L3 gets the salesperson but keeps its commission of 1 instead of taking 3, and
  // the comment line drops from 2 to 0.
  for (auto [line, commission] : std::vector<std::pair<const char*, double>>{
           {"L1", 5}, {"L2", 7}, {"L3", 1}, {"L4", 0}}) {
    EXPECT_EQ(get("appointmentLine", line)["SalespersonId"], "SP1") << line;
    EXPECT_EQ(get("appointmentLine", line)["Commission"], commission) << line;
  }
  // A salesperson who is not in the store gives no commission at all.
  command("appointment", "A2", "appointment-fill-salesperson-lines");
  // The id is copied from the appointment without a record behind it, while the commission of 9 is
  // overwritten with 0.
  EXPECT_EQ(get("appointmentLine", "L5")["SalespersonId"], "SP-GONE");
  EXPECT_EQ(get("appointmentLine", "L5")["Commission"], 0);
}

// The calls build on each other, so their order matters: the main technician is refused, T2 is
// accepted once and refused the second time, then T3 is added.
TEST_F(Commands, SupportTechniciansLeaveOutTheMainOneAndRepeats) {
  f.load("appointment", R"([{"Id": "A1", "TechnicianId": "T-MAIN"}])");
  EXPECT_EQ(command("appointment", "A1", "appointment-add-support-technician", R"({"technicianId": "T-MAIN"})"),
            json("{}"));
  const Value added = command("appointment", "A1", "appointment-add-support-technician", R"({"technicianId": "T2"})");
  ASSERT_TRUE(added.contains("_createdId"));
  EXPECT_EQ(command("appointment", "A1", "appointment-add-support-technician", R"({"technicianId": "T2"})"),
            json("{}"));
  // A technician id that is not a string is refused, not converted to text.
  EXPECT_EQ(command("appointment", "A1", "appointment-add-support-technician", R"({"technicianId": 3})"), json("{}"));
  command("appointment", "A1", "appointment-add-support-technician", R"({"technicianId": "T3"})");
  // The main technician comes first, then the support technicians in the order they were added; T2
  // appears once, so its refused repeat left no row.
  EXPECT_EQ(rules::excludedSupportTechnicianIds(ctx, appointment("A1")),
            (std::vector<std::string>{"T-MAIN", "T2", "T3"}));
  // Removal goes by technician id, not by the id of the link row.
  command("appointment", "A1", "appointment-remove-support-technician", R"({"technicianId": "T2"})");
  ASSERT_EQ(rules::supportTechniciansOf(ctx, "A1").size(), 1u);
  EXPECT_EQ(rules::supportTechniciansOf(ctx, "A1")[0]["TechnicianId"], "T3");
}

// The selection is the complete wanted list, not an addition: from ADV1 and ADV2 to ADV2 and ADV3,
// the first is removed, the second kept and the third created.
TEST_F(Commands, AdvicesFollowTheSelection) {
  f.load("appointment", R"([{"Id": "A1"}])");
  f.load("appointmentAdvice", R"([{"Id": "AA1", "AppointmentId": "A1", "AdviceId": "ADV1"},
                                  {"Id": "AA2", "AppointmentId": "A1", "AdviceId": "ADV2"},
                                  {"Id": "AA3", "AppointmentId": "A1", "AdviceId": null}])");
  command("appointment", "A1", "appointment-apply-advices", R"({"selectedAdviceIds": ["ADV2", "ADV3"]})");
  EXPECT_EQ(rules::appointmentAdviceIdsOf(ctx, "A1"), (std::vector<std::string>{"ADV2", "ADV3"}));
  // The row without an advice matches nothing selected and is deleted too.
  EXPECT_TRUE(f.store("appointmentAdvice").isItemDeleted("AA3"));
  // No selection at all changes nothing; an empty one removes every advice.
  command("appointment", "A1", "appointment-apply-advices", "{}");
  // A missing key and an empty list differ: the first leaves both advices, the second, below,
  // clears them.
  EXPECT_EQ(rules::appointmentAdviceIdsOf(ctx, "A1").size(), 2u);
  command("appointment", "A1", "appointment-apply-advices", R"({"selectedAdviceIds": []})");
  EXPECT_TRUE(rules::appointmentAdviceIdsOf(ctx, "A1").empty());
}

TEST_F(Commands, QuotationLinesOnDeviceArticlesProposeAndCreateDevices) {
  f.load("quotation", R"([{"Id": "Q1", "QuotationNumber": "DV-7"}])");
  // Both types belong to ART1, and the candidates are expected to use DT1, so taking the first
  // match would fail.
  f.load("deviceType", R"([{"Id": "DT-OLD", "ArticleId": "ART1"},
                           {"Id": "DT1", "ArticleId": "ART1", "DeviceBrandId": "B1", "DeviceCategoryId": "CAT1"}])");
  // The existing device has order 4, from which the new ones continue.
  f.load("device", R"([{"Id": "D-EXIST", "SiteId": "S1", "Order": 4}])");
  f.load("appointment", R"([{"Id": "A1", "QuotationId": "Q1", "SiteClientId": "SC1"}])");
  // Only L1 and L2 qualify. L3 is not a piece, L4 does not come from quotation DV-7, and no device
  // type exists for the article of L5.
  f.load("appointmentLine", R"([
    {"Id": "L1", "AppointmentId": "A1", "Type": "P", "Origin": "DV-7", "ArticleId": "ART1", "Quantity": 2.7},
    {"Id": "L2", "AppointmentId": "A1", "Type": "P", "Origin": "DV-7", "ArticleId": "ART1", "Quantity": 0.4},
    {"Id": "L3", "AppointmentId": "A1", "Type": "M", "Origin": "DV-7", "ArticleId": "ART1", "Quantity": 1},
    {"Id": "L4", "AppointmentId": "A1", "Type": "P", "Origin": "OTHER", "ArticleId": "ART1", "Quantity": 1},
    {"Id": "L5", "AppointmentId": "A1", "Type": "P", "Origin": "DV-7", "ArticleId": "ART2", "Quantity": 1}
  ])");
  std::vector<rules::ParcDeviceCandidate> candidates = rules::findParcDeviceCandidates(ctx, appointment("A1"));
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0].lineId, "L1");
  EXPECT_EQ(candidates[0].deviceTypeId, "DT1");
  // Quantities are cut to whole devices, 2.7 to 2, but never below one, so 0.4 gives 1.
  EXPECT_EQ(candidates[0].quantity, 2);
  EXPECT_EQ(candidates[1].quantity, 1);
  // The devices are created from the list passed in, not from the candidates found above. The
  // unknown type is skipped without failing the rest, hence 2 created and not 3.
  const Value result = command("appointment", "A1", "appointment-create-parc-devices",
                               R"({"candidates": [{"deviceTypeId": "DT1", "quantity": 2},
                                                  {"deviceTypeId": "DT-GONE", "quantity": 1}]})");
  EXPECT_EQ(result, json(R"({"_createdCount": 2})"));
  std::vector<Value> devices = f.live("device");
  ASSERT_EQ(devices.size(), 3u);
  // The device already there comes first, so indexes 1 and 2 are the new ones, numbered 5 and 6
  // after the highest order on the site.
  EXPECT_EQ(devices[1]["Order"], 5);
  EXPECT_EQ(devices[2]["Order"], 6);
  EXPECT_EQ(devices[2]["DeviceBrandId"], "B1");
  EXPECT_EQ(devices[2]["SiteId"], "S1");
  // Candidates that are not a list are refused and create nothing.
  EXPECT_EQ(command("appointment", "A1", "appointment-create-parc-devices", R"({"candidates": "DT1"})"), json("{}"));
}

}  // namespace
}  // namespace vorlane::testing
