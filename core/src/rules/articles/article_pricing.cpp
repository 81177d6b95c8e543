// The article's price chain (public price to sale price), its three sale prices including
// tax, and the main supplier's pricing modes applied to it.
#include <optional>
#include <string>
#include <vector>

#include "article_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/price_chain.hpp"
#include "vorlane/calc/rule_origin.hpp"
#include "vorlane/rules/articles.hpp"

namespace vorlane::rules {
namespace {

using articles::idOf;
using articles::isEmptyRef;
using articles::isNewArticle;
using articles::isTrue;
using articles::makeRule;
using articles::num;
using articles::text;
using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;

// Three rules on the "article" entity keep its prices consistent, and each returns only the fields
// to change instead of writing to a store. A new supplier can set the discount, purchase price,
// sale price and margin. A change to a field of the chain goes through the calc price chain, using
// the same field map as the supplier rule. A changed sale price gives the three prices including
// tax, and any one of those gives the sale price back.
const std::vector<std::string>& priceChainTriggers() {
  static const std::vector<std::string> t = {"PublicPrice",   "SupplierDiscount", "PurchaseUnitPrice", "CostPrice",
                                             "SaleUnitPrice", "OverheadCost",     "MarginRate"};
  return t;
}

// Ties a price field to the setting that holds its tax rate and to the percentage used when that
// setting yields no number.
struct IncludingTaxField {
  const char* field;
  const char* rateKey;
  double fallback;
};
// The row index is also the index into the tax rule's rates array. That array and its loops are
// fixed at 3, and the rule's trigger list repeats these field names, so a new row needs changes
// there too.
constexpr IncludingTaxField kIncludingTax[] = {{"UnitPriceIncludingTax10", "vatIncludingRate1", 10},
                                               {"UnitPriceIncludingTax20", "vatIncludingRate2", 20},
                                               {"UnitPriceIncludingTax55", "vatIncludingRate3", 5.5}};

}  // namespace

BusinessRule& UCL_ARTICLE_007_ArticlePriceChain() {
  static BusinessRule rule = makeRule(
      "article", priceChainTriggers(), 1,
      [](const Record& r, std::string_view field, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const calc::PriceChainFieldMap& map = calc::articlePriceChainFields();
        // Built on the first run and kept for the life of the program, so it relies on the field
        // map staying the same.
        static const std::vector<std::string> priceFields = calc::priceChainPriceFields(map);
        // A composite's prices are the sums of its lines, and prices another rule wrote are
        // kept as written: only the rates follow them.
        Record out = text(member(r, "Type")) == "O" || calc::isRuleOriginatedChange(&txn, "article", idOf(r), field,
                                                                                    priceChainTriggers(), &priceFields)
                         ? calc::reconcilePriceChainRates(r, map)
                         : calc::applyPriceChain(r, field, map);
        if (!out.is_object()) out = Value::object();
        // A new article's weighted average cost starts as its cost price and follows it
        // until the article is saved; afterwards stock movements own it.
        if ((hasMember(out, "CostPrice") || field == "CostPrice") && isNewArticle(ctx, r)) {
          // The cost the chain has just computed wins over the record's, which still holds the
          // earlier value: with 12 in the result and 10 in the record, the average cost becomes
          // 12. The record's cost is used when CostPrice was typed and the result does not repeat
          // it.
          const Value* cost = findMember(out, "CostPrice");
          out["WeightedAverageCostPrice"] = cost ? num(*cost) : num(member(r, "CostPrice"));
        }
        return out;
      });
  return rule;
}

// Works in both directions. With rates of 10, 20 and 5.5 percent, a sale price of 100 gives 110,
// 120 and 105.5; typing 120 in UnitPriceIncludingTax20 gives a sale price of 100 and sets the
// other two to 110 and 105.5.
BusinessRule& UCL_ARTICLE_008_ArticleTTCCalculation() {
  static BusinessRule rule = makeRule(
      "article", {"SaleUnitPrice", "UnitPriceIncludingTax10", "UnitPriceIncludingTax20", "UnitPriceIncludingTax55"}, 2,
      [](const Record& r, std::string_view field, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        // Rates are read on each run, so a changed setting counts from the next price change. A
        // rate of 0 is a number and is kept; only a missing one falls back.
        double rates[3];
        for (int i = 0; i < 3; ++i)
          rates[i] = numberOf(ctx.getTypedValue(kIncludingTax[i].rateKey)).value_or(kIncludingTax[i].fallback);
        Record out = Value::object();
        if (field == "SaleUnitPrice") {
          const double sale = num(member(r, "SaleUnitPrice"));
          for (int i = 0; i < 3; ++i) out[kIncludingTax[i].field] = calc::applyRateMarkup(sale, rates[i]);
          return out;
        }
        // A price including tax gives the sale price and the two other prices; the sale price
        // then comes back through this rule and rewrites the entered price from itself.
        for (int i = 0; i < 3; ++i) {
          if (field != kIncludingTax[i].field) continue;
          // If the tax cannot be taken out, the sale price becomes 0 and the two other prices are
          // derived from that 0.
          const double sale = calc::removeRateMarkup(num(member(r, kIncludingTax[i].field)), rates[i]).value_or(0);
          out["SaleUnitPrice"] = sale;
          for (int j = 0; j < 3; ++j)
            if (j != i) out[kIncludingTax[j].field] = calc::applyRateMarkup(sale, rates[j]);
        }
        return out;
      });
  return rule;
}

// Applies the supplier's purchase mode first and its sale mode second, because the sale price may
// be based on the new purchase price. An empty reference or an unknown supplier leaves the article
// as it is.
BusinessRule& UCL_ARTICLE_010_ArticleFromSupplier() {
  static BusinessRule rule =
      makeRule("article", {"ArticleSupplierId"}, 0,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 const Value& supplierRef = member(r, "ArticleSupplierId");
                 auto supplierId = textOf(supplierRef);
                 if (isEmptyRef(supplierRef) || !supplierId) return Value::object();
                 store::StoreState suppliers = ctx.getStore("articleSupplier");
                 if (!suppliers) return Value::object();
                 store::RecordPtr found = suppliers.getById(*supplierId);
                 if (!found) return Value::object();
                 const Record& supplier = *found;
                 const calc::PriceChainFieldMap& map = calc::articlePriceChainFields();
                 // The modes build on each other's results: each part goes into the working copy too.
                 Record copy = r;
                 Record out = Value::object();
                 // The copy holds the whole article as it stands after each step, while out
                 // collects just the changes to return.
                 auto merge = [&](const Record& part) {
                   overlay(copy, part);
                   overlay(out, part);
                 };
                 if (isTrue(member(supplier, "UpdateArticlePurchasePriceWithPublicPrice"))) {
                   // The discount must be in the copy before the chain runs, since the chain is
                   // told that SupplierDiscount is the field that changed and reads it from there.
                   merge(Record{{"SupplierDiscount", num(member(supplier, "PurchasePriceRate"))}});
                   merge(calc::applyPriceChain(copy, "SupplierDiscount", map));
                 }
                 std::optional<double> imposed;
                 // If both sale modes are on, the purchase price mode wins. A base price of 0
                 // imposes nothing, so the current sale price stays.
                 if (isTrue(member(supplier, "UpdateArticleSalePriceWithPurchasePrice"))) {
                   const double purchase = num(member(copy, "PurchaseUnitPrice"));
                   // The rate is added as a percentage: a purchase price of 80 with a supplier
                   // MarginRate of 25 gives a sale price of 100.
                   if (purchase != 0) imposed = calc::applyVat(purchase, num(member(supplier, "MarginRate")));
                 } else if (isTrue(member(supplier, "UpdateArticleSalePriceWithPublicPrice"))) {
                   const double publicPrice = num(member(copy, "PublicPrice"));
                   if (publicPrice != 0) imposed = calc::applyVat(publicPrice, num(member(supplier, "SalePriceRate")));
                 }
                 // The article's margin is worked out again from the imposed price and the cost
                 // price. The supplier's rate cannot simply be copied, as it was applied to the
                 // purchase or public price, which may differ from the cost.
                 if (imposed)
                   merge(Record{{"SaleUnitPrice", *imposed},
                                {"MarginRate", calc::marginRateFromPrices(*imposed, num(member(copy, "CostPrice")))}});
                 return out;
               });
  return rule;
}

}  // namespace vorlane::rules
