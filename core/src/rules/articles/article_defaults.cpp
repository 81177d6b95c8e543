// A new article's type and its type defaults (history, stock flags, overhead and margin
// rates), and the sub-family kept compatible with the family.
#include <string>

#include "article_helpers.hpp"
#include "vorlane/rules/articles.hpp"

namespace vorlane::rules {
namespace {

using articles::isEmptyRef;
using articles::isNewArticle;
using articles::isTrue;
using articles::makeRule;
using articles::text;
using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;

// A value that is missing or cannot be read as a number counts as a rate of 0.
double typedRate(RuleContext& ctx, std::string_view key) { return numberOf(ctx.getTypedValue(key)).value_or(0); }

}  // namespace

// Fills the type only when it is empty, so an article created with a type keeps it.
BusinessRule& UCL_ARTICLE_006_ArticleDefaults() {
  static BusinessRule rule =
      makeRule("article", {std::string(engine::TRIGGERS::CREATION)}, 0,
               [](const Record& r, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
                 if (isEmptyRef(member(r, "Type"))) return Record{{"Type", "P"}};
                 return Value::object();
               });
  return rule;
}

// Runs at creation and again whenever Type changes, so the defaults follow the type while the
// article is unsaved. Each run sets all six fields again, replacing flags and rates entered before
// the change.
BusinessRule& UCL_ARTICLE_009_ArticleTypeDefaults() {
  static BusinessRule rule =
      makeRule("article", {std::string(engine::TRIGGERS::CREATION), "Type"}, 1,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 // Once saved, an article keeps the rates and flags it was given.
                 if (!isNewArticle(ctx, r)) return Value::object();
                 const std::string type = text(member(r, "Type"));
                 const bool piece = type == "P";
                 Record out = Value::object();
                 out["VisibleWorkOrderHistory"] = piece;
                 // The three stock flags need both a "P" article and their own setting switched
                 // on, whereas the work order history above depends on the type alone.
                 out["ProcessedInStock"] = piece && isTrue(ctx.getTypedValue("stock"));
                 out["IsStockUpdated"] = piece && isTrue(ctx.getTypedValue("stockUpdate"));
                 out["ConsideredForRestocking"] = piece && isTrue(ctx.getTypedValue("replenishment"));
                 // A type other than "P", "M" or "D" keeps these zeros. They are written out too,
                 // so rates left by a previous type do not remain.
                 double overhead = 0, margin = 0;
                 if (piece) {
                   overhead = typedRate(ctx, "expensesRate");
                   margin = typedRate(ctx, "profitMarginRate");
                 } else if (type == "M") {
                   overhead = typedRate(ctx, "managementFeesRate");
                   margin = typedRate(ctx, "managementMarginRate");
                 } else if (type == "D") {
                   overhead = typedRate(ctx, "discountFeesRate");
                   margin = typedRate(ctx, "discountMarginRate");
                 }
                 out["OverheadCost"] = overhead;
                 out["MarginRate"] = margin;
                 return out;
               });
  return rule;
}

// Clears the sub-family when it belongs to another family. If sub-family S belongs to family F1,
// changing the family to F2 empties it, and going back to F1 does not bring S back.
BusinessRule& UCL_ARTICLE_021_ArticleFamilySubFamilyReset() {
  static BusinessRule rule =
      makeRule("article", {"ArticleFamilyId"}, 0,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 const Value& sub = member(r, "ArticleSubFamilyId");
                 if (isEmptyRef(sub)) return Value::object();
                 const Value& family = member(r, "ArticleFamilyId");
                 // Without a family no sub-family can stay, not even one that has no family of its
                 // own.
                 if (isEmptyRef(family)) return Record{{"ArticleSubFamilyId", nullptr}};
                 store::StoreState subFamilies = ctx.getStore("articleSubFamily");
                 auto subId = textOf(sub);
                 // When the sub-family cannot be looked up, here or just below, it is left in
                 // place: it is cleared only once its record shows a different family.
                 if (!subId || !subFamilies) return Value::object();
                 store::RecordPtr subFamily = subFamilies.getById(*subId);
                 if (!subFamily) return Value::object();
                 // A sub-family without a family fits every family.
                 const Value& owner = member(*subFamily, "ArticleFamilyId");
                 if (isEmptyRef(owner) || strictEquals(owner, family)) return Value::object();
                 // The explicit null is what empties the field; the empty objects returned above
                 // leave it unchanged.
                 return Record{{"ArticleSubFamilyId", nullptr}};
               });
  return rule;
}

}  // namespace vorlane::rules
