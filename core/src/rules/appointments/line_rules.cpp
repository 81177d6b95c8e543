// An appointment line's own rules: the salesperson it inherits, the comment template it
// takes, its price chain, its two labels kept in step, its analytic, its eco-participation,
// what choosing an article writes (prices, labels, client discount, who is billed) and the
// components of a works article; and the billing exclusivity between the client's flag and
// the payer links (a priced line is billed to the client or to one payer, never both).
#include <algorithm>

#include "../shared/document_line_rules.hpp"
#include "line_values.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/documents.hpp"

namespace vorlane::rules {

using namespace appointments;

namespace {

const std::vector<std::string>& priceChainTriggers() {
  static const std::vector<std::string> triggers = {"CostPrice", "UnitSalePrice", "Discount", "UnitNetPrice",
                                                    "Quantity"};
  return triggers;
}

bool isComment(const Record& line) { return text(member(line, "Type")) == "C"; }

// Marks the links of the line not yet marked; `keepId` is left alone.
void dropLinksOfLine(const RuleContext& ctx, std::string_view lineId, std::string_view keepId = {}) {
  store::StoreState links = ctx.getStore(LINKS);
  if (!links) return;
  std::vector<std::string> ids;
  for (const Record& link : linksOfLine(ctx, lineId))
    if (idOf(link) != keepId) ids.push_back(idOf(link));
  if (!ids.empty()) engine::requireWritten(links.markItemsForDeletion(ids), "the deletion of the line's payers");
}

}  // namespace

BusinessRule& UCL_APPOINTMENT_065_AppointmentLineDefaults() {
  static BusinessRule rule = makeRule(
      std::string(LINES), {creation()}, 0,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        if (!isEmptyRef(member(line, "SalespersonId"))) return noChange();
        store::RecordPtr appointment = lookup(ctx, "appointment", line, "AppointmentId");
        if (!appointment || isEmptyRef(member(*appointment, "SalespersonId"))) return noChange();
        return Record{{"SalespersonId", member(*appointment, "SalespersonId")}};
      });
  return rule;
}

BusinessRule& UCL_APPOINTMENT_064_AppointmentLineCommentTemplateApply() {
  static BusinessRule rule = makeRule(
      std::string(LINES), {command()}, 0,
      [](const Record&, std::string_view, RuleContext& ctx, TransactionContext&, const Value& params) -> Record {
        const Value& commentId = params.is_object() ? member(params, "commentId") : Value(nullptr);
        auto texts = commentTemplateTexts(ctx, commentId);
        return texts ? *texts : noChange();
      },
      "apply-comment-template");
  return rule;
}

BusinessRule& UCL_APPOINTMENT_024_AppointmentLinePriceChain() {
  static BusinessRule rule = makeRule(
      std::string(LINES), priceChainTriggers(), 1,
      [](const Record& line, std::string_view field, RuleContext&, TransactionContext& txn, const Value&) -> Record {
        return documentLinePriceRule(line, field, txn, LINES, priceChainTriggers());
      });
  return rule;
}

BusinessRule& UCL_APPOINTMENT_028_AppointmentLineLabelRtfSync() {
  static BusinessRule rule = makeRule(
      std::string(LINES), {"Label", "RtfLabel"}, 1,
      [](const Record& line, std::string_view field, RuleContext&, TransactionContext&, const Value&) -> Record {
        return labelRtfSyncCompute(line, field == "RtfLabel");
      });
  return rule;
}

BusinessRule& UCL_APPOINTMENT_034_AppointmentLineAnalyticDefaults() {
  static BusinessRule rule = makeRule(
      std::string(LINES), {creation(), "Type"}, 1,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        store::RecordPtr appointment = lookup(ctx, "appointment", line, "AppointmentId");
        if (!appointment) return noChange();
        auto analytic = resolveAppointmentLineAnalyticId(ctx, *appointment, line);
        if (!analytic || *analytic == refOf(line, "AnalyticId")) return noChange();
        return Record{{"AnalyticId", *analytic}};
      });
  return rule;
}

BusinessRule& UCL_APPOINTMENT_026_AppointmentLineBillingExclusivity() {
  static BusinessRule rule = makeRule(
      std::string(LINES), {"Invoice"}, 10,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        // Clearing the flag leaves the links: a line may be billed to nobody.
        if (isComment(line) || !isTrue(member(line, "Invoice"))) return noChange();
        dropLinksOfLine(ctx, idOf(line));
        return noChange();
      });
  return rule;
}

BusinessRule& UCL_APPOINTMENT_026_InvoicePayingClientExclusivity() {
  static BusinessRule rule = makeRule(
      std::string(LINKS), {creation()}, 10,
      [](const Record& link, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState lines = ctx.getStore(LINES);
        store::RecordPtr line = lines ? lines.getById(refOf(link, "AppointmentLineId")) : nullptr;
        // A comment's text goes to every payer's invoice: it keeps all its links.
        if (!line || isComment(*line)) return noChange();
        if (isTrue(member(*line, "Invoice")))
          engine::requireWritten(lines.updateItemLocally(idOf(*line), Record{{"Invoice", false}}, &txn),
                                 "the line's invoicing");
        dropLinksOfLine(ctx, idOf(*line), idOf(link));
        // The line's own edit above runs no post-cascade pass inside this transaction, and a
        // link alone triggers no line rule: the appointment's payers follow here.
        recalcAppointmentTotalsOnce(ctx, refOf(*line, "AppointmentId"), txn);
        return noChange();
      });
  return rule;
}

BusinessRule& UCL_APPOINTMENT_029_AppointmentLineEcoParticipation() {
  static BusinessRule rule = makeRule(
      std::string(LINES), {"ArticleId"}, 11,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        store::RecordPtr article = lookup(ctx, "article", line, "ArticleId");
        store::RecordPtr eco = article ? lookup(ctx, "ecoParticipation", *article, "EcoParticipationId") : nullptr;
        // Without one the amount stays as it was: it is never reset here.
        if (!eco) return noChange();
        return Record{{"EcoParticipationAmount", orNull(member(*eco, "Amount"))}};
      });
  return rule;
}

BusinessRule& UCL_APPOINTMENT_025_AppointmentLineArticleApply() {
  static BusinessRule rule = makeRule(
      std::string(LINES), {"ArticleId"}, 11,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::RecordPtr found = lookup(ctx, "article", line, "ArticleId");
        if (!found) return noChange();
        const Record& article = *found;
        const std::string lineId = idOf(line);
        // The components of a works line go with its old article.
        if (text(member(line, "Type")) == "O") markChildLinesForDeletion(ctx, LINES, lineId);

        const std::string articleType = text(member(article, "Type"));
        Record out{{"Type", orNull(member(article, "Type"))},
                   {"CostPrice", num(member(article, "CostPrice"))},
                   {"UnitSalePrice", num(member(article, "SaleUnitPrice"))}};
        overlay(out, articleLabelUpdates(article));

        store::RecordPtr appointment = lookup(ctx, "appointment", line, "AppointmentId");
        store::RecordPtr siteClient = appointment ? lookup(ctx, "siteClient", *appointment, "SiteClientId") : nullptr;
        const std::string clientId = siteClient ? refOf(*siteClient, "ClientId") : std::string();
        if (!clientId.empty() && !articleType.empty())
          if (const double discount = lookupClientDiscount(ctx, clientId, articleType); discount > 0)
            out["Discount"] = discount;

        const std::string billingType = articleType == "O" ? "P" : articleType;
        if (appointment && !clientId.empty() && (billingType == "P" || billingType == "M" || billingType == "D")) {
          store::RecordPtr type = lookup(ctx, "interventionType", *appointment, "InterventionTypeId");
          store::RecordPtr contract = lookup(ctx, "contract", *appointment, "ContractId");
          const std::string collective = refOf(*appointment, "CollectiveContractId");
          const std::string clientTypes = billableTypesForClient(ctx, type.get(), contract.get(), collective);
          const bool invoice = clientTypes.find(billingType) != std::string::npos;
          out["Invoice"] = invoice;
          dropLinksOfLine(ctx, lineId);
          const std::vector<Record> payers = payerLinksOf(ctx, siteClient ? refOf(*siteClient, "SiteId") : "");
          const std::string contractPayer = contract ? refOf(*contract, "PayingClientId") : std::string();
          store::StoreState links = ctx.getStore(LINKS);
          bool linked = false;
          for (int rank = 1; rank <= 3 && links && invoice; ++rank) {
            auto payer = payerOfRank(payers, rank);
            if (!payer) continue;
            const std::string payerClient = refOf(*payer, "ClientId");
            const bool taken = rank == 1 ? !(collective.empty() && clientCoveredByPayerCollective(ctx, clientId, payerClient))
                                         : collective.empty();
            if (!taken) continue;
            if (billableTypesForPayer(&*payer, type.get(), clientTypes, contractPayer).find(billingType) ==
                std::string::npos)
              continue;
            if (links.createItemLocally(Record{{"AppointmentLineId", lineId}, {"PayingClientId", payerClient}}, &txn))
              linked = true;
          }
          // The payer bills the line instead of the client. Returning the client's flag set
          // would have the exclusivity rule delete the new link (or, on a line already
          // billed to the client, leave it billed twice).
          if (linked) out["Invoice"] = false;
        }
        if (appointment) {
          Record typed = line;
          typed["Type"] = articleType;
          if (auto analytic = resolveAppointmentLineAnalyticId(ctx, *appointment, typed)) out["AnalyticId"] = *analytic;
        }
        // What the line bills carries the client's VAT, else its article's: the invoice made from
        // the appointment takes it.
        store::RecordPtr client = clientId.empty() ? nullptr : lookupId(ctx, "client", clientId);
        if (auto vat = shared::lineVatOnArticleChosen(ctx, line, article, client.get())) out["VatId"] = *vat;
        return out;
      });
  return rule;
}

BusinessRule& UCL_APPOINTMENT_025_AppointmentLineAddOuvrageComponents() {
  static BusinessRule rule = makeRule(
      std::string(LINES), {"ArticleId"}, 12,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const std::string articleId = refOf(line, "ArticleId");
        store::RecordPtr article = lookupId(ctx, "article", articleId);
        store::StoreState lines = ctx.getStore(LINES);
        const std::string lineId = idOf(line);
        if (!article || text(member(*article, "Type")) != "O" || !lines || lineId.empty()) return noChange();
        const std::vector<Record> components = componentArticlesOf(ctx, articleId);
        if (components.empty()) return noChange();
        const auto slots = shared::componentSlotsOf(lines, line, lineId, components.size());
        if (!slots) return noChange();
        for (std::size_t i = 0; i < components.size(); ++i) {
          const Record& c = components[i];
          const std::string type = text(member(c, "Type"));
          const double sale = num(member(c, "SalePrice"));
          Record created = shared::componentLineOf("AppointmentId", line, lineId, *slots, i, c);
          created["UnitSalePrice"] = sale;
          created["UnitNetPrice"] = sale;
          created["TotalAmount"] = num(member(c, "SaleAmount"));
          created["CostPrice"] = num(member(c, "CostPrice"));
          created["Type"] = type.empty() ? std::string("P") : type;
          engine::requireWritten(lines.createItemLocally(std::move(created), &txn), "the appointment's component line");
        }
        return noChange();
      });
  return rule;
}

}  // namespace vorlane::rules
