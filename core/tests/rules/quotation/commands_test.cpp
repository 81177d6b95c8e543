// The quotation's commands: the recomputation of its lines' prices by refreshes, sale-price
// modes, filters and VAT replacement; and the documents made from it: the appointment, the
// duplicate with its line tree, the advance invoice of the deposit and the end of works.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/line_filling/sales_documents_fixture.hpp"

namespace vorlane::testing {
namespace {

using QuotationCommands = SalesDocumentsFixture;

// The order matters: the expected arrays of the recompute test list their values by position in
// this list, and the VAT helper there relies on VatId being at index 7.
const std::vector<std::string> kPriceFields = {"PurchasePrice", "OverheadCost", "CostPrice", "MarginRate",
                                               "MarkUpRate",    "SalePrice",    "Amount",    "VatId"};

// One line's price fields as [purchase, overhead, cost, margin, markup, sale, amount, VAT].
Value prices(const Value& line) {
  Value out = Value::array();
  // An absent field becomes null, so that each array has eight positions and a comment line, which
  // has no prices, can be compared like the others.
  for (const auto& f : kPriceFields) out.push_back(member(line, f).is_discarded() ? Value(nullptr) : member(line, f));
  return out;
}

// One line for each way a recompute can treat it: LP, LM and LD of types P, M and D, LF whose
// article has a fixed price, LX whose article is not loaded, and the comment LC. LP is consistent:
// 40 plus 10 % overhead is 44, and 25 % margin on it is 55. LM is not: its cost is 20 although 10
// % overhead would give 22, which lets mode 4 show that it recalculates the cost.
constexpr const char* kRecomputeLines = R"([
  {"Id": "LP", "QuotationId": "Q1", "Type": "P", "ArticleId": "A-P", "Quantity": 1, "Discount": 0,
   "PurchasePrice": 40, "OverheadCost": 10, "CostPrice": 44, "MarginRate": 25, "MarkUpRate": 20,
   "SalePrice": 55, "NetPrice": 55, "Amount": 55, "TotalMarginRate": 25, "VatId": "V20"},
  {"Id": "LM", "QuotationId": "Q1", "Type": "M", "ArticleId": "A-M", "Quantity": 1, "Discount": 0,
   "PurchasePrice": 20, "OverheadCost": 10, "CostPrice": 20, "MarginRate": 50, "MarkUpRate": 33.33,
   "SalePrice": 30, "NetPrice": 30, "Amount": 30, "TotalMarginRate": 50, "VatId": "V10"},
  {"Id": "LD", "QuotationId": "Q1", "Type": "D", "ArticleId": "A-D", "Quantity": 1, "Discount": 0,
   "PurchasePrice": 10, "OverheadCost": 0, "CostPrice": 10, "MarginRate": 100, "MarkUpRate": 50,
   "SalePrice": 20, "NetPrice": 20, "Amount": 20, "TotalMarginRate": 100, "VatId": "V20"},
  {"Id": "LF", "QuotationId": "Q1", "Type": "P", "ArticleId": "A-FIX", "Quantity": 1, "Discount": 0,
   "PurchasePrice": 40, "OverheadCost": 0, "CostPrice": 40, "MarginRate": 50, "MarkUpRate": 33.33,
   "SalePrice": 60, "NetPrice": 60, "Amount": 60, "TotalMarginRate": 50, "VatId": "V20"},
  {"Id": "LX", "QuotationId": "Q1", "Type": "P", "ArticleId": "A-GONE", "Quantity": 1, "Discount": 0,
   "PurchasePrice": 40, "OverheadCost": 10, "CostPrice": 44, "MarginRate": 25, "MarkUpRate": 20,
   "SalePrice": 55, "NetPrice": 55, "Amount": 55, "TotalMarginRate": 25, "VatId": "V20"},
  {"Id": "LC", "QuotationId": "Q1", "Type": "C", "Label": "Note", "VatId": "V20"}
])";

// A purchase refresh takes the article's purchase price, rebuilds the cost with the line's own
// overhead and, without a mode, keeps the sale price and lets the rates follow. LM goes to 30 and
// a cost of 33 against a sale price of 30: margin -3 / 33 = -9.09, markup -3 / 30 = -10. At the
// purchase price the overhead drops to 0, so LP costs 50 and earns 5 / 50 = 10 %.
TEST_F(QuotationCommands, RecomputeRepricesByModeFilterAndVat) {
  load("quotation", R"([{"Id": "Q1"}])");
  // A-FIX has prices of 1, which would stand out at once if a fixed-price line were repriced.
  // A-GONE, the article of line LX, is left out on purpose.
  load("article", R"([
    {"Id": "A-P", "PurchaseUnitPrice": 50, "CostPrice": 60, "SaleUnitPrice": 120},
    {"Id": "A-M", "PurchaseUnitPrice": 30, "CostPrice": 33, "SaleUnitPrice": 45},
    {"Id": "A-D", "PurchaseUnitPrice": 12, "CostPrice": 12, "SaleUnitPrice": 24},
    {"Id": "A-FIX", "FixedPrice": true, "PurchaseUnitPrice": 1, "CostPrice": 1, "SaleUnitPrice": 1}])");
  // The prices as loaded, used in the cases below wherever a line must come out unchanged.
  const Value LP = json(R"([40, 10, 44, 25, 20, 55, 55, "V20"])");
  const Value LM = json(R"([20, 10, 20, 50, 33.33, 30, 30, "V10"])");
  const Value LD = json(R"([10, 0, 10, 100, 50, 20, 20, "V20"])");
  const Value LF = json(R"([40, 0, 40, 50, 33.33, 60, 60, "V20"])");
  // The comment line has no prices, only its VAT, which even a VAT replacement must leave at V20.
  const Value LC = json(R"([null, null, null, null, null, null, null, "V20"])");
  // The sale prices of mode 1: the articles' SaleUnitPrice, rates re-derived on the cost.
  const Value LP1 = json(R"([40, 10, 44, 172.73, 63.33, 120, 120, "V20"])");
  // For LM the margin is taken on the cost, (45 - 20) / 20 = 125 %, and the markup on the sale
  // price, 25 / 45 = 55.56 %. The stored cost of 20 is used, not the article's 33.
  const Value LM1 = json(R"([20, 10, 20, 125, 55.56, 45, 45, "V10"])");
  const Value LD1 = json(R"([10, 0, 10, 140, 58.33, 24, 24, "V20"])");
  // Takes the array by value, so the shared expected prices stay as they are for the other cases.
  auto withVat = [](Value v, const char* vat) {
    v[7] = vat;
    return v;
  };
  // Each case names all six lines, so it also checks that the lines outside its options were not
  // touched.
  struct Case {
    const char* name;
    // Options count only in their own JSON type: a mode given as the text "1", a refresh given as
    // 1 or a VAT flag given as "yes" is ignored, and the prices stay as they were.
    const char* params;
    std::map<std::string, Value> lines;  // LP, LM, LD, LF, LX, LC
  };
  // Mode 2 works from the refreshed cost: LP goes to 50 × 1.10 = 55, then 55 × 1.25 = 68.75. Mode
  // 3 applies the given margin to the stored cost, 44 × 1.50 = 66. Mode 4 rebuilds the cost first,
  // so LM becomes 20 × 1.10 = 22, then 22 × 1.50 = 33. Mode 5 takes both rates from the
  // parameters, 40 × 1.20 = 48 and 48 × 1.50 = 72, and skips LM and LD because the labour margin
  // is missing. The two filters combine, so together they leave no line to reprice.
  const std::vector<Case> cases = {
      {"mode 1: the article's sale price", R"({"pvMode": 1})",
       {{"LP", LP1}, {"LM", LM1}, {"LD", LD1}, {"LF", LF}, {"LX", LP}, {"LC", LC}}},
      {"mode 2 after a purchase refresh: the sale price follows the new cost at the line's margin",
       R"({"refreshPurchasePrice": true, "pvMode": 2})",
       {{"LP", json(R"([50, 10, 55, 25, 20, 68.75, 68.75, "V20"])")},
        {"LM", json(R"([30, 10, 33, 50, 33.33, 49.5, 49.5, "V10"])")},
        {"LD", json(R"([12, 0, 12, 100, 50, 24, 24, "V20"])")},
        {"LF", LF}, {"LX", LP}, {"LC", LC}}},
      {"mode 3 with the pieces' margin only: labour and travel untouched", R"({"pvMode": 3, "marginPiecesRate": 50})",
       {{"LP", json(R"([40, 10, 44, 50, 33.33, 66, 66, "V20"])")}, {"LM", LM}, {"LD", LD}, {"LF", LF}, {"LX", LP},
        {"LC", LC}}},
      {"mode 4: the cost from the purchase price and overhead, the sale price at the margin", R"({"pvMode": 4})",
       {{"LP", LP}, {"LM", json(R"([20, 10, 22, 50, 33.33, 33, 33, "V10"])")}, {"LD", LD}, {"LF", LF}, {"LX", LP},
        {"LC", LC}}},
      {"mode 5: both pieces' rates given, the labour margin missing",
       R"({"pvMode": 5, "overheadPiecesRate": 20, "marginPiecesRate": 50, "overheadLabourRate": 5})",
       {{"LP", json(R"([40, 20, 48, 50, 33.33, 72, 72, "V20"])")}, {"LM", LM}, {"LD", LD}, {"LF", LF}, {"LX", LP},
        {"LC", LC}}},
      {"pieces only", R"({"pvMode": 1, "piecesOnly": true})",
       {{"LP", LP1}, {"LM", LM}, {"LD", LD}, {"LF", LF}, {"LX", LP}, {"LC", LC}}},
      {"labour and travel only", R"({"pvMode": 1, "labourTravelOnly": true})",
       {{"LP", LP}, {"LM", LM1}, {"LD", LD1}, {"LF", LF}, {"LX", LP}, {"LC", LC}}},
      {"both filters exclude every line", R"({"pvMode": 1, "refreshPurchasePrice": true, "piecesOnly": true,
         "labourTravelOnly": true})",
       {{"LP", LP}, {"LM", LM}, {"LD", LD}, {"LF", LF}, {"LX", LP}, {"LC", LC}}},
      {"VAT replaced on every priced line, fixed price and missing article included, never on a comment",
       R"({"pvMode": 1, "replaceVat": true, "vatSourceId": "V20", "vatNewId": "V10"})",
       {{"LP", withVat(LP1, "V10")}, {"LM", LM1}, {"LD", withVat(LD1, "V10")}, {"LF", withVat(LF, "V10")},
        {"LX", withVat(LP, "V10")}, {"LC", LC}}},
      {"a purchase refresh keeps the sale price and re-derives the rates", R"({"refreshPurchasePrice": true})",
       {{"LP", json(R"([50, 10, 55, 0, 0, 55, 55, "V20"])")},
        {"LM", json(R"([30, 10, 33, -9.09, -10, 30, 30, "V10"])")},
        {"LD", json(R"([12, 0, 12, 66.67, 40, 20, 20, "V20"])")},
        {"LF", LF}, {"LX", LP}, {"LC", LC}}},
      {"a cost refresh at the purchase price", R"({"refreshCostPrice": true, "atPurchasePrice": true})",
       {{"LP", json(R"([50, 0, 50, 10, 9.09, 55, 55, "V20"])")},
        {"LM", json(R"([30, 0, 30, 0, 0, 30, 30, "V10"])")},
        {"LD", json(R"([12, 0, 12, 66.67, 40, 20, 20, "V20"])")},
        {"LF", LF}, {"LX", LP}, {"LC", LC}}},
      {"options of the wrong kind are no options",
       R"({"pvMode": "1", "refreshPurchasePrice": 1, "replaceVat": "yes", "vatSourceId": "V20", "vatNewId": "V10"})",
       {{"LP", LP}, {"LM", LM}, {"LD", LD}, {"LF", LF}, {"LX", LP}, {"LC", LC}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lines are loaded again for each case, because the command writes its results into them
    // and each case counts from the original prices.
    load("quotationLine", kRecomputeLines);
    // A line marked for deletion is recomputed like the others.
    ASSERT_TRUE(store("quotationLine").markForDeletion("LD").ok());
    // The returned change is empty because nothing changes on the quotation itself; the new prices
    // are found in the line store.
    EXPECT_EQ(run("quotation", "Q1", "recompute-quotation", c.params), json("{}"));
    for (const auto& [id, expected] : c.lines) EXPECT_EQ(prices(record("quotationLine", id)), expected) << id;
  }
}

// A recompute without options is not a no-op: it still writes the sale price of each priced line,
// with 0 where there was none.
TEST_F(QuotationCommands, RecomputeWithoutOptionRepostsPricedLinesWithTheirOwnSalePrice) {
  load("quotation", R"([{"Id": "Q1"}])");
  // A priced line without a stored sale price is re-posted at 0; a NoTotal line and a
  // comment are left alone.
  load("quotationLine", R"([
    {"Id": "L1", "QuotationId": "Q1", "Type": "P", "Quantity": 2},
    {"Id": "L2", "QuotationId": "Q1", "Type": "P", "Quantity": 2, "NoTotal": true},
    {"Id": "L3", "QuotationId": "Q1", "Type": "C"}])");
  run("quotation", "Q1", "recompute-quotation");
  EXPECT_EQ(member(record("quotationLine", "L1"), "SalePrice"), json("0"));
  // A discarded member means that the field is absent, so this proves that nothing was written,
  // not even null or 0.
  EXPECT_TRUE(member(record("quotationLine", "L2"), "SalePrice").is_discarded());
  EXPECT_TRUE(member(record("quotationLine", "L3"), "SalePrice").is_discarded());
  // Without an Id nothing runs.
  EXPECT_EQ(command("quotation", json(R"({"QuotationNumber": "D1"})"), "recompute-quotation", R"({"pvMode": 4})"),
            json("{}"));
}

// Lines HT 1000 at 20 % and HT 500 at 10 %: TTC 1750, a deposit of 525 is 30 %.
struct AdvanceInvoice : SalesDocumentsFixture {
  // The total is stored on the quotation and not derived from the lines here, so the two must be
  // changed together: 1000 × 1.20 + 500 × 1.10 = 1750. The deposit ratio, 525 / 1750 = 0.3,
  // depends on it.
  void SetUp() override {
    load("vat", R"([{"Id": "V20", "Vat1": 20}, {"Id": "V10", "Vat1": 10}])");
    load("quotation", R"([{"Id": "Q1", "QuotationNumber": "D2026-0042", "CustomerOrder": true,
      "TotalAmountIncludingTax": 1750, "RequestedDeposit": 525, "SiteClientId": "SC1", "PayingClientId": "P1",
      "AgencyId": "AG1", "AnalyticId": "AN1", "PaymentMethodId": "PM1", "SaleTypeId": "ST1"}])");
    load("quotationLine", R"([
      {"Id": "L1", "QuotationId": "Q1", "Type": "P", "Quantity": 1, "SalePrice": 1000, "NetPrice": 1000,
       "Amount": 1000, "VatId": "V20", "Position": "a0"},
      {"Id": "L2", "QuotationId": "Q1", "Type": "M", "Quantity": 1, "SalePrice": 500, "NetPrice": 500,
       "Amount": 500, "VatId": "V10", "Position": "a1"}])");
  }
};

// Each rate's amount without tax is multiplied by the ratio: 1000 × 0.3 = 300 at 20 % and 500 ×
// 0.3 = 150 at 10 %. That makes 450 without tax, 60 + 15 = 75 of VAT and 525 in all, which is
// exactly the requested deposit. A single line could not carry both rates.
TEST_F(AdvanceInvoice, OneLinePerVatRateAtTheDepositRatio) {
  const Value result = run("quotation", "Q1", "create-advance-invoice-from-quotation", R"({"date": "2026-04-02"})");
  ASSERT_EQ(result["_createdEntity"], "invoice");
  const std::string id = result["_createdId"].get<std::string>();
  // The parties, agency and payment data come from the quotation, while the date is the one given
  // as a parameter.
  EXPECT_EQ(pick(record("invoice", id), {"AdvanceInvoice", "QuotationId", "SiteClientId", "PayingClientId", "AgencyId",
                                         "AnalyticId", "PaymentMethodId", "SaleTypeId", "Date", "AdvanceInvoiceAmount",
                                         "TotalAmountWithoutTax", "TotalVatAmount", "TotalAmountIncludingTax"}),
            json(R"({"AdvanceInvoice": true, "QuotationId": "Q1", "SiteClientId": "SC1", "PayingClientId": "P1",
                     "AgencyId": "AG1", "AnalyticId": "AN1", "PaymentMethodId": "PM1", "SaleTypeId": "ST1",
                     "Date": "2026-04-02", "AdvanceInvoiceAmount": 525, "TotalAmountWithoutTax": 450,
                     "TotalVatAmount": 75, "TotalAmountIncludingTax": 525})"));
  // One line per rate, each with quantity 1, so its unit price and its total are equal. The
  // positions a0 and a1 fix the order, and the label carries the quotation's number.
  const std::vector<Value> expected = {
      json(R"({"Type": "P", "Label": "Acompte sur devis D2026-0042", "Quantity": 1, "UnitSalePrice": 300,
               "UnitNetPrice": 300, "TotalAmount": 300, "VatId": "V20", "QuotationId": "Q1", "AnalyticId": "AN1",
               "Position": "a0", "Level": 0})"),
      json(R"({"Type": "P", "Label": "Acompte sur devis D2026-0042", "Quantity": 1, "UnitSalePrice": 150,
               "UnitNetPrice": 150, "TotalAmount": 150, "VatId": "V10", "QuotationId": "Q1", "AnalyticId": "AN1",
               "Position": "a1", "Level": 0})")};
  EXPECT_EQ(linesOf("invoiceLine", "InvoiceId", id,
                    {"Type", "Label", "Quantity", "UnitSalePrice", "UnitNetPrice", "TotalAmount", "VatId",
                     "QuotationId", "AnalyticId", "Position", "Level"}),
            expected);
}

TEST_F(AdvanceInvoice, NeedsACustomerOrderADepositAndATotal) {
  // Each change breaks one condition and leaves the other two met, so each condition is shown to
  // stop the command by itself.
  for (const char* changes : {R"({"CustomerOrder": false})", R"({"RequestedDeposit": 0})",
                              R"({"TotalAmountIncludingTax": null})"}) {
    SCOPED_TRACE(changes);
    // A copy: the stored quotation stays valid, and the command has to judge the record it is
    // given.
    Value q = record("quotation", "Q1");
    q.update(json(changes));
    EXPECT_EQ(command("quotation", q, "create-advance-invoice-from-quotation"), json("{}"));
  }
  // Checks the store as well as the empty results, so an invoice created without being reported
  // would be noticed.
  EXPECT_TRUE(live("invoice").empty());
  // The availability check needs an Id and a customer order but does not look at the deposit or
  // the total. A quotation can therefore pass it and still get an empty result from the command,
  // as in the loop above.
  EXPECT_FALSE(rules::canCreateAdvanceInvoiceFromQuotation(json(R"({"CustomerOrder": true})")));
  EXPECT_TRUE(rules::canCreateAdvanceInvoiceFromQuotation(json(R"({"Id": "Q1", "CustomerOrder": true})")));
}

TEST_F(AdvanceInvoice, ADepositTooSmallForAnyRateGivesAnInvoiceWithoutLinesDatedToday) {
  Value q = record("quotation", "Q1");
  // The ratio becomes 0.001 / 1750, so the larger line gives about 0.0006, which is nothing once
  // rounded to cents. The invoice is still created, only without lines.
  q["RequestedDeposit"] = 0.001;
  const Value result = command("quotation", q, "create-advance-invoice-from-quotation");
  const std::string id = result["_createdId"].get<std::string>();
  // No date was passed, so the invoice takes the day the fixture uses as today.
  EXPECT_EQ(member(record("invoice", id), "Date"), "2024-03-01");
  EXPECT_TRUE(linesOf("invoiceLine", "InvoiceId", id, {"Id"}).empty());
}

// Every run creates an invoice of its own, and nothing the first run leaves behind stops the
// second.
TEST_F(AdvanceInvoice, ASecondAdvanceInvoiceOfTheSameQuotationIsNotDetected) {
  run("quotation", "Q1", "create-advance-invoice-from-quotation");
  run("quotation", "Q1", "create-advance-invoice-from-quotation");
  EXPECT_EQ(live("invoice").size(), 2u);
}

// A composite C with a component K, stored in either order, and a plain line P.
TEST_F(QuotationCommands, DuplicateKeepsTheTreeWhicheverWayTheStoreHoldsIt) {
  // The composite is marked as invoiced and ordered, so the test can tell that the copy starts
  // again from nothing.
  const char* composite = R"({"Id": "C", "QuotationId": "Q1", "Type": "O", "Level": 0, "Position": "a1",
                              "ParentId": null, "InvoicedQuantity": 1, "InvoicedPercentage": 100,
                              "ToOrder": true, "Ordered": true})";
  // Position a0 places the component among the children of C, not among the top-level lines; P can
  // therefore have the same position.
  const char* component = R"({"Id": "K", "QuotationId": "Q1", "Type": "P", "Level": 1, "Position": "a0",
                              "ParentId": "C", "InvoicedQuantity": 2, "InvoicedPercentage": 50, "Label": "Vanne"})";
  const char* plain = R"({"Id": "P", "QuotationId": "Q1", "Type": "M", "Level": 0, "Position": "a0",
                          "ParentId": null})";
  // When the component is met first, its parent has no copy yet, so the new ParentId cannot simply
  // be looked up on the way. Both orders must give the same tree.
  for (bool componentFirst : {true, false}) {
    SCOPED_TRACE(componentFirst ? "component stored first" : "composite stored first");
    ASSERT_TRUE(store("quotationLine")
                    .loadRecords({json(componentFirst ? component : composite),
                                  json(componentFirst ? composite : component), json(plain)})
                    .ok());
    // The quotation is filled with values from later in its life, such as an order date, an
    // invoice and a construction site, to show which of them a duplicate drops.
    load("quotation", R"([{"Id": "Q1", "QuotationNumber": "D1", "AgencyId": "AG1", "Date": "2024-01-10",
      "QuotationStateId": "ST-WON", "CreationDate": "2024-01-10", "CreationUserId": "u9", "DepositPercentage": 30,
      "Deposit": 200, "CustomerOrder": true, "OrderDate": "2024-01-12", "Invoiced": true, "InvoiceId": "F1",
      "ConstructionSiteId": "CS1", "QualityControlEntry": "2024-02-01", "FinancingAmount": 5000,
      "TotalAmountIncludingTax": 1200}])");
    // The agency given as a parameter replaces AG1 on the copy.
    const Value result = run("quotation", "Q1", "duplicate-quotation", R"({"agencyId": "AG2"})");
    ASSERT_EQ(result["_createdEntity"], "quotation");
    const std::string id = result["_createdId"].get<std::string>();
    // The number, order, invoice, site, quality control and financing data are emptied, and the
    // deposit goes to 0 while its percentage stays. The date becomes today, but the state, the
    // creation date and user and the total are carried over.
    EXPECT_EQ(pick(record("quotation", id),
                   {"QuotationNumber", "AgencyId", "Date", "QuotationStateId", "CreationDate", "CreationUserId",
                    "DepositPercentage", "Deposit", "CustomerOrder", "OrderDate", "Invoiced", "InvoiceId",
                    "ConstructionSiteId", "QualityControlEntry", "FinancingAmount", "TotalAmountIncludingTax"}),
              json(R"({"QuotationNumber": null, "AgencyId": "AG2", "Date": "2024-03-01", "QuotationStateId": "ST-WON",
                       "CreationDate": "2024-01-10", "CreationUserId": "u9", "DepositPercentage": 30, "Deposit": 0,
                       "CustomerOrder": false, "OrderDate": null, "Invoiced": false, "InvoiceId": null,
                       "ConstructionSiteId": null, "QualityControlEntry": null, "FinancingAmount": null,
                       "TotalAmountIncludingTax": 1200})"));
    std::vector<Value> copies = linesOf("quotationLine", "QuotationId", id,
                                        {"Id", "ParentId", "Type", "Level", "Position", "InvoicedQuantity",
                                         "InvoicedPercentage", "ToOrder", "Ordered"});
    // Stops the test if a line is missing, since the checks below use fixed indexes.
    ASSERT_EQ(copies.size(), 3u);
    // The copies come in tree order: the plain line at a0, the composite at a1, then its
    // component, although the component's own position is a0.
    EXPECT_EQ(copies[0]["Type"], "M");
    EXPECT_EQ(copies[1]["Type"], "O");
    EXPECT_EQ(copies[2]["Type"], "P");
    // The component must hang under the copied composite. If it kept "C", it would point into the
    // source quotation.
    EXPECT_EQ(copies[2]["ParentId"], copies[1]["Id"]);
    EXPECT_TRUE(copies[1]["ParentId"].is_null());
    // The plain line had none of these four fields, yet its copy has them too, so the duplicate
    // writes the starting values instead of only resetting what was there.
    for (Value& c : copies) {
      EXPECT_NE(c["Id"], "C");
      EXPECT_NE(c["Id"], "K");
      EXPECT_EQ(pick(c, {"InvoicedQuantity", "InvoicedPercentage", "ToOrder", "Ordered"}),
                json(R"({"InvoicedQuantity": 0, "InvoicedPercentage": 0, "ToOrder": false, "Ordered": false})"));
    }
    // Level and position are copied as they are; only the Ids that link the tree are new.
    EXPECT_EQ(pick(copies[2], {"Level", "Position"}), json(R"({"Level": 1, "Position": "a0"})"));
    // The source is untouched.
    EXPECT_EQ(member(record("quotationLine", "K"), "ParentId"), "C");
  }
}

// The parties, the salesperson and the device are taken from the quotation, and a value it does
// not have, such as the construction site, comes out as null.
TEST_F(QuotationCommands, AppointmentCarriesTheQuotationAndItsFirstReference) {
  load("quotation", R"([{"Id": "Q1", "SiteClientId": "SC1", "PayingClientId": "P1", "AgencyId": "AG1",
    "AnalyticId": "AN1", "SalespersonId": "SP1", "DeviceId": "D1", "DeviceBrandId": "B1", "DeviceTypeId": "T1",
    "Description": "", "Name": "Remplacement chaudière"}])");
  // The lowest Id decides, not the storage order: 0190-a wins although 0190-b is stored before it.
  // 0190-c belongs to another quotation.
  load("reference", R"([
    {"Id": "0190-b", "QuotationId": "Q1", "Label": "BC-2"},
    {"Id": "0190-a", "QuotationId": "Q1", "Label": "BC-1"},
    {"Id": "0190-0", "QuotationId": "Q1", "Label": "BC-0"},
    {"Id": "0190-c", "QuotationId": "Q2", "Label": "other"}])");
  // The lowest Id of all is marked for deletion, so it must be passed over and BC-1 be used, not
  // BC-0.
  ASSERT_TRUE(store("reference").markForDeletion("0190-0").ok());
  const Value result = run("quotation", "Q1", "create-appointment-from-quotation");
  ASSERT_EQ(result["_createdEntity"], "appointment");
  EXPECT_EQ(pick(record("appointment", result["_createdId"].get<std::string>()),
                 {"QuotationId", "SiteClientId", "PayingClientId", "AgencyId", "AnalyticId", "SalespersonId",
                  "ConstructionSiteId", "DeviceId", "DeviceBrandId", "DeviceTypeId", "AppointmentComment",
                  "YourReference"}),
            json(R"({"QuotationId": "Q1", "SiteClientId": "SC1", "PayingClientId": "P1", "AgencyId": "AG1",
                     "AnalyticId": "AN1", "SalespersonId": "SP1", "ConstructionSiteId": null, "DeviceId": "D1",
                     "DeviceBrandId": "B1", "DeviceTypeId": "T1", "AppointmentComment": "Remplacement chaudière",
                     "YourReference": "BC-1"})"));
  // An appointment needs a saved quotation to point to; without an Id the command does nothing,
  // and the availability check below agrees.
  EXPECT_EQ(command("quotation", json(R"({"SiteClientId": "SC1"})"), "create-appointment-from-quotation"),
            json("{}"));
  EXPECT_FALSE(rules::canCreateAppointmentFromQuotation(json("{}")));
  EXPECT_FALSE(rules::canDuplicateQuotation(json(R"({"Id": ""})")));
}

// A text sets the field, null clears it, and an absent parameter or one of the wrong type, like
// the observation 12, leaves the field out of the change. The names differ between the two sides:
// workReceiptDate is written to WorkReceiptProtocol and warrantyEndDate to WorkWarrantyEnd.
TEST_F(QuotationCommands, WorkCompletionSetsClearsOrKeepsEachField) {
  stores.auth().userId = "u1";
  const Value result = command("quotation", json(R"({"Id": "Q1"})"), "set-work-completion",
                               R"({"qualityControlDate": "2024-02-20", "workReceiptDate": null,
                                   "observation": 12})");
  EXPECT_EQ(result, json(R"({"QualityControlEntry": "2024-03-01", "QualityControlUserId": "u1",
                             "QualityControlDate": "2024-02-20", "WorkReceiptProtocol": null})"));
  // With nobody signed in, the user is written as an explicit null, so a user from an earlier
  // entry does not stay next to the new entry date. The deposit stamp in the bank rules leaves its
  // user out instead.
  stores.auth().userId.reset();
  EXPECT_EQ(command("quotation", json("{}"), "set-work-completion", R"({"warrantyEndDate": null})"),
            json(R"({"QualityControlEntry": "2024-03-01", "QualityControlUserId": null, "WorkWarrantyEnd": null})"));
}

// The deposit a quotation's lines may deduct: the advance invoices' amounts less the others',
// credit notes and other quotations' invoices left out; the first advance invoice is offered.
TEST(QuotationDepositOffer, FollowsTheBalanceOfTheQuotationsInvoices) {
  // The two amounts differ on purpose: the balance is counted with AdvanceInvoiceAmount, 1200, but
  // the amount offered is TotalAmountWithoutTax, 1000.
  const std::string advance = R"({"QuotationId": "Q1", "AdvanceInvoice": true, "InvoiceNumber": "FA-1",
                                  "TotalAmountWithoutTax": 1000, "AdvanceInvoiceAmount": 1200})";
  const std::string second = R"({"QuotationId": "Q1", "AdvanceInvoice": true, "InvoiceNumber": "FA-2",
                                 "TotalAmountWithoutTax": 50, "AdvanceInvoiceAmount": 60})";
  // Not an advance invoice, so its 1200 is subtracted: 1200 - 1200 = 0 leaves nothing to offer.
  const std::string final = R"({"QuotationId": "Q1", "AdvanceInvoice": false, "InvoiceNumber": "F-9",
                                "AdvanceInvoiceAmount": 1200})";
  // At 5000, this credit note or the invoice of Q2 below would sink the balance if it were
  // counted, and the offer would disappear.
  const std::string credit = R"({"QuotationId": "Q1", "CreditNote": true, "AdvanceInvoiceAmount": 5000})";
  const std::string other = R"({"QuotationId": "Q2", "AdvanceInvoice": false, "AdvanceInvoiceAmount": 5000})";
  struct Case {
    const char* name;
    std::vector<std::string> invoices;
    // The expected amount and invoice number, or nothing when no deposit is left to deduct.
    std::optional<std::pair<double, std::string>> offer;
  };
  // With both advance invoices and the final one, the balance is 1200 + 60 - 1200 = 60. It only
  // decides whether there is an offer: what is offered is still the full 1000 of FA-1, the first
  // one in the list, not the 60 that remain.
  const std::vector<Case> cases = {
      {"one advance invoice", {advance}, std::pair{1000.0, std::string("FA-1")}},
      {"a final invoice of the same amount", {advance, final}, std::nullopt},
      {"credit notes and other quotations ignored", {advance, credit, other}, std::pair{1000.0, std::string("FA-1")}},
      {"the first advance invoice met", {advance, second, final}, std::pair{1000.0, std::string("FA-1")}},
      {"no advance invoice", {final}, std::nullopt},
      {"no invoice", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<Value> invoices;
    for (const auto& text : c.invoices) invoices.push_back(json(text.c_str()));
    const auto offer = rules::quotationDepositOffer(invoices, "Q1");
    // Must stop the test on a mismatch, because the lines below read both offers and one of them
    // could be empty.
    ASSERT_EQ(offer.has_value(), c.offer.has_value()) << c.name;
    if (!offer) continue;
    EXPECT_DOUBLE_EQ(offer->amount, c.offer->first) << c.name;
    EXPECT_EQ(offer->invoiceNumber, Value(c.offer->second)) << c.name;
  }
}

}  // namespace
}  // namespace vorlane::testing
