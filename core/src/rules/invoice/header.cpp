// The invoice header: defaults of a new invoice, what the invoiced client brings, the net
// to pay, the due date, the guarantee retention and the analytic of the lines when the sale
// type changes.
#include <vector>

#include "../shared/document_line_rules.hpp"
#include "vorlane/calc/due_dates.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/addresses.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/delivery_note.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/rules/invoice.hpp"
#include "../shared/document_agency.hpp"

namespace vorlane::rules {

using namespace shared::rule_names;
using shared::INVOICE_DOCUMENT;

// Picks the address in two steps: the client's address of type BILLING_ADDRESS_TYPE wins, and
// failing that the first clientAddress row of this client that carries an address, whatever its
// type. An empty optional means neither exists, and the caller then has to look elsewhere.
std::optional<std::string> resolveBillingAddressId(const engine::RuleContext& context, std::string_view clientId) {
  if (auto billing = findClientAddressIdByType(context, clientId, BILLING_ADDRESS_TYPE)) return billing;
  store::StoreState rows = context.getStore("clientAddress");
  // An empty client id has to stop here, since the loop compares ids as plain text and would match
  // rows whose ClientId is itself empty.
  if (!rows || clientId.empty()) return std::nullopt;
  for (const auto& entry : rows.itemsCache())
    if (refOf(*entry.record, "ClientId") == clientId)
      if (std::string address = refOf(*entry.record, "AddressId"); !address.empty()) return address;
  return std::nullopt;
}

// Fills only the fields the new invoice leaves empty, so values given at creation are kept. The
// rule is a function-local static: it is built on the first call, and later calls return the same
// object.
BusinessRule& UCL_FACTURE_001_InvoiceDefaults() {
  static BusinessRule rule =
      makeRule("invoice", {creation()}, 0,
               [](const Record& inv, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 // Read once, so that the dates defaulted below agree with each other even if the
                 // day changes while the rule runs.
                 const std::string today = dates::todayIso(ctx.clock());
                 for (const char* field : {"Date", "CreationDate", "Deadline"})
                   if (isEmptyRef(member(inv, field))) out[field] = today;
                 if (isEmptyRef(member(inv, "CreatorUserId")) && ctx.auth().userId) out["CreatorUserId"] = *ctx.auth().userId;
                 // No key for no agency: the required agency asks the user to choose.
                 if (isEmptyRef(member(inv, "AgencyId")))
                   if (auto agency = resolveDefaultAgencyId(ctx)) out["AgencyId"] = *agency;
                 return out;
               });
  return rule;
}

// Gathers in one record what the invoice takes from its client. Name, agency and salesperson
// depend on whether the invoice is new: a saved invoice keeps its agency and salesperson, and has
// its name filled only when that is empty.
BusinessRule& UCL_FACTURE_002_InvoiceClientChangeInjection() {
  static BusinessRule rule = makeRule(
      "invoice", {"SiteClientId", "PayingClientId"}, 1,
      [](const Record& inv, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        auto clientId = shared::clientIdOfDocument(ctx, INVOICE_DOCUMENT, inv);
        store::RecordPtr client = clientId ? find(ctx.getStore("client"), *clientId) : nullptr;
        // With no client resolved the result is empty, so clearing the client leaves the earlier
        // client's values on the invoice.
        if (!client) return out;
        const bool isNew = isNewIn(ctx.getStore("invoice"), inv);
        out["AnalyticId"] = shared::clientAnalyticOfDocument(ctx, *client);
        // Billed at the client's billing address, else at its site's, as its print addresses it.
        auto address = resolveBillingAddressId(ctx, *clientId);
        if (!address)
          if (store::RecordPtr link = find(ctx.getStore("siteClient"), refOf(inv, "SiteClientId")))
            address = siteAddressId(ctx, refOf(*link, "SiteId"));
        if (address) out["AddressId"] = *address;
        // A new invoice is made out to its client by name; a saved one keeps the name it has.
        store::RecordPtr person = find(ctx.getStore("physicalEntity"), refOf(*client, "PhysicalEntityId"));
        // (A civility alone names nobody.)
        if (isNew || text(member(inv, "Name")).empty())
          if (std::string name = getClientDisplayName(*client, ctx);
              !name.empty() && !(person && name == text(member(*person, "Civility"))))
            out["Name"] = name;
        // Follows the person even on a saved invoice whose name is kept; a client without a
        // physical entity clears it.
        out["Civility"] = person ? orNull(member(*person, "Civility")) : Value(nullptr);
        if (isNew) out["AgencyId"] = shared::agencyForChosenClient(inv, *client, ctx);
        if (isTrue(member(*client, "UseChorusPortal"))) {
          out["ChorusState"] = "A";
          out["ChorusCommitmentNumber"] = orNull(member(*client, "ChorusCommitmentNumber"));
          out["ChorusServiceNumber"] = orNull(member(*client, "ChorusServiceNumber"));
        }
        // PaymentMethodId is also one of the fields UCL_FACTURE_005 is declared on, so the due
        // date depends on the method taken here. A client without a method clears it.
        out["PaymentMethodId"] = refOrNull(member(*client, "PaymentMethodId"));
        if (isNew) out["SalespersonId"] = refOrNull(member(*client, "SalespersonId"));
        // The collective contract belonged to the previous client.
        if (!isEmptyRef(member(inv, "CollectiveContractId"))) out["CollectiveContractId"] = nullptr;
        return out;
      });
  return rule;
}

// Total less what was paid: 1200 with 300 paid leaves 900. The credit note command sets PaidAmount
// to the total, for which this formula gives 0.
BusinessRule& UCL_FACTURE_004_InvoiceNetToPayCalculation() {
  static BusinessRule rule =
      makeRule("invoice", {"PaidAmount", "TotalAmountIncludingTax"}, 1,
               [](const Record& inv, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
                 return Record{{"NetToPay", num(member(inv, "TotalAmountIncludingTax")) - num(member(inv, "PaidAmount"))}};
               });
  return rule;
}

BusinessRule& UCL_FACTURE_005_InvoiceDueDateCalculation() {
  static BusinessRule rule =
      makeRule("invoice", {"PaymentMethodId", "Date"}, 2,
               [](const Record& inv, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 const std::string date = text(member(inv, "Date"));
                 auto clientId = shared::clientIdOfDocument(ctx, INVOICE_DOCUMENT, inv);
                 // Without a date or a client the empty record leaves the present Deadline as it
                 // is.
                 if (date.empty() || !clientId) return Value::object();
                 store::RecordPtr method = find(ctx.getStore("paymentMethod"), refOf(inv, "PaymentMethodId"));
                 store::RecordPtr client = find(ctx.getStore("client"), *clientId);
                 // The method may be null here and is passed on as such; a client id whose record
                 // is not found counts as payment day 0.
                 auto due = calc::computeDueDate(date, method.get(), client ? num(member(*client, "PaymentDay")) : 0);
                 if (!due) return Value::object();
                 return Record{{"Deadline", *due}};
               });
  return rule;
}

// Keeps percentage and amount in step, with the changed field deciding the direction. A new
// percentage or total recomputes the amount, so the percentage is what survives a change of total:
// 5 % of 1200 gives 60, and at a total of 2000 it gives 100. A new amount recomputes the
// percentage instead: 60 on 1200 gives 5.
BusinessRule& UCL_FACTURE_007_InvoiceRetentionGuaranteeChain() {
  static BusinessRule rule = makeRule(
      "invoice", {"WithheldOnGuaranteePercentage", "TotalAmountIncludingTax", "WithheldOnGuaranteeAmount"}, 2,
      [](const Record& inv, std::string_view field, RuleContext&, TransactionContext&, const Value&) -> Record {
        const double total = num(member(inv, "TotalAmountIncludingTax"));
        if (field == "WithheldOnGuaranteePercentage" || field == "TotalAmountIncludingTax")
          return Record{{"WithheldOnGuaranteeAmount",
                         calc::roundMoney(num(member(inv, "WithheldOnGuaranteePercentage")) * total / 100)}};
        // The test on the total prevents a division by zero and also leaves out negative totals;
        // in those cases a typed amount stands and the percentage is unchanged.
        if (field == "WithheldOnGuaranteeAmount" && total > 0)
          return Record{
              {"WithheldOnGuaranteePercentage", calc::round2(num(member(inv, "WithheldOnGuaranteeAmount")) * 100 / total)}};
        return Value::object();
      });
  return rule;
}

// Works on the invoice's lines rather than its header: the changes go to the invoiceLine store
// within the transaction, and the record returned for the invoice is empty.
BusinessRule& UCL_FACTURE_006_AUTO_InvoiceSaleTypeAnalyticRefresh() {
  static BusinessRule rule =
      makeRule("invoice", {"SaleTypeId"}, 10,
               [](const Record& inv, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
                 const std::string id = idOf(inv);
                 store::StoreState lines = ctx.getStore("invoiceLine");
                 // An invoice without an id would otherwise match lines whose InvoiceId is empty.
                 if (id.empty() || !lines) return Value::object();
                 std::vector<store::ItemUpdate> updates;
                 for (const auto& entry : lines.itemsCache()) {
                   const Record& line = *entry.record;
                   // The cache can still hold lines deleted in this session, so they are filtered
                   // out by id.
                   if (refOf(line, "InvoiceId") != id || lines.deletedItemIds().contains(entry.id)) continue;
                   auto analytic = resolveInvoiceLineAnalyticId(ctx, inv, line);
                   // A line is left alone when no analytic can be resolved, or when it already has
                   // the resolved one.
                   if (analytic && *analytic != refOf(line, "AnalyticId"))
                     updates.push_back({entry.id, Record{{"AnalyticId", *analytic}}});
                 }
                 // Written as one batch after the loop, so the cache is not changed while it is
                 // being walked.
                 if (!updates.empty())
                   engine::requireWritten(lines.updateItemsLocally(updates, &txn), "the invoice lines' analytic codes");
                 return Value::object();
               });
  return rule;
}

}  // namespace vorlane::rules
