// Invoice lines: defaults by type and by credit note, analytic, commission, the document-line
// price chain, labels, the comment template, and what a chosen article brings (prices,
// labels, eco-participation, client discount, analytic, composite components).
#include <vector>

#include "../shared/document_line_rules.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/rules/invoice.hpp"

namespace vorlane::rules {

using namespace shared::rule_names;
using shared::INVOICE_DOCUMENT;

namespace {

// Builds the rules that fill an invoice line, each held in a function-local static and returned by
// reference, so repeated calls hand out the same object. The compute functions written out here
// fetch the parent invoice through invoiceOf and return a record with just the fields to set,
// which is empty when there is nothing to change. Creation fills quantity, VAT and salesperson
// fields; choosing an article then layers its type, prices and labels and resolves the analytic
// again for the new type.
constexpr const char* LINES = "invoiceLine";

// The result can be null, so callers test it before reading the invoice.
store::RecordPtr invoiceOf(const RuleContext& ctx, const Record& line) {
  return shared::documentOfLine(ctx, INVOICE_DOCUMENT, line);
}

}  // namespace

BusinessRule& UCL_FACTURE_023_InvoiceLineDefaults() {
  static BusinessRule rule = makeRule(
      LINES, {creation()}, 0,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        store::RecordPtr invoice = invoiceOf(ctx, line);
        if (!invoice) return out;
        const std::string type = text(member(line, "Type"));
        // A line of type C carries no quantity and no VAT. Each field is written only when it
        // differs, so a line that already conforms gets no update.
        if (type == "C") {
          if (num(member(line, "Quantity")) != 0) out["Quantity"] = 0;
          if (!isEmptyRef(member(line, "VatId"))) out["VatId"] = nullptr;
        } else {
          // Only a zero quantity is replaced: on a credit note it becomes -1, otherwise 1. A line
          // created with 3 keeps 3, on a credit note too.
          if (num(member(line, "Quantity")) == 0) out["Quantity"] = isTrue(member(*invoice, "CreditNote")) ? -1 : 1;
          if (isEmptyRef(member(line, "VatId")))
            if (store::RecordPtr client = shared::clientOfDocument(ctx, INVOICE_DOCUMENT, *invoice))
              if (!isEmptyRef(member(*client, "VatId"))) out["VatId"] = member(*client, "VatId");
        }
        if (isMissing(member(line, "InvoicedPercentage"))) out["InvoicedPercentage"] = 0;
        overlay(out, inheritedSalespersonDefaults(line, type, refOf(*invoice, "SalespersonId"), ctx));
        return out;
      });
  return rule;
}

// Runs at creation and again when Type changes, because the analytic is resolved from the line as
// well as its invoice. With no analytic found, or the same one, the line is left as it is.
BusinessRule& UCL_FACTURE_006_InvoiceLineAnalyticInitialization() {
  static BusinessRule rule =
      makeRule(LINES, {creation(), "Type"}, 0,
               [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 store::RecordPtr invoice = invoiceOf(ctx, line);
                 if (!invoice) return Value::object();
                 auto analytic = resolveInvoiceLineAnalyticId(ctx, *invoice, line);
                 if (!analytic || *analytic == refOf(line, "AnalyticId")) return Value::object();
                 return Record{{"AnalyticId", *analytic}};
               });
  return rule;
}

// Creation is not among the triggers: a new line gets its salesperson defaults from
// UCL_FACTURE_023_InvoiceLineDefaults.
BusinessRule& UCL_FACTURE_009_InvoiceLineCommission() {
  static BusinessRule rule =
      makeRule(LINES, {"Type", "SalespersonId"}, 1, lineCommissionRuleCompute());
  return rule;
}

BusinessRule& UCL_FACTURE_017_InvoiceLinePriceChain() {
  static BusinessRule rule = shared::documentLinePriceChainRule(INVOICE_DOCUMENT);
  return rule;
}

BusinessRule& UCL_FACTURE_042_InvoiceLineLabelRtfSync() {
  static BusinessRule rule = shared::lineLabelSyncRule(LINES);
  return rule;
}

BusinessRule& UCL_FACTURE_041_InvoiceLineCommentTemplateApply() {
  static BusinessRule rule = shared::lineCommentTemplateRule(LINES);
  return rule;
}

BusinessRule& UCL_FACTURE_020_InvoiceLineArticleApplication() {
  static BusinessRule rule = shared::articleChosenRule(
      LINES, [](const Record& line, const Record& article, RuleContext& ctx) -> Record {
        // This tests the line's own type, not the article's, so the children of a type O line are
        // marked whatever the new article is.
        if (text(member(line, "Type")) == "O") markChildLinesForDeletion(ctx, LINES, idOf(line));
        const std::string type = text(member(article, "Type"));
        Record out = shared::articleTypeAndPrices(article);
        overlay(out, articleLabelUpdates(article));
        if (store::RecordPtr eco = find(ctx.getStore("ecoParticipation"), refOf(article, "EcoParticipationId")))
          out["EcoParticipationAmount"] = orNull(member(*eco, "Amount"));
        store::RecordPtr client;
        if (store::RecordPtr invoice = invoiceOf(ctx, line)) {
          // The discount is looked up by the article's type and written only when above zero;
          // otherwise the line's Discount is not touched.
          if (auto clientId = shared::clientIdOfDocument(ctx, INVOICE_DOCUMENT, *invoice); clientId && !type.empty())
            if (const double discount = lookupClientDiscount(ctx, *clientId, type); discount > 0) out["Discount"] = discount;
          client = shared::clientOfDocument(ctx, INVOICE_DOCUMENT, *invoice);
          // The line passed in does not have the article's type yet, so the analytic is resolved
          // on a copy that does.
          Record typed = line;
          typed["Type"] = type;
          if (auto analytic = resolveInvoiceLineAnalyticId(ctx, *invoice, typed)) out["AnalyticId"] = *analytic;
        }
        // A line made with its client's VAT keeps it; one without (a client without VAT) takes
        // its article's.
        if (auto vat = shared::lineVatOnArticleChosen(ctx, line, article, client.get())) out["VatId"] = *vat;
        return out;
      });
  return rule;
}

BusinessRule& UCL_FACTURE_020_InvoiceLineAddOuvrageComponents() {
  static BusinessRule rule =
      shared::compositeComponentsRule(LINES, [](RuleContext& ctx, TransactionContext& txn, const Record& line) {
        createDocumentComponentLines(ctx, txn, LINES, "InvoiceId", line, refOf(line, "ArticleId"));
      });
  return rule;
}

}  // namespace vorlane::rules
