// Bank deposits, calls and the client files over two clients who share a site: headers and
// totals of the deposits, the call hour, the history's line tree, the client list's orders,
// park and payer, and the sheets' identity, park, contacts and history.
#include "activity_fixture.hpp"

namespace vorlane::reports::activity {
namespace {

// The records are shared by all the cases below, so a change to one of them can move the expected
// rows of several reports. The agency printed in the headers is not added here; it comes with the
// base.
struct Clients : ReportStores {
  Clients() {
    add("bank", R"([{"Id":"b1","Name":"Banque Sud"}])");
    add("bankDeposit", R"([{"Id":"d1","Date":"2026-03-04","BankId":"b1","Type":"Chèques"},{"Id":"d2","ForContract":true}])");
    // E10 and E9 tell natural order from text order, which would put E10 first. r3 has a date of
    // its own while its deposit d2 has none, so the heading \"Remise\" shows that the receipt's
    // date is not borrowed.
    add("paymentReceipt", R"([
      {"Id":"r1","BankDepositId":"d1","ReceiptNumber":"E10","ClientId":"c1","Amount":100.1,"Label":"Acompte","ChequeNumber":"123"},
      {"Id":"r2","BankDepositId":"d1","ReceiptNumber":"E9","ClientId":"c2","Amount":20.2},
      {"Id":"r3","BankDepositId":"d2","ReceiptNumber":"E1","ClientId":"c2","Amount":5,"Date":"2026-02-01"}])");
    add("call", R"([{"Id":"k1","AgencyId":"ag1","CallDateTime":"2026-03-02T00:00:00","SiteClientId":"sc1","Object":"Fuite","Processed":true,
                     "Duration":"00:15:00","TechnicianId":"t1"},
                    {"Id":"k2","CallDateTime":"2026-03-01T09:05:00"}])");
    add("technician", R"([{"Id":"t1","Name":"Alice"}])");
    add("client", R"([
      {"Id":"c1","AgencyId":"ag1","LegalEntityId":"le1","Reference":"M1","HomePhone":"0401","ClientTypeId":"ct1"},
      {"Id":"c2","PhysicalEntityId":"pe2","Reference":"D1"},
      {"Id":"c3","LegalEntityId":"le3","Reference":"Z1"},
      {"Id":"c4","LegalEntityId":"le4","Reference":"P1"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin"},{"Id":"le3","Name":"Bernard"},{"Id":"le4","Name":"Syndic"}])");
    add("physicalEntity", R"([{"Id":"pe2","LastName":"Durand","FirstName":"Léa","Civility":"Mme"}])");
    add("clientType", R"([{"Id":"ct1","Label":"Propriétaire"}])");
    // c1 at two sites; c4 pays at both, c2 pays at s1 with a lower number.
    add("siteClient", R"([
      {"Id":"sc1","ClientId":"c1","SiteId":"s1"},{"Id":"sc1b","ClientId":"c1","SiteId":"s2"},
      {"Id":"sc2","ClientId":"c2","SiteId":"s1","PayingClientNumber":2},
      {"Id":"sc4","ClientId":"c4","SiteId":"s1","PayingClientNumber":3},{"Id":"sc4b","ClientId":"c4","SiteId":"s2","PayingClientNumber":1},
      {"Id":"sc1p","ClientId":"c1","SiteId":"s2","PayingClientNumber":0},
      {"Id":"sc3","ClientId":"c3","SiteId":"s3"},{"Id":"sc3z","ClientId":"c2","SiteId":"s3","PayingClientNumber":0}])");
    add("clientAddress", R"([
      {"Id":"ca1","ClientId":"c1","AddressType":"contact","AddressId":"ad1","Name":"M. Martin","Phone":"0402","Email":"m@x.fr"},
      {"Id":"ca2","ClientId":"c2","AddressType":"contact","AddressId":"ad2"},
      {"Id":"ca3","ClientId":"c3","AddressType":"contact","AddressId":"ad3"}])");
    add("address", R"([
      {"Id":"ad1","Address1":"9 rue Z","Zip":"69001","City":"Lyon","Building":"B","Floor":"2"},
      {"Id":"ad2","Address1":"1 rue A","Zip":"69001","City":"Lyon"},
      {"Id":"ad3","Address1":"5 rue C","Zip":"38000","City":"Grenoble"}])");
    add("deviceBrand", R"([{"Id":"br1","Label":"Chaudor"}])");
    // The device orders run against both the ids and the sites: v2 at s2 has order 1 and v1 at s1
    // has order 2, so v2 must come first.
    add("device", R"([{"Id":"v1","SiteId":"s1","Order":2,"DeviceBrandId":"br1","SerialNumber":"S1"},
                      {"Id":"v2","SiteId":"s2","Order":1,"SerialNumber":"S2","UnderActiveContract":true}])");
    add("interventionType", R"([{"Id":"it1","Label":"Entretien"}])");
    // a1 is archived and a2 is not. The intervention history prints a1 alone, while the sheet with
    // history prints both under different document types.
    add("appointment", R"([
      {"Id":"a1","SiteClientId":"sc1","Archived":true,"StartDatetime":"2026-02-01T08:00:00","AppointmentNumber":"R1",
       "InterventionTypeId":"it1","TotalAmountIncludingTax":1234.5},
      {"Id":"a2","SiteClientId":"sc1","Archived":false,"StartDatetime":"2026-02-05T08:00:00","TotalAmountIncludingTax":10}])");
    // l4 has position 0 and comes before l1 although it is stored later. l2 and l3 nest below l1
    // by their parents, and l5 names a parent that does not exist, yet it must still be printed,
    // at the end.
    add("appointmentLine", R"([
      {"Id":"l1","AppointmentId":"a1","Position":"1","Level":0,"Label":"Ouvrage","Type":"O","Quantity":1,"UnitSalePrice":50,"TotalAmount":50},
      {"Id":"l2","AppointmentId":"a1","ParentId":"l1","Position":"1","Level":1,"Label":"Sous-ouvrage","Type":"O"},
      {"Id":"l3","AppointmentId":"a1","ParentId":"l2","Position":"1","Level":2,"Label":"Note","Type":"C","Quantity":3},
      {"Id":"l4","AppointmentId":"a1","Position":"0","Level":0,"Label":"Déplacement","Type":"D","TotalAmount":20},
      {"Id":"l5","AppointmentId":"a1","ParentId":"gone","Level":1,"Label":"Orpheline","Type":"P"}])");
    add("invoice", R"([{"Id":"i1","SiteClientId":"sc1","Date":"2026-01-10","TotalAmountIncludingTax":-80},
                       {"Id":"i2","SiteClientId":"sc1","Date":"2026-01-05","TotalAmountIncludingTax":200}])");
    // Two references, of which the external one alone may become the label of its invoice.
    add("reference", R"([{"Id":"ref1","InvoiceId":"i2","IsExternal":true,"Label":"BC-77"},{"Id":"ref0","InvoiceId":"i1","IsExternal":false,"Label":"no"}])");
  }
};

// The last case adds five devices that would change the park rows of the others, so the cases
// count on starting from the constructor's records alone.
TEST(ClientReports, Cases) {
  runCases<Clients>({
      {"a deposit without date is headed \"Remise\", one for contracts ends \" - Contrat\", totals \"Total de la remise\"",
       [](Clients& s) {
         const Value doc = s.build("bank-deposit-list", {"d1", "d2"});
         EXPECT_EQ(header(doc)["subtitle"], "2 remises");
         EXPECT_EQ(header(doc)["agencyName"], "Agence Lyon");  // the only agency
         // The deposit without a date comes before the dated one, whatever the order of the
         // selection.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"d2__header", "r3", "d2__totals", "d1__header", "r2", "r1", "d1__totals"}));
         EXPECT_EQ(row(doc, "d2__header")["label"], "Remise - Contrat");
         EXPECT_EQ(row(doc, "d1__header")["label"], "Remise du 04/03/2026 - Banque Sud - Chèques");
         EXPECT_EQ(row(doc, "d1__totals")["label"], "Total de la remise");
         EXPECT_EQ(cell(row(doc, "d1__totals"), "amount"), "120.3");
         EXPECT_EQ(cell(row(doc, "r1"), "client"), "Martin | Réf.: M1 | Acompte");
       }},
      {"a call at midnight prints \"00:00\"",
       [](Clients& s) {
         const Value doc = s.build("call-list", {"k1", "k2"});
         // Rows follow the call time, so k2 of 1 March precedes k1 of 2 March although k1 was
         // selected first.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"k2", "k1"}));
         EXPECT_EQ(cell(row(doc, "k1"), "date"), "2026-03-02T00:00:00 | 00:00");
         EXPECT_EQ(cell(row(doc, "k1"), "processed"), "Oui | Durée: 00:15");
         EXPECT_EQ(cell(row(doc, "k1"), "client"), "Martin");
         EXPECT_EQ(cell(row(doc, "k1"), "staff"), "Tech.: Alice");
         EXPECT_EQ(cell(row(doc, "k2"), "processed"), "Non");
         EXPECT_EQ(header(doc)["agencyName"], "Agence Lyon");  // the first call's, in selection order
       }},
      {"a level-2 history line is indented six blanks; a client without archived appointments prints its title only",
       [](Clients& s) {
         const Value doc = s.build("client-intervention-history", {"c1", "c2"});
         // Clients are ordered by name, Durand before Martin. c2 has a title item but no table,
         // since it has no archived appointment.
         EXPECT_EQ(itemIds(doc), (std::vector<std::string>{"report-header", "client-c2", "client-c1", "report-c1"}));
         EXPECT_EQ(doc["items"][1]["text"], "Durand Léa");
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"a1__header", "l4", "l1", "l2", "l3", "l5"}));
         // The amount has a narrow no-break space between the thousands and a no-break space
         // before the euro sign. Plain blanks in their place would make the comparison fail.
         EXPECT_EQ(row(doc, "a1__header")["label"], "01/02/2026 - Entretien - n° R1 - 1\u202f234,50\u00a0€");
         // Each level adds three blanks, so level 2 gives six and level 1, checked below, gives
         // three.
         EXPECT_EQ(cell(row(doc, "l3"), "label"), "      Note");
         EXPECT_EQ(cell(row(doc, "l3"), "quantity"), "");  // a comment prints its label only
         EXPECT_EQ(cell(row(doc, "l2"), "label"), "   Sous-ouvrage");
         EXPECT_EQ(cell(row(doc, "l1"), "total"), "50");
       }},
      {"the client list: the payer is the lowest-numbered other paying client, showParc lists both sites' devices",
       [](Clients& s) {
         const Value doc = s.build("client-list", {"c1", "c3"});
         // The candidates over c1's two sites are c2 with 2 and c4 with 3 at s1, then c4 with 1 at
         // s2. The minimum is taken over both sites together, not site by site.
         EXPECT_EQ(cell(row(doc, "c1"), "payer"), "Syndic");  // number 1 at s2; c1's own number 0 is left out
         EXPECT_EQ(cell(row(doc, "c1"), "client"), "Martin | Réf.: M1 | Type: Propriétaire");
         EXPECT_EQ(cell(row(doc, "c1"), "residence"), "Bât. B Étg. 2");
         EXPECT_EQ(cell(row(doc, "c1"), "address"), "9 rue Z | 69001 Lyon");
         EXPECT_EQ(cell(row(doc, "c3"), "payer"), "");  // a paying number of 0 is none
         const Value parc = s.build("client-list", {"c1", "c3"}, R"({"showParc":true})");
         // With the park, each client becomes a group header followed by its devices. c3 has no
         // device at its site and keeps a header alone.
         EXPECT_EQ(rowIds(parc), (std::vector<std::string>{"c3__header", "c1__header", "c1-v2", "c1-v1"}));
         // The phone is the client's own home number 0401; the client sheet prints 0402, the
         // number of the contact address.
         EXPECT_EQ(row(parc, "c1__header")["label"], "Martin - 9 rue Z 69001 Lyon - 0401");
         EXPECT_EQ(cell(row(parc, "c1-v1"), "device"), "Chaudor");
       }},
      {"\"zip-city\" ties by the first address line; \"reference\" orders by reference",
       [](Clients& s) {
         // c3 leads with 38000. c1 and c2 share 69001 Lyon, so the street decides: \"1 rue A\"
         // before \"9 rue Z\".
         EXPECT_EQ(rowIds(s.build("client-list", {"c1", "c2", "c3"}, R"({"sortOrder":"zip-city"})")),
                   (std::vector<std::string>{"c3", "c2", "c1"}));
         EXPECT_EQ(rowIds(s.build("client-list", {"c1", "c2", "c3"}, R"({"sortOrder":"reference"})")),
                   (std::vector<std::string>{"c2", "c1", "c3"}));
         EXPECT_EQ(cell(row(s.build("client-list", {"c2"}), "c2"), "client"), "Mme Durand Léa | Réf.: D1");
       }},
      {"the client sheet lists every paying client with its number",
       [](Clients& s) {
         const Value doc = s.build("client-sheet", {"c1"});
         const Value& identity = doc["items"][1];
         EXPECT_EQ(identity["id"], "client-c1");
         // c4 pays at both sites with 3 and 1 but is listed once, with the lower number. The raw
         // string needs its own delimiter j because the text contains a closing parenthesis
         // followed by a quote, which would end a plain raw string.
         EXPECT_EQ(identity["lines"], json(R"j(["9 rue Z 69001 Lyon","Téléphone : 0402","Email : m@x.fr","Payeurs : Syndic (payeur 1), Durand Léa (payeur 2)"])j"));
         EXPECT_EQ(doc["items"][2]["id"], "parc-c1");
         EXPECT_EQ(cell(row(doc, "v2"), "underContract"), "Oui");
       }},
      {"in the sheet with history a credit note of -80.00 prints \"Avoir\" with 80,00 € as credit; seven devices show five",
       [](Clients& s) {
         // With v1 and v2 these make seven devices over c1's sites, two more than the sheet shows.
         s.add("device", R"([{"Id":"v3","SiteId":"s1","Order":3},{"Id":"v4","SiteId":"s1","Order":4},{"Id":"v5","SiteId":"s1","Order":5},
                             {"Id":"v6","SiteId":"s1","Order":6},{"Id":"v7","SiteId":"s1","Order":7}])");
         const Value doc = s.build("client-sheet-history", {"c1"});
         EXPECT_EQ(itemIds(doc), (std::vector<std::string>{"report-header", "client-c1", "parc-c1", "contacts-c1", "history-c1"}));
         EXPECT_EQ(doc["items"][2]["rows"].size(), 6u);  // the header and five devices
         EXPECT_EQ(rowIds(doc).back(), "history-c1__totals");
         const Value& credit = row(doc, "i1");
         EXPECT_EQ(cell(credit, "docType"), "Avoir");
         // The invoice i1 is stored as -80. Its sign decides both the type and the column, and the
         // printed amount is positive.
         EXPECT_EQ(cell(credit, "credit"), "80");
         EXPECT_EQ(cell(credit, "debit"), "0");
         EXPECT_EQ(cell(row(doc, "i2"), "label"), "BC-77");
         EXPECT_EQ(cell(row(doc, "a1"), "docType"), "Intervention");
         EXPECT_EQ(cell(row(doc, "a2"), "docType"), "Rendez-vous");
         // The debit is the invoice of 200 plus both appointments, 1234.5 + 10, archived or not.
         // The credit below is 80 + 100.1.
         EXPECT_EQ(cell(row(doc, "history-c1__totals"), "debit"), "1444.5");
         EXPECT_EQ(cell(row(doc, "history-c1__totals"), "credit"), "180.1");  // with the receipt of 100.10
         EXPECT_EQ(cell(row(doc, "ca1"), "name"), "M. Martin");
       }},
  });
}

}  // namespace
}  // namespace vorlane::reports::activity
