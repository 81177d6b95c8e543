// A quotation line's defaults, its commission and analytic following its type and
// salesperson, its two labels kept in step, the subtotal label, the hydration from a chosen
// article (with the sale type's rates), the component lines of a composite article and the
// comment template command.
#include <vector>

#include "../shared/document_line_rules.hpp"
#include "quotation_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/rules/quotation.hpp"

namespace vorlane::rules {

using namespace quotation;

// Components are added only when the article is a composite with an id, the line really refers to
// that article, and the line has no parent itself. The last condition keeps a component line from
// being expanded in its turn.
bool canAddOuvrageComponents(const Record& line, const Record& article) {
  const std::string articleId = idOf(article);
  return text(member(article, "Type")) == "O" && !articleId.empty() && refOf(line, "ArticleId") == articleId &&
         isEmptyRef(member(line, "ParentId"));
}

// Overwrites the flags and invoiced figures whatever they held, so it belongs on a line being
// created: on an existing line it would erase what has been invoiced.
void appendQuotationLineFlags(Record& line) {
  for (const char* flag : {"NoTotal", "LoadInAppointment", "SubTotal", "SubTotalWithTax", "ToOrder", "Ordered",
                           "PageBreakBefore"})
    line[flag] = false;
  line["InvoicedQuantity"] = 0;
  line["InvoicedPercentage"] = 0;
}

// Any kind other than the three handled here gives no record at all, so a caller must test the
// result before using it. A quotation line starts as a top-level piece line of quantity 1 with
// every price at 0.
std::optional<Record> newLineDefaults(std::string_view documentKind, std::string_view documentId) {
  // An invoice's and a delivery note's lines: their stock flags are spelled differently.
  if (documentKind == "invoice" || documentKind == "deliveryNote") {
    const bool invoice = documentKind == "invoice";
    Record line = shared::newDocumentLine(invoice ? "InvoiceId" : "DeliveryNoteId", documentId);
    // The capital K belongs to the invoice line's key. Respelling it would set another member and
    // leave the invoice's own flag without a value.
    line[invoice ? "UpdateStocK" : "UpdateStock"] = false;
    if (invoice)
      for (const char* flag : {"DisplaySubTotal", "DisplaySubTotalIncludingTax", "PageBreakBefore"}) line[flag] = false;
    return line;
  }
  if (documentKind != "quotation") return std::nullopt;
  Record line{{"QuotationId", std::string(documentId)},
              {"ParentId", nullptr},
              {"Level", 0},
              {"Type", "P"},
              {"Label", ""},
              {"Quantity", 1},
              {"SalePrice", 0},
              {"Discount", 0},
              {"NetPrice", 0},
              {"Amount", 0}};
  appendQuotationLineFlags(line);
  return line;
}

namespace {

// The result can be null, and the rules below test it before they read anything from the
// quotation.
store::RecordPtr quotationOf(const RuleContext& ctx, const Record& line) {
  return find(ctx.getStore("quotation"), refOf(line, "QuotationId"));
}

// A line without a salesperson gets 0, so clearing the salesperson also clears the commission. The
// type is passed in by the caller, and a salesperson id with no record behind it reaches
// commissionForLineType as a null pointer.
double commissionOf(const RuleContext& ctx, const Record& line, std::string_view type) {
  const std::string salesperson = refOf(line, "SalespersonId");
  if (salesperson.empty()) return 0;
  store::RecordPtr record = find(ctx.getStore("salesperson"), salesperson);
  return commissionForLineType(type, record.get());
}

}  // namespace

BusinessRule& UCL_DEVIS_046_QuotationLineDefaults() {
  // The rule is built on the first call and the same object is returned from then on, which is
  // what lets registerQuotationRules pass its address to the catalogue. The other rules here
  // follow the same pattern.
  static BusinessRule rule = makeRule(
      LINES, {creation()}, 0,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        std::string type = refOf(line, "Type");
        // The line itself is read-only here, so the default goes both into the updates and into
        // the local type. Without the latter, the salesperson and analytic lookups below would run
        // with an empty type.
        if (type.empty()) {
          type = "P";
          out["Type"] = type;
        }
        store::RecordPtr q = quotationOf(ctx, line);
        if (!q) return out;
        // The quotation's technician only fills a gap: one already on the line is kept.
        if (isEmptyRef(member(line, "TechnicianId")) && !isEmptyRef(member(*q, "TechnicianId")))
          out["TechnicianId"] = member(*q, "TechnicianId");
        overlay(out, inheritedSalespersonDefaults(line, type, refOf(*q, "SalespersonId"), ctx));
        if (auto analytic = resolveLineAnalyticId(ctx, *q, type)) out["AnalyticId"] = *analytic;
        return out;
      });
  return rule;
}

BusinessRule& UCL_DEVIS_015_QuotationLineDefaultCommissionFromSalesperson() {
  static BusinessRule rule =
      makeRule(LINES, {"SalespersonId"}, 1,
               [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 // Commission is written on each change of salesperson, including 0 when the
                 // salesperson was removed, so no rate of the previous one remains.
                 return Record{{"Commission", commissionOf(ctx, line, text(member(line, "Type")))}};
               });
  return rule;
}

BusinessRule& UCL_DEVIS_051_QuotationLineOnTypeChange() {
  static BusinessRule rule =
      makeRule(LINES, {"Type"}, 1,
               [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 const std::string type = text(member(line, "Type"));
                 Record out{{"Commission", commissionOf(ctx, line, type)}};
                 // The commission does not need the quotation but the analytic does. When the
                 // quotation is not found or nothing resolves, the line keeps the analytic it had.
                 if (store::RecordPtr q = quotationOf(ctx, line))
                   if (auto analytic = resolveLineAnalyticId(ctx, *q, type)) out["AnalyticId"] = *analytic;
                 return out;
               });
  return rule;
}

BusinessRule& UCL_DEVIS_058_QuotationLineLabelRtfBidirectionalSync() {
  static BusinessRule rule = shared::lineLabelSyncRule(LINES);
  return rule;
}

BusinessRule& UCL_DEVIS_061_QuotationLineDefaultLabelOnSubTotal() {
  static BusinessRule rule =
      makeRule(LINES, {"SubTotal"}, 1,
               [](const Record& line, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
                 // A label that is already filled in is kept, and unticking SubTotal does not take
                 // the default label away again.
                 if (!isTrue(member(line, "SubTotal")) || !text(member(line, "Label")).empty()) return Value::object();
                 return Record{{"Label", "Sous-total"}};
               });
  return rule;
}

BusinessRule& UCL_DEVIS_060_QuotationLineOnArticleSelected() {
  static BusinessRule rule = shared::articleChosenRule(
      LINES, [](const Record& line, const Record& article, RuleContext& ctx) -> Record {
        // This is the type from before the article's type is applied, since the updates in out
        // only take effect after the return. It therefore tells whether the line was a composite
        // until now.
        const std::string lineType = text(member(line, "Type"));
        // The old components of a composite go with its old article.
        if (lineType == "O") markChildLinesForDeletion(ctx, LINES, idOf(line));

        store::RecordPtr q = quotationOf(ctx, line);
        store::RecordPtr saleType = q ? find(ctx.getStore("saleType"), refOf(*q, "SaleTypeId")) : nullptr;
        store::RecordPtr agency = q ? find(ctx.getStore("agency"), refOf(*q, "AgencyId")) : nullptr;
        const bool markupMode = text(ctx.getTypedValue("brandMargin")) == "Q";
        const bool toOrder = isTrue(ctx.getTypedValue("quoteToOrder"));

        Record out = articleLabelUpdates(article);
        out["LabourTime"] = orNull(member(article, "LabourTime"));
        const double purchase = num(member(article, "PurchaseUnitPrice"));
        out["PurchasePrice"] = purchase;
        if (store::RecordPtr eco = find(ctx.getStore("ecoParticipation"), refOf(article, "EcoParticipationId")))
          out["EcoParticipationAmount"] = orNull(member(*eco, "Amount"));

        const std::string articleType = text(member(article, "Type"));
        // ToOrder is reset only when the type changes; choosing another article of the same type
        // keeps the line's flag. Going from P to M gives false even with quoteToOrder on, because
        // only P and O lines take that parameter.
        if (articleType != lineType) {
          out["Type"] = articleType;
          out["ToOrder"] = (articleType == "P" || articleType == "O") && toOrder;
        }
        // The hourly cost, rates, discount and analytic below all depend on this type: the
        // article's, or the line's when the article has none.
        const std::string y = !articleType.empty() ? articleType : lineType;
        if (y != "O" && agency)
          if (const double hourly = num(member(*agency, "QuotationHourlyCost")); hourly != 0) out["HourlyCost"] = hourly;

        // Without a sale type each rate reads as 0, and 0 means "no rate" in the tests below, so
        // the prices then fall back to the article's own.
        auto rate = [&](const char* field) { return saleType ? num(member(*saleType, field)) : 0.0; };
        double cost = 0;
        // The overhead is added to the purchase price: 200 with a rate of 10 gives a cost of 220.
        // Labour and piece rates each apply to their own line type only; in the other cases the
        // article's CostPrice is taken as it stands.
        if (rate("LabourOverheadCost") != 0 && y == "M") {
          out["OverheadCost"] = rate("LabourOverheadCost");
          cost = purchase * (1 + rate("LabourOverheadCost") / 100);
        } else if (rate("PieceOverheadCost") != 0 && y == "P") {
          out["OverheadCost"] = rate("PieceOverheadCost");
          cost = purchase * (1 + rate("PieceOverheadCost") / 100);
        } else {
          if (const double sd = num(member(article, "SupplierDiscount")); sd != 0) out["OverheadCost"] = sd;
          cost = num(member(article, "CostPrice"));
        }
        out["CostPrice"] = cost;

        double sale = 0;
        const double pieceMargin = rate("PieceMarginRate");
        const double labourMargin = rate("LabourMarginRate");
        // The two readings of one rate give different prices. With a cost of 80 and a rate of 20,
        // markup mode gives 80 / 0.8 = 100 and margin mode gives 80 * 1.2 = 96. The rate is stored
        // in the field that matches the formula used.
        if (pieceMargin != 0 && y == "P") {
          // A markup of 100 % has no sale price: the rate then counts as a margin.
          if (markupMode && pieceMargin != 100) {
            out["MarkUpRate"] = pieceMargin;
            sale = cost / (1 - pieceMargin / 100);
          } else {
            out["MarginRate"] = pieceMargin;
            sale = cost * (1 + pieceMargin / 100);
          }
        } else if (labourMargin != 0 && y == "M" && cost != 0) {
          out["MarginRate"] = labourMargin;
          sale = cost * (1 + labourMargin / 100);
        } else {
          sale = num(member(article, "SaleUnitPrice"));
        }
        out["SalePrice"] = sale;
        // On a piece line the labour margin is only stored; it has no part in the sale price
        // computed above.
        if (labourMargin != 0 && y == "P") out["LabourMarginRate"] = labourMargin;

        // A margin written above wins over the one already on the line. Only when the one retained
        // is 0 is the rate worked back from the sale price and the cost, which needs a cost other
        // than 0.
        const double margin = hasMember(out, "MarginRate") ? num(out["MarginRate"]) : num(member(line, "MarginRate"));
        if (margin == 0 && cost != 0)
          if (auto back = calc::backCalcRate(sale, cost)) out["MarginRate"] = *back;

        // The discount is looked up for the client of the quotation's site, not for the payer as
        // the VAT is below. A result of 0 is not written, so the line's present discount stays.
        if (q && !y.empty())
          if (store::RecordPtr link = find(ctx.getStore("siteClient"), refOf(*q, "SiteClientId")))
            if (const double discount = lookupClientDiscount(ctx, refOf(*link, "ClientId"), y); discount > 0)
              out["Discount"] = discount;
        if (q)
          if (auto analytic = resolveLineAnalyticId(ctx, *q, y)) out["AnalyticId"] = *analytic;
        // The VAT of the client the quotation is made for (its payer first, as its invoice's).
        store::RecordPtr client;
        if (q) {
          std::string clientId = refOf(*q, "PayingClientId");
          if (clientId.empty())
            if (store::RecordPtr link = find(ctx.getStore("siteClient"), refOf(*q, "SiteClientId"))) clientId = refOf(*link, "ClientId");
          client = find(ctx.getStore("client"), clientId);
        }
        // Without a quotation the client pointer is null, and the VAT is then resolved with the
        // line and the article alone.
        if (auto vat = shared::lineVatOnArticleChosen(ctx, line, article, client.get())) out["VatId"] = *vat;
        // The price chain in UCL_DEVIS_052 recognises these values as written by a rule and only
        // brings the rates into line with them. A price set here is thus not computed a second
        // time.
        return out;
      });
  return rule;
}

BusinessRule& UCL_DEVIS_090_QuotationLineAddOuvrageComponents() {
  static BusinessRule rule =
      shared::compositeComponentsRule(LINES, [](RuleContext& ctx, TransactionContext& txn, const Record& line) {
        store::StoreState lines = ctx.getStore(LINES);
        const std::string lineId = idOf(line);
        // The line needs an id because its components refer to it as their parent.
        if (!ctx.getStore("componentArticle") || !lines || lineId.empty()) return;
        const std::vector<Record> components = componentArticlesOf(ctx, refOf(line, "ArticleId"));
        if (components.empty()) return;
        // The places are worked out once for the full number of components, before any line is
        // created. When there are none to be had, nothing is created, rather than a part of the
        // composite.
        const auto slots = shared::componentSlotsOf(lines, line, lineId, components.size());
        if (!slots) return;
        for (std::size_t i = 0; i < components.size(); ++i) {
          const Record& c = components[i];
          const std::string type = refOf(c, "Type");
          Record created = shared::componentLineOf("QuotationId", line, lineId, *slots, i, c);
          created["SalePrice"] = num(member(c, "SalePrice"));
          created["CostPrice"] = num(member(c, "CostPrice"));
          created["PurchasePrice"] = num(member(c, "PurchasePrice"));
          created["OverheadCost"] = orNull(member(c, "OverheadCost"));
          created["MarginRate"] = orNull(member(c, "MarginRate"));
          created["Type"] = type.empty() ? std::string("P") : type;
          created["LabourTime"] = orNull(member(c, "EstimatedTime"));
          created["ToOrder"] = isTrue(member(c, "ToOrder"));
          // Each component is created in the caller's transaction and checked by requireWritten.
          // The record is moved away here, so it must be complete before this call.
          engine::requireWritten(lines.createItemLocally(std::move(created), &txn), "the quotation's component line");
        }
      });
  return rule;
}

BusinessRule& UCL_DEVIS_091_QuotationLineCommentTemplateApply() {
  static BusinessRule rule = shared::lineCommentTemplateRule(LINES);
  return rule;
}

}  // namespace vorlane::rules
