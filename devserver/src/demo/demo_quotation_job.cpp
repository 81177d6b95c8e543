// A boiler replacement priced, ordered and invoiced: a quotation with a composite line (the
// boiler and its fittings under one price), the labour, a sub-total and the commissioning; an
// advance invoice of 1,000.00 excluding tax, then the final invoice that deducts it. Ids of
// kinds of their own, outside the running sequence, so no other demo record changes.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "demo/demo_parts.hpp"
#include "vorlane/calc/price_chain.hpp"

namespace vorlane::devserver::demo {
// This file's own id kinds and helpers, in a namespace of their own: a unity batch compiles
// the demo files together.
namespace demo_quotation_job {
namespace {

enum Kind : unsigned { kQuotation = 0x1a0, kQuotationLine, kInvoice, kInvoiceLine };

struct JobLine {
  int parent;  // index of the composite it belongs to, or -1
  const char* type;
  std::size_t article;  // index in the demo's articles, or npos for none
  const char* label;
  double quantity, price;
  bool subTotal;
  // What a unit is bought and costs with the overheads; the hourly rate of labour.
  double purchase, cost, hourly;
  bool toOrder;  // a piece bought for the job, listed by the purchase order
};

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// 2,630.00 for the composite (2,450.00 + 180.00), 520.00 of labour, then the sub-total
// (3,150.00) and 150.00 of commissioning: 3,300.00 excluding tax. The pieces cost 2,002.00
// with 10 % overheads on their purchase and the eight hours 360.00: a margin of 938.00.
const JobLine kLines[] = {
    {-1, "O", 0, "Chaudière gaz à condensation posée", 1, 2630, false, 1760, 1936, 0, false},
    {0, "P", 1, "Chaudière murale à condensation 25 kW", 1, 2450, false, 1650, 1815, 0, true},
    {0, "P", 2, "Kit de raccordement et ventouse", 1, 180, false, 110, 121, 0, true},
    {-1, "M", 10, "Dépose de l'ancienne chaudière et pose", 8, 65, false, 0, 45, 65, false},
    {-1, "C", kNone, "Sous-total", 1, 0, true, 0, 0, 0, false},
    {-1, "P", 3, "Mise en service et réglages", 1, 150, false, 60, 66, 0, false},
};

}  // namespace
}  // namespace demo_quotation_job

std::size_t addQuotationJob(EntityStore& store, const Base& b, const References& r) {
  using namespace demo_quotation_job;
  Writer w(store, 20261218);
  const std::size_t k = 4;  // the fifth client, a private one
  if (k >= b.siteClients.size() || b.articles.size() <= 10 || b.vats.empty() || b.agencies.empty()) return 0;
  const std::string quotation = Writer::id(kQuotation, 1);
  const std::string advance = Writer::id(kInvoice, 1), final = Writer::id(kInvoice, 2);
  const std::string& vat = b.vats[0];  // the standard rate, 20 %

  // The quotation's lines, every one invoiced by the final invoice.
  std::vector<std::string> lineIds;
  int roots = 0;
  std::vector<int> children(std::size(kLines), 0);
  for (std::size_t i = 0; i < std::size(kLines); ++i) {
    const JobLine& l = kLines[i];
    lineIds.push_back(Writer::id(kQuotationLine, i + 1));
    const int order = l.parent < 0 ? roots++ : children[static_cast<std::size_t>(l.parent)]++;
    const double amount = l.subTotal ? 3150 : l.quantity * l.price;
    Value line{{"Id", lineIds.back()}, {"QuotationId", quotation}, {"Type", l.type}, {"Label", l.label}, {"RtfLabel", l.label},
               {"Quantity", l.quantity}, {"SalePrice", l.price}, {"Discount", 0}, {"NetPrice", l.price}, {"Amount", amount},
               {"Position", "a" + std::to_string(order)}, {"Level", l.parent < 0 ? 0 : 1},
               {"ParentId", l.parent < 0 ? Value(nullptr) : Value(lineIds[static_cast<std::size_t>(l.parent)])},
               {"NoTotal", l.subTotal}, {"SubTotal", l.subTotal}, {"InvoicedQuantity", l.subTotal ? 0 : l.quantity},
               {"InvoicedPercentage", l.subTotal ? 0 : 100}, {"ToOrder", l.toOrder}};
    if (!l.subTotal) {
      line["VatId"] = vat;
      line["PurchasePrice"] = l.purchase;
      line["CostPrice"] = l.cost;
      line["OverheadCost"] = calc::overheadRateFromPrices(l.cost, l.purchase);
      line["MarginRate"] = calc::marginRateFromPrices(l.price, l.cost);
    }
    if (l.hourly > 0) line["HourlyCost"] = l.hourly;
    if (l.article != kNone) line["ArticleId"] = b.articles[l.article];
    w.put("quotationline", line);
  }
  Value header{{"Id", quotation}, {"QuotationNumber", "D2026900"}, {"Date", "2026-01-12"},
               {"Name", "Remplacement de chaudière"}, {"SiteClientId", b.siteClients[k]}, {"PayingClientId", b.clients[k]},
               {"AgencyId", b.agencies[k % b.agencies.size()]}, {"Completed", true}, {"CustomerOrder", true},
               {"OrderDate", "2026-01-14"}, {"TotalAmountExcludingTax", 3300}, {"TotalVatAmount", 660},
               {"TotalAmountIncludingTax", 3960}, {"AmountToInvoice", 0}, {"Invoiced", true}, {"InvoiceId", final}};
  if (!r.saleTypes.empty()) header["SaleTypeId"] = r.saleTypes[0];
  w.put("quotation", header);

  auto invoice = [&](const std::string& id, const char* number, const char* date, bool isAdvance, double withoutTax) {
    const double vatAmount = withoutTax * 20 / 100;
    Value record{{"Id", id}, {"InvoiceNumber", number}, {"Date", date}, {"Deadline", date}, {"QuotationId", quotation},
                 {"SiteClientId", b.siteClients[k]}, {"PayingClientId", b.clients[k]},
                 {"AgencyId", b.agencies[k % b.agencies.size()]}, {"AdvanceInvoice", isAdvance},
                 {"AdvanceInvoiceAmount", 1200}, {"TotalAmountWithoutTax", withoutTax}, {"TotalVatAmount", vatAmount},
                 {"TotalAmountIncludingTax", withoutTax + vatAmount}, {"PaidAmount", 0}, {"NetToPay", withoutTax + vatAmount}};
    if (!b.payments.empty()) record["PaymentMethodId"] = b.payments[0];
    if (k < b.clientNames.size()) record["Name"] = b.clientNames[k];
    if (k < b.siteAddresses.size()) record["AddressId"] = b.siteAddresses[k];
    // The quotation's sale type and its analytic, as an invoice made from it takes them.
    if (!r.saleTypes.empty()) record["SaleTypeId"] = r.saleTypes[0];
    if (!r.analytics.empty()) record["AnalyticId"] = r.analytics[0];
    w.put("invoice", record);
  };
  // The advance: 1,000.00 excluding tax, 1,200.00 with it.
  invoice(advance, "F2026900", "2026-01-15", true, 1000);
  w.write("invoiceline", {{"Id", Writer::id(kInvoiceLine, 1)}, {"InvoiceId", advance}, {"QuotationId", quotation},
                             {"Type", "M"}, {"Label", "Acompte sur devis D2026900"}, {"Quantity", 1}, {"UnitSalePrice", 1000},
                             {"UnitNetPrice", 1000}, {"TotalAmount", 1000}, {"VatId", vat}, {"Position", "a0"}, {"Level", 0}});
  // The final invoice: the quotation's priced lines, less the advance.
  invoice(final, "F2026901", "2026-02-20", false, 2300);
  std::vector<std::string> invoiceLineIds;
  roots = 0;
  std::fill(children.begin(), children.end(), 0);
  for (std::size_t i = 0; i < std::size(kLines); ++i) {
    const JobLine& l = kLines[i];
    invoiceLineIds.push_back(Writer::id(kInvoiceLine, i + 2));
    const int order = l.parent < 0 ? roots++ : children[static_cast<std::size_t>(l.parent)]++;
    Value line{{"Id", invoiceLineIds.back()}, {"InvoiceId", final}, {"QuotationId", quotation}, {"Type", l.type},
               {"Label", l.label}, {"Quantity", l.quantity}, {"UnitSalePrice", l.price}, {"UnitNetPrice", l.price},
               {"TotalAmount", l.subTotal ? 3150 : l.quantity * l.price}, {"Position", "a" + std::to_string(order)},
               {"Level", l.parent < 0 ? 0 : 1},
               {"ParentId", l.parent < 0 ? Value(nullptr) : Value(invoiceLineIds[static_cast<std::size_t>(l.parent)])},
               {"DisplaySubTotal", l.subTotal}};
    if (!l.subTotal) line["VatId"] = vat;
    // What each line invoiced cost; a composite's cost is its members'.
    if (!l.subTotal && std::string(l.type) != "O") line["CostPrice"] = l.cost;
    if (l.article != kNone) line["ArticleId"] = b.articles[l.article];
    w.put("invoiceline", line);
  }
  w.write("invoiceline", {{"Id", Writer::id(kInvoiceLine, std::size(kLines) + 2)}, {"InvoiceId", final},
                             {"QuotationId", quotation}, {"Type", "M"}, {"Label", "Déduction de la facture d'acompte F2026900"},
                             {"Quantity", 1}, {"UnitSalePrice", -1000}, {"UnitNetPrice", -1000}, {"TotalAmount", -1000},
                             {"VatId", vat}, {"Position", "a" + std::to_string(roots)}, {"Level", 0}});
  return w.written();
}

}  // namespace vorlane::devserver::demo
