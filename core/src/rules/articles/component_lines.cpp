// Component lines of a composite article: a new line's order and quantity, the line's
// price chain, the chosen article's data copied onto the line, and the lines' totals
// pushed onto the composite.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "article_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/price_chain.hpp"
#include "vorlane/calc/rule_origin.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/articles.hpp"

namespace vorlane::rules {
namespace {

using articles::componentLinesOf;
using articles::idOf;
using articles::makeRule;
using articles::num;
using articles::text;
using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;

// Four rules on "componentArticle" fill a line, price it and carry its amounts up to the composite
// named by MainArticleId. The first three return changes for the line itself: defaults at
// creation, the data of a chosen article, and the price chain after a price, rate or quantity
// changes. The last one sums the composite's lines and writes the result to the article store. The
// article's own price chain rule then keeps those sums as written and adapts only the rates.
const std::vector<std::string>& componentChainTriggers() {
  static const std::vector<std::string> t = {"PurchasePrice", "OverheadCost", "CostPrice",
                                             "MarginRate",    "SalePrice",    "Quantity"};
  return t;
}

// What the line takes from the article: an article without the field clears it.
Value copied(const Value& v) { return isUndefined(v) ? Value(nullptr) : v; }

}  // namespace

// Fills only what is 0, so an order or quantity given at creation is kept.
BusinessRule& UCL_ARTICLE_001_ComposantDefaults() {
  static BusinessRule rule =
      makeRule("componentArticle", {std::string(engine::TRIGGERS::CREATION)}, 0,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 if (num(member(r, "Order")) == 0) {
                   double order = 1;
                   const std::string mainId = text(member(r, "MainArticleId"));
                   store::StoreState lines = ctx.getStore("componentArticle");
                   if (!mainId.empty() && lines) {
                     // Lines marked for deletion keep their numbers until saved, so they count.
                     const auto siblings = componentLinesOf(lines, mainId, true);
                     if (!siblings.empty()) {
                       double highest = 0;
                       // One above the highest number, not the count of lines, so gaps cause no
                       // duplicates: lines numbered 1, 2 and 5 give 6. If the new line is already
                       // in the cache, its own 0 cannot raise the maximum.
                       for (const Record* line : siblings) highest = std::max(highest, num(member(*line, "Order")));
                       order = highest + 1;
                     }
                   }
                   // Stays 1 when the line has no composite yet, the store is unavailable or there
                   // are no other lines.
                   out["Order"] = order;
                 }
                 if (num(member(r, "Quantity")) == 0) out["Quantity"] = 1;
                 return out;
               });
  return rule;
}

// Recomputes the line from the field that changed. Unlike the article's rule it makes no exception
// for lines of type "O".
BusinessRule& UCL_ARTICLE_002_ComposantPriceCalculation() {
  static BusinessRule rule = makeRule(
      "componentArticle", componentChainTriggers(), 1,
      [](const Record& r, std::string_view field, RuleContext&, TransactionContext& txn, const Value&) -> Record {
        const calc::PriceChainFieldMap& map = calc::componentPriceChainFields();
        static const std::vector<std::string> priceFields = calc::priceChainPriceFields(map);
        // Prices set by another rule, such as those copied from a chosen article, belong together.
        // Running the chain for each of them would recompute the others, so only the rates are
        // adjusted.
        if (calc::isRuleOriginatedChange(&txn, "componentArticle", idOf(r), field, componentChainTriggers(),
                                         &priceFields))
          return calc::reconcilePriceChainRates(r, map);
        return calc::applyPriceChain(r, field, map);
      });
  return rule;
}

// Takes a snapshot of the article at the moment it is chosen. Clearing ComponentId, or choosing an
// article that is not found, leaves the line's earlier data in place.
BusinessRule& UCL_ARTICLE_003_ComposantFromArticle() {
  static BusinessRule rule =
      makeRule("componentArticle", {"ComponentId"}, 2,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 const std::string componentId = text(member(r, "ComponentId"));
                 store::StoreState articles = ctx.getStore("article");
                 if (componentId.empty() || !articles) return Value::object();
                 store::RecordPtr found = articles.getById(componentId);
                 if (!found) return Value::object();
                 const Record& a = *found;
                 Record out = Value::object();
                 // Several fields have another name on the line: LabourTime becomes EstimatedTime,
                 // PurchaseUnitPrice becomes PurchasePrice and SaleUnitPrice becomes SalePrice.
                 // The fields that keep their name are copied one to one.
                 out["Label"] = copied(member(a, "Label"));
                 out["EstimatedTime"] = copied(member(a, "LabourTime"));
                 out["PurchasePrice"] = copied(member(a, "PurchaseUnitPrice"));
                 out["OverheadCost"] = copied(member(a, "OverheadCost"));
                 out["CostPrice"] = copied(member(a, "CostPrice"));
                 out["MarginRate"] = copied(member(a, "MarginRate"));
                 out["SalePrice"] = copied(member(a, "SaleUnitPrice"));
                 out["SaleAmount"] = copied(member(a, "SaleUnitPrice"));
                 out["Type"] = copied(member(a, "Type"));
                 out["UnityId"] = copied(member(a, "UnityId"));
                 return out;
               });
  return rule;
}

// Sums all the lines afresh on each run instead of adding a difference, so running it twice gives
// the same totals. It is triggered by the amounts and the quantity, not by MarginRate or
// OverheadCost, which do not enter the sums.
BusinessRule& UCL_ARTICLE_004_ComposantTotalsToArticle() {
  static BusinessRule rule = makeRule(
      "componentArticle",
      {"PurchasePrice", "CostPrice", "SalePrice", "Quantity", "EstimatedTime", std::string(engine::TRIGGERS::DELETION)},
      10,
      [](const Record& r, std::string_view field, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const std::string mainId = text(member(r, "MainArticleId"));
        store::StoreState lines = ctx.getStore("componentArticle");
        if (mainId.empty() || !lines) return Value::object();
        // Without an Id no cached line can be recognised as this one, and then the cached values
        // are used throughout.
        const std::string selfId = idOf(r);
        const bool deletion = field == engine::TRIGGERS::DELETION;
        std::vector<calc::Amount> purchase, cost, sale;
        double minutes = 0;
        for (const Record* cached : componentLinesOf(lines, mainId, false)) {
          const bool self = !selfId.empty() && idOf(*cached) == selfId;
          // The line being deleted may still be in the cache, so it is left out by hand. When it
          // was the last one, the totals are still written, from empty lists, so the old sums do
          // not remain.
          if (self && deletion) continue;
          // The line being processed counts with its current values, which may be ahead of
          // the cache within this step.
          const Record& line = self ? r : *cached;
          const double q = num(member(line, "Quantity"));
          // Unit prices are weighted by quantity: 2 at 10.50 and 3 at 4 add up to 33. A quantity
          // of 0 contributes nothing here.
          purchase.push_back(q * num(member(line, "PurchasePrice")));
          cost.push_back(q * num(member(line, "CostPrice")));
          sale.push_back(q * num(member(line, "SalePrice")));
          // Fractions of a minute are kept while adding and cut once at the end: 1.5 times 45
          // minutes is 67.5, stored as 67 if it is the only line. Cutting per line would lose
          // more.
          minutes += q * static_cast<double>(dates::timeToMinutes(text(member(line, "EstimatedTime"))));
        }
        store::StoreState articles = ctx.getStore("article");
        if (!articles) return Value::object();
        const Record totals{{"PurchaseUnitPrice", calc::sumMoney(purchase)},
                            {"CostPrice", calc::sumMoney(cost)},
                            {"SaleUnitPrice", calc::sumMoney(sale)},
                            {"LabourTime", dates::minutesToTime(std::floor(minutes))}};
        // The totals belong to another entity than the line, so they go through the article store
        // within the same transaction, and the rule returns no change for the line.
        engine::requireWritten(articles.updateItemLocally(mainId, totals, &txn),
                               "the article's totals of its components");
        return Value::object();
      });
  return rule;
}

}  // namespace vorlane::rules
