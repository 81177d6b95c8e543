// The invoice, delivery note and quotation prints over small caches: labels, parties, totals
// with the VAT breakdown, deductions, holdback, deposit and what an unpriced print leaves out.
#include "vorlane/reports/document_prints.hpp"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"

namespace vorlane::reports {
namespace {

using testing::json;

// Parts as the page prints them, numbers written plainly: "TVA {rate 5.5} sur {money 10}".
std::string plain(const Value& parts) {
  std::string out;
  for (const auto& p : parts) {
    // Text and date parts already carry their printed string. The v of other kinds is read as a
    // double, so a part whose v is not a number makes get throw and fails the test at once.
    const std::string kind = p["t"].get<std::string>();
    if (kind == "text" || kind == "date")
      out += p["v"].get<std::string>();
    else
      out += "{" + kind + " " + numberToText(p["v"].get<double>()) + "}";
  }
  // An empty parts array gives "", which is how the tests below check that a printed value is
  // blank.
  return out;
}

// GoogleTest builds a new fixture object for each TEST_F, so the constructor refills these caches
// every time and records loaded by one test are not seen by the next.
struct DocumentPrints : ::testing::Test, testing::EngineFixture {
  DocumentPrints() {
    // The list covers the stores of all the prints tested here, the intervention one included.
    // Some stay empty: deviceType is declared but no test fills it.
    stores.declareEndpoints({"agency", "vat", "unity", "article", "invoice", "invoiceLine", "deliveryNote", "deliveryNoteLine",
                             "quotation", "quotationLine", "supplierOrder", "purchase", "articleSupplier", "siteClient", "client",
                             "legalEntity", "physicalEntity", "appointment", "appointmentLine", "site", "address", "contract",
                             "device", "deviceBrand", "deviceType", "deviceCategory", "check", "interventionCheck",
                             "interventionType", "technician"});
    // The order matters: ag1 comes first, and the tests expect a line document without its own
    // agency to print under ag1. Swapping the two would break those expectations.
    load("agency", R"([{"Id":"ag1","Name":"Agence Lyon"},{"Id":"ag2","Name":"Agence Nord"}])");
    // Two rates are enough to tell a VAT breakdown (lines at 20 and 5.5) from a single "TVA" row
    // (lines all at 20).
    load("vat", R"([{"Id":"v20","Vat1":20},{"Id":"v55","Vat1":5.5}])");
    load("unity", R"([{"Id":"u1","Label":"g"}])");
    // Lines that name a1 reach REF-1 directly and the unit "g" through UnityId, then u1.
    load("article", R"([{"Id":"a1","Reference":"REF-1","UnityId":"u1"}])");
  }

  // Runs one print for a single record against the fixture's caches. The id must be a known print,
  // because the result of the lookup is dereferenced without a test for null.
  Value build(std::string_view id, std::string entityId, const char* params) {
    // The date is fixed so that results do not depend on the day of the run. A delivery note
    // without a date prints it, and intervention visits are dated around it.
    ReportInput input{{std::move(entityId)}, json(params), "2026-06-01", "fr", stores};
    return buildDocumentPrint(*findDocumentPrint(id), input);
  }

  // Finds a block by its id, the first match winning. The pointer points into doc, so the document
  // must outlive it: tests that keep a reference store the document in a local first, and a
  // temporary may be used only within the same expression.
  static const Value* item(const Value& doc, std::string_view id) {
    for (const auto& i : doc["items"])
      if (i["id"] == id) return &i;
    // Null means that the block is not printed. Tests compare with nullptr to check absence, and
    // dereference directly where the block has to exist.
    return nullptr;
  }

  // Flattens the totals block to one string per row, "label = value", with " !" after an
  // emphasized row, for example "Total TTC = {money 190.55} !". Comparing whole vectors also
  // checks the row order and that no extra row appears.
  static std::vector<std::string> totals(const Value& doc) {
    std::vector<std::string> out;
    // Without a totals block the result is an empty vector, not a failure, so a test about its
    // absence has to look at item itself.
    if (const Value* t = item(doc, "totals"))
      for (const auto& r : (*t)["rows"]) out.push_back(plain(r["label"]) + " = " + plain(r["value"]) + (r["emphasized"] == true ? " !" : ""));
    return out;
  }
};

TEST_F(DocumentPrints, InvoiceLabelsPaymentStateAndTotals) {
  // Each record isolates one case. i1 has every deduction and a holdback, i2 is a credit note by
  // its flag although its amounts are positive, i3 has only negative amounts, and i4 has nothing
  // left to pay.
  load("invoice", R"([
    {"Id":"i1","InvoiceNumber":"F-1","Date":"2026-03-05","AgencyId":"ag2","Civility":"M.","Name":"Martin","Recipient":"Chez lui",
     "TotalAmountWithoutTax":160,"TotalVatAmount":30.55,"TotalAmountIncludingTax":190.55,"NetToPay":100,"Deadline":"2026-04-05",
     "AdvanceInvoiceAmount":20,"FinancingAmount":50,"FinancingLabel":"Cetelem","PaidAmount":70.5,
     "WithheldOnGuaranteePercentage":5,"WithheldOnGuaranteeAmount":9.53,"WithheldOnGuaranteeDeadline":"2026-12-31"},
    {"Id":"i2","CreditNote":true,"TotalAmountWithoutTax":50,"TotalVatAmount":10,"TotalAmountIncludingTax":60,"NetToPay":60},
    {"Id":"i3","TotalAmountWithoutTax":-10,"TotalAmountIncludingTax":-12,"NetToPay":-12},
    {"Id":"i4","TotalAmountWithoutTax":100,"TotalVatAmount":20,"TotalAmountIncludingTax":120,"NetToPay":0,"PaidAmount":120,"FinancingAmount":120}])");
  // For i1 the bases are 100 + 50 = 150 at 20 % and 10 at 5.5 %, so the VAT is 30 + 0.55 = 30.55,
  // equal to the stored total. i4 has one line and so one rate.
  load("invoiceLine", R"([
    {"Id":"l1","InvoiceId":"i1","Type":"P","Position":"1","Label":"Pièce","ArticleId":"a1","Quantity":10,"UnitNetPrice":10,"TotalAmount":100,"VatId":"v20"},
    {"Id":"l2","InvoiceId":"i1","Type":"M","Position":"2","Label":"Main d'œuvre","Quantity":1,"UnitNetPrice":50,"TotalAmount":50,"VatId":"v20"},
    {"Id":"l3","InvoiceId":"i1","Type":"P","Position":"3","Label":"Tarif <réduit>","Quantity":1,"TotalAmount":10,"VatId":"v55"},
    {"Id":"l4","InvoiceId":"i4","Type":"P","Position":"1","Label":"Pièce","Quantity":1,"TotalAmount":100,"VatId":"v20"}])");

  const Value doc = build("invoice", "i1", R"({"isChiffre":true,"showHeaderImage":true})");
  // Asserted rather than expected, so that the dereferences below are not reached when the
  // document is missing.
  ASSERT_EQ(doc["found"], true);
  EXPECT_EQ(doc["agencyId"], "ag2");
  const Value& header = *item(doc, "header");
  EXPECT_EQ(header["label"], "Facture");
  EXPECT_EQ(header["number"], "F-1");
  EXPECT_EQ(header["showLogo"], true);
  const Value& parties = (*item(doc, "parties"))["frames"];
  // The name is on the second line of the frame, because the first is kept for the recipient.
  EXPECT_EQ(parties[0]["lines"][1]["text"], "M. Martin");
  // An amount is still due on i1 and a deadline is stored, so the payment line shows that date in
  // day/month/year form.
  EXPECT_EQ(parties[1]["lines"][0]["text"], "Échéance : 05/04/2026");
  // Rates are listed in ascending order although the 20 % lines come first. "Déjà réglé" leaves
  // out the financed part: 70.5 paid - 50 financed = 20.5. The net is the stored NetToPay of 100:
  // subtracting the rows would give 190.55 - 20 - 50 - 20.5 = 100.05.
  EXPECT_EQ(totals(doc), (std::vector<std::string>{
                             "Sous-total HT = {money 160}",
                             "TVA {rate 5.5} sur {money 10} = {money 0.55}",
                             "TVA {rate 20} sur {money 150} = {money 30}",
                             "Total TTC = {money 190.55} !",
                             "Acompte déjà facturé = \u2212 {money 20}",
                             "Financement \u2014 Cetelem = \u2212 {money 50}",
                             "Déjà réglé = {money 20.5}",
                             "Net à payer = {money 100} !",
                         }));
  // The holdback has its own block and is not deducted in the totals: 5 % of 190.55 is 9.53 when
  // rounded, and the net above stays at 100.
  const Value& guarantee = (*item(doc, "guarantee"))["pairs"][0];
  EXPECT_EQ(plain(guarantee["label"]), "Retenue de garantie : {quantity 5} % (Échéance : 31/12/2026)");
  EXPECT_EQ(plain(guarantee["value"]), "{money 9.53}");
  // A plain label is escaped into the designation.
  EXPECT_EQ((*item(doc, "lines"))["rows"][2]["designationHtml"], "Tarif &lt;réduit&gt;");
  EXPECT_NE(item(doc, "end-text"), nullptr);

  struct Case {
    const char* id;
    const char* label;
    const char* payment;
  };
  // i2 and i3 show that either the flag or a negative total is enough for "Avoir". i4 has a net of
  // 0 with 120 paid, which gives "Facture acquittée"; the other two have no deadline and leave the
  // payment line empty.
  for (const Case& c : {Case{"i2", "Avoir", ""}, Case{"i3", "Avoir", ""}, Case{"i4", "Facture", "Facture acquittée"}}) {
    const Value d = build("invoice", c.id, R"({"isChiffre":true})");
    EXPECT_EQ((*item(d, "header"))["label"], c.label) << c.id;
    // The payment line is present even when it has nothing to say, so its text is compared with ""
    // instead of being looked up as optional.
    EXPECT_EQ((*item(d, "parties"))["frames"][1]["lines"][0]["text"], c.payment) << c.id;
    // Without its agency the first cached one prints; without the image flag no logo.
    EXPECT_EQ(d["agencyId"], "ag1") << c.id;
    EXPECT_EQ((*item(d, "header"))["showLogo"], false) << c.id;
  }
  // One rate: the stored VAT total; paid equal to financing: no "Déjà réglé".
  EXPECT_EQ(totals(build("invoice", "i4", R"({"isChiffre":true})")),
            (std::vector<std::string>{"Sous-total HT = {money 100}", "TVA = {money 20}", "Total TTC = {money 120} !",
                                      "Financement = \u2212 {money 120}", "Net à payer = {money 0} !"}));

  // Unpriced (the flag absent): no prices, totals or holdback; the end text stays.
  const Value unpriced = build("invoice", "i1", "{}");
  EXPECT_EQ(item(unpriced, "totals"), nullptr);
  EXPECT_EQ(item(unpriced, "guarantee"), nullptr);
  EXPECT_NE(item(unpriced, "end-text"), nullptr);
  // The column list shrinks to what an unpriced page needs, the same invoice keeping its lines.
  EXPECT_EQ((*item(unpriced, "lines"))["visibleColumns"], json(R"(["Designation","Quantity"])"));
  // The amount has to be missing from the row data too, not merely hidden by the column list,
  // since the whole document goes to the page.
  EXPECT_FALSE((*item(unpriced, "lines"))["rows"][0]["cells"].contains("Amount"));

  // An id that is not in the cache gives a document marked as not found, not an exception.
  EXPECT_EQ(build("invoice", "nope", "{}")["found"], false);
}

// Checks which source wins for the name and for the address, the two being chosen independently:
// "payer" takes its name from one record and its address from another.
TEST_F(DocumentPrints, InvoiceAddressedToItsClientAtItsBillingAddress) {
  // Only ad-bill has an AdditionalAddress. An address without one prints one line less, not a
  // blank line, as the "client" case shows.
  load("address", R"([{"Id":"ad-bill","Address1":"3 rue des Lilas","AdditionalAddress":"Bât. B","Zip":"69003","City":"Lyon"},
                      {"Id":"ad-site","Address1":"12 chemin du Lac","Zip":"38000","City":"Grenoble"}])");
  load("site", R"([{"Id":"s1","Name":"Maison","AddressId":"ad-site"}])");
  // A person prints as civility, last name, first name ("Mme Dupré Hélène"), and a company by its
  // name alone.
  load("physicalEntity", R"([{"Id":"pe1","Civility":"Mme","LastName":"Dupré","FirstName":"Hélène"}])");
  load("legalEntity", R"([{"Id":"le1","Name":"Thermo SA"}])");
  load("client", R"([{"Id":"c1","PhysicalEntityId":"pe1"},{"Id":"c2","LegalEntityId":"le1"}])");
  load("siteClient", R"([{"Id":"sc1","SiteId":"s1","ClientId":"c1"}])");
  // "named" has its own name and a site client, so the invoice's name has to win. "client" has
  // neither name nor address and falls back on the site client's client and site. "payer" has two
  // possible clients, and the paying one has to win.
  load("invoice", R"([
    {"Id":"named","Recipient":"Service comptable","Civility":"M.","Name":"Martin","SiteClientId":"sc1","AddressId":"ad-bill"},
    {"Id":"client","SiteClientId":"sc1"},
    {"Id":"payer","SiteClientId":"sc1","PayingClientId":"c2","AddressId":"ad-bill"},
    {"Id":"nobody"}])");
  struct Case {
    const char* id;
    std::vector<std::string> lines;  // kind:text
  };
  for (const Case& c : {
           // The subtitle and title lines stay even when empty, so the frame keeps its first two
           // positions. "nobody" shows this with two empty lines and no address.
           Case{"named", {"subtitle:Service comptable", "title:M. Martin", "text:3 rue des Lilas", "text:Bât. B", "text:69003 Lyon"}},
           Case{"client", {"subtitle:", "title:Mme Dupré Hélène", "text:12 chemin du Lac", "text:38000 Grenoble"}},
           Case{"payer", {"subtitle:", "title:Thermo SA", "text:3 rue des Lilas", "text:Bât. B", "text:69003 Lyon"}},
           Case{"nobody", {"subtitle:", "title:"}},
       }) {
    std::vector<std::string> lines;
    // Kept in a local because the loop below walks inside it. Building it within the range
    // expression would leave the loop on a destroyed temporary under the rules before C++23.
    const Value doc = build("invoice", c.id, "{}");
    for (const auto& l : (*item(doc, "parties"))["frames"][0]["lines"])
      lines.push_back(l["kind"].get<std::string>() + ":" + l["text"].get<std::string>());
    EXPECT_EQ(lines, c.lines) << c.id;
  }
}

// Checks the loading plan rather than the page: each id that the addressee needs has to be
// requested, including those found only by following other records.
TEST_F(DocumentPrints, InvoiceLoadsTheClientAndAddressesItPrints) {
  // The chain goes three records deep: the invoice gives sc1, c2 and ad1, sc1 gives c1 and s1, and
  // s1 gives ad-site. The records are cached up front, so the foreign ids of later steps can be
  // resolved without fetching anything.
  load("invoice", R"([{"Id":"i1","SiteClientId":"sc1","PayingClientId":"c2","AddressId":"ad1"}])");
  load("siteClient", R"([{"Id":"sc1","SiteId":"s1","ClientId":"c1"}])");
  load("client", R"([{"Id":"c1","PhysicalEntityId":"pe1"},{"Id":"c2","LegalEntityId":"le1"}])");
  load("site", R"([{"Id":"s1","AddressId":"ad-site"}])");
  // Collects one "store=[ids]" string per load that has ids to fetch, for example client=["c2"].
  std::vector<std::string> asked;
  const DocumentPrint& invoice = *findDocumentPrint("invoice");
  // A definition is put together around the print's own plan because loadStep takes a
  // ReportDefinition, not a DocumentPrint.
  ReportDefinition plan;
  plan.id = "invoice";
  plan.mainStore = "invoice";
  plan.plan = invoice.plan;
  // loadStep returns an empty optional past the last step, which ends the loop. Loads without ids
  // are skipped, as they request nothing by id.
  for (std::size_t step = 0; auto loads = loadStep(plan, stores, {"i1"}, step); ++step)
    for (const auto& l : (*loads)["loads"])
      if (!l["values"].empty()) asked.push_back(l["store"].get<std::string>() + "=" + l["values"].dump());
  // Only presence is checked, so the plan may reorder its steps or load more. client and address
  // are each expected twice, once from the invoice itself and once through the site client.
  for (const char* want : {R"(siteClient=["sc1"])", R"(client=["c2"])", R"(address=["ad1"])", R"(client=["c1"])", R"(site=["s1"])",
                           R"(physicalEntity=["pe1"])", R"(legalEntity=["le1"])", R"(address=["ad-site"])"})
    EXPECT_NE(std::find(asked.begin(), asked.end(), want), asked.end()) << want;
}

TEST_F(DocumentPrints, DeliveryNoteUnpricedKeepsQuantitiesAndSignatures) {
  // No date is stored, on purpose, so that the header has to take the date passed by build.
  load("deliveryNote", R"([{"Id":"d1","DeliveryNoteNumber":"BL-1","Name":"Chantier Dupont","TotalAmountExcludingTax":100,"TotalAmountVat":20,"TotalAmountIncludingTax":120}])");
  load("deliveryNoteLine", R"([{"Id":"n1","DeliveryNoteId":"d1","Type":"P","Position":"1","Label":"Radiateur","ArticleId":"a1","Quantity":10,"TotalAmount":100}])");
  // The unit column is asked for without isChiffre, which shows that units do not depend on prices
  // being printed.
  const Value unpriced = build("delivery-note", "d1", R"({"showColumnUnit":true})");
  EXPECT_EQ((*item(unpriced, "header"))["label"], "Bon de livraison");
  EXPECT_EQ((*item(unpriced, "header"))["date"], "2026-06-01");
  EXPECT_EQ(item(unpriced, "totals"), nullptr);
  const Value& row = (*item(unpriced, "lines"))["rows"][0];
  EXPECT_EQ(row["designationHtml"], "Radiateur");
  // Resolved from the line's article a1 to its unit u1, labelled "g".
  EXPECT_EQ(row["unit"], "g");
  EXPECT_EQ(row["cells"]["Quantity"]["v"], 10);
  EXPECT_FALSE(row["cells"].contains("Amount"));
  const Value& sig = *item(unpriced, "signatures");
  EXPECT_EQ(sig["left"], "Reçu le");
  EXPECT_EQ(sig["right"], "Signature du client");
  const Value priced = build("delivery-note", "d1", R"({"isChiffre":true})");
  // This block has named amounts such as ttc instead of rows, so the totals helper, which walks
  // rows, does not apply to it.
  EXPECT_EQ((*item(priced, "totals"))["kind"], "compactTotals");
  EXPECT_EQ((*item(priced, "totals"))["ttc"], 120);
}

// Covers how parameters and stored flags change a quotation: its title, its breakdown, its
// component lines, the disbursement block and the deposit.
TEST_F(DocumentPrints, QuotationVariantsTotalsFinancingAndDeposit) {
  // q1 stores a requested deposit and q2 a deposit already paid. The 300 is neither 30 % of 5000
  // nor of 4000, so printing 300 shows that the stored amount is used and not one worked out from
  // the percentage.
  load("quotation", R"([
    {"Id":"q1","QuotationNumber":"D-1","CustomerOrder":true,"TotalAmountExcludingTax":4166.67,"TotalVatAmount":833.33,
     "TotalAmountIncludingTax":5000,"FinancingAmount":1000,"RequestedDeposit":300,"DepositPercentage":30},
    {"Id":"q2","QuotationNumber":"D-2","DoNotPrintTotals":true,"TotalAmountIncludingTax":100,"Deposit":300,"DepositPercentage":30}])");
  // Only the composite "o" counts, at 20 %. The component "k" and the no-total line "nt" are at
  // 5.5 % so that counting either by mistake would add a second rate and change the totals rows.
  load("quotationLine", R"([
    {"Id":"o","QuotationId":"q1","Type":"O","Position":"1","Label":"Chaudière posée","Quantity":1,"NetPrice":4000,"Amount":4000,"VatId":"v20"},
    {"Id":"k","QuotationId":"q1","Type":"P","ParentId":"o","Position":"1","Label":"Chaudière","Quantity":1,"NetPrice":3000,"Amount":3000,"VatId":"v55"},
    {"Id":"nt","QuotationId":"q1","Type":"P","Position":"2","Label":"Option","NoTotal":true,"Quantity":1,"NetPrice":99,"Amount":99,"VatId":"v55"},
    {"Id":"x","QuotationId":"q2","Type":"P","Position":"1","Label":"Pièce","Quantity":1,"Amount":80,"VatId":"v20"}])");

  struct Label {
    const char* id;
    const char* params;
    const char* label;
    bool badge;
  };
  // q1 is a customer order, yet the pro forma parameter takes precedence over "Commande". The
  // badge follows the same parameter, not the stored flag.
  for (const Label& c : {Label{"q1", R"({"isProForma":true})", "Pro forma", true}, Label{"q1", "{}", "Commande", false},
                         Label{"q2", "{}", "Devis", false}}) {
    const Value doc = build("quotation", c.id, c.params);
    const Value& h = *item(doc, "header");
    EXPECT_EQ(h["label"], c.label) << c.id << c.params;
    EXPECT_EQ(h["isProForma"], c.badge) << c.id << c.params;
  }

  // No NetToPay is stored here, so the net comes from the total less the financing: 5000 - 1000 =
  // 4000. The requested deposit of 300 is not deducted.
  const Value q1 = build("quotation", "q1", R"({"isChiffre":true})");
  // The no-total line and the component stay out of the breakdown: one rate, the stored VAT.
  EXPECT_EQ(totals(q1), (std::vector<std::string>{"Sous-total HT = {money 4166.67}", "TVA = {money 833.33}", "Total TTC = {money 5000} !",
                                                  "Financement = \u2212 {money 1000}", "Net à payer = {money 4000} !"}));
  // The second row is "nt" because components are not listed without the detail parameter. The
  // line keeps its place on the page but has no cells, quantity included.
  const Value& noTotal = (*item(q1, "lines"))["rows"][1];
  EXPECT_EQ(noTotal["id"], "nt");
  EXPECT_TRUE(noTotal["cells"].empty());
  const Value& deposit = (*item(q1, "deposit"))["pairs"][0];
  EXPECT_EQ(plain(deposit["label"]), "Acompte à verser {quantity 30} %");
  EXPECT_EQ(plain(deposit["value"]), "{money 300}");
  EXPECT_EQ((*item(q1, "parties"))["frames"][1]["lines"][1]["text"], "Devis valable 30 jours à compter de sa date d'émission.");
  EXPECT_EQ((*item(q1, "signatures"))["left"], "Bon pour accord, le");

  // Components listed unpriced: the composite keeps its prices, its component shows its quantity only.
  const Value detail = build("quotation", "q1", R"({"isChiffre":true,"detailNonChiffre":true})");
  const Value& rows = (*item(detail, "lines"))["rows"];
  // The component now sits between its composite and "nt", giving three rows. Asserted because the
  // checks below index into them.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0]["cells"].contains("Amount"));
  EXPECT_EQ(rows[1]["rowClass"], "component component-1");
  EXPECT_TRUE(rows[1]["cells"].contains("Quantity"));
  EXPECT_FALSE(rows[1]["cells"].contains("Amount"));

  // Both disbursement flags: the three kinds and the total.
  const Value both = build("quotation", "q1", R"({"showDisbursement":true,"showDisbursementCumulative":true})");
  // The amounts are left to the analysis test; here the labels and their order show which rows
  // each flag brings.
  std::vector<std::string> kinds;
  for (const auto& p : (*item(both, "disbursement"))["pairs"]) kinds.push_back(plain(p["label"]));
  EXPECT_EQ(kinds, (std::vector<std::string>{"Pièces", "Main d'œuvre", "Déplacement", "Total"}));
  // The cumulative flag alone leaves one pair out of the four, and with neither flag, as for q1,
  // the block is not there at all.
  const Value cumulative = build("quotation", "q1", R"({"showDisbursementCumulative":true})");
  EXPECT_EQ((*item(cumulative, "disbursement"))["pairs"].size(), 1u);
  EXPECT_EQ(item(q1, "disbursement"), nullptr);

  // Totals not printed: no totals block, the deposit paid without its amount, the table priced.
  const Value q2 = build("quotation", "q2", R"({"isChiffre":true})");
  EXPECT_EQ(item(q2, "totals"), nullptr);
  // Deposit instead of RequestedDeposit turns the label from "à verser" to "versé". The percentage
  // is left out although 30 is stored.
  EXPECT_EQ(plain((*item(q2, "deposit"))["pairs"][0]["label"]), "Acompte versé");
  EXPECT_EQ(plain((*item(q2, "deposit"))["pairs"][0]["value"]), "");
  // DoNotPrintTotals hides the totals and the deposit amount but not the line prices, which follow
  // isChiffre.
  EXPECT_TRUE((*item(q2, "lines"))["rows"][0]["cells"].contains("Amount"));
}

// Checks the profitability table, worked out per kind of line from quantities, purchase prices,
// costs and sale amounts.
TEST_F(DocumentPrints, QuotationAnalysisKindsTimeAndHeader) {
  load("quotation", R"([{"Id":"q1","QuotationNumber":"D-9","Recipient":"M. Roux","TotalAmountExcludingTax":100,"TotalVatAmount":20,"TotalAmountIncludingTax":120}])");
  load("quotationLine", R"([
    {"Id":"p","QuotationId":"q1","Type":"P","Position":"1","Quantity":2,"PurchasePrice":10,"CostPrice":0,"Amount":50},
    {"Id":"d","QuotationId":"q1","Type":"D","Position":"2","Quantity":1,"PurchasePrice":0,"CostPrice":20,"Amount":30}])");
  const Value doc = build("quotation-analysis", "q1", R"({"showHeaderImage":true})");
  EXPECT_EQ((*item(doc, "header"))["label"], "Analyse devis");
  EXPECT_EQ((*item(doc, "parties"))["frames"][0]["lines"][0]["text"], "M. Roux");
  EXPECT_EQ((*item(doc, "parties"))["frames"][1]["lines"][1]["text"], "Analyse de rentabilité");
  const Value& cost = *item(doc, "disbursement");
  // Each row reads "label purchase/cost/sale mMargin rRate", with " *" on the subtotal. The margin
  // is sale less cost and the rate is margin over cost: travel gives 30 - 20 = 10, then 10 / 20 =
  // 50 %, and the total gives 80 - 20 = 60, then 60 / 20 = 300 %.
  std::vector<std::string> rows;
  for (const auto& r : cost["rows"])
    rows.push_back(r["label"].get<std::string>() + " " + numberToText(r["purchase"].get<double>()) + "/" + numberToText(r["cost"].get<double>()) +
                   "/" + numberToText(r["sale"].get<double>()) + " m" + numberToText(r["margin"].get<double>()) + " r" +
                   numberToText(r["rate"].get<double>()) + (r["subtotal"] == true ? " *" : ""));
  // A kind whose cost is 0 prints a rate of 0; no labour prints zeros and no time.
  EXPECT_EQ(rows, (std::vector<std::string>{"Pièces 20/0/50 m50 r0", "Main d'œuvre 0/0/0 m0 r0", "Déplacement 0/20/30 m10 r50",
                                            "Total 20/20/80 m60 r300 *"}));
  // Zero minutes is a value that is still sent, unlike the key being absent when includeTime is
  // false.
  EXPECT_EQ(cost["timeMinutes"], 0);
  // The analysis prints its totals without isChiffre, unlike the invoice. The lines name no VAT
  // rate, and the stored VAT is shown in a single row.
  EXPECT_EQ(totals(doc), (std::vector<std::string>{"Sous-total HT = {money 100}", "TVA = {money 20}", "Total TTC = {money 120} !"}));

  // Without the image flag no header block at all; the time line goes only when includeTime is false.
  const Value bare = build("quotation-analysis", "q1", R"({"includeTime":false})");
  EXPECT_EQ(item(bare, "header"), nullptr);
  EXPECT_FALSE((*item(bare, "disbursement")).contains("timeMinutes"));
  // The pointer from item refers to a temporary document, which is valid here because it is used
  // before the full expression ends.
  EXPECT_TRUE((*item(build("quotation-analysis", "q1", "{}"), "disbursement")).contains("timeMinutes"));
}

TEST_F(DocumentPrints, GeneralStatementProgressAndWhatIsLeft) {
  // q1 is marked Invoiced, which makes its statement "définitif". q0 has a total of 0 and so tests
  // the percentages where the divisor is zero.
  load("quotation", R"([{"Id":"q1","QuotationNumber":"D-1","TotalAmountExcludingTax":10000,"Invoiced":true},
                        {"Id":"q0","QuotationNumber":"D-0","TotalAmountExcludingTax":0}])");
  // i2 is stored before i1 but dated later, so the expected order can only come from sorting by
  // date. One is a numbered progress invoice and the other an advance, to get both document
  // labels.
  load("invoice", R"([
    {"Id":"i2","QuotationId":"q1","Date":"2026-04-01","InvoiceNumber":"F-2","AdvanceInvoice":true,"TotalAmountWithoutTax":2000},
    {"Id":"i1","QuotationId":"q1","Date":"2026-03-01","InvoiceNumber":"F-1","Situation":1,"TotalAmountWithoutTax":3000,"WithheldOnGuaranteeAmount":150},
    {"Id":"i9","QuotationId":"q0","Date":"2026-03-01","InvoiceNumber":"F-9","TotalAmountWithoutTax":500}])");
  const Value doc = build("quotation-dgd", "q1", "{}");
  EXPECT_EQ((*item(doc, "header"))["label"], "Décompte général définitif");
  // This line holds an amount and so is made of parts, not of a ready text, and is read through
  // plain.
  EXPECT_EQ(plain((*item(doc, "parties"))["frames"][0]["lines"][2]["parts"]), "Devis N° D-1 \u2014 Montant HT : {money 10000}");
  std::vector<std::string> rows;
  for (const auto& r : (*item(doc, "invoices"))["rows"])
    rows.push_back(r["id"].get<std::string>() + ": " + plain(r["cells"]["document"]) + " | " + plain(r["cells"]["date"]) + " | " +
                   plain(r["cells"]["progress"]) + " | " + plain(r["cells"]["held"]));
  // Progress is each invoice's share of the quotation: 3000 / 10000 = 30 % and 2000 / 10000 = 20
  // %. An invoice without a holdback leaves that cell blank instead of printing 0.
  EXPECT_EQ(rows, (std::vector<std::string>{"i1: Situation N° 1 | 01/03/2026 | {quantity 30} % | {money 150}",
                                            "i2: Facture d'acompte | 01/04/2026 | {quantity 20} % | "}));
  // Progress and remainder use the sum of the invoices: 3000 + 2000 = 5000, which is 50 % of 10000
  // and leaves 5000.
  EXPECT_EQ(totals(doc), (std::vector<std::string>{"Montant du devis HT = {money 10000}", "Total facturé HT = {money 5000}",
                                                   "Avancement = {quantity 50} %", "Reste à facturer HT = {money 5000} !"}));
  // 500 has been invoiced against a quotation of 0. Progress has to print as 0, per invoice and
  // overall, not as the result of a division by zero.
  const Value zeroQ = build("quotation-dgd", "q0", "{}");
  EXPECT_EQ((*item(zeroQ, "header"))["label"], "Décompte général");
  EXPECT_EQ(plain((*item(zeroQ, "invoices"))["rows"][0]["cells"]["progress"]), "{quantity 0} %");
  EXPECT_EQ(totals(zeroQ)[2], "Avancement = {quantity 0} %");
}

// The base constructor runs first, so the stores are declared and the agencies and VAT rates
// cached before these records are added.
struct InterventionPrint : DocumentPrints {
  InterventionPrint() {
    load("address", R"([{"Id":"ad1","Address1":"3 rue Neuve","Zip":"69001","City":"Lyon"}])");
    // The name is empty on purpose: the site frame then has to take the client's name.
    load("site", R"([{"Id":"si1","Name":"","AddressId":"ad1"}])");
    load("physicalEntity", R"([{"Id":"pe1","Civility":"Mme","LastName":"Roux"}])");
    load("client", R"([{"Id":"c1","PhysicalEntityId":"pe1","MobilePhone":"06","Reference":"C-7"}])");
    load("siteClient", R"([{"Id":"sc1","SiteId":"si1","ClientId":"c1"}])");
    load("deviceBrand", R"([{"Id":"b1","Label":"Frisquet"},{"Id":"b2","Label":"Atlantic"}])");
    load("deviceCategory", R"([{"Id":"k1","Label":"Chaudière"}])");
    // dv2 is stored before dv1, the device of appointment a1, so finding dv1 at the head of the
    // list shows that it was moved there.
    load("device", R"([{"Id":"dv2","SiteId":"si1","DeviceBrandId":"b2","SerialNumber":"S2"},
                        {"Id":"dv1","SiteId":"si1","DeviceBrandId":"b1","DeviceCategoryId":"k1","SerialNumber":"S1"}])");
    // t1 has a WorkOrderCode and is expected as "PL"; t2 has none and is expected by name.
    load("technician", R"([{"Id":"t1","Name":"Paul","WorkOrderCode":"PL"},{"Id":"t2","Name":"Zoé"}])");
    load("interventionType", R"([{"Id":"it1","Label":"Entretien"}])");
    // Stored out of position order to test the sort. ic3 has the lowest position and the category
    // of a1's own device, so it would come first if checks tied to a category were not left out.
    load("interventionCheck", R"([{"Id":"ic2","InterventionTypeId":"it1","Label":"Tirage","Position":2},
                                  {"Id":"ic1","InterventionTypeId":"it1","Label":"Étanchéité","Position":1},
                                  {"Id":"ic3","InterventionTypeId":"it1","Label":"Par catégorie","Position":0,"DeviceCategoryId":"k1"}])");
    load("contract", R"([{"Id":"ct1","ContractNumber":"CT-1","AmountIncludingTax":120,"MaintenanceDone":true}])");
    // a1 is not validated and prints as a work order. a2 is validated, with the client absent and
    // no device or contract, and prints as a report.
    load("appointment", R"([
      {"Id":"a1","AppointmentNumber":"RDV-1","StartDatetime":"2026-05-10T08:00:00","SiteClientId":"sc1","DeviceId":"dv1","TechnicianId":"t1",
       "InterventionTypeId":"it1","ContractId":"ct1","DayPart":1,"ArrivalHour":"08:10","DepartureHour":"09:00","Vat":20,"TotalAmountWithoutTax":100,"TotalAmountIncludingTax":120},
      {"Id":"a2","AppointmentNumber":"RDV-2","StartDatetime":"2026-05-10T08:00:00","SiteClientId":"sc1","Validated":true,"ClientAbsent":true,"DayPart":2}])");
    // Twelve earlier visits of the device over two years, one later, one without start.
    std::string earlier = "[";
    // Six visits per year in odd months: i = 0 is January 2024, i = 6 January 2025 and i = 11
    // November 2025. Crossing a year checks that the sort uses the whole date and not just the
    // month.
    for (int i = 0; i < 12; ++i) {
      // A row takes about 120 characters. snprintf cuts off what does not fit, which would leave
      // broken JSON, so a longer row needs a larger buffer.
      char row[200];
      std::snprintf(row, sizeof row, R"(%s{"Id":"h%02d","DeviceId":"dv1","StartDatetime":"%d-%02d-01T09:00:00","TechnicianId":"t2","InterventionReason":"Visite %d"})",
                    i ? "," : "", i, 2024 + i / 6, 1 + (i % 6) * 2, i);
      earlier += row;
    }
    // The fixed rows follow the twelve generated ones, hence the leading comma, and close the
    // array. "later" starts after a1's 10 May 2026.
    earlier += R"(,{"Id":"later","DeviceId":"dv1","StartDatetime":"2026-06-01T09:00:00"},{"Id":"nostart","DeviceId":"dv1"}])";
    // A second load into the same store: a1 and a2 have to remain beside the added visits, as the
    // tests build them afterwards.
    load("appointment", earlier.c_str());
    // One check per case: k1 on another device, k2 on no device, k3 an alert on the current
    // device, and k4 with a value made only of spaces.
    load("check", R"([
      {"Id":"k1","AppointmentId":"a1","DeviceId":"dv2","Label":"Pression","Value":"1,2","Order":1},
      {"Id":"k2","AppointmentId":"a1","Label":"Ventilation","Value":"OK","Order":1},
      {"Id":"k3","AppointmentId":"a1","DeviceId":"dv1","Label":"CO","Value":"40 ppm","Order":2,"IsAlert":true},
      {"Id":"k4","AppointmentId":"a1","DeviceId":"dv1","Label":"Vide","Value":"  ","Order":1}])");
    // Both lines are at 20 %, which lets the compact totals show a single rate.
    load("appointmentLine", R"([
      {"Id":"al1","AppointmentId":"a1","Type":"P","Position":"1","Label":"Joint","Quantity":1,"UnitSalePrice":40,"TotalAmount":40,"VatId":"v20"},
      {"Id":"al2","AppointmentId":"a1","Type":"M","Position":"2","Label":"Main d'œuvre","Quantity":1,"UnitSalePrice":60,"TotalAmount":60,"VatId":"v20"}])");
  }

  // Same idea as totals, but for a frame's label and value pairs, joined by a bare "=":
  // "Type=Entretien".
  static std::vector<std::string> pairs(const Value& frame) {
    std::vector<std::string> out;
    for (const auto& p : frame["pairs"]) out.push_back(plain(p["label"]) + "=" + plain(p["value"]));
    return out;
  }
};

TEST_F(InterventionPrint, BeforeAndAfterValidation) {
  const Value order = build("intervention", "a1", R"({"showServiceHistory":true})");
  EXPECT_EQ((*item(order, "agency-header"))["label"], "Bon d'intervention");
  EXPECT_EQ((*item(order, "title-bar"))["frames"][0]["lines"][0]["text"], "BON D'INTERVENTION N° RDV-1");
  const Value& client = (*item(order, "client-site"))["frames"];
  EXPECT_EQ(client[0]["title"], "Client (C-7)");
  EXPECT_EQ(client[0]["lines"][0]["text"], "Mme Roux");
  EXPECT_EQ(client[0]["lines"][3]["text"], "06");
  EXPECT_EQ(client[1]["lines"][0]["text"], "Mme Roux");  // a site without name takes the client's
  EXPECT_EQ(client[1]["lines"][2]["text"], "69001 Lyon");
  const Value& contract = (*item(order, "contract-history"))["frames"][0];
  EXPECT_EQ(pairs(contract).back(), "TTC={money 120} PAYÉ");
  // The contract has no subscription date; the row stays and prints a dash.
  EXPECT_EQ(pairs(contract)[1], "Souscription=\u2014");
  // Ten latest earlier visits, newest first, across years; not the later one nor the undated one.
  const Value& history = (*item(order, "contract-history"))["frames"][1]["history"];
  // Fourteen other visits are cached for the device: twelve earlier, one later and one undated.
  // Asserted because index 9 is read below.
  ASSERT_EQ(history.size(), 10u);
  EXPECT_EQ(history[0]["date"], "01/11/2025");
  // The tenth of the twelve going back from November 2025 is i = 2, so year 2024 and month 1 + 2 x
  // 2 = 5.
  EXPECT_EQ(history[9]["date"], "01/05/2024");
  EXPECT_EQ(history[0]["technician"], "Zoé");
  // The current device first.
  EXPECT_EQ((*item(order, "devices-obs"))["frames"][0]["devices"][0]["marque"], "Frisquet");
  EXPECT_EQ((*item(order, "devices-obs"))["frames"][0]["devices"][0]["isCurrent"], true);
  std::vector<std::string> details = pairs((*item(order, "appt-details"))["frames"][1]);
  // DayPart 1 prints as "Après-midi" and the missing reason stays as an empty row. a1 has arrival
  // and departure hours stored, but they do not appear because it is not validated.
  EXPECT_EQ(details, (std::vector<std::string>{"Date=10/05/2026", "Tranche horaire=Après-midi", "Motif=", "Type=Entretien", "Technicien=PL"}));
  // Prices are shown without any isChiffre parameter, unlike on the invoice and the quotation.
  EXPECT_EQ((*item(order, "lines"))["visibleColumns"], json(R"(["Designation","Quantity","PriceNet","Amount","Vat"])"));
  // One rate on the lines: shown beside "TVA".
  EXPECT_EQ((*item(order, "report-totals"))["frames"][1]["compact"]["vatRate"], 20);
  EXPECT_EQ((*item(order, "report-totals"))["frames"][0]["emptyMm"], 30);
  // Not validated: the checks to do, in position order, those of a category left out.
  EXPECT_EQ((*item(order, "controles-todo"))["frames"][0]["html"], "<div>Étanchéité</div><div>Tirage</div>");
  EXPECT_EQ(item(order, "anomalies"), nullptr);
  EXPECT_EQ((*item(order, "signatures"))["left"], "Signature technicien");

  const Value cri = build("intervention", "a2", R"({"showAnomalies":true,"showMesures":true})");
  EXPECT_EQ((*item(cri, "agency-header"))["label"], "CRI");
  EXPECT_EQ((*item(cri, "title-bar"))["frames"][0]["lines"][0]["text"], "COMPTE RENDU D'INTERVENTION N° RDV-2");
  details = pairs((*item(cri, "appt-details"))["frames"][1]);
  // An absent client replaces the hours: the last row is the arrival, reading "Absent", with no
  // departure after it.
  EXPECT_EQ(details.back(), "Arrivée=Absent");
  EXPECT_EQ(details[1], "Tranche horaire=Journée");
  // Without the service history parameter the block is called "contract", not "contract-history",
  // and it stays to say that no contract is linked.
  EXPECT_EQ((*item(cri, "contract"))["frames"][0]["lines"][0]["text"], "Aucun contrat lié à ce rendez-vous.");
  EXPECT_EQ(item(cri, "controles-todo"), nullptr);
  EXPECT_EQ(item(cri, "lines"), nullptr);
  // A section that was asked for but has no data prints a sentence instead of vanishing, whereas
  // the lines block above, having no rows, is dropped.
  EXPECT_EQ((*item(cri, "anomalies"))["frames"][0]["html"], "<em>Aucune anomalie enregistrée.</em>");
  EXPECT_EQ((*item(cri, "mesures"))["frames"][0]["html"], "<em>Aucune mesure relevée.</em>");
  // The "Compte rendu" parameter off: the compact totals alone.
  EXPECT_EQ((*item(build("intervention", "a2", R"({"showCompteRendu":false})"), "report-totals"))["frames"].size(), 1u);
}

TEST_F(InterventionPrint, LetterheadIsTheAppointmentsOwnAgencyOnly) {
  load("appointment", R"([{"Id":"own","AgencyId":"ag2"},{"Id":"none"},{"Id":"unknown","AgencyId":"ag-gone"}])");
  EXPECT_EQ(build("intervention", "own", "{}")["agencyId"], "ag2");
  // No agency of its own: the empty letterhead, never the first agency of the cache.
  EXPECT_EQ(build("intervention", "none", "{}")["agencyId"], nullptr);
  // An agency id that is not in the cache is treated like none, so the page does not receive an id
  // it cannot resolve.
  EXPECT_EQ(build("intervention", "unknown", "{}")["agencyId"], nullptr);
  // The line documents keep falling back on the first cached agency.
  load("invoice", R"([{"Id":"i-none"}])");
  EXPECT_EQ(build("invoice", "i-none", "{}")["agencyId"], "ag1");
}

// Each load can carry a task number that is passed on to the page. The test fixes the numbers in
// use and the loads that have none.
TEST_F(InterventionPrint, EveryLoadAfterTheAppointmentsBelongsToOneOfItsTwelveTasks) {
  const DocumentPrint& order = *findDocumentPrint("intervention");
  ASSERT_TRUE(order.numbersTasks);
  std::set<int> tasks;
  std::vector<std::string> untasked;
  for (const auto& step : order.plan)
    for (const auto& load : step) {
      // A negative number marks a load that belongs to no task.
      if (load.task >= 0) tasks.insert(load.task);
      else untasked.push_back(load.store);
    }
  // Comparing the whole set catches both a gap, meaning a task left with no load, and a number
  // beyond 11.
  EXPECT_EQ(tasks, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // The appointment, its site client (both before the tasks) and the VAT rates the lines print.
  EXPECT_EQ(untasked, (std::vector<std::string>{"appointment", "vat", "siteClient"}));
  // The page receives each load's task.
  ReportDefinition plan;
  plan.id = "intervention";
  plan.mainStore = "appointment";
  plan.plan = order.plan;
  const auto first = loadStep(plan, stores, {"a1"}, 0);
  ASSERT_TRUE(first.has_value());
  // The first step mixes both sorts of load: one with its task number, and one without, where the
  // key is left out instead of carrying a negative value.
  EXPECT_EQ((*first)["loads"][1]["task"], 11);
  EXPECT_FALSE((*first)["loads"][0].contains("task"));
}

TEST_F(InterventionPrint, ChecksWithoutDeviceFirstThenByDeviceLabel) {
  // Loads a1 again under the same Id, now validated and without a device. The checks of the
  // fixture still point to it.
  load("appointment", R"([{"Id":"a1","AppointmentNumber":"RDV-1","StartDatetime":"2026-05-10T08:00:00","SiteClientId":"sc1","Validated":true,"ArrivalHour":"08:10","DepartureHour":"09:00"}])");
  const Value doc = build("intervention", "a1", R"({"showControles":true})");
  // Each heading is built from brand, category if there is one, and serial number, which puts
  // "Atlantic" before "Frisquet Chaudière". The alert value is in bold, and "Vide" is missing
  // because its value is blank.
  EXPECT_EQ((*item(doc, "controles"))["frames"][0]["html"],
            "<p><u><b>Contrôles :</b></u></p><div>Ventilation : OK</div>"
            "<p><u><b>Contrôles Atlantic N° S2 :</b></u></p><div>Pression : 1,2</div>"
            "<p><u><b>Contrôles Frisquet Chaudière N° S1 :</b></u></p><div>CO : <b>40 ppm</b></div>");
  const auto details = pairs((*item(doc, "appt-details"))["frames"][1]);
  // Once validated, the stored hours close the list; only the last two rows are compared.
  EXPECT_EQ(std::vector<std::string>(details.end() - 2, details.end()), (std::vector<std::string>{"Arrivée=08:10", "Départ=09:00"}));
}

TEST_F(DocumentPrints, SupplierOrderColumnsOrderClientsAndTotal) {
  load("articleSupplier", R"([{"Id":"s1","Name":"Frisquet","Phone":"01 02","Email":"pro@frisquet.fr"}])");
  load("legalEntity", R"([{"Id":"le1","Name":"Dupont & Fils"}])");
  load("client", R"([{"Id":"c1","LegalEntityId":"le1"}])");
  load("siteClient", R"([{"Id":"sc1","ClientId":"c1"}])");
  // o1 has a supplier and a delivery date but no total, while o2 has a stored total and nothing
  // else, so each tests the fallbacks that the other does not need.
  load("supplierOrder", R"([{"Id":"o1","SupplierOrderNumber":"CF-1","ArticleSupplierId":"s1","DeliveryDate":"2026-07-01"},
                             {"Id":"o2","SupplierOrderNumber":"CF-2","TotalPrice":999}])");
  // The three purchases differ in date, name field and reference source. p2 has a Label but no
  // Designation and uses the supplier's reference, p1 uses its article's, and p3 has none.
  load("purchase", R"([
    {"Id":"p1","SupplierOrderId":"o1","Date":"2026-05-02","Designation":"Brûleur","ArticleId":"a1","Amount":2,"Price":10,"TotalPrice":20,"SiteClientId":"sc1"},
    {"Id":"p2","SupplierOrderId":"o1","Label":"Joint","ArticleReferenceFromSupplier":"FR-9","Amount":1,"Price":5,"TotalPrice":5},
    {"Id":"p3","SupplierOrderId":"o1","Date":"2026-05-01","Designation":"Vase","Amount":1,"Price":7.5,"TotalPrice":7.5}])");

  const Value doc = build("supplier-order", "o1", R"({"showClient":true})");
  EXPECT_EQ((*item(doc, "header"))["label"], "Commande fournisseur");
  const Value& supplier = (*item(doc, "parties"))["frames"][0];
  EXPECT_EQ(supplier["title"], "Fournisseur");
  EXPECT_EQ(supplier["lines"], json(R"([{"kind":"title","text":"Frisquet"},{"kind":"text","text":"Tél. 01 02"},{"kind":"text","text":"pro@frisquet.fr"}])"));
  EXPECT_EQ((*item(doc, "reference"))["lines"], json(R"([{"kind":"text","text":"Livraison souhaitée : 01/07/2026"}])"));
  const Value& lines = *item(doc, "lines");
  EXPECT_EQ(lines["visibleColumns"], json(R"(["Reference","Designation","Quantity","PriceNet","Amount"])"));
  std::vector<std::string> order, refs;
  for (const auto& r : lines["rows"]) {
    order.push_back(r["id"].get<std::string>());
    // A purchase without a reference has no such cell at all, so presence is tested before reading
    // it.
    refs.push_back(r["cells"].contains("Reference") ? r["cells"]["Reference"]["v"].get<std::string>() : "");
  }
  // Undated first, then by date; the supplier's reference before the article's.
  EXPECT_EQ(order, (std::vector<std::string>{"p2", "p3", "p1"}));
  EXPECT_EQ(refs, (std::vector<std::string>{"FR-9", "", "REF-1"}));
  // The client's name comes from the purchase's site client and is escaped as it goes into the
  // HTML, "&" becoming "&amp;".
  EXPECT_EQ(lines["rows"][2]["designationHtml"], "Brûleur<br/><em>Client : Dupont &amp; Fils</em>");
  EXPECT_EQ(lines["rows"][0]["designationHtml"], "Joint");
  // No stored total: the purchases' sum.
  EXPECT_EQ(totals(doc), (std::vector<std::string>{"Total H.T. = {money 32.5} !"}));

  const Value plainOrder = build("supplier-order", "o2", "{}");
  // With no delivery date the reference block is dropped, whereas the supplier frame stays with an
  // empty title.
  EXPECT_EQ(item(plainOrder, "reference"), nullptr);
  EXPECT_EQ((*item(plainOrder, "parties"))["frames"][0]["lines"], json(R"([{"kind":"title","text":""}])"));
  // The stored total comes first: this order has no purchases, so a sum would not give 999.
  EXPECT_EQ(totals(plainOrder), (std::vector<std::string>{"Total H.T. = {money 999} !"}));
  // Without showClient the client line is gone. The lines are reached by position here, the fourth
  // block, which holds for o1 because its reference block is printed.
  EXPECT_EQ(build("supplier-order", "o1", "{}")["items"][3]["rows"][2]["designationHtml"], "Brûleur");
}

}  // namespace
}  // namespace vorlane::reports
