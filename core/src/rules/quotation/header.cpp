// The quotation header: defaults of a new quotation and what follows its client at a site,
// its sale type, customer order, agency and paying client, with the salesperson, technician,
// commission and analytic carried down to the lines.
#include <string>
#include <vector>

#include "quotation_helpers.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/rules/quotation.hpp"
#include "../shared/document_agency.hpp"

namespace vorlane::rules {

using namespace quotation;

// Works out the header values that a change on a quotation brings with it. Each rule function
// holds one static rule whose lambda reads the quotation and the related stores, then returns a
// record of just the fields to change, so an empty object leaves the header alone. A change of
// site client does the most work: it goes from the site link to the client, the site and the payer
// before filling the header. Lines are not part of the returned record: the client and sale type
// rules write them to the quotationLine store themselves, within the transaction they are given.
std::optional<Record> pickQuotationPayer(const engine::RuleContext& context, std::string_view siteId) {
  store::StoreState links = context.getStore("siteClient");
  if (!links || siteId.empty()) return std::nullopt;
  const Record* best = nullptr;
  double bestNumber = 0;
  for (const auto& entry : links.itemsCache()) {
    const Record& link = *entry.record;
    if (refOf(link, "SiteId") != siteId || !isTrue(member(link, "Quotation"))) continue;
    const double number = num(member(link, "PayingClientNumber"));
    // A number of 0 or less keeps a link from paying at all. Among the others the lowest wins:
    // with 0, 3 and 2 the link numbered 2 is taken, and on a tie the first one met stays.
    if (number <= 0) continue;
    if (!best || number < bestNumber) {
      best = &link;
      bestNumber = number;
    }
  }
  if (!best) return std::nullopt;
  return *best;
}

std::optional<std::string> resolveLineAnalyticId(const engine::RuleContext& context, const Record& quotation,
                                                 std::string_view lineType) {
  return resolveSalesLineAnalyticId(context, quotation, lineType);
}

// Goes from the site link to its client and reads the flag there. A link or client that cannot be
// found counts as not blocked, so an empty SiteClientId is never refused on this ground.
bool isSiteClientBlocked(const engine::RuleContext& context, std::string_view siteClientId) {
  store::RecordPtr link = find(context.getStore("siteClient"), siteClientId);
  if (!link) return false;
  store::RecordPtr client = find(context.getStore("client"), refOf(*link, "ClientId"));
  return client && isTrue(member(*client, "BlockInput"));
}

namespace {

// The deposit percentage a client's type asks for, when above 0.
std::optional<double> clientTypeAdvance(const RuleContext& ctx, const Record& client) {
  store::RecordPtr type = find(ctx.getStore("clientType"), refOf(client, "ClientTypeId"));
  if (!type) return std::nullopt;
  const double advance = num(member(*type, "AdvancePercentage"));
  if (advance > 0) return advance;
  return std::nullopt;
}

// The lines of the quotation follow its salesperson and technician; root lines take the
// salesperson's commission for their type.
void propagateToLines(const RuleContext& ctx, TransactionContext& txn, const std::string& quotationId,
                      const Value& salespersonId, const Value& technicianId) {
  store::StoreState lines = ctx.getStore("quotationLine");
  if (!lines) return;
  // Looked up once for all the lines. It may be null when the quotation has no salesperson, and
  // the commission helper is then handed a null pointer.
  store::RecordPtr salesperson = find(ctx.getStore("salesperson"), text(salespersonId));
  // Changes are gathered first and written in one call after the loop, so the cache is not written
  // to while it is being walked.
  std::vector<store::ItemUpdate> updates;
  for (const auto& entry : lines.itemsCache()) {
    const Record& line = *entry.record;
    if (refOf(line, "QuotationId") != quotationId) continue;
    Record u{{"SalespersonId", refOrNull(salespersonId)}, {"TechnicianId", refOrNull(technicianId)}};
    // The update of a child line carries no Commission member at all, so only its salesperson and
    // technician are touched.
    if (isEmptyRef(member(line, "ParentId")))
      u["Commission"] = commissionForLineType(text(member(line, "Type")), salesperson.get());
    updates.push_back({entry.id, std::move(u)});
  }
  if (!updates.empty())
    engine::requireWritten(lines.updateItemsLocally(updates, &txn), "the quotation lines' header values");
}

}  // namespace

// An empty Date is what marks the date trio as still to fill: a quotation that arrives with a Date
// gets neither CreationDate nor CreationUserId from here. The agency is tested on its own and kept
// when already chosen.
BusinessRule& UCL_DEVIS_001_QuotationDefaults() {
  static BusinessRule rule =
      makeRule("quotation", {creation()}, 0,
               [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 if (isEmptyRef(member(q, "Date"))) {
                   const std::string today = dates::todayIso(ctx.clock());
                   out["Date"] = today;
                   out["CreationDate"] = today;
                   const auto& user = ctx.auth().userId;
                   out["CreationUserId"] = user ? Value(*user) : Value(nullptr);
                 }
                 if (isEmptyRef(member(q, "AgencyId"))) out["AgencyId"] = idValue(resolveDefaultAgencyId(ctx));
                 // Unlike the date and the agency, the state and the deposit percentage are not
                 // checked on the quotation first: when the setting exists it replaces the value
                 // the quotation came with.
                 if (Value state = ctx.getTypedValue("quoteStatus"); !isMissing(state)) out["QuotationStateId"] = state;
                 if (Value advance = ctx.getTypedValue("advancePercentage"); !isMissing(advance))
                   out["DepositPercentage"] = advance;
                 return out;
               });
  return rule;
}

// Refuses a blocked client by emptying the field that was just set, rather than by raising an
// error.
BusinessRule& UCL_DEVIS_092_QuotationBlockedClientGuard() {
  static BusinessRule rule =
      makeRule("quotation", {"SiteClientId"}, 3,
               [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 if (!isSiteClientBlocked(ctx, refOf(q, "SiteClientId"))) return Value::object();
                 return Record{{"SiteClientId", nullptr}};
               });
  return rule;
}

// Rebuilds the header around the new client. Two clients may be in play: the chosen one gives the
// agency and the analytic, while the reference client, which is the site's payer when there is
// one, gives the payment method, the depot and the deposit. When no client is found, the block
// below is skipped: the construction site is still cleared, the deposit may come from the
// settings, and the salesperson and technician stay as they were.
BusinessRule& UCL_DEVIS_002_QuotationOnClientChange() {
  static BusinessRule rule = makeRule(
      "quotation", {"SiteClientId"}, 10,
      [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        Record out{{"ConstructionSiteId", nullptr}};
        store::StoreState quotations = ctx.getStore("quotation");
        const bool isNew = isNewIn(quotations, q);
        store::RecordPtr link = find(ctx.getStore("siteClient"), refOf(q, "SiteClientId"));
        store::StoreState clients = ctx.getStore("client");
        store::RecordPtr client = link ? find(clients, refOf(*link, "ClientId")) : nullptr;
        Value salespersonId = orNull(member(q, "SalespersonId"));
        Value technicianId = orNull(member(q, "TechnicianId"));
        const Record* reference = client.get();
        // Declared outside the block because reference may point into this record and is read
        // again for the deposit after the block ends; moved inside, it could leave reference
        // dangling.
        store::RecordPtr payerClient;
        // A client is only ever found through its link, so within this block both link and
        // reference can be dereferenced without a further test.
        if (client) {
          if (isNew) out["AgencyId"] = shared::agencyForChosenClient(q, *client, ctx);
          // The client's own analytic comes first, but only with the setting on. Otherwise the
          // sale type's analytic is used, and with no sale type, or one that is not found, the
          // field is cleared so that the former client's code does not linger.
          if (isTrue(ctx.getTypedValue("analyticsInitialization")) && !isEmptyRef(member(*client, "AnalyticId"))) {
            out["AnalyticId"] = member(*client, "AnalyticId");
          } else if (isEmptyRef(member(q, "SaleTypeId"))) {
            out["AnalyticId"] = nullptr;
          } else {
            store::RecordPtr saleType = find(ctx.getStore("saleType"), refOf(q, "SaleTypeId"));
            out["AnalyticId"] = saleType ? refOrNull(member(*saleType, "AnalyticId")) : Value(nullptr);
          }
          if (auto payer = pickQuotationPayer(ctx, refOf(*link, "SiteId"))) {
            out["PayingClientId"] = refOrNull(member(*payer, "ClientId"));
            payerClient = find(clients, refOf(*payer, "ClientId"));
            // When the payer's client record is not found, its id is still stored as the paying
            // client, but the values below are read from the chosen client.
            if (payerClient) reference = payerClient.get();
          } else {
            out["PayingClientId"] = nullptr;
          }
          store::RecordPtr site = find(ctx.getStore("site"), refOf(*link, "SiteId"));
          // The site's salesperson goes before the reference client's. The technician has no such
          // fallback: a site without one, or no site, empties the field.
          salespersonId = site && !isEmptyRef(member(*site, "SalespersonId")) ? member(*site, "SalespersonId")
                                                                              : refOrNull(member(*reference, "SalespersonId"));
          technicianId = site ? refOrNull(member(*site, "TechnicianId")) : Value(nullptr);
          out["SalespersonId"] = salespersonId;
          out["TechnicianId"] = technicianId;
          out["PaymentMethodId"] = refOrNull(member(*reference, "PaymentMethodId"));
          out["Recipient"] = nullptr;
          // Only a new quotation has its agency and depot filled from the client; an existing one
          // keeps both when its client changes.
          if (isNew)
            if (store::RecordPtr agency = find(ctx.getStore("agency"), refOf(*reference, "AgencyId")))
              out["DepotId"] = refOrNull(member(*agency, "DepotId"));
        }
        // The deposit is the first percentage above 0, from the reference client's type and then
        // from the settings. With a type at 0 and a setting of 30 the result is 30; with neither
        // above 0 the field is left out and the quotation keeps its value.
        std::optional<double> advance = client ? clientTypeAdvance(ctx, *reference) : std::nullopt;
        if (!advance) {
          const double fromSettings = num(ctx.getTypedValue("advancePercentage"));
          if (fromSettings > 0) advance = fromSettings;
        }
        if (advance) out["DepositPercentage"] = *advance;
        // The values computed above are passed on, since q still holds the salesperson and
        // technician from before this rule. A quotation without an id has no lines to reach.
        if (std::string id = idOf(q); !id.empty()) propagateToLines(ctx, txn, id, salespersonId, technicianId);
        return out;
      });
  return rule;
}

// Copies only what the sale type really defines. A type with no analytic, or with a deposit of 0,
// leaves the quotation's own value in place, and clearing the sale type changes nothing here.
BusinessRule& UCL_DEVIS_003_QuotationOnSaleTypeChange() {
  static BusinessRule rule =
      makeRule("quotation", {"SaleTypeId"}, 1,
               [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 store::RecordPtr saleType = find(ctx.getStore("saleType"), refOf(q, "SaleTypeId"));
                 if (!saleType) return out;
                 if (!isEmptyRef(member(*saleType, "AnalyticId"))) out["AnalyticId"] = member(*saleType, "AnalyticId");
                 if (const double deposit = num(member(*saleType, "DepositPercentage")); deposit > 0)
                   out["DepositPercentage"] = deposit;
                 return out;
               });
  return rule;
}

// Resolves the analytic of each line again from the quotation and the line's type. It returns an
// empty object even after writing, because the header itself does not change.
BusinessRule& UCL_DEVIS_064_QuotationRefreshAnalyticForAllLines() {
  static BusinessRule rule =
      makeRule("quotation", {"SaleTypeId"}, 10,
               [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
                 const std::string id = idOf(q);
                 store::StoreState lines = ctx.getStore("quotationLine");
                 if (id.empty() || !lines) return Value::object();
                 std::vector<store::ItemUpdate> updates;
                 for (const auto& entry : lines.itemsCache()) {
                   const Record& line = *entry.record;
                   // Lines deleted locally can still be in the cache, so they are left out here to
                   // keep them from receiving an update.
                   if (refOf(line, "QuotationId") != id || lines.deletedItemIds().contains(entry.id)) continue;
                   auto analytic = resolveLineAnalyticId(ctx, q, text(member(line, "Type")));
                   // A line is left alone when no analytic is resolved, which keeps its present
                   // code, or when the code is already right, which avoids a needless write.
                   if (analytic && *analytic != refOf(line, "AnalyticId"))
                     updates.push_back({entry.id, Record{{"AnalyticId", *analytic}}});
                 }
                 if (!updates.empty())
                   engine::requireWritten(lines.updateItemsLocally(updates, &txn),
                                          "the quotation lines' analytic codes");
                 return Value::object();
               });
  return rule;
}

BusinessRule& UCL_DEVIS_007_QuotationOnCustomerOrderChange() {
  static BusinessRule rule =
      makeRule("quotation", {"CustomerOrder"}, 1,
               [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out{{"OrderDate", dates::todayIso(ctx.clock())}};
                 // Taking the order back does not restore the state it had.
                 if (Value state = ctx.getTypedValue("orderedQuoteStatus");
                     isTrue(member(q, "CustomerOrder")) && !isMissing(state))
                   out["QuotationStateId"] = state;
                 return out;
               });
  return rule;
}

// An agency that is not found leaves the depot as it is, whereas one that is found without a depot
// empties it.
BusinessRule& UCL_DEVIS_008_QuotationOnAgencyChange() {
  static BusinessRule rule =
      makeRule("quotation", {"AgencyId"}, 1,
               [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 store::RecordPtr agency = find(ctx.getStore("agency"), refOf(q, "AgencyId"));
                 if (!agency) return Value::object();
                 return Record{{"DepotId", refOrNull(member(*agency, "DepotId"))}};
               });
  return rule;
}

// Lines the payment method and the construction site up with the client who is actually to be
// invoiced, as the shared invoice helper determines it. If that helper gives no client, nothing is
// changed.
BusinessRule& UCL_DEVIS_077_QuotationOnPayingClientChange() {
  static BusinessRule rule =
      makeRule("quotation", {"PayingClientId"}, 10,
               [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 auto clientId = resolveInvoiceEffectiveClientId(q, ctx);
                 if (!clientId) return out;
                 if (store::RecordPtr client = find(ctx.getStore("client"), *clientId)) {
                   const Value method = refOrNull(member(*client, "PaymentMethodId"));
                   if (refOf(*client, "PaymentMethodId") != refOf(q, "PaymentMethodId")) out["PaymentMethodId"] = method;
                 }
                 store::RecordPtr site = find(ctx.getStore("constructionSite"), refOf(q, "ConstructionSiteId"));
                 // A construction site belongs with its paying client, so one recorded for another
                 // client is detached from the quotation.
                 if (site && refOf(*site, "PayingClientId") != *clientId) out["ConstructionSiteId"] = nullptr;
                 return out;
               });
  return rule;
}

// Kept in the catalogue so that the registry holds every rule in its place; what it is to
// fill on the quotation is not known, so it fills nothing.
BusinessRule& UCL_DEVIS_085_QuotationInitChorusFromCollectiveOrClient() {
  static BusinessRule rule = makeRule(
      "quotation", {"SiteClientId", "CollectiveContractId"}, 10,
      [](const Record&, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
        return Value::object();
      });
  return rule;
}

}  // namespace vorlane::rules
