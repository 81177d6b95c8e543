// The commands that fill a quotation's or an invoice's lines in bulk: a maintenance contract's
// billing lines and device park, lines copied from another quotation, and the salesperson
// (with its commissions) or the technician carried to every line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/registration_table.hpp"
#include "sales_documents_fixture.hpp"

namespace vorlane::testing {
namespace {

// Runs the bulk line commands on a small set of linked clients, contracts, devices and documents,
// and compares the lines they leave in the stores. SetUp loads the shared records before every
// test; a test then usually calls run with a document's id and JSON parameters, checks the
// returned value and reads the lines back in tree order through linesOf. The quotation, invoice
// and line-filling rules are all registered, so expected prices, commissions and analytics come
// from the commands and the line rules together. Changing a shared record can therefore shift the
// expectations of several tests.
struct LineFilling : SalesDocumentsFixture {
  // Later calls to load add to these records and do not clear them: the test that copies lines
  // from another quotation still finds Q1-0 after loading more quotation lines.
  void SetUp() override {
    load("vat", R"([{"Id": "V20", "Vat1": 20}, {"Id": "V10", "Vat1": 10}])");
    // CL1 and CLG differ in VAT and in grouping by intervention, and a document reaches one of
    // them through its SiteClientId. That path decides the fallback VAT, for example V20 for a K3
    // line on a document of SC1, because K3 has no VatId.
    load("client", R"([{"Id": "CL1", "VatId": "V20"}, {"Id": "CLG", "VatId": "V10", "GroupByIntervention": true}])");
    load("siteClient", R"([{"Id": "SC1", "ClientId": "CL1"}, {"Id": "SCG", "ClientId": "CLG"}])");
    // The four rates of SP2 all differ, so the commission found on a line shows which rate was
    // taken. Contract lines for SP1 expect 4, its contract rate, and not 2.
    load("salesperson", R"([{"Id": "SP1", "ContractCommission": 4, "PieceCommission": 2},
      {"Id": "SP2", "ContractCommission": 8, "PieceCommission": 5, "LabourCommission": 6, "WorksCommission": 7}])");
    load("saleType", R"([{"Id": "ST1", "AnalyticId": "AN-ST"}])");
    // CT1 brings a closing comment line, an analytic and a sale type. CT2 has none of these but
    // sets SetContractAmount, which in the device park moves the price from the devices to a
    // single contract line.
    load("contractType", R"([
      {"Id": "CT1", "Label": "Entretien chaudière", "Comment": "Visite annuelle", "AnalyticId": "AN-CT",
       "SaleTypeId": "ST1"},
      {"Id": "CT2", "Label": "Contrat global", "SetContractAmount": true}])");
    // K3 has no VatId, and K4 has no contract type and so no label. With Invoicing at 12 the whole
    // amount is billed at once, 200 for K1, whereas the quarterly test uses 3 and gets a quarter.
    load("contract", R"([
      {"Id": "K1", "ContractTypeId": "CT1", "AmountWithoutTax": 200, "AmountIncludingTax": 240,
       "ContractRateCostPrice": 80, "VatId": "V10", "Invoicing": 12},
      {"Id": "K2", "ContractTypeId": "CT2", "AmountWithoutTax": 300, "VatId": "V10", "Invoicing": 12},
      {"Id": "K3", "ContractTypeId": "CT1", "AmountWithoutTax": 150, "AmountIncludingTax": 180, "Invoicing": 12},
      {"Id": "K4", "AmountWithoutTax": 90, "Invoicing": 12}])");
    load("deviceBrand", R"([{"Id": "B1", "Label": " Brava "}, {"Id": "B2", "Label": "Norda"}])");
    load("deviceType", R"([{"Id": "T1", "Label": "Chaudière gaz"}, {"Id": "T2", "Label": "Pompe à chaleur"}])");
    // For K1 the Order values run against the ids, so D2 must come out before D1. D3 and D5 are
    // inactive, which keeps D3 off a quotation's contract lines but not out of the device park.
    // Net prices already include the discount: 100 less 10 % is 90 for D1, and 45 less 20 % is 36
    // for D7.
    load("device", R"([
      {"Id": "D1", "ContractId": "K1", "UnderActiveContract": true, "DeviceBrandId": "B1", "DeviceTypeId": "T1",
       "GrossPrice": 100, "Discount": 10, "NetPrice": 90, "CostPrice": 40, "VatId": "V20", "Order": 2},
      {"Id": "D2", "ContractId": "K1", "UnderActiveContract": true, "DeviceBrandId": "B2", "DeviceTypeId": "T2",
       "GrossPrice": 80, "NetPrice": 80, "CostPrice": 30, "VatId": "V20", "Order": 1},
      {"Id": "D3", "ContractId": "K1", "UnderActiveContract": false, "DeviceBrandId": "B2", "DeviceTypeId": "T1",
       "GrossPrice": 50, "NetPrice": 50, "VatId": "V10", "Order": 3},
      {"Id": "D4", "ContractId": "K2", "UnderActiveContract": true, "DeviceBrandId": "B1", "DeviceTypeId": "T2",
       "GrossPrice": 70, "NetPrice": 70, "Order": 1},
      {"Id": "D5", "ContractId": "K2", "UnderActiveContract": false, "DeviceBrandId": "B2", "DeviceTypeId": "T2",
       "Order": 2},
      {"Id": "D6", "ContractId": "K3", "UnderActiveContract": true, "DeviceBrandId": "B1", "DeviceTypeId": "T1",
       "GrossPrice": 60, "NetPrice": 60, "Order": 1},
      {"Id": "D7", "ContractId": "K4", "DeviceBrandId": "B2", "DeviceTypeId": "T1", "GrossPrice": 45, "Discount": 20,
       "NetPrice": 36, "VatId": "V20", "Order": 1}])");
    // QG has the client that groups interventions and QT has prices including tax. Neither has
    // lines at the start, so positions there begin at a0.
    load("quotation", R"([
      {"Id": "Q1", "SiteClientId": "SC1", "SalespersonId": "SP1", "TechnicianId": "TE1", "AnalyticId": "AN-Q"},
      {"Id": "QG", "SiteClientId": "SCG", "SalespersonId": "SP1"},
      {"Id": "QT", "SiteClientId": "SC1", "SalespersonId": "SP1", "PriceIncludingTax": true}])");
    // This line holds a0 on Q1, so the first root line added to that quotation gets a1.
    load("quotationLine", R"([{"Id": "Q1-0", "QuotationId": "Q1", "Type": "P", "Position": "a0", "Level": 0}])");
    // IG has its own sale type but no salesperson and no analytic. Lines added to it therefore
    // expect commission 0, and its comment lines a null analytic.
    load("invoice", R"([
      {"Id": "I1", "SiteClientId": "SC1", "SalespersonId": "SP1", "AnalyticId": "AN-I"},
      {"Id": "IG", "SiteClientId": "SCG", "SaleTypeId": "ST-OWN"}])");
  }

  // Rows are compared whole, so an expected row must carry exactly these fields. A field the line
  // lacks would read "<absent>", which differs from null.
  std::vector<Value> quotationLines(std::string_view id) {
    return linesOf("quotationLine", "QuotationId", id,
                   {"Position", "Type", "Label", "DeviceId", "ContractId", "SalePrice", "Discount", "NetPrice",
                    "Amount", "CostPrice", "VatId", "Commission", "SalespersonId"});
  }
  // Invoice lines keep their prices under other names than quotation lines: UnitSalePrice,
  // UnitNetPrice and TotalAmount instead of SalePrice, NetPrice and Amount. The analytic is read
  // here because contract lines and comment lines get it from different places.
  std::vector<Value> invoiceLines(std::string_view id) {
    return linesOf("invoiceLine", "InvoiceId", id,
                   {"Position", "Type", "Label", "DeviceId", "ContractId", "UnitSalePrice", "Discount", "UnitNetPrice",
                    "TotalAmount", "CostPrice", "VatId", "Commission", "AnalyticId"});
  }
  // Copies the elements into a vector because linesOf returns one, and the comparison then checks
  // both the rows and their order.
  static std::vector<Value> rows(const char* arrayJson) {
    std::vector<Value> out;
    for (const auto& v : json(arrayJson)) out.push_back(v);
    return out;
  }
};

TEST_F(LineFilling, EveryCommandIsRegisteredOnItsDocument) {
  const std::string command(engine::TRIGGERS::COMMAND);
  const std::vector<RegisteredRule> cases = {
      {"UCL_DEVIS_068_QuotationAddContractLinesCommand", "quotation", {command}, 0, "quotation-add-contract-lines"},
      {"UCL_DEVIS_069_QuotationAddDeviceParcCommand", "quotation", {command}, 0, "quotation-add-device-parc"},
      {"UCL_DEVIS_084_CMD_FillCommercialLines", "quotation", {command}, 0, "quotation-fill-commercial-lines"},
      {"UCL_DEVIS_084_CMD_FillTechnicianLines", "quotation", {command}, 0, "quotation-fill-technician-lines"},
      {"UCL_FACTURE_009_CMD_FillCommercialLines", "invoice", {command}, 0, "fill-commercial-lines"},
      {"UCL_FACTURE_024_InvoiceAddContractLinesCommand", "invoice", {command}, 0, "invoice-add-contract-lines"},
      {"UCL_FACTURE_026_InvoiceAddDeviceParcCommand", "invoice", {command}, 0, "invoice-add-device-parc"},
  };
  // A separate catalogue holds the line-filling rules alone, so its size shows that no rule is
  // missing from the table. The fixture's registry also holds the quotation and invoice rules and
  // could not be counted this way. The command quotation-add-lines-from-quotation, run further
  // down, is not in the table, so it has to come from one of those other two registrations.
  engine::RuleCatalogue own;
  rules::registerLineFillingRules(own);
  EXPECT_EQ(own.size(), cases.size());
  expectRegistered(registry, cases);
}

// Each case uses a quotation of its own, so lines added by one case do not show up in the next.
TEST_F(LineFilling, QuotationContractLines) {
  struct Case {
    const char* name;
    const char* quotation;
    const char* params;
    std::vector<Value> lines;  // after the quotation's existing lines
  };
  // On Q1, K1 has two active devices, so they are priced one by one between a heading and the
  // type's comment; the inactive D3 is left out and the blanks around the brand " Brava " are
  // trimmed. On QG the same contract gives one line at 200 with the contract's own VAT V10 and
  // cost 80. On QT, K3 has a single device and is priced at 180 instead of 150, and the custom
  // label replaces the contract type's label.
  const std::vector<Case> cases = {
      {"two active devices detail the contract even without withDevices", "Q1",
       R"({"contractId": "K1", "withDevices": false})",
       rows(R"([
         {"Position": "a1", "Type": "C", "Label": "Entretien chaudière", "DeviceId": null, "ContractId": null,
          "SalePrice": 0, "Discount": 0, "NetPrice": 0, "Amount": 0, "CostPrice": 0, "VatId": null, "Commission": 0,
          "SalespersonId": "SP1"},
         {"Position": "a2", "Type": "E", "Label": "Norda Pompe à chaleur", "DeviceId": "D2", "ContractId": "K1",
          "SalePrice": 80, "Discount": 0, "NetPrice": 80, "Amount": 80, "CostPrice": 30, "VatId": "V20",
          "Commission": 4, "SalespersonId": "SP1"},
         {"Position": "a3", "Type": "E", "Label": "Brava Chaudière gaz", "DeviceId": "D1", "ContractId": "K1",
          "SalePrice": 100, "Discount": 10, "NetPrice": 90, "Amount": 90, "CostPrice": 40, "VatId": "V20",
          "Commission": 4, "SalespersonId": "SP1"},
         {"Position": "a4", "Type": "C", "Label": "Visite annuelle", "DeviceId": null, "ContractId": null,
          "SalePrice": 0, "Discount": 0, "NetPrice": 0, "Amount": 0, "CostPrice": 0, "VatId": null, "Commission": 0,
          "SalespersonId": "SP1"}])")},
      {"a client grouping interventions gets the total line alone", "QG",
       R"({"contractId": "K1", "withDevices": true})",
       rows(R"([
         {"Position": "a0", "Type": "E", "Label": "Entretien chaudière", "DeviceId": null, "ContractId": "K1",
          "SalePrice": 200, "Discount": 0, "NetPrice": 200, "Amount": 200, "CostPrice": 80, "VatId": "V10",
          "Commission": 4, "SalespersonId": "SP1"},
         {"Position": "a1", "Type": "C", "Label": "Visite annuelle", "DeviceId": null, "ContractId": null,
          "SalePrice": 0, "Discount": 0, "NetPrice": 0, "Amount": 0, "CostPrice": 0, "VatId": null, "Commission": 0,
          "SalespersonId": "SP1"}])")},
      {"prices including tax price the total from the amount including tax, under the user's label", "QT",
       R"({"contractId": "K3", "customLabel": "Contrat 2026"})",
       rows(R"([
         {"Position": "a0", "Type": "E", "Label": "Contrat 2026", "DeviceId": null, "ContractId": "K3",
          "SalePrice": 180, "Discount": 0, "NetPrice": 180, "Amount": 180, "CostPrice": 0, "VatId": "V20",
          "Commission": 4, "SalespersonId": "SP1"},
         {"Position": "a1", "Type": "C", "Label": "Visite annuelle", "DeviceId": null, "ContractId": null,
          "SalePrice": 0, "Discount": 0, "NetPrice": 0, "Amount": 0, "CostPrice": 0, "VatId": null, "Commission": 0,
          "SalespersonId": "SP1"}])")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted before the command so that lines already there can be cut off below: 1 for Q1, 0 for
    // QG and QT.
    const std::size_t before = quotationLines(c.quotation).size();
    const Value result = run("quotation", c.quotation, "quotation-add-contract-lines", c.params);
    // The count covers comment lines as well as priced ones, so it equals the number of expected
    // rows.
    EXPECT_EQ(result, Record({{"_createdCount", static_cast<int>(c.lines.size())}}));
    std::vector<Value> lines = quotationLines(c.quotation);
    // Dropping the first lines works because new root lines are placed after the existing ones in
    // document order.
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(LineFilling, QuotationDeviceParc) {
  // Amounts per device: an introduction comment, then every device, inactive ones too.
  EXPECT_EQ(run("quotation", "Q1", "quotation-add-device-parc", R"({"contractId": "K1"})"),
            json(R"({"_createdCount": 4})"));
  // The technician is read as well: new lines, the heading comment included, take TE1 from the
  // quotation. Unlike the contract lines command, this one adds no closing "Visite annuelle" line,
  // so K1 gives one heading and three devices, 4 in all.
  std::vector<Value> lines = linesOf("quotationLine", "QuotationId", "Q1",
                                     {"Type", "Label", "DeviceId", "SalePrice", "NetPrice", "Amount", "VatId",
                                      "TechnicianId", "LoadInAppointment"});
  // The first line is skipped because it is Q1-0, which was there before the command.
  EXPECT_EQ(std::vector<Value>(lines.begin() + 1, lines.end()), rows(R"([
    {"Type": "C", "Label": "Entretien chaudière", "DeviceId": null, "SalePrice": 0, "NetPrice": 0, "Amount": 0,
     "VatId": null, "TechnicianId": "TE1", "LoadInAppointment": true},
    {"Type": "E", "Label": "Norda Pompe à chaleur", "DeviceId": "D2", "SalePrice": 80, "NetPrice": 80, "Amount": 80,
     "VatId": "V20", "TechnicianId": "TE1", "LoadInAppointment": true},
    {"Type": "E", "Label": "Brava Chaudière gaz", "DeviceId": "D1", "SalePrice": 100, "NetPrice": 90, "Amount": 90,
     "VatId": "V20", "TechnicianId": "TE1", "LoadInAppointment": true},
    {"Type": "E", "Label": "Norda Chaudière gaz", "DeviceId": "D3", "SalePrice": 50, "NetPrice": 50, "Amount": 50,
     "VatId": "V10", "TechnicianId": "TE1", "LoadInAppointment": true}])"));
  // The contract type sets the amount: one priced contract line, then a comment per device.
  EXPECT_EQ(run("quotation", "QG", "quotation-add-device-parc", R"({"contractId": "K2"})"),
            json(R"({"_createdCount": 3})"));
  // QG starts empty, so the whole list is compared. K2 is priced at its own 300, and the 70 of
  // device D4 appears nowhere, since adding it would bill the device twice. The inactive D5 is
  // listed too.
  EXPECT_EQ(linesOf("quotationLine", "QuotationId", "QG",
                    {"Type", "Label", "DeviceId", "ContractId", "SalePrice", "Amount", "VatId", "LoadInAppointment"}),
            rows(R"([
    {"Type": "E", "Label": "Contrat global", "DeviceId": null, "ContractId": "K2", "SalePrice": 300, "Amount": 300,
     "VatId": "V10", "LoadInAppointment": true},
    {"Type": "C", "Label": "Brava Pompe à chaleur", "DeviceId": "D4", "ContractId": null, "SalePrice": 0,
     "Amount": 0, "VatId": null, "LoadInAppointment": true},
    {"Type": "C", "Label": "Norda Pompe à chaleur", "DeviceId": "D5", "ContractId": null, "SalePrice": 0,
     "Amount": 0, "VatId": null, "LoadInAppointment": true}])"));
}

// K3 on I1 has one device and gives the total of 150, not the device's 60. K1 on I1 gives 80, 90
// and 50, because an invoice also takes the inactive D3 that a quotation leaves out. K1 on IG
// gives 200 once, with the three devices as comments at 0, so the amount is not counted twice.
TEST_F(LineFilling, InvoiceContractLines) {
  struct Case {
    const char* name;
    const char* invoice;
    const char* contract;
    // The value returned by the command: the header fields to change plus the number of lines. On
    // I1 the sale type ST1 comes from the contract type and AN-ST from that sale type; IG has a
    // sale type already, so just the count is expected.
    Value result;
    std::vector<Value> lines;
  };
  // Comment lines take the invoice's own analytic from their creation rules.
  const std::vector<Case> cases = {
      {"one priced device: the total line and the type's comment; the sale type comes from the contract type",
       "I1", "K3", json(R"({"SaleTypeId": "ST1", "AnalyticId": "AN-ST", "_createdCount": 2})"),
       rows(R"([
         {"Position": "a0", "Type": "E", "Label": "Entretien chaudière", "DeviceId": null, "ContractId": "K3",
          "UnitSalePrice": 150, "Discount": 0, "UnitNetPrice": 150, "TotalAmount": 150, "CostPrice": 0,
          "VatId": "V20", "Commission": 4, "AnalyticId": "AN-CT"},
         {"Position": "a1", "Type": "C", "Label": "Visite annuelle", "DeviceId": null, "ContractId": null,
          "UnitSalePrice": 0, "Discount": 0, "UnitNetPrice": 0, "TotalAmount": 0, "CostPrice": 0,
          "VatId": null, "Commission": 0, "AnalyticId": "AN-I"}])")},
      {"several priced devices: a heading comment and one priced line per device, inactive ones too", "I1", "K1",
       json(R"({"SaleTypeId": "ST1", "AnalyticId": "AN-ST", "_createdCount": 5})"),
       rows(R"([
         {"Position": "a0", "Type": "C", "Label": "Entretien chaudière", "DeviceId": null, "ContractId": null,
          "UnitSalePrice": 0, "Discount": 0, "UnitNetPrice": 0, "TotalAmount": 0, "CostPrice": 0, "VatId": null,
          "Commission": 0, "AnalyticId": "AN-I"},
         {"Position": "a1", "Type": "E", "Label": "Norda Pompe à chaleur", "DeviceId": "D2", "ContractId": "K1",
          "UnitSalePrice": 80, "Discount": 0, "UnitNetPrice": 80, "TotalAmount": 80, "CostPrice": 30, "VatId": "V20",
          "Commission": 4, "AnalyticId": "AN-CT"},
         {"Position": "a2", "Type": "E", "Label": "Brava Chaudière gaz", "DeviceId": "D1", "ContractId": "K1",
          "UnitSalePrice": 100, "Discount": 10, "UnitNetPrice": 90, "TotalAmount": 90, "CostPrice": 40,
          "VatId": "V20", "Commission": 4, "AnalyticId": "AN-CT"},
         {"Position": "a3", "Type": "E", "Label": "Norda Chaudière gaz", "DeviceId": "D3", "ContractId": "K1",
          "UnitSalePrice": 50, "Discount": 0, "UnitNetPrice": 50, "TotalAmount": 50, "CostPrice": 0, "VatId": "V10",
          "Commission": 4, "AnalyticId": "AN-CT"},
         {"Position": "a4", "Type": "C", "Label": "Visite annuelle", "DeviceId": null, "ContractId": null,
          "UnitSalePrice": 0, "Discount": 0, "UnitNetPrice": 0, "TotalAmount": 0, "CostPrice": 0, "VatId": null,
          "Commission": 0, "AnalyticId": "AN-I"}])")},
      {"a client grouping interventions: the total line, then the devices as comments; its own sale type kept",
       "IG", "K1", json(R"({"_createdCount": 5})"),
       rows(R"([
         {"Position": "a0", "Type": "E", "Label": "Entretien chaudière", "DeviceId": null, "ContractId": "K1",
          "UnitSalePrice": 200, "Discount": 0, "UnitNetPrice": 200, "TotalAmount": 200, "CostPrice": 80,
          "VatId": "V10", "Commission": 0, "AnalyticId": "AN-CT"},
         {"Position": "a1", "Type": "C", "Label": "Norda Pompe à chaleur", "DeviceId": "D2", "ContractId": null,
          "UnitSalePrice": 0, "Discount": 0, "UnitNetPrice": 0, "TotalAmount": 0, "CostPrice": 0, "VatId": null,
          "Commission": 0, "AnalyticId": null},
         {"Position": "a2", "Type": "C", "Label": "Brava Chaudière gaz", "DeviceId": "D1", "ContractId": null,
          "UnitSalePrice": 0, "Discount": 0, "UnitNetPrice": 0, "TotalAmount": 0, "CostPrice": 0, "VatId": null,
          "Commission": 0, "AnalyticId": null},
         {"Position": "a3", "Type": "C", "Label": "Norda Chaudière gaz", "DeviceId": "D3", "ContractId": null,
          "UnitSalePrice": 0, "Discount": 0, "UnitNetPrice": 0, "TotalAmount": 0, "CostPrice": 0, "VatId": null,
          "Commission": 0, "AnalyticId": null},
         {"Position": "a4", "Type": "C", "Label": "Visite annuelle", "DeviceId": null, "ContractId": null,
          "UnitSalePrice": 0, "Discount": 0, "UnitNetPrice": 0, "TotalAmount": 0, "CostPrice": 0, "VatId": null,
          "Commission": 0, "AnalyticId": null}])")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first two cases share I1, so the lines of the previous case are removed first. Otherwise
    // positions would not start again at a0 and the older lines would appear in the comparison.
    for (const Value& l : live("invoiceLine"))
      ASSERT_TRUE(store("invoiceLine").revertCreate(std::string(textOf(member(l, "Id")).value_or(""))).ok());
    const std::string params = std::string(R"({"contractId": ")") + c.contract + "\"}";
    // The second case on I1 expects the same SaleTypeId and AnalyticId again, and its comment
    // lines still carry AN-I. The returned header changes are thus not expected to be in the
    // stored invoice.
    EXPECT_EQ(run("invoice", c.invoice, "invoice-add-contract-lines", params.c_str()), c.result);
    EXPECT_EQ(invoiceLines(c.invoice), c.lines);
  }
}

// A quarter of 100.01 is 25.0025, which rounds to 25. Three such invoices make 75, so the fourth
// takes 100.01 - 75 = 25.01 and the total is exact. A number past the last one, here 5, gets the
// same amount as the fourth.
TEST_F(LineFilling, QuarterlyContractLinesShareTheAmountTheLastTakingTheRemainder) {
  const std::vector<std::pair<int, double>> byInvoice = {{1, 25}, {2, 25}, {3, 25}, {4, 25.01}, {5, 25.01}};
  for (const auto& [number, expected] : byInvoice) {
    SCOPED_TRACE(number);
    // Loads KQ again with the next InvoiceNumber, the one value of the contract that varies
    // between rounds.
    load("contract", (R"([{"Id": "KQ", "AmountWithoutTax": 100.01, "Invoicing": 3, "InvoiceNumber": )" +
                      std::to_string(number) + "}]")
                         .c_str());
    // Each round has a new invoice, so the lines read back come from that round alone. KQ has no
    // contract type and therefore no comment line, which leaves exactly one line.
    const std::string invoiceId = "IQ" + std::to_string(number);
    load("invoice", (R"([{"Id": ")" + invoiceId + R"(", "SiteClientId": "SC1"}])").c_str());
    run("invoice", invoiceId, "invoice-add-contract-lines", R"({"contractId": "KQ"})");
    const std::vector<Value> lines = invoiceLines(invoiceId);
    ASSERT_EQ(lines.size(), 1u);
    // The comparison is exact, so an unrounded 25.0025 would fail here. Both the unit price and
    // the line total must hold the rounded share.
    EXPECT_EQ(lines[0]["UnitSalePrice"], expected);
    EXPECT_EQ(lines[0]["TotalAmount"], expected);
  }
}

// Covers the two contracts that are not simply priced by device under a heading: K2, whose type
// sets the amount, and K4, which has no type.
TEST_F(LineFilling, InvoiceDeviceParc) {
  EXPECT_EQ(run("invoice", "I1", "invoice-add-device-parc", R"({"contractId": "K2"})"),
            json(R"({"_createdCount": 3})"));
  EXPECT_EQ(linesOf("invoiceLine", "InvoiceId", "I1",
                    {"Type", "Label", "DeviceId", "ContractId", "UnitSalePrice", "TotalAmount", "VatId"}),
            rows(R"([
    {"Type": "E", "Label": "Contrat global", "DeviceId": null, "ContractId": "K2", "UnitSalePrice": 300,
     "TotalAmount": 300, "VatId": "V10"},
    {"Type": "C", "Label": "Brava Pompe à chaleur", "DeviceId": "D4", "ContractId": null, "UnitSalePrice": 0,
     "TotalAmount": 0, "VatId": null},
    {"Type": "C", "Label": "Norda Pompe à chaleur", "DeviceId": "D5", "ContractId": null, "UnitSalePrice": 0,
     "TotalAmount": 0, "VatId": null}])"));
  // Without contract type nor deadline the contract has no label: the devices alone.
  EXPECT_EQ(run("invoice", "IG", "invoice-add-device-parc", R"({"contractId": "K4"})"),
            json(R"({"_createdCount": 1})"));
  // The single line is D7 at 45 less 20 %, which is 36. The contract's own amount of 90 is not
  // used, and D7 is listed although its record does not say whether it is under an active
  // contract.
  EXPECT_EQ(linesOf("invoiceLine", "InvoiceId", "IG",
                    {"Type", "Label", "DeviceId", "UnitSalePrice", "Discount", "UnitNetPrice", "TotalAmount"}),
            rows(R"([{"Type": "E", "Label": "Norda Chaudière gaz", "DeviceId": "D7", "UnitSalePrice": 45,
                      "Discount": 20, "UnitNetPrice": 36, "TotalAmount": 36}])"));
}

// A command that cannot work returns an empty object, without even a _createdCount of 0, and
// leaves the stores as they were.
TEST_F(LineFilling, MissingInputAddsNothing) {
  struct Case {
    const char* entity;
    const char* id;
    const char* command;
    const char* params;
  };
  // The contract id is in turn absent, a number instead of a string, null, or the id of no loaded
  // contract. For copying, the source is the target quotation itself, or no line ids are selected.
  const std::vector<Case> cases = {
      {"quotation", "Q1", "quotation-add-contract-lines", "{}"},
      {"quotation", "Q1", "quotation-add-contract-lines", R"({"contractId": 7})"},
      {"quotation", "Q1", "quotation-add-device-parc", R"({"contractId": "K-GONE"})"},
      {"invoice", "I1", "invoice-add-contract-lines", R"({"contractId": null})"},
      {"invoice", "I1", "invoice-add-device-parc", R"({"contractId": "K-GONE"})"},
      {"quotation", "Q1", "quotation-add-lines-from-quotation", R"({"sourceQuotationId": "Q1",
        "selectedLineIds": ["Q1-0"]})"},
      {"quotation", "Q1", "quotation-add-lines-from-quotation", R"({"sourceQuotationId": "QG"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.params);
    EXPECT_EQ(run(c.entity, c.id, c.command, c.params), json("{}"));
  }
  // This quotation has no Id, so it is in no store and run could not look it up; the record is
  // passed to command directly. K1 is a valid contract, so the missing Id is the difference from
  // the calls that add lines.
  EXPECT_EQ(command("quotation", json(R"({"SiteClientId": "SC1"})"), "quotation-add-contract-lines",
                    R"({"contractId": "K1"})"),
            json("{}"));
  // Checks the stores as a whole and not one document, so a line attached to a wrong document
  // would be noticed as well. The one quotation line left is Q1-0 from SetUp.
  EXPECT_EQ(live("quotationLine").size(), 1u);
  EXPECT_TRUE(live("invoiceLine").empty());
}

TEST_F(LineFilling, LinesFromAnotherQuotationComeInTreeOrderAfterTheLastRootLine) {
  // The component S-K is loaded before its composite S-O, so creating the copies in store order
  // would reach a child before its parent. S-K2 names a parent, S-O2, that is not among the lines,
  // and S-X is there to be left unselected.
  load("quotationLine", R"([
    {"Id": "S-K", "QuotationId": "QS", "Type": "P", "ParentId": "S-O", "Position": "a0", "Level": 1, "Label": "Vanne",
     "InvoicedQuantity": 1, "InvoicedPercentage": 100},
    {"Id": "S-O", "QuotationId": "QS", "Type": "O", "ParentId": null, "Position": "a5", "Level": 0, "Label": "Kit"},
    {"Id": "S-K2", "QuotationId": "QS", "Type": "P", "ParentId": "S-O2", "Position": "a1", "Level": 1,
     "Label": "Joint"},
    {"Id": "S-X", "QuotationId": "QS", "Type": "P", "ParentId": null, "Position": "a2", "Level": 0}])");
  // The ids are out of tree order too, and Q1-0 belongs to the target and not to the source QS, so
  // it is ignored. Four ids therefore give three copies.
  const Value result = run("quotation", "Q1", "quotation-add-lines-from-quotation",
                           R"({"sourceQuotationId": "QS", "selectedLineIds": ["S-K", "S-O", "S-K2", "Q1-0"]})");
  EXPECT_EQ(result, json(R"({"_createdCount": 3})"));
  std::vector<Value> lines =
      linesOf("quotationLine", "QuotationId", "Q1", {"Id", "ParentId", "Label", "Position", "Level", "InvoicedQuantity"});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["Id"], "Q1-0");
  // The component whose composite stays behind becomes a root line.
  EXPECT_EQ(pick(lines[1], {"ParentId", "Label", "Position", "Level"}),
            json(R"({"ParentId": null, "Label": "Joint", "Position": "a1", "Level": 0})"));
  // Root lines keep their source order but get new positions: S-K2 at a1 and S-O at a5 become a1
  // and a2, after the a0 of Q1-0.
  EXPECT_EQ(pick(lines[2], {"ParentId", "Label", "Position", "Level"}),
            json(R"({"ParentId": null, "Label": "Kit", "Position": "a2", "Level": 0})"));
  // The position of a component counts among its siblings, so it stays a0 under its copied
  // composite. The invoiced quantity goes from 1 to 0, as nothing of the new line has been
  // invoiced yet.
  EXPECT_EQ(pick(lines[3], {"Label", "Position", "Level", "InvoicedQuantity"}),
            json(R"({"Label": "Vanne", "Position": "a0", "Level": 1, "InvoicedQuantity": 0})"));
  // The copy must point to the copied composite; keeping "S-O" would tie it to a line of the other
  // quotation.
  EXPECT_EQ(lines[3]["ParentId"], lines[2]["Id"]);
  // The source line still belongs to QS, so lines are copied and not moved.
  EXPECT_EQ(member(record("quotationLine", "S-K"), "QuotationId"), "QS");
}

// The same scenario runs for both documents, which differ in the store of their lines, the field
// linking a line to its document and the command name.
TEST_F(LineFilling, TheSalespersonReachesEveryLineAndResetsRootCommissions) {
  struct Document {
    const char* entity;
    const char* lineStore;
    const char* link;
    const char* command;
  };
  for (const Document& d : {Document{"quotation", "quotationLine", "QuotationId", "quotation-fill-commercial-lines"},
                            Document{"invoice", "invoiceLine", "InvoiceId", "fill-commercial-lines"}}) {
    SCOPED_TRACE(d.entity);
    ASSERT_TRUE(store(d.entity).loadRecords({json(R"({"Id": "DOC", "SalespersonId": "SP2"})")}).ok());
    std::vector<Record> lines;
    // R1 has another salesperson, R2 already has the right one but commission 0, K1 is a component
    // of R2, and X gets marked for deletion below. K1 is a line id here and has nothing to do with
    // the contract of that name.
    for (const auto& l : json(R"([
        {"Id": "R1", "Type": "P", "SalespersonId": "SP1", "Commission": 2},
        {"Id": "R2", "Type": "O", "SalespersonId": "SP2", "Commission": 0},
        {"Id": "K1", "Type": "P", "ParentId": "R2", "SalespersonId": "SP2", "Commission": 1},
        {"Id": "X", "Type": "P", "SalespersonId": "SP1", "Commission": 2}])")) {
      Record line = l;
      // The link is set here because its field name depends on the document, while the rows serve
      // both.
      line[d.link] = "DOC";
      lines.push_back(line);
    }
    ASSERT_TRUE(store(d.lineStore).loadRecords(lines).ok());
    // A line marked for deletion can still be read by id, which lets the last expected row show
    // that the command left it alone.
    ASSERT_TRUE(store(d.lineStore).markForDeletion("X").ok());
    EXPECT_EQ(run(d.entity, "DOC", d.command), json("{}"));
    std::vector<Value> got;
    for (const char* id : {"R1", "R2", "K1", "X"}) got.push_back(pick(record(d.lineStore, id), {"SalespersonId", "Commission"}));
    // R1 goes from 2 to the piece rate 5, and R2 from 0 to the works rate 7 although its
    // salesperson does not change. The component keeps its 1, since only root lines are reset, and
    // X keeps SP1 and 2.
    EXPECT_EQ(got, rows(R"([{"SalespersonId": "SP2", "Commission": 5}, {"SalespersonId": "SP2", "Commission": 7},
                            {"SalespersonId": "SP2", "Commission": 1}, {"SalespersonId": "SP1", "Commission": 2}])"));
  }
}

TEST_F(LineFilling, TheTechnicianReachesEveryQuotationLine) {
  // Together with Q1-0 from SetUp these cover a component with another technician, whose TE9 is
  // overwritten, and root lines that have none.
  load("quotationLine", R"([{"Id": "Q1-1", "QuotationId": "Q1", "TechnicianId": "TE9", "ParentId": "Q1-0"},
                            {"Id": "Q1-2", "QuotationId": "Q1"}])");
  EXPECT_EQ(run("quotation", "Q1", "quotation-fill-technician-lines"), json("{}"));
  for (const char* id : {"Q1-0", "Q1-1", "Q1-2"}) EXPECT_EQ(member(record("quotationLine", id), "TechnicianId"), "TE1") << id;
}

// The tests are plain functions of a record, so they are called through pointers without running a
// command. The checks on existing lines at the end need a store as well.
TEST_F(LineFilling, EligibilityTests) {
  struct Case {
    bool (*test)(const Record&);
    const char* record;
    bool expected;
  };
  // Adding contract lines needs a client, and an empty SiteClientId counts as none. An invoice can
  // have a PayingClientId instead, but is refused once transferred to accounting. The device park
  // also refuses a record without Id, while copying lines needs nothing but the Id.
  const std::vector<Case> cases = {
      {&rules::canAddContractLines, R"({"Id": "Q1", "SiteClientId": "SC1"})", true},
      {&rules::canAddContractLines, R"({"Id": "Q1", "SiteClientId": ""})", false},
      {&rules::canAddDeviceParc, R"({"SiteClientId": "SC1"})", false},
      {&rules::canAddContractLinesToInvoice, R"({"Id": "I1", "PayingClientId": "P1"})", true},
      {&rules::canAddContractLinesToInvoice, R"({"Id": "I1", "SiteClientId": "SC1", "TransferredToAccounting": true})",
       false},
      {&rules::canAddDeviceParcToInvoice, R"({"Id": "I1"})", false},
      {&rules::canAddLinesFromQuotation, R"({"Id": "Q1"})", true},
      {&rules::canAddLinesFromQuotation, R"({})", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.test(json(c.record)), c.expected) << c.record;
  EXPECT_TRUE(rules::quotationHasLines(store::StoreState(&store("quotationLine")), "Q1"));
  // Q1-0 is the sole line of Q1, so marking it for deletion is enough to turn the answer to false,
  // even though the record is still in the store.
  ASSERT_TRUE(store("quotationLine").markForDeletion("Q1-0").ok());
  EXPECT_FALSE(rules::quotationHasLines(store::StoreState(&store("quotationLine")), "Q1"));
}

}  // namespace
}  // namespace vorlane::testing
