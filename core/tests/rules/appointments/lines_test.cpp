// Appointment lines: the price chain of a typed price, billing exclusivity between the
// client's flag and the payer links, what choosing an article writes, the totals from the
// lines, and the commands that add lines from the contract, the installed base, the
// planning, a quotation and stock movements.
#include <gtest/gtest.h>

#include <tuple>

#include "appointments_fixture.hpp"
#include "vorlane/rules/device_labels.hpp"

namespace vorlane::testing {
namespace {

// Drives the appointment rules through the fixture's store: a test loads records, triggers the
// rules by an update, a create, a deletion mark or a command, then reads the stored records back
// and compares them. SetUp gives the fixture's tests one appointment, A1, whose site client leads
// to a client and its VAT rate, so prices, billing flags and totals have something to resolve
// against. linesOf and linksOf then collect the lines of an appointment and the payer links of a
// line. The device label test at the end stands apart: it calls the label functions directly, with
// no fixture.
struct LinesTest : AppointmentTest {
  void SetUp() override {
    AppointmentTest::SetUp();
    f.load("vat", R"([{"Id":"V20","Vat1":20},{"Id":"V10","Vat1":10}])");
    f.load("appointment", R"([{"Id":"A1","SiteClientId":"SC1","InterventionTypeId":"IT1"}])");
    f.load("siteClient", R"([{"Id":"SC1","SiteId":"S1","ClientId":"CL1"}])");
    f.load("client", R"([{"Id":"CL1","VatId":"V20"}])");
    f.load("interventionType", R"([{"Id":"IT1","InvoicePiece":true,"InvoiceLabour":true,"InvoiceTravel":true}])");
  }
  // Keeps the order in which live gives the records, and tests index the result, so that order is
  // part of what they check. A line marked for deletion is absent from it.
  std::vector<Value> linesOf(std::string_view appointmentId) {
    std::vector<Value> out;
    for (const Value& l : f.live("appointmentLine"))
      if (l["AppointmentId"] == appointmentId) out.push_back(l);
    return out;
  }
  std::vector<Value> linksOf(std::string_view lineId) {
    std::vector<Value> out;
    for (const Value& l : f.live("invoicePayingClient"))
      if (l["AppointmentLineId"] == lineId) out.push_back(l);
    return out;
  }
};

// One priced line, the edit made to it, and the four values expected afterwards. Setting both net
// and amount to 0 means the net price is not compared, only the total.
struct PriceCase {
  const char* line;
  const char* edit;
  double sale, net, amount, discount;
};

// The first row keeps the margin ratio: 100 / 50 = 2, so a cost of 60 gives a sale price of 120, a
// net of 108 after 10 %, and 216 for two. With an old cost of 0 there is no ratio to keep, and the
// sale price becomes the new cost, 40. A typed net of 75 on a sale price of 100 is turned into a
// discount of 25; on a sale price of 0 the discount stays at 0.
TEST_F(LinesTest, TypedPricesMoveTheChainAndANewCostKeepsTheMargin) {
  const std::vector<PriceCase> cases = {
      {R"({"UnitSalePrice":100,"CostPrice":50,"Discount":10,"Quantity":2})", R"({"CostPrice":60})", 120, 108, 216, 10},
      {R"({"UnitSalePrice":100,"CostPrice":0,"Discount":10,"Quantity":2})", R"({"CostPrice":40})", 40, 36, 72, 10},
      {R"({"UnitSalePrice":100,"CostPrice":50,"Discount":0,"Quantity":3})", R"({"UnitNetPrice":75})", 100, 75, 225, 25},
      {R"({"UnitSalePrice":0,"CostPrice":0,"Discount":0,"Quantity":3})", R"({"UnitNetPrice":75})", 0, 75, 225, 0},
      {R"({"UnitSalePrice":80,"CostPrice":50,"Discount":0,"Quantity":1})", R"({"Quantity":4})", 80, 0, 0, 0},
  };
  int n = 0;
  for (const PriceCase& c : cases) {
    // The cases share appointment A1 and one store, so each takes its own line id, L1 to L5.
    const std::string id = "L" + std::to_string(++n);
    Value line = json(c.line);
    line["Id"] = id;
    line["AppointmentId"] = "A1";
    line["Type"] = "P";
    line["Invoice"] = true;
    f.load("appointmentLine", ("[" + line.dump() + "]").c_str());
    update("appointmentLine", id, c.edit);
    const Value after = get("appointmentLine", id);
    SCOPED_TRACE(c.edit);
    EXPECT_EQ(after["UnitSalePrice"], c.sale);
    EXPECT_EQ(after["Discount"], c.discount);
    if (c.net != 0 || c.amount != 0) {
      EXPECT_EQ(after["UnitNetPrice"], c.net);
      EXPECT_EQ(after["TotalAmount"], c.amount);
    } else {
      // The loaded line has a sale price of 80 but no UnitNetPrice, and changing the quantity to 4
      // does not derive one from the sale price. The total is therefore 4 × 0, not 320.
      EXPECT_EQ(after["TotalAmount"], 0) << "a quantity alone multiplies the net price it finds";
    }
  }
}

TEST_F(LinesTest, APricedLineIsBilledToTheClientOrToOnePayerButACommentKeepsEveryLink) {
  f.load("appointmentLine", R"([{"Id":"L1","AppointmentId":"A1","Type":"P","Invoice":true,"TotalAmount":10},
                                {"Id":"LC","AppointmentId":"A1","Type":"C","Invoice":true}])");
  const std::string first = create("invoicePayingClient", R"({"AppointmentLineId":"L1","PayingClientId":"P1"})");
  EXPECT_EQ(get("appointmentLine", "L1")["Invoice"], false);
  // A second payer takes the place of the first on a priced line instead of being added to it, so
  // the one link left must be the newer.
  const std::string second = create("invoicePayingClient", R"({"AppointmentLineId":"L1","PayingClientId":"P2"})");
  ASSERT_EQ(linksOf("L1").size(), 1u);
  EXPECT_EQ(linksOf("L1")[0]["Id"], second);
  EXPECT_TRUE(f.store("invoicePayingClient").isItemDeleted(first) || !f.store("invoicePayingClient").getById(first))
      << "an unsaved link goes at once";
  // The exclusivity works in the other direction too: billing the client again removes the payer
  // link, where creating a link had cleared the client flag.
  update("appointmentLine", "L1", R"({"Invoice":true})");
  EXPECT_TRUE(linksOf("L1").empty());

  // Type C lines are exempt from both halves of the rule: two links live side by side, and Invoice
  // stays true beside them.
  create("invoicePayingClient", R"({"AppointmentLineId":"LC","PayingClientId":"P1"})");
  create("invoicePayingClient", R"({"AppointmentLineId":"LC","PayingClientId":"P2"})");
  EXPECT_EQ(linksOf("LC").size(), 2u);
  EXPECT_EQ(get("appointmentLine", "LC")["Invoice"], true);
}

// The VAT is 100 × 20 % + 50 × 10 % = 25. The 999 line has neither the Invoice flag nor a payer
// link, so it stays out of the totals until it gets a link.
TEST_F(LinesTest, TotalsCountTheBilledLinesAndKeepOneRateRowPerVat) {
  create("appointmentLine", R"({"AppointmentId":"A1","Type":"P","TotalAmount":100,"VatId":"V20","Invoice":true})");
  create("appointmentLine", R"({"AppointmentId":"A1","Type":"M","TotalAmount":50,"VatId":"V10","Invoice":true})");
  const std::string unbilled =
      create("appointmentLine", R"({"AppointmentId":"A1","Type":"P","TotalAmount":999,"VatId":"V20"})");
  const Value a = appointment("A1");
  EXPECT_EQ(a["TotalAmountWithoutTax"], 150);
  EXPECT_EQ(a["Vat"], 25);
  EXPECT_EQ(a["TotalAmountIncludingTax"], 175);
  EXPECT_EQ(a["ClientInvoicing"], true);
  std::vector<std::pair<double, double>> rows;
  for (const Value& r : f.live("rateAmount"))
    rows.emplace_back(r["TotalAmountExcludingTax"].get<double>(), r["TotalAmountIncludingTax"].get<double>());
  // Sorting makes the comparison independent of the order in which the rate rows were created.
  // Each pair is the amount without and with tax: 50 at 10 % gives 55, 100 at 20 % gives 120.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::pair<double, double>>{{50, 55}, {100, 120}}));

  // Billed to a payer, the line counts and the payer's row is switched on, then off.
  const std::string link = create("invoicePayingClient",
                                  ("{\"AppointmentLineId\":\"" + unbilled + "\",\"PayingClientId\":\"P1\"}").c_str());
  // A payer link makes a line count just as the client flag does: 150 + 999 = 1149.
  EXPECT_EQ(appointment("A1")["TotalAmountWithoutTax"], 1149);
  ASSERT_EQ(f.live("payingClientIntervention").size(), 1u);
  EXPECT_EQ(f.live("payingClientIntervention")[0]["Invoicing"], true);
  // Removing the last line billed to P1 does not remove the payer's row. The row stays live with
  // Invoicing false, and the total falls back to 150.
  ASSERT_TRUE(f.store("appointmentLine").markForDeletion(unbilled).ok());
  ASSERT_EQ(f.live("payingClientIntervention").size(), 1u);
  EXPECT_EQ(f.live("payingClientIntervention")[0]["Invoicing"], false);
  EXPECT_EQ(appointment("A1")["TotalAmountWithoutTax"], 150);
  (void)link;
}

// The discount goes down and the prices come up. The component arrives with 10 % but takes the 20
// % of its works line, so its net goes from 90 to 80, and its own VAT is cleared. The works line
// then takes the component's sale price of 100 and nets 80 with its own discount.
TEST_F(LinesTest, AWorksLineGivesItsDiscountToItsComponentsAndTakesTheirPrices) {
  f.load("appointmentLine",
         R"([{"Id":"W","AppointmentId":"A1","Type":"O","Discount":20,"Quantity":1,"Invoice":true,"VatId":"V20"}])");
  const std::string c = create("appointmentLine", R"({"AppointmentId":"A1","ParentId":"W","Level":1,"Type":"P",
      "UnitSalePrice":100,"Discount":10,"UnitNetPrice":90,"Quantity":1,"TotalAmount":90,"VatId":"V20"})");
  const Value component = get("appointmentLine", c);
  EXPECT_EQ(component["Discount"], 20);
  EXPECT_EQ(component["UnitNetPrice"], 80);
  EXPECT_EQ(component["TotalAmount"], 80);
  EXPECT_TRUE(component["VatId"].is_null());
  const Value works = get("appointmentLine", "W");
  EXPECT_EQ(works["UnitSalePrice"], 100);
  EXPECT_EQ(works["Discount"], 20);
  EXPECT_EQ(works["UnitNetPrice"], 80);
  // The total is 80 and not 160: the component's amount is already in its works line and must not
  // be counted a second time.
  EXPECT_EQ(appointment("A1")["TotalAmountWithoutTax"], 80);
}

TEST_F(LinesTest, ChoosingAnArticleWritesItsPricesKeepsTheEcoAmountAndReplacesWorksComponents) {
  f.load("article", R"([{"Id":"ART-W","Type":"O","Label":"Pose","CostPrice":30,"SaleUnitPrice":60},
                        {"Id":"ART-P","Type":"P","Label":"Joint","Comment":"Ø 15","CostPrice":2,"SaleUnitPrice":5}])");
  // The two components are stored in the reverse of their Order, so the expected labels, Tube then
  // Joint, show that Order decides the sequence.
  f.load("componentArticle", R"([{"Id":"CA2","MainArticleId":"ART-W","ComponentId":"ART-P","Order":2,"Quantity":2,
                                  "SalePrice":5,"SaleAmount":10,"CostPrice":2,"Label":"Joint"},
                                 {"Id":"CA1","MainArticleId":"ART-W","ComponentId":"ART-P","Order":1,"Quantity":1,
                                  "SalePrice":40,"SaleAmount":40,"CostPrice":20,"Label":"Tube","Type":"M"}])");
  f.load("clientDiscount", R"([{"Id":"CD","ClientId":"CL1","Discount":5}])");
  f.load("appointmentLine", R"([{"Id":"L","AppointmentId":"A1","Type":"P","Quantity":1,"EcoParticipationAmount":1.5}])");
  update("appointmentLine", "L", R"({"ArticleId":"ART-W"})");
  const Value line = get("appointmentLine", "L");
  // The line was loaded as type P; choosing the article gives it the article's type, O, and this
  // type is what brings in the components.
  EXPECT_EQ(line["Type"], "O");
  EXPECT_EQ(line["EcoParticipationAmount"], 1.5);
  EXPECT_EQ(line["Invoice"], true);
  std::vector<std::string> labels;
  for (const Value& l : linesOf("A1"))
    if (l["ParentId"] == "L") labels.push_back(l["Label"].get<std::string>());
  EXPECT_EQ(labels, (std::vector<std::string>{"Tube", "Joint"}));
  // The works line takes the sum of its components, with their discount.
  EXPECT_EQ(get("appointmentLine", "L")["UnitSalePrice"], 50);

  // Changing to a piece must undo the works choice: the type O components go, and the prices come
  // from the new article. Its label is joined with its comment, and the client's 5 % discount
  // turns 5 into 4.75.
  update("appointmentLine", "L", R"({"ArticleId":"ART-P"})");
  const Value piece = get("appointmentLine", "L");
  EXPECT_EQ(piece["Label"], "Joint Ø 15");
  EXPECT_EQ(piece["UnitSalePrice"], 5);
  EXPECT_EQ(piece["Discount"], 5);
  EXPECT_EQ(piece["UnitNetPrice"], 4.75);
  for (const Value& l : linesOf("A1")) EXPECT_NE(l["ParentId"], "L") << "old components are marked for deletion";
}

TEST_F(LinesTest, AnArticleAPayerTakesIsBilledToThatPayerAloneWhateverTheLineWasBefore) {
  f.load("article", R"([{"Id":"ART","Type":"P","Label":"Joint","SaleUnitPrice":5}])");
  // This payer is tied to the appointment by the site, S1, which SC1 also has. PayingClientNumber
  // and PieceRepair mark it as the one taking a type P article.
  f.load("siteClient", R"([{"Id":"SP1","SiteId":"S1","ClientId":"PAYER","PayingClientNumber":1,"PieceRepair":true}])");
  f.load("appointmentLine", R"([{"Id":"L0","AppointmentId":"A1","Type":"P","Quantity":1,"Invoice":false},
                                {"Id":"L1","AppointmentId":"A1","Type":"P","Quantity":1,"Invoice":true}])");
  // L0 starts unbilled and L1 billed to the client. Both must end alike, so the earlier flag can
  // neither keep the client billed nor stop the link from being made.
  for (const char* id : {"L0", "L1"}) {
    SCOPED_TRACE(id);
    update("appointmentLine", id, R"({"ArticleId":"ART"})");
    EXPECT_EQ(get("appointmentLine", id)["Invoice"], false);
    ASSERT_EQ(linksOf(id).size(), 1u);
    EXPECT_EQ(linksOf(id)[0]["PayingClientId"], "PAYER");
  }
  // Two lines billed to the same payer share one payer row. As neither line is billed to the
  // client, ClientInvoicing is false as well.
  ASSERT_EQ(f.live("payingClientIntervention").size(), 1u);
  EXPECT_EQ(appointment("A1")["ClientInvoicing"], false);
}

TEST_F(LinesTest, ParkLinesGroupDevicesWithoutActiveContractUnderSeparators) {
  f.load("appointment", R"([{"Id":"A2","SiteClientId":"SC1","InterventionTypeId":"IT1","SalespersonId":"SP"}])");
  f.load("salesperson", R"([{"Id":"SP","ContractCommission":3}])");
  f.load("contractType", R"([{"Id":"T1","Label":"Contrat confort"}])");
  f.load("contract", R"([{"Id":"K1","ContractTypeId":"T1","Active":false},{"Id":"K2","Active":true}])");
  f.load("deviceBrand", R"([{"Id":"B","Label":"Atlantic "}])");
  f.load("deviceType", R"([{"Id":"DT","Label":"Chaudière"}])");
  // D1, D2 and D3 are taken: two have no contract and one has an inactive contract. D4 is left out
  // for its active contract, D5 for its zero price, and D6 because its contract cannot be found,
  // so it can't be known to be inactive.
  f.load("device", R"([{"Id":"D1","SiteId":"S1","GrossPrice":100,"Discount":10,"Order":2,"DeviceBrandId":"B","DeviceTypeId":"DT"},
                       {"Id":"D2","SiteId":"S1","GrossPrice":80,"Order":1,"SerialNumber":"SN2"},
                       {"Id":"D3","SiteId":"S1","GrossPrice":50,"ContractId":"K1"},
                       {"Id":"D4","SiteId":"S1","GrossPrice":50,"ContractId":"K2"},
                       {"Id":"D5","SiteId":"S1","GrossPrice":0},
                       {"Id":"D6","SiteId":"S1","GrossPrice":70,"ContractId":"K-NOT-LOADED"}])");
  const Value result = command("appointment", "A2", "appointment-add-parc-lines");
  // Three devices and two separators, one for each group.
  EXPECT_EQ(result["_createdCount"], 5);
  std::vector<std::string> labels;
  for (const Value& l : linesOf("A2")) labels.push_back(l["Label"].get<std::string>());
  // Devices follow their Order within a group, so D2 comes before D1. The empty labels belong to
  // D2 and D3, which have no brand or type; the serial number of D2 is not used in their place.
  // The second separator is the label of the inactive contract's type.
  EXPECT_EQ(labels, (std::vector<std::string>{"Entretien", "", "Atlantic Chaudière", "Contrat confort", ""}));
  // Index 2 is D1, after the separator and D2. Its net is 100 less 10 %, and its commission comes
  // from the appointment's salesperson.
  const Value first = linesOf("A2")[2];
  EXPECT_EQ(first["UnitNetPrice"], 90);
  EXPECT_EQ(first["Commission"], 3);
  EXPECT_EQ(first["Invoice"], true);
  // The separators add nothing: 90 + 80 + 50 = 220.
  EXPECT_EQ(appointment("A2")["TotalAmountWithoutTax"], 220);
}

TEST_F(LinesTest, ContractLinesBillTheMaintenancePayerOnEachPricedLine) {
  f.load("appointment", R"([{"Id":"A3","SiteClientId":"SC1","InterventionTypeId":"IT1","ContractId":"K"}])");
  f.load("contractType", R"([{"Id":"T","Label":"Entretien chaudière","Comment":"Merci"}])");
  f.load("contract", R"([{"Id":"K","ContractTypeId":"T","Invoicing":0,"PayingClientId":"PAY","SortingDevice":0}])");
  // The price is chosen to fall on half a cent: 50 % of 10.05 is 5.025. D2 is not under an active
  // contract and gets no line.
  f.load("device", R"([{"Id":"D1","ContractId":"K","UnderActiveContract":true,"GrossPrice":10.05,"Discount":50,"Order":1,"SerialNumber":"A"},
                       {"Id":"D2","ContractId":"K","UnderActiveContract":false,"GrossPrice":99}])");
  const Value result = command("appointment", "A3", "appointment-add-contract-lines", R"({"withDevices":true})");
  // The device line stands between two others: the contract type's label first and its comment
  // last.
  EXPECT_EQ(result["_createdCount"], 3);
  const std::vector<Value> lines = linesOf("A3");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["Type"], "C");
  EXPECT_EQ(lines[0]["Label"], "Entretien chaudière");
  // Here the net price itself is rounded, from 5.025 up to 5.03.
  EXPECT_EQ(lines[1]["UnitNetPrice"], 5.03);
  EXPECT_EQ(lines[1]["Invoice"], false);
  EXPECT_EQ(linksOf(lines[1]["Id"].get<std::string>()).size(), 1u);
  EXPECT_EQ(lines[2]["Label"], "Merci");
  ASSERT_EQ(f.live("payingClientIntervention").size(), 1u);
  EXPECT_EQ(f.live("payingClientIntervention")[0]["PayingClientId"], "PAY");

  // The planning's variant rounds the discount amount first.
  f.load("appointment", R"([{"Id":"A4","SiteClientId":"SC1","InterventionTypeId":"IT1","ContractId":"K"}])");
  const Value planned =
      command("appointment", "A4", "planned-appointment-add-contract-lines", R"({"loadParcDetails":true})");
  EXPECT_EQ(planned["_createdCount"], 3);
  const std::vector<Value> plannedLines = linesOf("A4");
  ASSERT_EQ(plannedLines.size(), 3u);
  // The discount is rounded first, from 5.025 to 5.03, and 10.05 - 5.03 leaves 5.02. The two
  // commands thus differ by one cent on the same device, and merging their calculations would
  // break one of these checks.
  EXPECT_EQ(plannedLines[1]["UnitNetPrice"], 5.02);
  EXPECT_EQ(linksOf(plannedLines[0]["Id"].get<std::string>()).size(), 1u) << "comments get the payer too";
}

// The JSON strings hold just the fields that set a case apart; the test adds the ids and the
// references between the records.
struct PlanningCase {
  const char* name;
  const char* interventionType;
  const char* contract;
  const char* client;
  const char* params;
  // Per line: type, net price (-1: no price written), billed to the client; and links made.
  std::vector<std::tuple<std::string, double, bool>> lines;
  // Payer links added up over all the lines of the appointment.
  std::size_t links;
};

// The contract is worth 120 and its device 40, so the net price tells which of them a line was
// priced from. One line normally carries the contract amount; with two VAT rates it is replaced by
// a heading and a line priced from the device. An intermediary visit writes no price and bills
// nobody, even with a payer on the contract. With Invoicing at 12 the price is written but neither
// client nor payer is billed.
TEST_F(LinesTest, PlannedContractLinesFollowTheVisitTheContractAndTheClient) {
  const std::vector<PlanningCase> cases = {
      {"intermediary visit", R"({"Intermediary":true})", R"({"Invoicing":0,"PayingClientId":"PAY"})", "{}", "{}",
       {{"E", -1, false}}, 0},
      {"invoiced every year", "{}", R"({"Invoicing":12,"PayingClientId":"PAY"})", "{}", "{}", {{"E", 120, false}}, 0},
      {"billed with the maintenance", "{}", R"({"Invoicing":0,"PayingClientId":"PAY"})", "{}", "{}",
       {{"E", 120, false}}, 1},
      {"no paying client", "{}", R"({"Invoicing":0})", "{}", "{}", {{"E", 120, true}}, 0},
      {"two VAT rates", "{}", R"({"Invoicing":0})", "{}", R"({"vatRatesOfClient":[20,10]})",
       {{"C", -1, true}, {"E", 40, true}}, 0},
      {"grouped interventions", "{}", R"({"Invoicing":0})", R"({"GroupByIntervention":true})",
       R"({"loadParcDetails":true})", {{"E", 120, true}, {"E", -1, true}}, 0},
  };
  int n = 0;
  for (const PlanningCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All the cases run in one store, so the number in the ids keeps the contract, client, device
    // and appointment of one case out of the next.
    const std::string k = "PK" + std::to_string(++n);
    const std::string a = "PA" + std::to_string(n);
    Value type = json(c.interventionType);
    type["Id"] = "PIT" + std::to_string(n);
    Value contract = json(c.contract);
    contract["Id"] = k;
    contract["ContractTypeId"] = "PT";
    contract["AmountWithoutTax"] = 120;
    Value client = json(c.client);
    client["Id"] = "PCL" + std::to_string(n);
    f.load("contractType", R"([{"Id":"PT","Label":"Entretien"}])");
    f.load("interventionType", ("[" + type.dump() + "]").c_str());
    f.load("contract", ("[" + contract.dump() + "]").c_str());
    f.load("client", ("[" + client.dump() + "]").c_str());
    f.load("siteClient", ("[{\"Id\":\"PSC" + std::to_string(n) + "\",\"ClientId\":\"" + client["Id"].get<std::string>() + "\"}]").c_str());
    f.load("device", ("[{\"Id\":\"PD" + std::to_string(n) + "\",\"ContractId\":\"" + k +
                      "\",\"UnderActiveContract\":true,\"GrossPrice\":40}]").c_str());
    f.load("appointment", ("[{\"Id\":\"" + a + "\",\"SiteClientId\":\"PSC" + std::to_string(n) +
                           "\",\"InterventionTypeId\":\"" + type["Id"].get<std::string>() + "\",\"ContractId\":\"" + k + "\"}]").c_str());
    const Value result = command("appointment", a, "planned-appointment-add-contract-lines", c.params);
    const std::vector<Value> lines = linesOf(a);
    // Asserted because the loop below uses the same index for both lists.
    ASSERT_EQ(lines.size(), c.lines.size());
    EXPECT_EQ(result["_createdCount"], static_cast<int>(c.lines.size()));
    std::size_t links = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i]["Type"], std::get<0>(c.lines[i])) << i;
      // A line with no price written reads back as 0, so -1 in the table is compared with 0.
      if (std::get<1>(c.lines[i]) < 0)
        EXPECT_EQ(lines[i]["UnitNetPrice"], 0) << i;
      else
        EXPECT_EQ(lines[i]["UnitNetPrice"], std::get<1>(c.lines[i])) << i;
      EXPECT_EQ(lines[i]["Invoice"], std::get<2>(c.lines[i])) << i;
      links += linksOf(lines[i]["Id"].get<std::string>()).size();
    }
    EXPECT_EQ(links, c.links);
  }
}

// Six lines come out of four selected: a header with the quotation's number and date, the four
// copies, and the deposit.
TEST_F(LinesTest, AQuotationImportCopiesTheTreeUnderAHeaderAndTakesTheDepositOff) {
  f.load("quotation", R"([{"Id":"Q","QuotationNumber":"D2026-0042","Date":"2026-03-05T00:00:00"}])");
  // The component QC has a Position before that of its parent QW, so sorting by Position alone
  // would put it first. QO names a parent, QX, that is not among the lines, and it has no Amount.
  f.load("quotationLine", R"([
      {"Id":"QW","QuotationId":"Q","Type":"O","Position":"a1","Label":"Pose","SalePrice":100,"Quantity":1,"Amount":100},
      {"Id":"QC","QuotationId":"Q","Type":"P","ParentId":"QW","Position":"a0","Level":1,"Label":"Tube","SalePrice":40,"Quantity":1},
      {"Id":"QO","QuotationId":"Q","Type":"P","ParentId":"QX","Position":"a5","Label":"Orphan","SalePrice":10,"Quantity":2},
      {"Id":"QN","QuotationId":"Q","Type":"C","Position":"a2","Label":"Note","Amount":7}])");
  const Value result = command("appointment", "A1", "appointment-add-quotation-lines",
                               R"({"quotationId":"Q","selectedLineIds":["QC","QW","QO","QN"],"depositAmount":300})");
  EXPECT_EQ(result["QuotationId"], "Q");
  EXPECT_EQ(result["_createdCount"], 6);
  const std::vector<Value> lines = linesOf("A1");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0]["Label"], "Commande N° D2026-0042 du 05/03/2026");
  EXPECT_EQ(lines[1]["Label"], "Pose");
  // The parent reference must be moved to the new line's id, as the quotation's own id means
  // nothing among appointment lines. The component follows its parent while keeping its Position,
  // a0.
  EXPECT_EQ(lines[2]["ParentId"], lines[1]["Id"]);
  EXPECT_EQ(lines[2]["Position"], "a0");
  EXPECT_EQ(lines[2]["Invoice"], false) << "a component is billed through its works line";
  EXPECT_EQ(lines[3]["Label"], "Note");
  // An Amount on the quotation line is copied as it is, even on a comment.
  EXPECT_EQ(lines[3]["TotalAmount"], 7);
  EXPECT_EQ(lines[4]["Label"], "Orphan");
  // A parent that was not imported is dropped, and the line becomes a root instead of pointing to
  // nothing. With no Amount to copy, its total is worked out as 10 × 2 = 20.
  EXPECT_TRUE(lines[4]["ParentId"].is_null());
  EXPECT_EQ(lines[4]["TotalAmount"], 20);
  EXPECT_EQ(lines[5]["Label"], "Acompte commande D2026-0042");
  EXPECT_EQ(lines[5]["Type"], "P");
  // The deposit is taken off through a quantity of -1, which gives the total of -300.
  EXPECT_EQ(lines[5]["Quantity"], -1);
  EXPECT_EQ(lines[5]["TotalAmount"], -300);
  EXPECT_EQ(lines[0]["Origin"], "D2026-0042");

  // An empty selection is answered with an empty result, without even the QuotationId that a real
  // import returns.
  EXPECT_TRUE(command("appointment", "A1", "appointment-add-quotation-lines",
                      R"({"quotationId":"Q","selectedLineIds":[]})")
                  .empty());
}

TEST_F(LinesTest, MovementLinesArePricedFromTheArticleAndCostedFromTheMovement) {
  // The article has no cost and the movement has its own price, so the two sources can be told
  // apart: 2 × 25 = 50 for the sale, 11 for the cost.
  f.load("article", R"([{"Id":"ART","Type":"P","Label":"Vanne","SaleUnitPrice":25}])");
  f.load("movement", R"([{"Id":"M1","ArticleId":"ART","Quantity":2,"Price":11},{"Id":"M2","ArticleId":"GONE"},
                         {"Id":"M3"}])");
  const Value result =
      command("appointment", "A1", "appointment-add-movement-lines", R"({"movementIds":["M2","M1","M3","M9"]})");
  // M2 names an article that does not exist, M3 names none and M9 is not a movement. Each is
  // skipped without making the command fail, and M1 still gets its line.
  EXPECT_EQ(result["_createdCount"], 1);
  const std::vector<Value> lines = linesOf("A1");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["TotalAmount"], 50);
  EXPECT_EQ(lines[0]["CostPrice"], 11);
  // Neither the article nor the movement has a VAT rate; V20 is the rate of the appointment's
  // client.
  EXPECT_EQ(lines[0]["VatId"], "V20");
  EXPECT_EQ(lines[0]["IgnoreForAnalysis"], true);
  EXPECT_EQ(lines[0]["Invoice"], true);
}

// The setting lists field names and its order is the order of the label. Names are trimmed and an
// unknown one such as Bogus is dropped. An empty setting falls back to brand and type, but a valid
// field with no value, like Power here, gives an empty label and no fallback. Empty values leave
// no stray space, and the spaces around the brand and type are trimmed too.
TEST(DeviceLabels, TheDesignationFollowsTheCompanySetting) {
  const Value device = Value::parse(R"({"SerialNumber":"SN-1","Location":"Cave","Power":""})");
  struct Case {
    const char* setting;
    const char* label;
  };
  const std::vector<Case> cases = {{"SerialNumber,Location", "SN-1 Cave"},
                                   {" Location , Bogus,SerialNumber", "Cave SN-1"},
                                   {"", "Atlantic Chaudière"},
                                   {"Power", ""},
                                   {"DeviceCategoryId,Power", "Murale"}};
  for (const Case& c : cases)
    EXPECT_EQ(rules::buildDeviceLabelFromPattern(device, " Atlantic", "Chaudière ", "Murale", c.setting), c.label)
        << c.setting;
  // Parsing and formatting again cleans a setting: the unknown x goes, the spaces go, and the
  // order stays.
  EXPECT_EQ(rules::formatDeviceDesignationFields(rules::parseDeviceDesignationFields("Location, x ,Power")),
            "Location,Power");
}

}  // namespace
}  // namespace vorlane::testing
