// Purchase lines and supplier orders share these field rules: the client's analytic code
// (and the reset of a construction site another client pays for), the client from the
// construction site, and the depot from the agency. The purchase's own rules follow: its
// quantity, price and remaining chain, the chosen article's data and the reorder suggestion.
#include <cmath>
#include <string>

#include "stock_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules {

using namespace stock;

namespace {

// Does in one result what movements split between rules 004 and 008: the client's analytic code,
// and the clearing of a construction site that another client pays for.
Record clientChangeInjection(const Record& r, RuleContext& ctx) {
  const std::string clientId = siteClientClientId(ctx, r);
  store::RecordPtr client = find(ctx.getStore("client"), clientId);
  // With no client found, the construction site is not examined either, so emptying the client
  // leaves both the site and the analytic code as they are.
  if (!client) return Value::object();
  Record out = clientAnalytic(*client);
  if (constructionSitePaidByOther(ctx, r, clientId)) out["ConstructionSiteId"] = nullptr;
  return out;
}

// Puts the paying client's site client on the record. A missing site or a site without a payer
// changes nothing, where movement rule 007 would clear the client for want of a payer.
Record constructionSiteChangeInjection(const Record& r, RuleContext& ctx) {
  store::RecordPtr site = find(ctx.getStore("constructionSite"), refOf(r, "ConstructionSiteId"));
  if (!site) return Value::object();
  const std::string payer = refOf(*site, "PayingClientId");
  if (payer.empty()) return Value::object();
  return payerSiteClient(payer, ctx);
}

}  // namespace

// Purchases and supplier orders are given the same functions in the rules below, so both entities
// must use the same field names, and a change to one of these functions alters both.
BusinessRule& UCL_ACHAT_005_ClientChangeInjection() {
  static BusinessRule rule = fieldRule("purchase", "SiteClientId", 1, &clientChangeInjection);
  return rule;
}
BusinessRule& UCL_COMMANDE_FOURNISSEUR_003_ClientChangeInjection() {
  static BusinessRule rule = fieldRule("supplierOrder", "SiteClientId", 1, &clientChangeInjection);
  return rule;
}
BusinessRule& UCL_ACHAT_006_ConstructionSiteChangeInjection() {
  static BusinessRule rule = fieldRule("purchase", "ConstructionSiteId", 1, &constructionSiteChangeInjection);
  return rule;
}
BusinessRule& UCL_COMMANDE_FOURNISSEUR_006_ConstructionSiteChangeInjection() {
  static BusinessRule rule = fieldRule("supplierOrder", "ConstructionSiteId", 1, &constructionSiteChangeInjection);
  return rule;
}
// agencyDepot also serves movement rule 010, so all three entities derive their depot in the same
// way.
BusinessRule& UCL_ACHAT_007_AgencyToDepot() {
  static BusinessRule rule = fieldRule("purchase", "AgencyId", 1, &agencyDepot);
  return rule;
}
BusinessRule& UCL_COMMANDE_FOURNISSEUR_007_AgencyToDepot() {
  static BusinessRule rule = fieldRule("supplierOrder", "AgencyId", 1, &agencyDepot);
  return rule;
}

// Beware the names: Amount is the quantity ordered, TotalPrice the money.
BusinessRule& UCL_ACHAT_002_QuantityPriceAmountChain() {
  static BusinessRule rule = makeRule(
      "purchase", {"Amount", "Price", "Delivered"}, 1,
      [](const Record& r, std::string_view field, RuleContext&, TransactionContext&, const Value&) -> Record {
        // Example: 10 ordered, 4 delivered, price 2.5 gives 6 remaining and a total of 25. Nothing
        // is clamped, so 12 delivered of 10 ordered leaves -2.
        const double quantity = num(member(r, "Amount"));
        Record out{{"RemainingArticles", quantity - num(member(r, "Delivered"))}};
        // A delivery changes what remains but not what the line costs, so an edit of Delivered
        // leaves TotalPrice out of the result.
        if (field != "Delivered") out["TotalPrice"] = calc::round2(num(member(r, "Price")) * quantity);
        return out;
      });
  return rule;
}

BusinessRule& UCL_ACHAT_003_ArticleChangeInjection() {
  static BusinessRule rule =
      makeRule("purchase", {"ArticleId"}, 1,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 store::RecordPtr found = find(ctx.getStore("article"), refOf(r, "ArticleId"));
                 // An article that is not found leaves the line alone. One that is found
                 // overwrites all five fields, with null where it has no value, so nothing of the
                 // previous article lingers.
                 if (!found) return Value::object();
                 const Record& a = *found;
                 return Record{{"ArticleSupplierId", refOrNull(member(a, "ArticleSupplierId"))},
                               {"ArticleReferenceFromSupplier", refOrNull(member(a, "ArticleReferenceFromSupplier"))},
                               {"Designation", refOrNull(member(a, "Label"))},
                               {"Price", orNull(member(a, "PurchaseUnitPrice"))},
                               {"PublicPrice", orNull(member(a, "PublicPrice"))}};
               });
  return rule;
}

// Suggests enough to bring stock back to its minimum, counting what is already on order. At
// priority 2 it comes after the agency's depot was put on the line, which decides whose levels are
// read.
BusinessRule& UCL_ACHAT_004_ReorderQuantitySuggestion() {
  static BusinessRule rule = makeRule(
      "purchase", {"ArticleId", "DepotId"}, 2,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        const std::string articleId = refOf(r, "ArticleId");
        store::RecordPtr article = find(ctx.getStore("article"), articleId);
        if (!article) return Value::object();
        // The article's own levels serve as the fallback, when no depot is chosen or the depot has
        // no entry for this article.
        const Record* levels = article.get();
        const std::string depotId = refOf(r, "DepotId");
        store::StoreState depots = ctx.getStore("articleDepot");
        if (!depotId.empty() && depots) {
          for (const auto& entry : depots.itemsCache()) {
            // Both ids must match, and the first entry that does is used. The pointer leads into a
            // record held by the store's cache, which has to stay in place until the levels are
            // read below.
            if (refOf(*entry.record, "ArticleId") == articleId && refOf(*entry.record, "DepotId") == depotId) {
              levels = entry.record.get();
              break;
            }
          }
        }
        // Example: minimum 20, available 5 and in order 3 leave 12 to order; with a packaging of
        // 5, 12 / 5 = 2.4 is rounded up to 3 packs, so 15.
        double toOrder = num(member(*levels, "MinimumQuantity")) -
                         (num(member(*levels, "Available")) + num(member(*levels, "InOrder")));
        // When stock suffices the quantity on the line is left as it is, not set to 0. Written as
        // a negation, the test also stops on a NaN.
        if (!(toOrder > 0)) return Value::object();
        // Packaging is read from the article even when the levels came from a depot entry. A
        // packaging of 0 or less skips the rounding, which also avoids a division by zero.
        const double packaging = num(member(*article, "Packaging"));
        if (packaging > 0) toOrder = std::ceil(toOrder / packaging) * packaging;
        return Record{{"Amount", toOrder}};
      });
  return rule;
}

// Runs after the article's main supplier was put on the line: a line of an order keeps the
// order's supplier.
BusinessRule& UCL_COMMANDE_FOURNISSEUR_005_OrderLineSupplierForce() {
  static BusinessRule rule =
      makeRule("purchase", {"ArticleId"}, 2,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 store::RecordPtr order = find(ctx.getStore("supplierOrder"), refOf(r, "SupplierOrderId"));
                 if (!order) return Value::object();
                 // With the suppliers already equal the line is left alone, which keeps the
                 // supplier reference that came from the article.
                 if (refOf(r, "ArticleSupplierId") == refOf(*order, "ArticleSupplierId")) return Value::object();
                 // The reference belonged to the supplier being replaced, so it is cleared along
                 // with the change.
                 return Record{{"ArticleSupplierId", refOrNull(member(*order, "ArticleSupplierId"))},
                               {"ArticleReferenceFromSupplier", nullptr}};
               });
  return rule;
}

}  // namespace vorlane::rules
