// An appointment's header: creation defaults, the blocked-client guard, the client's
// auto-fill with its payer, the contract and device picked, and what follows the quotation,
// technician, agency and intervention type; the billing services beneath them.
#include <gtest/gtest.h>

#include "appointments_fixture.hpp"

namespace vorlane::testing {
namespace {

// Checks what the header rules write when an appointment is created or one of its fields changes.
// A test loads records, creates or updates the appointment, then reads it back: the rules run
// inside the store's create and update, so no command is called. Choosing a client passes the
// blocking guard first and then the auto-fill, while the intervention type and contracts decide
// who pays. The later tests call the billing functions directly, the ones that work out the types
// a client and then a payer are billed for. Settings are read when a rule runs, so a test sets
// them before the change that needs them.
struct Header : AppointmentTest {
  void SetUp() override {
    AppointmentTest::SetUp();
    f.load("agency", R"([{"Id": "AG1", "DepotId": "D1"}])");
    f.load("site", R"([{"Id": "S1", "TechnicianId": "T-SITE", "SalespersonId": "SP1"}, {"Id": "S2"}])");
    // C-ANOMALY has BlockInput false, so only its anomaly can block it, and the two reasons for
    // blocking stay separate.
    f.load("client", R"([
      {"Id": "C1", "AnalyticId": "AN-C1", "CommentAboutAppointment": "Sonner deux fois", "AgencyId": "AG1"},
      {"Id": "C-BLOCKED", "BlockInput": true},
      {"Id": "C-ANOMALY", "BlockInput": false},
      {"Id": "PAYER", "AgencyId": "AG1"}
    ])");
    // The payer takes pieces on repairs and nothing else, so it is chosen or not depending on the
    // intervention type.
    f.load("siteClient", R"([
      {"Id": "SC1", "SiteId": "S1", "ClientId": "C1", "PayingClientNumber": 0},
      {"Id": "SC-PAYER", "SiteId": "S1", "ClientId": "PAYER", "PayingClientNumber": 1, "PieceRepair": true},
      {"Id": "SC-BLOCKED", "SiteId": "S2", "ClientId": "C-BLOCKED"},
      {"Id": "SC-ANOMALY", "SiteId": "S2", "ClientId": "C-ANOMALY"}
    ])");
    // Both anomalies ask to block appointments and differ in Processed: the open one stops its
    // client, the processed one lets C1 through.
    f.load("anomaly", R"([
      {"Id": "AN1", "ClientId": "C-ANOMALY", "BlockAppointment": true, "Processed": false},
      {"Id": "AN2", "ClientId": "C1", "BlockAppointment": true, "Processed": true}
    ])");
    // REPAIR bills pieces and labour, MAINT bills nothing. The analytic values are codes, looked
    // up among the analytic records when lines are updated.
    f.load("interventionType", R"([
      {"Id": "REPAIR", "Maintenance": false, "UnderContract": false, "InvoicePiece": true, "InvoiceLabour": true,
       "PieceAnalytic": "PIE", "LabourAnalytic": "MO"},
      {"Id": "MAINT", "Maintenance": true, "UnderContract": true, "InvoicePiece": false}
    ])");
  }
  // A saved appointment with every field the guard may clear filled in.
  void loadFilledAppointment() {
    // The client starts as null, so setting one in the update is a real change that sets off the
    // guard. The other fields hold values so that clearing them can be seen.
    f.load("appointment", R"([{"Id": "A1", "SiteClientId": null, "PayingClientId": "PAYER", "AnalyticId": "AN",
      "AppointmentComment": "x", "AgencyId": "AG1", "ContractId": "K", "CollectiveContractId": null,
      "TechnicianId": "T1", "InterventionTypeId": null}])");
  }
};

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
// The settings and the passed fields are JSON texts.
struct CreationCase {
  const char* name;
  const char* settings;
  const char* passed;
  const char* expected;  // the fields checked after creation
};

// Joins the loaded stores of Header with a case parameter; each case runs on a fresh fixture.
class CreationDefaults : public Header, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreationDefaults, FillTheNewAppointment) {
  // The settings must be in place before the creation, because the defaults are applied at that
  // moment and not afterwards.
  setParameters(GetParam().settings);
  const std::string id = create("appointment", GetParam().passed);
  const Value a = appointment(id);
  const Value expected = json(GetParam().expected);
  // Only the fields named in the case are compared, so a case can stay silent about the rest; the
  // key is printed on failure.
  for (auto it = expected.begin(); it != expected.end(); ++it) EXPECT_EQ(a[it.key()], *it) << it.key();
}

// With the initial date on, a passed start of 1 April at 10:00 gives way to local today at the
// morning hour, 5 March at 08:00, and the passed duration is emptied. Without a morning hour the
// start is midnight. With the setting absent the passed start stays. A creator and agency that
// were passed are kept, otherwise the signed-in user and AG1 are filled in. A setting counts as on
// both as "1" of type bit and as "true" of type boolean.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreationDefaults,
    ::testing::Values(
        CreationCase{"MorningStartOfLocalToday",
                     R"({"appointmentInitialDate": ["1", "bit"], "scheduleStartMorning": ["08:00", "time"],
                         "confirmedAppointment": ["1", "bit"], "appointmentStatus": ["ST1", "uniqueidentifier"],
                         "timeSlot": ["TS1", "uniqueidentifier"]})",
                     R"({"StartDatetime": "2026-04-01T10:00:00", "Duration": "01:00:00"})",
                     R"({"StartDatetime": "2026-03-05T08:00:00", "Duration": null, "Confirmed": true,
                         "AppointmentStateId": "ST1", "InputDatetime": "2026-03-05T00:30:00",
                         "CreatorUserId": "u1", "TimeSlotId": "TS1", "AgencyId": "AG1"})"},
        CreationCase{"MidnightWithoutMorningHour", R"({"appointmentInitialDate": ["true", "boolean"]})", "{}",
                     R"({"StartDatetime": "2026-03-05T00:00:00", "Confirmed": false, "TimeSlotId": null})"},
        CreationCase{"NoInitialDateKeepsThePassedStart", "{}",
                     R"({"StartDatetime": "2026-04-01T10:00:00", "CreatorUserId": "u9", "AgencyId": "AG9"})",
                     R"({"StartDatetime": "2026-04-01T10:00:00", "CreatorUserId": "u9", "AgencyId": "AG9",
                         "AppointmentStateId": null})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The siteClient member is the whole update as JSON, not just an id.
struct GuardCase {
  const char* name;
  const char* siteClient;
  const char* expected;
};

class BlockedClientGuard : public Header, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(BlockedClientGuard, ClearsWhatTheBlockAsks) {
  loadFilledAppointment();
  // The guard runs inside this update, so the appointment read next already shows what it cleared.
  update("appointment", "A1", GetParam().siteClient);
  const Value a = appointment("A1");
  const Value expected = json(GetParam().expected);
  for (auto it = expected.begin(); it != expected.end(); ++it) EXPECT_EQ(a[it.key()], *it) << it.key();
}

// The two kinds of block clear different amounts. BlockInput empties the client and payer and
// leaves the technician, contract and agency, while an open anomaly empties the contract, agency,
// technician, comment and analytic as well. The last case is the counterpart: the client stays,
// its comment replaces "x", and the old contract K is dropped with the change of client.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockedClientGuard,
    ::testing::Values(
        // The auto-fill then runs on the emptied client: only the payer goes with it.
        GuardCase{"BlockedInputClearsTheClientAndPayer", R"({"SiteClientId": "SC-BLOCKED"})",
                  R"({"SiteClientId": null, "PayingClientId": null, "AnalyticId": "AN", "AppointmentComment": "x",
                      "AgencyId": "AG1", "ContractId": "K", "TechnicianId": "T1"})"},
        GuardCase{"UntreatedAnomalyClearsEightFields", R"({"SiteClientId": "SC-ANOMALY"})",
                  R"({"SiteClientId": null, "PayingClientId": null, "AnalyticId": null, "AppointmentComment": null,
                      "AgencyId": null, "ContractId": null, "CollectiveContractId": null, "TechnicianId": null})"},
        // A processed anomaly blocks nothing.
        GuardCase{"TreatedAnomalyLetsTheClientThrough", R"({"SiteClientId": "SC1"})",
                  R"({"SiteClientId": "SC1", "AppointmentComment": "Sonner deux fois", "ContractId": null})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Header, ChoosingTheClientFillsTheHeaderAndTheFirstPayer) {
  // Needed for the analytic id expected below.
  setParameters(R"({"analyticsInitialization": ["1", "bit"]})");
  // The type is given at creation, so the payer can be decided as soon as the client is chosen.
  const std::string id = create("appointment", R"({"InterventionTypeId": "REPAIR"})");
  update("appointment", id, R"({"SiteClientId": "SC1"})");
  const Value a = appointment(id);
  EXPECT_EQ(a["AnalyticId"], "AN-C1");
  EXPECT_EQ(a["AppointmentComment"], "Sonner deux fois");
  EXPECT_EQ(a["AgencyId"], "AG1");
  // The technician comes from the site, whereas the analytic id and the comment come from the
  // client.
  EXPECT_EQ(a["TechnicianId"], "T-SITE");
  // The payer pays pieces on repairs and the repair type bills pieces.
  EXPECT_EQ(a["PayingClientId"], "PAYER");
}

TEST_F(Header, APayerBilledForNothingIsNotChosenUnlessTheCompanyAsks) {
  // The client is already set, so in this test it is the change of type that decides the payer
  // again.
  f.load("appointment", R"([{"Id": "A1", "SiteClientId": "SC1", "InterventionTypeId": null}])");
  // MAINT bills no pieces and the payer takes nothing on maintenance, so there is nothing to bill
  // it for.
  update("appointment", "A1", R"({"InterventionTypeId": "MAINT"})");
  EXPECT_EQ(appointment("A1")["PayingClientId"], nullptr);
  setParameters(R"({"nonInvoicedworkOrderPayer": ["1", "bit"]})");
  // Going through REPAIR makes the next update to MAINT a real change; writing MAINT over MAINT
  // would not be one.
  update("appointment", "A1", R"({"InterventionTypeId": "REPAIR"})");
  update("appointment", "A1", R"({"InterventionTypeId": "MAINT"})");
  EXPECT_EQ(appointment("A1")["PayingClientId"], "PAYER");
}

TEST_F(Header, ACollectiveContractUnderTotalGuaranteeAddressesTheWorkOrderToTheClient) {
  // Total guarantee leaves the client nothing to be billed for, and a payer can only be billed for
  // types the client is billed for.
  f.load("collectiveContract", R"([{"Id": "CC-TG", "TotalGuarantee": true}])");
  // Starts with the payer filled in and a type that would normally bill it, so the null below
  // comes from the contract.
  f.load("appointment", R"([{"Id": "A1", "SiteClientId": "SC1", "InterventionTypeId": "REPAIR",
                             "CollectiveContractId": null, "PayingClientId": "PAYER"}])");
  update("appointment", "A1", R"({"CollectiveContractId": "CC-TG"})");
  EXPECT_EQ(appointment("A1")["PayingClientId"], nullptr);
  setParameters(R"({"nonInvoicedworkOrderPayer": ["1", "bit"]})");
  // The collective contract is taken off and put back so that the rule runs again, now under the
  // new setting.
  update("appointment", "A1", R"({"CollectiveContractId": null})");
  update("appointment", "A1", R"({"CollectiveContractId": "CC-TG"})");
  EXPECT_EQ(appointment("A1")["PayingClientId"], "PAYER");
}

// Client C1 has agency AG1, which a new appointment would show; on a saved one the agency already
// there is kept.
TEST_F(Header, ASavedAppointmentKeepsItsAgencyWhenTheClientChanges) {
  f.load("appointment", R"([{"Id": "A1", "AgencyId": "AG-OTHER", "SiteClientId": null}])");
  update("appointment", "A1", R"({"SiteClientId": "SC1"})");
  EXPECT_EQ(appointment("A1")["AgencyId"], "AG-OTHER");
}

TEST_F(Header, UnderContractPicksTheSmallestActiveContractNumberAsText) {
  // As text "C-02" comes before "C-10" and "C-10" before "C-9"; by number 9 would come before 10.
  // "C-01" would be first but is inactive.
  f.load("contract", R"([
    {"Id": "K-OLD", "SiteClientId": "SC1", "Active": false, "ContractNumber": "C-01"},
    {"Id": "K-10", "SiteClientId": "SC1", "Active": true, "ContractNumber": "C-10"},
    {"Id": "K-9", "SiteClientId": "SC1", "Active": true, "ContractNumber": "C-9"},
    {"Id": "K-02", "SiteClientId": "SC1", "Active": true, "ContractNumber": "C-02"}
  ])");
  // One device for K-02 and two for K-10, to show both outcomes of the device choice.
  f.load("device", R"([{"Id": "DV1", "ContractId": "K-02"}, {"Id": "DV2", "ContractId": "K-10"},
                       {"Id": "DV3", "ContractId": "K-10"}])");
  // Turns on the setting under which the contract's device is expected to be filled in.
  setParameters(R"({"mandatoryDeviceAppointment": ["1", "bit"]})");
  f.load("appointment", R"([{"Id": "A1", "SiteClientId": "SC1", "UnderContract": false, "ContractId": null,
                             "CollectiveContractId": null}])");
  // The flag goes from false to true; that change sets off the search for a contract, which in
  // turn sets off the choice of device.
  update("appointment", "A1", R"({"UnderContract": true})");
  EXPECT_EQ(appointment("A1")["ContractId"], "K-02");
  // The only device of the contract; with two devices none is chosen.
  EXPECT_EQ(appointment("A1")["DeviceId"], "DV1");
  // The device is emptied in the same update, so DV1 cannot simply remain and a null afterwards
  // means that none was picked.
  update("appointment", "A1", R"({"DeviceId": null, "ContractId": "K-10"})");
  EXPECT_EQ(appointment("A1")["DeviceId"], nullptr);
}

TEST_F(Header, WithoutActiveContractTheFirstCollectiveContractInUseIsChosen) {
  // The obsolete contract is listed first, so taking the first one without looking at the flag
  // would fail.
  f.load("collectiveContract", R"([{"Id": "CC-OBS", "Obsolete": true}, {"Id": "CC1", "Obsolete": false}])");
  // The client's links are tried in order: R0 points to a contract that does not exist, R1 to an
  // obsolete one, and R2 gives the result. A dangling link is passed over and does not end the
  // search.
  f.load("collectiveContractClient", R"([{"Id": "R0", "ClientId": "C1", "CollectiveContractId": "CC-MISSING"},
    {"Id": "R1", "ClientId": "C1", "CollectiveContractId": "CC-OBS"},
    {"Id": "R2", "ClientId": "C1", "CollectiveContractId": "CC1"}])");
  f.load("appointment", R"([{"Id": "A1", "SiteClientId": "SC1", "UnderContract": false}])");
  update("appointment", "A1", R"({"UnderContract": true})");
  EXPECT_EQ(appointment("A1")["CollectiveContractId"], "CC1");
  // No individual contract is loaded, and the collective one goes into its own field.
  EXPECT_EQ(appointment("A1")["ContractId"], nullptr);
}

TEST_F(Header, QuotationTechnicianAndAgencyCarryTheirLinkedFields) {
  f.load("quotation", R"([{"Id": "Q1", "SalespersonId": "SP9", "ConstructionSiteId": "CS1"},
                          {"Id": "Q2", "SalespersonId": null, "ConstructionSiteId": null}])");
  f.load("technician", R"([{"Id": "T1", "VehicleId": "V1"}])");
  // The vehicle and depot start with old values, so the test can tell a replaced field from an
  // untouched one.
  f.load("appointment", R"([{"Id": "A1", "SalespersonId": null, "ConstructionSiteId": null, "VehicleId": "V0",
                             "DepotId": "D0"}])");
  // Three fields change in one update and each brings its own linked values: the quotation the
  // salesperson and construction site, the technician the vehicle, the agency the depot.
  update("appointment", "A1", R"({"QuotationId": "Q1", "TechnicianId": "T1", "AgencyId": "AG1"})");
  Value a = appointment("A1");
  EXPECT_EQ(a["SalespersonId"], "SP9");
  EXPECT_EQ(a["ConstructionSiteId"], "CS1");
  EXPECT_EQ(a["VehicleId"], "V1");
  EXPECT_EQ(a["DepotId"], "D1");
  // A quotation without construction site leaves it; an unknown agency leaves the depot.
  update("appointment", "A1", R"({"QuotationId": "Q2", "TechnicianId": "T-UNKNOWN", "AgencyId": "AG-UNKNOWN"})");
  a = appointment("A1");
  // The linked fields are not treated alike when the source has nothing. The salesperson and
  // vehicle are emptied, while the construction site and depot keep their last value.
  EXPECT_EQ(a["SalespersonId"], nullptr);
  EXPECT_EQ(a["ConstructionSiteId"], "CS1");
  EXPECT_EQ(a["VehicleId"], nullptr);
  EXPECT_EQ(a["DepotId"], "D1");
}

TEST_F(Header, TheInterventionTypeSetsTheFlagsAndReanalysesTheLines) {
  // The type stores the code PIE but the lines store ids, so the code has to be resolved to
  // AN-PIE.
  f.load("analytic", R"([{"Id": "AN-PIE", "Code": "PIE"}, {"Id": "AN-MO", "Code": "MO"}])");
  f.load("appointment", R"([{"Id": "A1", "AnalyticId": "AN-OWN", "InterventionTypeId": null}])");
  // One line for each outcome: an empty P, an M with an old value, an E and a C, plus a line of
  // another appointment.
  f.load("appointmentLine", R"([
    {"Id": "L-P", "AppointmentId": "A1", "Type": "P", "AnalyticId": null},
    {"Id": "L-M", "AppointmentId": "A1", "Type": "M", "AnalyticId": "OLD"},
    {"Id": "L-E", "AppointmentId": "A1", "Type": "E", "AnalyticId": "KEEP"},
    {"Id": "L-C", "AppointmentId": "A1", "Type": "C", "AnalyticId": null},
    {"Id": "L-OTHER", "AppointmentId": "A2", "Type": "P", "AnalyticId": null}
  ])");
  update("appointment", "A1", R"({"InterventionTypeId": "REPAIR"})");
  EXPECT_EQ(appointment("A1")["MaintenanceVisit"], false);
  EXPECT_EQ(get("appointmentLine", "L-P")["AnalyticId"], "AN-PIE");
  // An existing value is overwritten, not only an empty one filled.
  EXPECT_EQ(get("appointmentLine", "L-M")["AnalyticId"], "AN-MO");
  // The E line keeps its own analytic id.
  EXPECT_EQ(get("appointmentLine", "L-E")["AnalyticId"], "KEEP");
  // A comment line takes the appointment's own analytic id instead of one from the type.
  EXPECT_EQ(get("appointmentLine", "L-C")["AnalyticId"], "AN-OWN");
  EXPECT_EQ(get("appointmentLine", "L-OTHER")["AnalyticId"], nullptr);
  // MAINT has both flags true while REPAIR has both false, so the values below can only come from
  // this second change.
  update("appointment", "A1", R"({"InterventionTypeId": "MAINT"})");
  EXPECT_EQ(appointment("A1")["MaintenanceVisit"], true);
  EXPECT_EQ(appointment("A1")["UnderContract"], true);
}

// ---- The billing services.

struct ClientTypesCase {
  // The type and contract are JSON texts where "null" stands for none; the collective contract is
  // a plain id where an empty text stands for none.
  const char* type;
  const char* contract;
  const char* collective;
  const char* expected;
};

// Needs the stores of Header, because guarantees are looked up by contract type and by collective
// contract id.
class ClientTypes : public Header, public ::testing::WithParamInterface<ClientTypesCase> {};

TEST_P(ClientTypes, FollowTheTypeUnlessATotalGuaranteeCovers) {
  // A contract carries only the id of its type, and the guarantee is read from that type's record.
  f.load("contractType", R"([{"Id": "TG", "TotalGuarantee": true}, {"Id": "NG", "TotalGuarantee": false}])");
  f.load("collectiveContract", R"([{"Id": "CC-TG", "TotalGuarantee": true}, {"Id": "CC", "TotalGuarantee": false}])");
  // Kept in named values because the call below takes pointers to them.
  const Value type = json(GetParam().type);
  const Value contract = json(GetParam().contract);
  EXPECT_EQ(rules::billableTypesForClient(ctx, type.is_null() ? nullptr : &type,
                                          contract.is_null() ? nullptr : &contract, GetParam().collective),
            GetParam().expected);
}

// Letters come out in the order P, M, D whatever the order of the keys: travel before pieces still
// gives "PD". A contract under total guarantee empties the result only when the type is under
// contract; with UnderContract false "P" stays. A collective contract under total guarantee needs
// no such flag, and an unknown collective id covers nothing, so "M" stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientTypes,
    ::testing::Values(
        ClientTypesCase{"null", "null", "", ""},
        ClientTypesCase{R"({"InvoicePiece": true, "InvoiceLabour": true, "InvoiceTravel": true})", "null", "", "PMD"},
        ClientTypesCase{R"({"InvoiceTravel": true, "InvoicePiece": true})", "null", "", "PD"},
        ClientTypesCase{R"({"InvoicePiece": true, "UnderContract": true})", R"({"ContractTypeId": "TG"})", "", ""},
        ClientTypesCase{R"({"InvoicePiece": true, "UnderContract": false})", R"({"ContractTypeId": "TG"})", "", "P"},
        ClientTypesCase{R"({"InvoicePiece": true, "UnderContract": true})", R"({"ContractTypeId": "NG"})", "", "P"},
        // The collective contract decides, even over a contract under total guarantee.
        ClientTypesCase{R"({"InvoicePiece": true, "UnderContract": true})", R"({"ContractTypeId": "TG"})", "CC", "P"},
        ClientTypesCase{R"({"InvoiceLabour": true})", "null", "CC-TG", ""},
        ClientTypesCase{R"({"InvoiceLabour": true})", "null", "CC-UNKNOWN", "M"}));

// The clientTypes member is the result the client's function would give, passed in as letters;
// contractPayer is the client id of whoever pays the contract.
struct PayerTypesCase {
  const char* payer;
  const char* type;
  const char* clientTypes;
  const char* contractPayer;
  const char* expected;
};

// Uses no fixture: the function works on its arguments alone and reads no store.
class PayerTypes : public ::testing::TestWithParam<PayerTypesCase> {};

TEST_P(PayerTypes, FollowTheMatrixOfTheVisitKind) {
  const Value payer = json(GetParam().payer);
  const Value type = json(GetParam().type);
  EXPECT_EQ(rules::billableTypesForPayer(payer.is_null() ? nullptr : &payer, type.is_null() ? nullptr : &type,
                                         GetParam().clientTypes, GetParam().contractPayer),
            GetParam().expected);
}

// One entry is false, LabourRepair, so the same payer gives different letters for a maintenance
// visit and for a repair.
constexpr const char* kFullMatrix =
    R"({"ClientId": "P1", "PieceMaintenance": true, "LabourMaintenance": true, "TravelMaintenance": true,
        "PieceRepair": true, "LabourRepair": false, "TravelRepair": true})";

// The payer's letters are limited to the client's: "MD" stays "MD" although the payer also takes
// pieces. E is added in front when the payer is the contract's payer on maintenance, giving
// "EPMD"; payer P1 with contract payer P2 gets none. On a repair the labour entry is off, so "PMD"
// becomes "PD" and no E is added. An empty client list gives nothing, not even E, and so do a type
// marked as not chargeable, a missing payer and a missing type.
INSTANTIATE_TEST_SUITE_P(
    Cases, PayerTypes,
    ::testing::Values(PayerTypesCase{kFullMatrix, R"({"Maintenance": true})", "PMD", "P1", "EPMD"},
                      PayerTypesCase{kFullMatrix, R"({"Maintenance": true})", "MD", "P2", "MD"},
                      PayerTypesCase{kFullMatrix, R"({"Maintenance": false})", "PMD", "P1", "PD"},
                      PayerTypesCase{kFullMatrix, R"({"Maintenance": true})", "", "P1", ""},
                      PayerTypesCase{kFullMatrix, R"({"Maintenance": true, "NotChargeablepayingClient": true})", "PMD",
                                     "P1", ""},
                      PayerTypesCase{"null", R"({"Maintenance": true})", "PMD", "P1", ""},
                      PayerTypesCase{kFullMatrix, "null", "PMD", "P1", ""}));

TEST_F(Header, PayersOfASiteComeByRank) {
  // Loaded in the wrong order, so the result has to be sorted by rank and not by insertion. The
  // row of S2 has rank 1 and would show if the site were ignored.
  f.load("siteClient", R"([{"Id": "SC-P3", "SiteId": "S1", "ClientId": "X3", "PayingClientNumber": 3},
                           {"Id": "SC-P2", "SiteId": "S1", "ClientId": "X2", "PayingClientNumber": 2},
                           {"Id": "SC-S2", "SiteId": "S2", "ClientId": "X9", "PayingClientNumber": 1}])");
  std::vector<std::string> ids;
  for (const Value& row : rules::payerLinksOf(ctx, "S1")) ids.push_back(row["Id"].get<std::string>());
  // SC-PAYER comes from the set-up with rank 1. SC1 is on the same site but has rank 0, so it is
  // the client and not a payer.
  EXPECT_EQ(ids, (std::vector<std::string>{"SC-PAYER", "SC-P2", "SC-P3"}));
  EXPECT_TRUE(rules::payerLinksOf(ctx, "").empty());
}

TEST_F(Header, LineTypesBillableForAType) {
  // Labour is off while pieces and travel are on, so M has to differ from P and D.
  const Value type = json(R"({"InvoicePiece": true, "InvoiceLabour": false, "InvoiceTravel": true})");
  for (auto [lineType, expected] : std::vector<std::pair<const char*, bool>>{
           {"P", true}, {"O", true}, {"M", false}, {"D", true}, {"E", true}, {"C", false}, {"", false}})
    EXPECT_EQ(rules::isLineTypeBillableForInterventionType(lineType, &type), expected) << lineType;
  // E is billable above for a type with no flag of its own for it, but without a type nothing is.
  EXPECT_FALSE(rules::isLineTypeBillableForInterventionType("E", nullptr));
}

TEST_F(Header, AClientIsCoveredByAPayersCollectiveInUse) {
  // Two separate groups: CC1 is in use and paid by PAYER, CC2 is obsolete and paid by OTHER.
  f.load("collectiveContract", R"([{"Id": "CC1", "PayingClientId": "PAYER", "Obsolete": false},
                                   {"Id": "CC2", "PayingClientId": "OTHER", "Obsolete": true}])");
  f.load("collectiveContractClient", R"([{"Id": "R1", "ClientId": "C1", "CollectiveContractId": "CC1"},
                                         {"Id": "R2", "ClientId": "C2", "CollectiveContractId": "CC2"}])");
  EXPECT_TRUE(rules::clientCoveredByPayerCollective(ctx, "C1", "PAYER"));
  // C1 is covered, but by another payer's contract, so the payer has to match too.
  EXPECT_FALSE(rules::clientCoveredByPayerCollective(ctx, "C1", "OTHER"));
  // Client and payer both match CC2 here; only its being obsolete makes the answer false.
  EXPECT_FALSE(rules::clientCoveredByPayerCollective(ctx, "C2", "OTHER"));
}

// Calls the check directly and reads its reason, which the guard tests see only through the fields
// cleared. A client with BlockInput gives one reason, an open anomaly the other.
TEST_F(Header, BlockedClientCheck) {
  EXPECT_EQ(rules::checkAppointmentClientBlocked(ctx, "SC-BLOCKED").reason, "blocked-input");
  EXPECT_EQ(rules::checkAppointmentClientBlocked(ctx, "SC-ANOMALY").reason, "untreated-anomaly");
  EXPECT_FALSE(rules::checkAppointmentClientBlocked(ctx, "SC1").blocked);
  // An id that is not in the store counts as not blocked, and so does the empty id below; the
  // check blocks only on a record it has found.
  EXPECT_FALSE(rules::checkAppointmentClientBlocked(ctx, "SC-UNKNOWN").blocked);
  EXPECT_FALSE(rules::checkAppointmentClientBlocked(ctx, "").blocked);
}

}  // namespace
}  // namespace vorlane::testing
