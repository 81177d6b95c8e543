// Invoice lines: defaults by type and by credit note, analytic, commission, the document-line
// price chain, labels, the comment template, and what a chosen article brings (prices,
// labels, eco-participation, client discount, analytic, composite components).
#include <vector>

#include "../shared/record_values.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/rules/invoice.hpp"

namespace vorlane::rules {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using shared::creation;
using shared::find;
using shared::idOf;
using shared::isEmptyRef;
using shared::isTrue;
using shared::makeRule;
using shared::num;
using shared::refOf;
using shared::text;

namespace {

constexpr const char* LINES = "invoiceLine";

store::RecordPtr invoiceOf(const RuleContext& ctx, const Record& line) {
  return find(ctx.getStore("invoice"), refOf(line, "InvoiceId"));
}

const std::vector<std::string>& priceTriggers() {
  static const std::vector<std::string> t = {"CostPrice", "UnitSalePrice", "Discount", "UnitNetPrice", "Quantity"};
  return t;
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
        if (type == "C") {
          if (num(member(line, "Quantity")) != 0) out["Quantity"] = 0;
          if (!isEmptyRef(member(line, "VatId"))) out["VatId"] = nullptr;
        } else {
          if (num(member(line, "Quantity")) == 0) out["Quantity"] = isTrue(member(*invoice, "CreditNote")) ? -1 : 1;
          if (isEmptyRef(member(line, "VatId")))
            if (auto clientId = resolveInvoiceEffectiveClientId(*invoice, ctx))
              if (store::RecordPtr client = find(ctx.getStore("client"), *clientId))
                if (!isEmptyRef(member(*client, "VatId"))) out["VatId"] = member(*client, "VatId");
        }
        if (isMissing(member(line, "InvoicedPercentage"))) out["InvoicedPercentage"] = 0;
        overlay(out, inheritedSalespersonDefaults(line, type, refOf(*invoice, "SalespersonId"), ctx));
        return out;
      });
  return rule;
}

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

BusinessRule& UCL_FACTURE_009_InvoiceLineCommission() {
  static BusinessRule rule =
      makeRule(LINES, {"Type", "SalespersonId"}, 1, lineCommissionRuleCompute());
  return rule;
}

BusinessRule& UCL_FACTURE_017_InvoiceLinePriceChain() {
  static BusinessRule rule = makeRule(
      LINES, priceTriggers(), 1,
      [](const Record& line, std::string_view field, RuleContext&, TransactionContext& txn, const Value&) -> Record {
        Record out = documentLinePriceRule(line, field, txn, LINES, priceTriggers());
        // The line's stock movement no longer matches what it bills.
        if ((field == "Quantity" || field == "UnitNetPrice") && isTrue(member(line, "UpdateStocK")))
          out["UpdateStocK"] = false;
        return out;
      });
  return rule;
}

BusinessRule& UCL_FACTURE_042_InvoiceLineLabelRtfSync() {
  static BusinessRule rule = makeRule(LINES, {"Label", "RtfLabel"}, 1, labelRtfSyncRuleCompute());
  return rule;
}

BusinessRule& UCL_FACTURE_041_InvoiceLineCommentTemplateApply() {
  static BusinessRule rule =
      makeRule(LINES, {shared::command()}, 0, commentTemplateCommandCompute(), "apply-comment-template");
  return rule;
}

BusinessRule& UCL_FACTURE_020_InvoiceLineArticleApplication() {
  static BusinessRule rule = makeRule(
      LINES, {"ArticleId"}, 11,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        store::RecordPtr found = find(ctx.getStore("article"), refOf(line, "ArticleId"));
        if (!found) return Value::object();
        const Record& article = *found;
        if (text(member(line, "Type")) == "O") markChildLinesForDeletion(ctx, LINES, idOf(line));
        const std::string type = text(member(article, "Type"));
        Record out{{"Type", shared::orNull(member(article, "Type"))},
                   {"CostPrice", num(member(article, "CostPrice"))},
                   {"UnitSalePrice", num(member(article, "SaleUnitPrice"))}};
        overlay(out, articleLabelUpdates(article));
        if (store::RecordPtr eco = find(ctx.getStore("ecoParticipation"), refOf(article, "EcoParticipationId")))
          out["EcoParticipationAmount"] = shared::orNull(member(*eco, "Amount"));
        if (store::RecordPtr invoice = invoiceOf(ctx, line)) {
          if (auto clientId = resolveInvoiceEffectiveClientId(*invoice, ctx); clientId && !type.empty())
            if (const double discount = lookupClientDiscount(ctx, *clientId, type); discount > 0) out["Discount"] = discount;
          Record typed = line;
          typed["Type"] = type;
          if (auto analytic = resolveInvoiceLineAnalyticId(ctx, *invoice, typed)) out["AnalyticId"] = *analytic;
        }
        return out;
      });
  return rule;
}

BusinessRule& UCL_FACTURE_020_InvoiceLineAddOuvrageComponents() {
  static BusinessRule rule = makeRule(
      LINES, {"ArticleId"}, 12,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const std::string articleId = refOf(line, "ArticleId");
        store::RecordPtr article = find(ctx.getStore("article"), articleId);
        if (!article || text(member(*article, "Type")) != "O") return Value::object();
        createDocumentComponentLines(ctx, txn, LINES, "InvoiceId", line, articleId);
        return Value::object();
      });
  return rule;
}

}  // namespace vorlane::rules
