// The bulk recomputation of a quotation's lines from the calculation tab: purchase and cost
// prices refreshed from the articles, the lines re-priced by one of the sale-price modes,
// one VAT rate replaced by another. It holds no price formula: it prepares each line's inputs
// and hands them to the line's price chain, with the field the user would have typed as the
// pivot, or through the rate reconciliation when only prices were refreshed.
#include <string>
#include <vector>

#include "quotation_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/quotation.hpp"

namespace vorlane::rules {

using namespace quotation;

bool RecomputeQuotationOptions::hasOption() const {
  return refreshPurchasePrice || refreshCostPrice || replaceVat || pvMode != 0;
}

bool RecomputeQuotationOptions::passesFilters(std::string_view lineType) const {
  if (piecesOnly && lineType != "P") return false;
  if (labourTravelOnly && lineType != "M" && lineType != "D") return false;
  return true;
}

RecomputeQuotationOptions parseRecomputeQuotationOptions(const Value& params) {
  RecomputeQuotationOptions o;
  if (!params.is_object()) return o;
  auto flag = [&](const char* name) { return isTrue(member(params, name)); };
  auto rate = [&](const char* name) -> std::optional<double> {
    const Value& v = member(params, name);
    if (!v.is_number()) return std::nullopt;
    return v.get<double>();
  };
  auto id = [&](const char* name) -> std::optional<std::string> {
    std::string t = paramText(params, name);
    if (t.empty()) return std::nullopt;
    return t;
  };
  o.refreshPurchasePrice = flag("refreshPurchasePrice");
  o.refreshCostPrice = flag("refreshCostPrice");
  o.atPurchasePrice = flag("atPurchasePrice");
  // Only the six modes are modes; any other number is as if none were given.
  if (auto mode = rate("pvMode"); mode && *mode >= 0 && *mode <= 5 && *mode == static_cast<int>(*mode))
    o.pvMode = static_cast<int>(*mode);
  o.marginPiecesRate = rate("marginPiecesRate");
  o.marginLabourRate = rate("marginLabourRate");
  o.overheadPiecesRate = rate("overheadPiecesRate");
  o.overheadLabourRate = rate("overheadLabourRate");
  o.piecesOnly = flag("piecesOnly");
  o.labourTravelOnly = flag("labourTravelOnly");
  o.replaceVat = flag("replaceVat");
  o.vatSourceId = id("vatSourceId");
  o.vatNewId = id("vatNewId");
  return o;
}

namespace {

// One line's working copy and the values prepared for it; each prepared value goes into both.
struct LineRecompute {
  Record working;
  Record updates = Value::object();
  void prepare(const char* field, Value value) {
    setMember(working, field, value);
    setMember(updates, field, std::move(value));
  }
};

enum class Pivot { None, Reconcile, Field };

// The article options of one line: refreshes, then the sale-price mode, then the chain.
void applyArticleOptions(LineRecompute& r, const Record& article, std::string_view type,
                         const RecomputeQuotationOptions& o, params::ParameterSet* parameters) {
  Pivot pivot = Pivot::None;
  const char* pivotField = nullptr;
  const double purchase = num(member(article, "PurchaseUnitPrice"));
  if (o.refreshPurchasePrice) {
    r.prepare("PurchasePrice", purchase);
    r.prepare("CostPrice", calc::roundMoney(purchase * (1 + num(member(r.working, "OverheadCost")) / 100)));
    pivot = Pivot::Reconcile;
  }
  if (o.refreshCostPrice) {
    r.prepare("CostPrice", o.atPurchasePrice ? purchase : num(member(article, "CostPrice")));
    if (o.atPurchasePrice) r.prepare("PurchasePrice", purchase);
    pivot = Pivot::Reconcile;
  }
  auto pivotOn = [&](const char* field) {
    pivot = Pivot::Field;
    pivotField = field;
  };
  const bool piece = type == "P", labour = type == "M";
  switch (o.pvMode) {
    case 1:
      if (isEmptyRef(member(r.working, "CollectiveContractArticleId"))) {
        r.prepare("SalePrice", num(member(article, "SaleUnitPrice")));
        pivotOn("SalePrice");
      }
      break;
    case 2: pivotOn("MarginRate"); break;
    case 3: {
      const auto& margin = piece ? o.marginPiecesRate : labour ? o.marginLabourRate : std::nullopt;
      if (margin) {
        r.prepare("MarginRate", *margin);
        pivotOn("MarginRate");
      }
      break;
    }
    case 4: pivotOn("OverheadCost"); break;
    case 5: {
      const auto& overhead = piece ? o.overheadPiecesRate : labour ? o.overheadLabourRate : std::nullopt;
      const auto& margin = piece ? o.marginPiecesRate : labour ? o.marginLabourRate : std::nullopt;
      if (overhead && margin) {
        r.prepare("OverheadCost", *overhead);
        r.prepare("MarginRate", *margin);
        pivotOn("OverheadCost");
      }
      break;
    }
    default: break;
  }
  if (pivot == Pivot::Reconcile) overlay(r.updates, reconcileQuotationLineRates(r.working, parameters));
  if (pivot == Pivot::Field) overlay(r.updates, applyQuotationLinePriceChain(r.working, pivotField, parameters));
}

Record recomputeQuotation(const Record& quotation, RuleContext& ctx, TransactionContext& txn, const Value& params) {
  const std::string quotationId = idOf(quotation);
  store::StoreState lines = ctx.getStore(LINES);
  if (quotationId.empty() || !lines) return Value::object();
  const RecomputeQuotationOptions o = parseRecomputeQuotationOptions(params);
  const store::StoreState articles = ctx.getStore("article");
  const bool replaceVat = o.replaceVat && o.vatSourceId && o.vatNewId;
  std::vector<store::ItemUpdate> priced, reposted;
  // Lines marked for deletion are recomputed too: unmarking one brings it back up to date.
  for (const auto& entry : lines.itemsCache()) {
    const Record& line = *entry.record;
    if (refOf(line, "QuotationId") != quotationId) continue;
    const std::string type = text(member(line, "Type"));
    LineRecompute r{line};
    // A VAT is replaced whatever the filters and the article; comment lines carry none.
    if (replaceVat && type != "C" && refOf(line, "VatId") == *o.vatSourceId) r.prepare("VatId", *o.vatNewId);
    if (type != "O" && type != "C" && o.passesFilters(type)) {
      store::RecordPtr article = find(articles, refOf(line, "ArticleId"));
      if (article && !isTrue(member(*article, "FixedPrice")))
        applyArticleOptions(r, *article, type, o, ctx.parameters());
    }
    if (!r.updates.empty()) {
      Record changed = Value::object();
      for (auto it = r.updates.begin(); it != r.updates.end(); ++it)
        if (!store::sameFieldValue(member(line, it.key()), it.value())) changed[it.key()] = it.value();
      if (!changed.empty()) priced.push_back({entry.id, std::move(changed)});
    } else if (!o.hasOption() && type != "C" && !isTrue(member(line, "NoTotal"))) {
      reposted.push_back({entry.id, Record{{"SalePrice", num(member(line, "SalePrice"))}}});
    }
  }
  // The chain's values are consistent already: no line rule runs on them.
  if (!priced.empty())
    engine::requireWritten(lines.updateItemsLocally(priced, &txn, {.skipRules = true}), "the quotation lines' prices");
  if (!reposted.empty())
    engine::requireWritten(lines.updateItemsLocally(reposted, &txn), "the quotation lines' positions");
  return Value::object();
}

}  // namespace

BusinessRule& UCL_DEVIS_017_QuotationRecomputeAllLinesCommand() {
  static BusinessRule rule = makeRule(
      "quotation", {command()}, 0,
      [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        return recomputeQuotation(q, ctx, txn, params);
      },
      "recompute-quotation");
  return rule;
}

}  // namespace vorlane::rules
