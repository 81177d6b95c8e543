// One small set of invoices, lines, credit notes, receipts and their details shared by the
// tables of the invoice, receipt, VAT and commission reports; a case names a report, the
// selection, the parameters and one printed cell with what it must hold.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine_fixture.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/reports.hpp"

namespace vorlane::reports {

// Builds the invoices, receipts, commissions and related records that report tests print from, and
// compares one printed cell at a time with an expected text. The constructor loads the records
// once per test through add(), and run() then takes a list of cases. For each case it sets the
// company parameters, has build() produce the report as JSON under a fixed date, and has lookup()
// and show() turn the chosen title, column, row or cell into plain text. The cases of one test
// share the cached records and the company object, so run() resets the parameters before each case
// and again at the end.
struct ReportCase {
  const char* name;
  const char* report;
  // The ids go to the report unchanged as its selection. What they identify depends on the report,
  // for example invoices for one and receipts for another.
  std::vector<std::string> ids;
  // JSON text that build() parses, so a case without parameters still needs valid JSON such as {}.
  const char* params;
  // "header.title", "header.subtitle", "@column<n>" (key=label), "@rows" (the row ids), or a
  // row id (group headers "<group>__header", totals "<group>__totals", "__grandTotals").
  const char* row;
  // Not read for the header, "@column<n>" and "@rows" forms, where the row alone decides what is
  // returned. Besides the cell keys, "labelCell" gives a row's label shown as a typed cell.
  const char* column;  // a cell key; "label" for a header's or totals' label
  const char* expected;  // "<absent>" for a row that must not print
  // The default value and the last position let a case leave this out of its braces.
  const char* company = "";  // extra company settings for the case: "name=value;..."
};

// GoogleTest constructs a new fixture for each test, so a record added inside one test does not
// reach the next. Within one test the cases see the same records, so adding an invoice here can
// change totals that existing cases expect.
struct InvoiceReports : ::testing::Test, testing::EngineFixture {
  // The constructor registers the address of this object with the stores, so run() changes its
  // records in place instead of registering another set.
  params::ParameterSet company;
  // Kept apart from company so that run() can put a case's settings in front of these and restore
  // them afterwards.
  std::vector<Record> baseParameters;

  InvoiceReports() {
    // The endpoints are declared before the first add(), which looks a store up by its endpoint
    // name. A new kind of record needs its name in this list as well as its data below.
    stores.declareEndpoints({"agency", "vat", "analytic", "saleType", "clientType", "clientOrigin", "client", "legalEntity",
                             "physicalEntity", "siteClient", "site", "clientAddress", "address", "geographicalArea", "invoice",
                             "invoiceLine", "invoiceSupportTechnician", "article", "articleFamily", "articleSubFamily", "salesperson",
                             "technician", "contract", "contractType", "device", "deviceCategory", "rateAmount", "quotation",
                             "quotationLine", "quotationState", "deliveryNote", "supplierOrder", "articleSupplier", "constructionSite",
                             "paymentReceipt", "paymentReceiptDetail", "bankDeposit", "creditNote", "appointment", "appointmentLine",
                             "invoicePayingClient", "technicianCommission", "interventionType"});
    // The parameter advanceInvoiceArticle holds the id of the article artAdv added below, which
    // line l8 uses; the two ids must stay equal. The first three rates, 20, 10 and 5.5, match the
    // records v20, v10 and v55.
    baseParameters = {param("advanceInvoiceArticle", "artAdv", "varchar"), param("analyticalEntry", "1", "bit"),
                      param("vat1", "20", "decimal"),                       param("vat2", "10", "decimal"),
                      param("vatRate3", "5.5", "decimal"),                 param("vatRate4", "0", "decimal"),
                      param("vatRate5", "0", "decimal")};
    company.setRecords(baseParameters);
    stores.setParameters(&company);
    add("agency", R"([{"Id":"ag1","Name":"Agence Lyon"}])");
    // There are three rates here, and line l10 points to the id vGone, which is deliberately not
    // among them, so that one line has a VAT id that leads nowhere.
    add("vat", R"([{"Id":"v20","Vat1":20},{"Id":"v10","Vat1":10},{"Id":"v55","Vat1":5.5}])");
    add("analytic", R"([{"Id":"an1","Code":"A1","Label":"Entretien"},{"Id":"an2","Code":"B2","Label":"Travaux"}])");
    add("saleType", R"([{"Id":"st1","Label":"Dépannage"},{"Id":"st2","Label":"Vente"}])");
    add("clientType", R"([{"Id":"ct1","Label":"Particulier"}])");
    add("clientOrigin", R"([{"Id":"co1","Label":"Internet"}])");
    // The clients differ in how their name is reached: c1 through a legal entity, c2 and c3
    // through a physical entity. Only c1 has a type, an origin, an account and phone numbers, so
    // c2 and c3 also exercise the empty cells.
    add("client", R"([
      {"Id":"c1","LegalEntityId":"le1","Reference":"C001","ClientTypeId":"ct1","ClientOriginId":"co1","Account":"411","Auxiliary":"MART","HomePhone":"0102","MobilePhone":"0607"},
      {"Id":"c2","PhysicalEntityId":"pe2","Reference":"C002"},
      {"Id":"c3","PhysicalEntityId":"pe3","Reference":"C003"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin SA"}])");
    // The entity pe3 has no first name, so a full name built from both parts must cope with one
    // missing. Its accented last name also passes through sorting and printing.
    add("physicalEntity", R"([{"Id":"pe2","LastName":"Albert","FirstName":"Jean"},{"Id":"pe3","LastName":"Zoé"}])");
    // Only sc1 leads to a site; sc2 and sc3 stop at the client.
    add("siteClient", R"([{"Id":"sc1","ClientId":"c1","SiteId":"s1"},{"Id":"sc2","ClientId":"c2"},{"Id":"sc3","ClientId":"c3"}])");
    add("site", R"([{"Id":"s1","Name":"Maison"}])");
    // Client c1 has an invoice address in Paris and a contact address in Lyon, with the invoice
    // one stored first. Code that took the first address found would print Paris where the contact
    // address is wanted, and would miss the area, which only the Lyon address has.
    add("clientAddress", R"([{"Id":"ca0","ClientId":"c1","AddressType":"invoice","AddressId":"ad0"},
                             {"Id":"ca1","ClientId":"c1","AddressType":"contact","AddressId":"ad1"}])");
    add("address", R"([{"Id":"ad0","Zip":"75001","City":"Paris"},{"Id":"ad1","Zip":"69003","City":"Lyon","GeographicalAreaId":"ga1"}])");
    add("geographicalArea", R"([{"Id":"ga1","Label":"Rhône"}])");
    add("articleFamily", R"([{"Id":"fam1","Label":"Robinetterie"}])");
    add("article", R"([{"Id":"art1","Reference":"REF1","Label":"Vanne","ArticleFamilyId":"fam1","Type":"P","ScanningCode":"321"},
                       {"Id":"artAdv","Reference":"ACOMPTE","Label":"Acompte"}])");
    add("salesperson", R"([{"Id":"sp1","Name":"Durand"}])");
    // Three technicians are needed because line l15 names t1 on the line itself and both t2 and t3
    // in support.
    add("technician", R"([{"Id":"t1","Name":"Alain"},{"Id":"t2","Name":"Bruno"},{"Id":"t3","Name":"Claude"}])");
    add("contract", R"([{"Id":"k1","SubscriptionDate":"2025-06-01","ContractTypeId":"ktp1"}])");
    add("contractType", R"([{"Id":"ktp1","Label":"Entretien annuel"}])");
    // The device has a cost of 40 while the lines l19 and l20 that point to it carry a cost of 0,
    // so a margin shows which of the two figures was used.
    add("device", R"([{"Id":"dv1","CostPrice":40,"DeviceCategoryId":"dc1"}])");
    add("deviceCategory", R"([{"Id":"dc1","Label":"Chaudière","Group":"Chauffage"}])");

    // Turnover: a composite invoice, one without date, an advance invoice, a credit note, an
    // invoice with an advance deduction, articles, salespersons and technicians.
    add("invoice", R"([
      {"Id":"i1","InvoiceNumber":"F1","Date":"2026-03-31T17:00:00","SiteClientId":"sc1","AnalyticId":"an1","SaleTypeId":"st1","TotalAmountWithoutTax":1000,"TotalAmountIncludingTax":1150,"NetToPay":1150,"AgencyId":"ag1","Name":"Martin","ReminderNumber":1,"LastReminderDate":"2026-04-10"},
      {"Id":"i2","InvoiceNumber":"F2","SiteClientId":"sc1","AnalyticId":"an1","TotalAmountWithoutTax":50},
      {"Id":"i3","InvoiceNumber":"F3","Date":"2026-02-01","SiteClientId":"sc1","AnalyticId":"an1","AdvanceInvoice":true,"TotalAmountWithoutTax":70},
      {"Id":"i4","InvoiceNumber":"A4","Date":"2026-02-10","SiteClientId":"sc1","AnalyticId":"an1","TotalAmountWithoutTax":-40},
      {"Id":"i5","InvoiceNumber":"F5","Date":"2026-03-01","SiteClientId":"sc2","AnalyticId":"an2","SaleTypeId":"st2","TotalAmountWithoutTax":70,"ReminderNumber":2},
      {"Id":"i6","InvoiceNumber":"F6","Date":"2026-03-15","SiteClientId":"sc2","TotalAmountWithoutTax":50,"ReminderNumber":0},
      {"Id":"i7","InvoiceNumber":"F7","Date":"2026-03-16","SiteClientId":"sc2","TotalAmountWithoutTax":129},
      {"Id":"i8","InvoiceNumber":"F8","Date":"2026-03-20","SiteClientId":"sc1","TotalAmountWithoutTax":200},
      {"Id":"i9","InvoiceNumber":"F9","Date":"2026-03-25"},
      {"Id":"i10","InvoiceNumber":"F10","Date":"2026-03-25"},
      {"Id":"i11","InvoiceNumber":"F11","Date":"2026-03-25"},
      {"Id":"i12","InvoiceNumber":"F12","Date":"2026-03-25"},
      {"Id":"i13","InvoiceNumber":"F13","Date":"2026-03-25"},
      {"Id":"i14","InvoiceNumber":"F14","Date":"2026-03-26","SiteClientId":"sc1"}])");
    // Line l1 is the parent of l2 and l3, and its 500 equals their 200 plus 300. Counting all
    // three gives 1000, counting one level gives 500. The parent has the 10 rate and the children
    // the 20 rate, so the tax also tells which level was read. Elsewhere the lines add up to their
    // invoice: 100 - 30 = 70 for i5, 30 + 99 = 129 for i7 and 120 + 80 = 200 for i8. Keep these
    // sums when changing an amount.
    add("invoiceLine", R"([
      {"Id":"l1","InvoiceId":"i1","Type":"O","TotalAmount":500,"Quantity":1,"VatId":"v10"},
      {"Id":"l2","InvoiceId":"i1","Type":"P","ParentId":"l1","TotalAmount":200,"Quantity":1,"VatId":"v20"},
      {"Id":"l3","InvoiceId":"i1","Type":"M","ParentId":"l1","TotalAmount":300,"Quantity":1,"VatId":"v20"},
      {"Id":"l4","InvoiceId":"i2","Type":"P","TotalAmount":50},
      {"Id":"l5","InvoiceId":"i3","Type":"P","TotalAmount":70},
      {"Id":"l6","InvoiceId":"i4","Type":"P","TotalAmount":-40},
      {"Id":"l7","InvoiceId":"i5","Type":"P","TotalAmount":100,"Quantity":10,"CostPrice":5},
      {"Id":"l8","InvoiceId":"i5","Type":"P","TotalAmount":-30,"Quantity":1,"ArticleId":"artAdv"},
      {"Id":"l9","InvoiceId":"i6","Type":"P","TotalAmount":50,"Quantity":3,"CostPrice":12.347,"ArticleId":"art1","VatId":"v20"},
      {"Id":"l10","InvoiceId":"i7","Type":"P","TotalAmount":30,"Quantity":1,"ArticleId":"art1","VatId":"vGone"},
      {"Id":"l11","InvoiceId":"i7","Type":"E","TotalAmount":99,"Quantity":1,"ArticleId":"art1","VatId":"v20"},
      {"Id":"l12","InvoiceId":"i8","Type":"E","TotalAmount":120,"ContractId":"k1","SalespersonId":"sp1"},
      {"Id":"l13","InvoiceId":"i8","Type":"P","TotalAmount":80,"SalespersonId":"sp1"},
      {"Id":"l14","InvoiceId":"i9","Type":"M","TotalAmount":100,"TechnicianId":"t1","TechnicianPercentage":60},
      {"Id":"l15","InvoiceId":"i10","Type":"M","TotalAmount":100,"TechnicianId":"t1","TechnicianPercentage":0},
      {"Id":"l16","InvoiceId":"i11","Type":"M","TotalAmount":100,"TechnicianId":"t1","TechnicianPercentage":50},
      {"Id":"l17","InvoiceId":"i12","Type":"M","TotalAmount":100},
      {"Id":"l19","InvoiceId":"i14","Type":"E","TotalAmount":150,"CostPrice":0,"DeviceId":"dv1","ContractId":"k1"},
      {"Id":"l20","InvoiceId":"i14","Type":"P","TotalAmount":60,"CostPrice":0,"DeviceId":"dv1"},
      {"Id":"l21","InvoiceId":"i14","Type":"D","TotalAmount":20},
      {"Id":"l18","InvoiceId":"i13","Type":"P","TotalAmount":10,"Quantity":2,"ArticleId":"art1","TechnicianId":"t1","TechnicianPercentage":50}])");
    // The shares cover the ways a line can be split. On l14 they are 60 and 40, a full 100. On l15
    // they are 0, missing and 0, so there is nothing to divide by. On l16 they are 50 and 30,
    // which leaves 20 unassigned. On l17 neither the line nor its support record names a
    // technician. On l18 an article line with a quantity of 2 is shared 50 and 50.
    add("invoiceSupportTechnician", R"([
      {"Id":"st-a","InvoiceLineId":"l14","TechnicianId":"t2","TechnicianPercentage":40},
      {"Id":"st-b","InvoiceLineId":"l15","TechnicianId":"t2"},
      {"Id":"st-c","InvoiceLineId":"l15","TechnicianId":"t3","TechnicianPercentage":0},
      {"Id":"st-d","InvoiceLineId":"l16","TechnicianId":"t2","TechnicianPercentage":30},
      {"Id":"st-e","InvoiceLineId":"l17","TechnicianPercentage":50},
      {"Id":"st-f","InvoiceLineId":"l18","TechnicianId":"t3","TechnicianPercentage":50}])");

    // Lists.
    add("quotationState", R"([{"Id":"qs1","Label":"Accepté"}])");
    // Both quotations are invoiced below for more than their own total: q1 has 100 against 150 on
    // iq1, and q2 has 10 against 30 on iq2. Only q1 is an order with an order date, and only q2
    // has a state and a deposit.
    add("quotation", R"([
      {"Id":"q1","QuotationNumber":"D1","Date":"2026-01-05","Name":"Martin","CustomerOrder":true,"OrderDate":"2026-01-10","TotalAmountExcludingTax":100,"TotalAmountIncludingTax":120,"SalespersonId":"sp1","AgencyId":"ag1"},
      {"Id":"q2","QuotationNumber":"D2","Date":"2026-01-06","Name":"Albert","QuotationStateId":"qs1","TotalAmountExcludingTax":10,"TotalAmountIncludingTax":12,"Deposit":2}])");
    // These go to the same invoice store as the block above, so ids must stay unique across all
    // the invoice blocks of this constructor, not just within one.
    add("invoice", R"([
      {"Id":"iq1","InvoiceNumber":"FQ1","QuotationId":"q1","TotalAmountWithoutTax":150},
      {"Id":"iq2","InvoiceNumber":"FQ2","QuotationId":"q2","TotalAmountWithoutTax":30}])");
    add("articleSupplier", R"([{"Id":"as1","Name":"Grossiste"}])");
    // Order so1 is both closed and partial, so its printed state depends on which flag is tested
    // first. Order so2 is partial only and has no supplier. The later order is stored first, which
    // makes a missing sort by date visible.
    add("supplierOrder", R"([
      {"Id":"so1","SupplierOrderNumber":"CF1","Date":"2026-02-01","ArticleSupplierId":"as1","OrderReference":"X9","Closed":true,"Partial":true,"TotalPrice":80},
      {"Id":"so2","SupplierOrderNumber":"CF2","Date":"2026-01-01","Partial":true,"TotalPrice":20}])");

    // Unpaid: now is 2026-04-30T10:00:00.
    add("invoice", R"([
      {"Id":"u1","InvoiceNumber":"U1","Date":"2026-02-01","Deadline":"2026-03-01","SiteClientId":"sc1","NetToPay":100,"WithheldOnGuaranteeAmount":100,"WithheldOnGuaranteeDeadline":"2026-06-01","TotalAmountIncludingTax":1000},
      {"Id":"u2","InvoiceNumber":"U2","Date":"2026-04-15","Deadline":"2026-05-15","SiteClientId":"sc1","NetToPay":80,"TotalAmountIncludingTax":80},
      {"Id":"u3","InvoiceNumber":"U3","Date":"2026-03-01","Deadline":"2026-03-31","SiteClientId":"sc2","NetToPay":50,"TotalAmountIncludingTax":50,"AnalyticId":"an2"},
      {"Id":"u4","InvoiceNumber":"U4","Date":"2026-04-20","Deadline":"2026-05-20","SiteClientId":"sc2","NetToPay":30,"TotalAmountIncludingTax":30},
      {"Id":"u5","InvoiceNumber":"U5","Date":"2026-03-20","Deadline":"2026-04-20","SiteClientId":"sc3","NetToPay":200,"TotalAmountIncludingTax":200},
      {"Id":"u6","InvoiceNumber":"U6","Name":"Passant","Deadline":"2026-04-01","NetToPay":10},
      {"Id":"a1","InvoiceNumber":"D-A1","Date":"2026-02-01","Deadline":"2026-03-01","SiteClientId":"sc1","NetToPay":60},
      {"Id":"a2","InvoiceNumber":"D-A2","Date":"2026-02-01","Deadline":"2026-03-01","SiteClientId":"sc1","NetToPay":10},
      {"Id":"a3","InvoiceNumber":"AV3","Date":"2026-03-20","NetToPay":0},
      {"Id":"a4","InvoiceNumber":"D-A4","Date":"2026-02-01","Deadline":"2026-03-20","SiteClientId":"sc1","NetToPay":5}])");
    // The note cn1 links a2 to the invoice a3, whereas cn2 names a new invoice that is not in the
    // store. A report following these links must handle both the found and the missing invoice.
    add("creditNote", R"([{"Id":"cn1","OldInvoiceId":"a2","NewInvoiceId":"a3","TotalAmount":50},
                          {"Id":"cn2","OldInvoiceId":"a4","NewInvoiceId":"gone","TotalAmount":7}])");

    // Receipts.
    add("bankDeposit", R"([{"Id":"bd1","Date":"2026-02-05"}])");
    // The five receipts have different types except r1 and r4, which share C, with r4 cancelled.
    // Two of them are in the deposit bd1, and r3 has no details and no deposit.
    add("paymentReceipt", R"([
      {"Id":"r1","Date":"2026-02-01","ReceiptNumber":"E1","Type":"C","ChequeNumber":"123","BankDepositId":"bd1","ClientId":"c1","Amount":300,"AgencyId":"ag1"},
      {"Id":"r2","Date":"2026-02-02","ReceiptNumber":"E2","Type":"B","BankDepositId":"bd1","ClientId":"c2","Amount":20},
      {"Id":"r3","Date":"2026-02-03","ReceiptNumber":"E3","Type":"E","ClientId":"c2","Amount":15,"Label":"Comptoir"},
      {"Id":"r4","Date":"2026-02-04","ReceiptNumber":"E4","Type":"C","Cancelled":true,"ClientId":"c2","Amount":40},
      {"Id":"r5","Date":"2026-02-05","ReceiptNumber":"E5","Type":"Q","ClientId":"c2","Amount":5}])");
    // The three details of r1 add up to its 300: 100 on an invoice, 150 on a quotation and 50
    // marked with a gap. The two details on a1 have dispatching dates of 16 and 14 March, stored
    // with the later one first, so a cut-off on 15 March separates them and a date sort reverses
    // them.
    add("paymentReceiptDetail", R"([
      {"Id":"rd1","PaymentReceiptId":"r1","InvoiceId":"i1","Amount":100},
      {"Id":"rd2","PaymentReceiptId":"r1","QuotationId":"q1","Amount":150},
      {"Id":"rd3","PaymentReceiptId":"r1","InvoiceId":"i5","Gap":"P","Amount":50},
      {"Id":"dA","PaymentReceiptId":"r2","InvoiceId":"a1","Amount":40,"DispatchingDate":"2026-03-16"},
      {"Id":"dB","PaymentReceiptId":"r2","InvoiceId":"a1","Amount":25,"DispatchingDate":"2026-03-14"}])");

    // VAT.
    add("invoice", R"([
      {"Id":"vi1","InvoiceNumber":"V1","Date":"2026-01-01"},
      {"Id":"vi2","InvoiceNumber":"V2","Date":"2026-01-02"},
      {"Id":"vi3","InvoiceNumber":"V3","Date":"2026-01-03","TotalAmountIncludingTax":120},
      {"Id":"vi4","InvoiceNumber":"V4","Date":"2026-01-04","NetToPay":55,"SiteClientId":"sc2"},
      {"Id":"vi5","InvoiceNumber":"V5","Date":"2026-01-05"}])");
    // The amounts give tax that is easy to check by hand. At 20 percent, 0.05 gives exactly one
    // cent, so vl1 and vl2 show whether such small amounts survive. For vi3, 100 at 20 percent
    // gives the 120 of its total, and for vi4, 50 at 10 percent gives the 55 to pay. On vi5 the
    // parent would give 10 of tax and its children 12 + 8 = 20, so the result shows which level
    // was taxed.
    add("invoiceLine", R"([
      {"Id":"vl1","InvoiceId":"vi1","Type":"P","TotalAmount":0.05,"VatId":"v20"},
      {"Id":"vl2","InvoiceId":"vi2","Type":"P","TotalAmount":0.05,"VatId":"v20"},
      {"Id":"vl3","InvoiceId":"vi3","Type":"P","TotalAmount":100,"VatId":"v20"},
      {"Id":"vl3c","InvoiceId":"vi3","Type":"C","TotalAmount":0},
      {"Id":"vl4","InvoiceId":"vi4","Type":"M","TotalAmount":50,"VatId":"v10"},
      {"Id":"vl5","InvoiceId":"vi5","Type":"O","TotalAmount":100,"VatId":"v10"},
      {"Id":"vl6","InvoiceId":"vi5","Type":"P","ParentId":"vl5","TotalAmount":60,"VatId":"v20"},
      {"Id":"vl7","InvoiceId":"vi5","Type":"M","ParentId":"vl5","TotalAmount":40,"VatId":"v20"}])");
    // Receipt vr2 is for 150 but its detail vd2 covers 120, which leaves 30 not attached to any
    // invoice. The receipts vr2 and vr3 carry a VAT id of their own, vr1 does not.
    add("paymentReceipt", R"([
      {"Id":"vr1","Date":"2026-01-10","Type":"V","ClientId":"c1","Amount":120},
      {"Id":"vr2","Date":"2026-01-11","Type":"Z","ClientId":"c1","Amount":150,"VatId":"v10"},
      {"Id":"vr3","Date":"2026-01-12","Type":"C","ClientId":"c1","Amount":100,"VatId":"v55"}])");
    // All three details point to vi3, an invoice of 120, and the last one has a gap mark. Changing
    // that invoice or its lines therefore affects the cases of all three receipts.
    add("paymentReceiptDetail", R"([
      {"Id":"vd1","PaymentReceiptId":"vr1","InvoiceId":"vi3","Amount":120},
      {"Id":"vd2","PaymentReceiptId":"vr2","InvoiceId":"vi3","Amount":120},
      {"Id":"vd3","PaymentReceiptId":"vr3","InvoiceId":"vi3","Gap":"C","Amount":100}])");

    // Commissions.
    add("invoice", R"([
      {"Id":"ci1","InvoiceNumber":"C1","Date":"2026-01-15","NetToPay":10},
      {"Id":"ci2","InvoiceNumber":"C2","Date":"2026-01-16","NetToPay":0},
      {"Id":"ci3","InvoiceNumber":"C3","Date":"2026-01-17","NetToPay":0},
      {"Id":"ti1","InvoiceNumber":"T1","Date":"2026-01-18","TotalAmountIncludingTax":100},
      {"Id":"ciC1","InvoiceNumber":"K1"},
      {"Id":"ciC2","InvoiceNumber":"K2"}])");
    // Taken as a percentage, the 5 on 123.45 gives 6.1725, which needs all four decimals that
    // number() keeps. Line cl2 is a child of cl1 with the same rate and salesperson, so counting
    // both levels would add 2.5.
    add("invoiceLine", R"([
      {"Id":"cl1","InvoiceId":"ci1","Type":"O","TotalAmount":123.45,"Commission":5,"SalespersonId":"sp1"},
      {"Id":"cl2","InvoiceId":"ci1","Type":"P","ParentId":"cl1","TotalAmount":50,"Commission":5,"SalespersonId":"sp1"},
      {"Id":"cl3","InvoiceId":"ci2","Type":"P","TotalAmount":100,"Commission":10,"SalespersonId":"sp1"},
      {"Id":"cl4","InvoiceId":"ci3","Type":"P","TotalAmount":100,"Commission":10,"SalespersonId":"sp1"},
      {"Id":"tl1","InvoiceId":"ti1","Type":"M","TotalAmount":80,"Origin":"X"}])");
    // Receipt cr2 of 10 February is stored before its earlier neighbour is used: the details below
    // list it first, so the order of the details is not the order of the dates.
    add("paymentReceipt", R"([
      {"Id":"cr1","Date":"2026-02-01","Type":"C"},{"Id":"cr2","Date":"2026-02-10","Type":"C"},
      {"Id":"tr1","Date":"2026-02-12","Type":"C"},
      {"Id":"crC1","Date":"2026-03-11","Type":"C"},{"Id":"crC2","Date":"2026-03-12","Type":"B"}])");
    // Invoice ci2 is paid in two parts, 50 and 60, from receipts dated 10 and 1 February. Invoice
    // ci3 also has nothing left to pay but no receipt at all. Invoice ti1 has received 50 of its
    // 100, which is half.
    add("paymentReceiptDetail", R"([
      {"Id":"cd1","PaymentReceiptId":"cr2","InvoiceId":"ci2","Amount":50},
      {"Id":"cd2","PaymentReceiptId":"cr1","InvoiceId":"ci2","Amount":60},
      {"Id":"td1","PaymentReceiptId":"tr1","InvoiceId":"ti1","Amount":50},
      {"Id":"cdC1","PaymentReceiptId":"crC1","InvoiceId":"ciC1","Amount":120},
      {"Id":"cdC2","PaymentReceiptId":"crC2","InvoiceId":"ciC2","Amount":60}])");
    add("interventionType", R"([{"Id":"it1","Label":"Entretien"},{"Id":"it2","Label":"Dépannage"}])");
    // The same technician has a flat rate of 15 for one intervention type and a labour rate of 10
    // for the other, so the type of the appointment decides which record applies.
    add("technicianCommission", R"([{"Id":"tc1","TechnicianId":"t1","InterventionTypeId":"it1","FlatRate":15},
                                    {"Id":"tc2","TechnicianId":"t1","InterventionTypeId":"it2","LabourCommission":10}])");
    // Appointment ap2 is marked with an absent client but otherwise resembles ap1, and apX has
    // neither a date nor any line below. The invoices of apC1 and apC2 are paid in full, the first
    // one day after the visit and by type C, the second on the day itself and by type B.
    add("appointment", R"([
      {"Id":"ap1","AppointmentNumber":"I1","TechnicianId":"t1","InterventionTypeId":"it1","StartDatetime":"2026-03-01T08:00:00"},
      {"Id":"ap2","AppointmentNumber":"I2","TechnicianId":"t1","InterventionTypeId":"it1","ClientAbsent":true},
      {"Id":"apX","AppointmentNumber":"X","TechnicianId":"t1","InterventionTypeId":"it2","SiteClientId":"sc1"},
      {"Id":"apC1","AppointmentNumber":"I3","TechnicianId":"t1","StartDatetime":"2026-03-10T09:00:00","ClientInvoiceId":"ciC1","TotalAmountIncludingTax":120,"TotalAmountWithoutTax":100},
      {"Id":"apC2","AppointmentNumber":"I4","TechnicianId":"t1","StartDatetime":"2026-03-12T14:00:00","ClientInvoiceId":"ciC2","TotalAmountIncludingTax":60,"TotalAmountWithoutTax":50,"SiteClientId":"sc2"}])");
    add("appointmentLine", R"([
      {"Id":"al1","AppointmentId":"ap1","Type":"M","TotalAmount":100,"Invoice":true},
      {"Id":"al2","AppointmentId":"ap2","Type":"M","TotalAmount":100,"Invoice":true},
      {"Id":"al3","AppointmentId":"apC1","Type":"M","TotalAmount":100,"Invoice":true},
      {"Id":"al4","AppointmentId":"apC2","Type":"P","TotalAmount":50,"Invoice":true}])");
  }

  // Builds one parameter record. The value is text whatever its type, so 5.5 is given as a string
  // together with "decimal". The strings are copied into the record, which lets run() pass
  // pointers to temporaries.
  static Record param(const char* name, const char* value, const char* type) {
    return Value{{"Name", name}, {"Value", value}, {"Type", type}};
  }

  // Parses a JSON array and appends its objects to the cache of one endpoint. It is called several
  // times for the same endpoint, as with invoices, and each call adds to what is there.
  void add(const char* endpoint, const char* records) {
    // The parsed array needs a name because begin() and end() must come from the same object;
    // parsing inside the next call would give iterators of two different arrays.
    const Value list = testing::json(records);
    (void)store(endpoint).addItemsToCache(std::vector<Record>(list.begin(), list.end()));
  }

  // Runs one report in French with today set to 30 April 2026 and the time to 10:00. With that
  // date fixed, the deadline of u3, 31 March, is 30 days past on any day the tests run. The ids
  // are taken by value so that they can be moved into the input while the case keeps its own list.
  Value build(const char* report, std::vector<std::string> ids, const char* params) {
    ReportInput input{std::move(ids), testing::json(params), "2026-04-30", "fr", stores, "2026-04-30T10:00:00"};
    auto document = buildReport(report, input);
    // A failed report is recorded without stopping here, and the caller then receives a null value
    // instead of a document.
    EXPECT_TRUE(document.ok()) << report;
    return document.ok() ? documentJson(*document) : Value();
  }

  // Prints a number with at most four decimals and no useless zeros, so cases can write 12.5 or
  // 100. For example, 12.5 becomes 12.5000 and then 12.5, and 100 becomes 100.0000, then 100. and
  // finally 100.
  static std::string number(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    // The fixed format always puts a decimal point before the four digits, and the point stops the
    // loop below. Without it, the zeros of 100 itself would be removed too.
    std::string out = buffer;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    // A tiny negative such as -0.00001 is printed as -0.0000 and stripped to -0. It is shown as 0
    // so that rounding noise does not fail a case.
    return out == "-0" ? "0" : out;
  }

  // A cell as a short text: numbers with their decimals, entries as "label=value; ...".
  static std::string show(const Value& cell) {
    // A null or missing cell ends here. The text differs from an empty string, so a case can tell
    // a cell that is not there from one that is there and blank.
    if (!cell.is_object()) return "<none>";
    const std::string t = cell["t"];
    if (t == "text" || t == "date") return cell["v"];
    // Each entry's value is a cell itself, so the function calls itself. Entries of 20 and 10
    // labelled A and B give "A=20; B=10", and an entry without a label gives its value alone.
    if (t == "entries") {
      std::string out;
      for (const auto& e : cell["v"]) {
        if (!out.empty()) out += "; ";
        if (e.contains("label")) out += e["label"].get<std::string>() + "=";
        out += show(e["value"]);
      }
      return out;
    }
    // Any other type is read as a number. The optional "p" text is put directly in front of it,
    // with no space.
    return cell.value("p", std::string()) + number(cell["v"].get<double>());
  }

  // Finds what a case asks for in the document's JSON, where the first item holds the titles and
  // the second the table. Special row names are tested before the row ids, so a table row with one
  // of those names could not be reached.
  static std::string lookup(const Value& doc, const std::string& row, const std::string& column) {
    if (row == "header.title") return doc["items"][0]["title"];
    if (row == "header.subtitle") return doc["items"][0]["subtitle"];
    if (row == "header.agencyName") return doc["items"][0]["agencyName"];
    const Value& table = doc["items"][1];
    if (row.rfind("@column", 0) == 0) {
      // The number after "@column" starts at position 7 and counts from zero, so "@column2" is the
      // third column.
      const Value& c = table["columns"][std::stoul(row.substr(7))];
      return c["key"].get<std::string>() + "=" + c["label"].get<std::string>();
    }
    // Joins the ids in printed order with commas, which checks both the selection and the sort in
    // one text. A table without rows gives an empty string.
    if (row == "@rows") {
      std::string out;
      for (const auto& r : table["rows"]) out += (out.empty() ? "" : ",") + r["id"].get<std::string>();
      return out;
    }
    for (const auto& r : table["rows"])
      if (r["id"] == row) {
        if (column == "labelCell") return show(r.value("labelCell", Value()));
        // A label is returned as the plain string it is, whereas a cell goes through show() to be
        // formatted according to its type.
        return column == "label" ? r["label"].get<std::string>() : show(r["cells"].value(column, Value()));
      }
    return "<absent>";
  }

  // Runs the cases in order. A mismatch is recorded and the loop goes on, so one run can report
  // several wrong cells.
  void run(const std::vector<ReportCase>& cases) {
    for (const auto& c : cases) {
      // Adds the case's name to any failure reported in this pass of the loop, including one from
      // inside build().
      SCOPED_TRACE(c.name);
      std::vector<Record> records;  // a case's settings first: the first of a name wins
      std::string settings = c.company;
      for (std::size_t at = 0; at < settings.size();) {
        // The last setting has no semicolon after it, so the not-found position is cut down to the
        // length of the text. For "analyticalEntry=0" the end is 17 and the equals sign is at 15,
        // which gives the name and the value 0.
        const std::size_t end = std::min(settings.find(';', at), settings.size());
        const std::string pair = settings.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        // Every setting of a case is stored as a "bit", so this field suits yes or no parameters.
        // Another type would have to be added to the records directly.
        records.push_back(param(pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str(), "bit"));
        // Steps over the semicolon. After the last setting this goes past the end of the text,
        // which ends the loop.
        at = end + 1;
      }
      // The shared parameters come last so that a case's own value is found before the shared one
      // of the same name.
      records.insert(records.end(), baseParameters.begin(), baseParameters.end());
      company.setRecords(records);
      const Value doc = build(c.report, c.ids, c.params);
      // The found text is a std::string, so the comparison with the expected literal is by
      // content, not by address.
      EXPECT_EQ(lookup(doc, c.row, c.column), c.expected) << c.report << " " << c.row << " " << c.column;
    }
    // Leaves the shared parameters in place, so a test that calls build() itself after run() does
    // not inherit the settings of the last case.
    company.setRecords(baseParameters);
  }
};

}  // namespace vorlane::reports
