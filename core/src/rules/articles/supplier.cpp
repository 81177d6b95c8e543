// The article supplier's default VAT and its mutually exclusive pricing modes.
#include <string>
#include <vector>

#include "article_helpers.hpp"
#include "vorlane/rules/articles.hpp"

namespace vorlane::rules {
namespace {

using articles::isEmptyRef;
using articles::isTrue;
using articles::makeRule;
using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;

// Gives a new supplier a VAT entry and keeps at most one pricing mode on in each group. The groups
// listed here drive both the triggers, through allModes, and the search for the modes to switch
// off. Both rules return their changes and write to no store.
const std::vector<std::vector<std::string>>& modeGroups() {
  static const std::vector<std::vector<std::string>> groups = {
      {"UpdateArticlePurchasePriceWithPublicPrice", "UpdateArticlePurchasePriceWithNetPrice"},
      {"UpdateArticleSalePriceWithPublicPrice", "UpdateArticleSalePriceWithPurchasePrice",
       "UpdateArticleSalePriceWithCostPrice"}};
  return groups;
}

// A mode added to a group becomes a trigger without further changes.
std::vector<std::string> allModes() {
  std::vector<std::string> out;
  for (const auto& g : modeGroups()) out.insert(out.end(), g.begin(), g.end());
  return out;
}

}  // namespace

BusinessRule& UCL_FOURNISSEUR_001_SupplierDefaults() {
  static BusinessRule rule =
      makeRule("articleSupplier", {std::string(engine::TRIGGERS::CREATION)}, 0,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 if (!isEmptyRef(member(r, "VatId"))) return Value::object();
                 auto rate = numberOf(ctx.getTypedValue("vatRateN"));
                 store::StoreState vats = ctx.getStore("vat");
                 if (!rate || !vats) return Value::object();
                 for (const auto& entry : vats.itemsCache()) {
                   auto v = numberOf(member(*entry.record, "Vat1"));
                   // The first entry whose Vat1 equals the rate exactly wins; with no match, VatId
                   // stays empty.
                   if (v && *v == *rate) return Record{{"VatId", member(*entry.record, "Id")}};
                 }
                 return Value::object();
               });
  return rule;
}

BusinessRule& UCL_FOURNISSEUR_002_PriceModeExclusivity() {
  static BusinessRule rule =
      makeRule("articleSupplier", allModes(), 1,
               [](const Record& r, std::string_view field, RuleContext&, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 // Switching a mode off turns no other one on, so a group may have none active.
                 if (!isTrue(member(r, field))) return out;
                 for (const auto& group : modeGroups()) {
                   bool inGroup = false;
                   for (const auto& f : group) inGroup = inGroup || f == field;
                   if (!inGroup) continue;
                   // Only modes that are on are written. Turning on the public price sale mode
                   // while the cost price mode is on returns just the latter as false, and the
                   // purchase group is untouched.
                   for (const auto& f : group)
                     if (f != field && isTrue(member(r, f))) out[f] = false;
                 }
                 return out;
               });
  return rule;
}

}  // namespace vorlane::rules
