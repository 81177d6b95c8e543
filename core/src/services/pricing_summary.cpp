/*
 * Turns document lines into purchase, cost and sale totals, with commission and labour minutes.
 * The summaries all price a line through addLineToSummary: summarizeLines runs it over a flat
 * list, and buildPricingSummaryTree runs it over the ParentId hierarchy, merging child aggregates
 * upward. computeLinesPricingSummary first narrows the lines to the quotations of one site, then
 * sums them flat. marginFromPrices stands apart and works out a cost directly from the lines to
 * compare it with a given sale amount.
 */
#include "vorlane/services/pricing_summary.hpp"

#include <algorithm>
#include <map>

#include "vorlane/calc/money.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/dates/dates.hpp"

namespace vorlane::services {
namespace {

double numberOr0(const Record& line, std::string_view field) {
  return calc::amountOf(member(line, field)).value_or(0);
}

bool isType(const Record& line, std::string_view type) {
  const auto t = textOf(member(line, "Type"));
  return t && *t == type;
}

bool isTrue(const Value& v) { return v.is_boolean() && v.get<bool>(); }

void add(PriceTriple& into, const PriceTriple& from) {
  into.pa += from.pa;
  into.pr += from.pr;
  into.pv += from.pv;
}

Value idOrNull(const Value& v) { return isMissing(v) ? Value(nullptr) : v; }

}  // namespace

double marginAmount(const PriceTriple& t) { return t.pv - t.pr; }
// A zero base gives 0 rather than a division by zero. With pr 80 and pv 100 the margin of 20 is 25
// percent on cost here, and 20 percent in marginRateOnSale.
double marginRateOnCost(const PriceTriple& t) { return t.pr == 0 ? 0 : (t.pv - t.pr) * 100 / t.pr; }
double marginRateOnSale(const PriceTriple& t) { return t.pv == 0 ? 0 : (t.pv - t.pr) * 100 / t.pv; }
double overheadRate(const PriceTriple& t) { return t.pa == 0 ? 0 : (t.pr - t.pa) * 100 / t.pa; }

// Purchase and cost prices are per unit and get multiplied by the quantity, whereas the sale side
// is the line's Amount taken as it stands.
void addLineToSummary(PricingSummary& s, const Record& line, LabourPricingMode mode) {
  if (isType(line, "C") || isTrue(member(line, "NoTotal"))) return;
  const double q = numberOr0(line, "Quantity");
  const double pa = calc::multiplyQuantity(numberOr0(line, "PurchasePrice"), q);
  const double pr = calc::multiplyQuantity(numberOr0(line, "CostPrice"), q);
  const double amount = numberOr0(line, "Amount");
  const auto time = textOf(member(line, "LabourTime"));
  const double minutes = time ? static_cast<double>(dates::timeToMinutes(*time)) : 0;
  const double hours = minutes / 60;
  const double labourCost = hours > 0 ? hours * numberOr0(line, "HourlyCost") : 0;
  const double labourSale = hours > 0 ? computeLabourSalePrice(line, mode) : 0;

  if (isType(line, "P")) {
    s.pieces.pa += pa;
    s.pieces.pr += pr;
    // For a piece, Amount includes the labour, so that share moves to the labour bucket: an amount
    // of 150 with 40 of labour sale gives 110 to pieces and 40 to labour.
    s.pieces.pv += calc::roundMoney(amount - labourSale);
    // The labour of a piece is priced once for the line, not per unit.
    s.labour.pr += labourCost;
    s.labour.pv += labourSale;
  } else if (isType(line, "D")) {
    add(s.travel, {pa, pr, amount});
  } else if (isType(line, "M")) {
    add(s.labour, {pa, pr, amount});
  }
  // Lines of other types reach only the total, so the three buckets need not add up to it.
  s.total.pa += pa;
  s.total.pr += pr + labourCost;
  s.total.pv += amount;
  // Commission is a percentage of the amount, rounded line by line: 5 on an amount of 200 adds 10.
  s.commission += calc::roundMoney(numberOr0(line, "Commission") * amount / 100);
  // Minutes do scale with the quantity, unlike the labour price: 90 minutes at quantity 2 add 180.
  s.totalMinutes += calc::jsRound(minutes * q);
}

PricingSummary summarizeLines(const std::vector<Value>& lines, LabourPricingMode mode) {
  PricingSummary s;
  for (const Value& line : lines) addLineToSummary(s, line, mode);
  return s;
}

void applyCompositeDiscount(PricingSummary& s, const Value& discount) {
  const calc::Amount rate = calc::amountOf(discount);
  // Only sale prices are discounted. Costs, minutes and commission keep their values, so a
  // positive discount comes straight out of the margin.
  for (PriceTriple* t : {&s.pieces, &s.labour, &s.travel, &s.total}) t->pv = calc::applyDiscount(t->pv, rate);
}

void mergeSummary(PricingSummary& into, const PricingSummary& from) {
  add(into.pieces, from.pieces);
  add(into.labour, from.labour);
  add(into.travel, from.travel);
  add(into.total, from.total);
  into.totalMinutes += from.totalMinutes;
  into.commission += from.commission;
}

namespace {

// Children by the JSON text of their ParentId ("null" at the top level), each group in
// document order.
class LineTree {
 public:
  // The groups hold pointers into lines, so that vector must outlive the tree and stay unchanged
  // meanwhile.
  explicit LineTree(const std::vector<Value>& lines) {
    // JSON text keeps types apart: the number 1 and the text "1" give different keys, and a
    // ParentId holding the text "null" does not land at the top level.
    for (const Value& line : lines) groups_[toJsonText(idOrNull(member(line, "ParentId")))].push_back(&line);
    for (auto& [key, group] : groups_)
      std::stable_sort(group.begin(), group.end(),
                       [](const Value* a, const Value* b) { return calc::byPosition(*a, *b) < 0; });
  }
  const std::vector<const Value*>* childrenOf(const Value& id) const {
    // Without this test a line with no Id could find the "null" group and take the top-level lines
    // for its children.
    if (isMissing(id)) return nullptr;
    auto it = groups_.find(toJsonText(id));
    return it == groups_.end() || it->second.empty() ? nullptr : &it->second;
  }
  const std::vector<const Value*>& topLevel() const {
    // Static because a reference to it is returned.
    static const std::vector<const Value*> none;
    auto it = groups_.find("null");
    return it == groups_.end() ? none : it->second;
  }

 private:
  std::map<std::string, std::vector<const Value*>> groups_;
};

// groupOf and aggregateOf call each other down the tree: groupOf treats one line's children as a
// unit, aggregateOf adds them up. Groups are listed on the way back up, so a nested group comes
// before the one that contains it.
struct TreeBuilder {
  const LineTree& tree;
  LabourPricingMode mode;
  std::vector<PricingGroup>& groups;
  // Guards against ParentId loops, which would otherwise recurse without end.
  std::vector<std::string> path;

  PricingSummary aggregateOf(const std::vector<const Value*>& children) {
    PricingSummary aggregate;
    for (const Value* line : children) {
      // A NoTotal line takes its whole subtree with it: the groups below are neither summed nor
      // listed.
      if (isTrue(member(*line, "NoTotal"))) continue;
      const bool composite = isType(*line, "O");
      if (tree.childrenOf(member(*line, "Id"))) {
        PricingSummary nested = groupOf(*line);
        mergeSummary(aggregate, nested);
      }
      // A composite adds no amounts of its own here; its value comes from its children, already
      // discounted by groupOf.
      if (!composite) addLineToSummary(aggregate, *line, mode);
    }
    return aggregate;
  }

  // The aggregate of a line's children: listed as a group, or discounted for a composite.
  PricingSummary groupOf(const Value& line) {
    const Value& id = member(line, "Id");
    const std::string key = toJsonText(id);
    PricingSummary aggregate;
    // An Id already on the path gives an empty aggregate, so a loop stops at its second visit.
    if (std::find(path.begin(), path.end(), key) != path.end()) return aggregate;
    // The path holds just the ancestors of the current line, so push and pop must stay paired. A
    // key left behind would make a later line with the same Id come out empty.
    path.push_back(key);
    aggregate = aggregateOf(*tree.childrenOf(id));
    path.pop_back();
    if (isType(line, "O"))
      applyCompositeDiscount(aggregate, member(line, "Discount"));
    else
      groups.push_back({id, idOrNull(member(line, "Label")), aggregate});
    return aggregate;
  }
};

}  // namespace

PricingSummaryTree buildPricingSummaryTree(const std::vector<Value>& lines, LabourPricingMode mode) {
  PricingSummaryTree out;
  const LineTree tree(lines);
  // Takes the front place before the builder appends to the same vector; its aggregate is filled
  // in once the loop has ended.
  out.groups.push_back({Value(OUT_OF_GROUP_KEY), Value(nullptr), {}});
  PricingSummary outOfGroup;
  TreeBuilder builder{tree, mode, out.groups, {}};
  for (const Value* line : tree.topLevel()) {
    if (!tree.childrenOf(member(*line, "Id"))) {
      addLineToSummary(outOfGroup, *line, mode);
      continue;
    }
    // A top-level composite with children gets no group entry of its own, yet its discounted
    // aggregate still enters the total.
    mergeSummary(out.total, builder.groupOf(*line));
  }
  out.groups.front().aggregate = outOfGroup;
  mergeSummary(out.total, outOfGroup);
  return out;
}

LinesPricingSummary computeLinesPricingSummary(const Value& constructionSiteId, const std::vector<Value>& quotations,
                                               const std::vector<Value>& quotationLines) {
  LinesPricingSummary out;
  // No site: the quotations that have none are not one site's.
  if (isMissing(constructionSiteId)) return out;
  std::vector<const Value*> quotationIds;
  for (const Value& q : quotations)
    if (strictEquals(member(q, "ConstructionSiteId"), constructionSiteId) && !isMissing(member(q, "Id")))
      quotationIds.push_back(&member(q, "Id"));
  std::vector<Value> lines;
  for (const Value& line : quotationLines) {
    // A composite is left out, and the flat sum takes the lines beneath it one by one.
    if (isType(line, "O")) continue;
    const Value& quotationId = member(line, "QuotationId");
    if (std::any_of(quotationIds.begin(), quotationIds.end(),
                    [&](const Value* id) { return strictEquals(*id, quotationId); }))
      lines.push_back(line);
  }
  if (lines.empty()) return out;
  out.summary = summarizeLines(lines, LabourPricingMode::Margin);
  out.labourTime = dates::minutesToTime(out.summary.totalMinutes);
  return out;
}

DocumentMargin marginFromPrices(const std::vector<Value>& lines, double saleAmount, const MarginOptions& options) {
  std::vector<calc::Amount> costs;
  for (const Value& line : lines)
    costs.push_back(calc::roundMoney(numberOr0(line, "CostPrice") * numberOr0(line, "Quantity")));
  double cost = calc::sumMoney(costs);
  if (options.labourIncludedInSalePrice) {
    // Starts from the cost already summed, so that the labour is added on top of it.
    std::vector<calc::Amount> withLabour{cost};
    for (const Value& line : lines)
      withLabour.push_back(calc::roundMoney(numberOr0(line, "LabourCostPrice") * numberOr0(line, "Quantity")));
    cost = calc::sumMoney(withLabour);
  }
  DocumentMargin out;
  out.margin = saleAmount - cost;
  // A sale of 200 with a cost of 150 has a margin of 50, which is 25 percent on sale and 33.33
  // percent on cost.
  if (options.marginOnSale)
    out.marginPercent = saleAmount == 0 ? 0 : calc::round2(100 * out.margin / saleAmount);
  else
    out.marginPercent = cost == 0 ? 0 : calc::round2(100 * out.margin / cost);
  return out;
}

Value toValue(const PriceTriple& t) { return Value{{"pa", t.pa}, {"pr", t.pr}, {"pv", t.pv}}; }

Value toValue(const PricingSummary& s) {
  return Value{{"pieces", toValue(s.pieces)},     {"labour", toValue(s.labour)},
               {"travel", toValue(s.travel)},     {"total", toValue(s.total)},
               {"totalMinutes", s.totalMinutes}, {"commission", s.commission}};
}

Value toValue(const PricingSummaryTree& tree) {
  Value groups = Value::array();
  for (const PricingGroup& g : tree.groups)
    groups.push_back(Value{{"key", g.key}, {"label", g.label}, {"aggregate", toValue(g.aggregate)}});
  return Value{{"groups", std::move(groups)}, {"total", toValue(tree.total)}};
}

}  // namespace vorlane::services
