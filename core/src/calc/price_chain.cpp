// The price chain: which values an entry re-derives and which it pushes downstream.
#include "vorlane/calc/price_chain.hpp"

#include <algorithm>

#include "vorlane/calc/money.hpp"

namespace vorlane::calc {
namespace {

using Role = std::optional<std::string>;

// An unmapped role matches no field name, so its branch in apply is skipped.
bool isRole(const Role& role, std::string_view field) { return role && *role == field; }

// A mapped role's value: its number, 0 when unmapped, missing or not a number.
double read(const Record& record, const Role& role) {
  if (!role) return 0;
  return numberOf(member(record, *role)).value_or(0.0);
}

// One run of the chain over a record: the values read before the edit and the fields set.
class Chain {
 public:
  // Takes every value once. Later writes go to out_ and leave these members as they were, so a
  // step that needs a freshly derived price must get it as an argument.
  Chain(const Record& record, const PriceChainFieldMap& fields, const PriceChainOptions& options)
      : f_(fields), o_(options), out_(Record::object()) {
    pp_ = read(record, f_.publicPrice);
    sd_ = read(record, f_.supplierDiscount);
    pa_ = read(record, f_.purchasePrice);
    fg_ = read(record, f_.overheadCost);
    pr_ = read(record, f_.costPrice);
    margin_ = read(record, f_.marginRate);
    markup_ = read(record, f_.markUpRate);
    pv_ = read(record, f_.salePrice);
    discount_ = read(record, f_.discount);
    net_ = read(record, f_.netPrice);
    quantity_ = read(record, f_.quantity);
  }

  // The record must already hold the edited value. The first matching branch runs, and the result
  // holds just the derived fields, not the edited one; a field with no role gives an empty record.
  Record apply(std::string_view changed) {
    const std::string_view cur = o_.currencyCode;
    const bool ppSdPa = f_.publicPrice && f_.supplierDiscount && f_.purchasePrice;
    // Needs all three roles, otherwise the purchase price cannot be derived and nothing is pushed.
    // A public price of 100 with a 20 % discount gives a purchase price of 80.
    if ((isRole(f_.publicPrice, changed) || isRole(f_.supplierDiscount, changed)) && ppSdPa) {
      const double pa = applyDiscount(pp_, sd_, cur);
      write(f_.purchasePrice, pa);
      pushCost(pa);
    } else if (isRole(f_.purchasePrice, changed)) {
      // Solves the discount back from the typed price: 150 against a public price of 200 gives 25.
      // A public price of 0 gives 0 rather than a division by zero.
      if (f_.publicPrice && f_.supplierDiscount) write(f_.supplierDiscount, pp_ == 0 ? 0 : round2((1 - pa_ / pp_) * 100));
      pushCost(pa_);
    } else if (isRole(f_.overheadCost, changed)) {
      pushCost(pa_);
    } else if (isRole(f_.costPrice, changed)) {
      // The typed cost stands and the overhead rate gives way: a cost of 120 on a purchase price
      // of 100 makes it 20.
      if (f_.overheadCost && f_.purchasePrice) write(f_.overheadCost, overheadRateFromPrices(pr_, pa_));
      pushSale(pr_, currentMargin());
    } else if (isRole(f_.marginRate, changed)) {
      pushSale(pr_, margin_);
    } else if (isRole(f_.markUpRate, changed)) {
      // A markup of 100 % would need an infinite sale price.
      if (markup_ == 100) return out_;
      // The markup is a share of the sale price, so the cost is divided by what remains: 1000 at
      // 30 % gives 1428.57.
      const double provisional = roundMoney(pr_ / (1 - markup_ / 100), cur);
      const double margin = marginRateFromPrices(provisional, pr_);
      write(f_.marginRate, margin);
      // The sale price is computed again from the rounded margin, so that the two stored fields
      // agree: 1428.57 over 1000 gives a margin of 42.86, hence a sale price of 1428.60. Labour
      // comes in only at this step.
      const double sale = saleFromMargin(pr_, margin, o_.labourCost, cur);
      write(f_.salePrice, sale);
      // Goes straight to the net price, since pushSale would overwrite the markup just typed.
      pushNet(sale);
    } else if (std::find(f_.labourFields.begin(), f_.labourFields.end(), changed) != f_.labourFields.end()) {
      // The labour fields themselves are not read here: their effect comes through labourCost in
      // the options, which must already reflect the edit.
      pushSale(pr_, currentMargin());
    } else if (isRole(f_.salePrice, changed)) {
      // Labour carries no margin, so it is taken out first. With a sale price of 150, labour of 30
      // and a cost of 100, the margin is 20 and the markup 16.67.
      write(f_.marginRate, marginRateFromPrices(pv_ - o_.labourCost, pr_));
      pushMarkup(pv_, pr_);
      pushNet(pv_);
    } else if (isRole(f_.discount, changed)) {
      pushNet(pv_);
    } else if (isRole(f_.netPrice, changed)) {
      // A net price of 150 on a sale price of 200 gives a discount of 25. The amount below uses
      // the typed net price, not one recomputed from this rounded discount.
      write(f_.discount, pv_ == 0 ? 0 : round2((1 - net_ / pv_) * 100));
      if (f_.amount && f_.quantity) write(f_.amount, multiplyQuantity(net_, quantity_, cur));
    } else if (isRole(f_.quantity, changed)) {
      write(f_.amount, multiplyQuantity(f_.netPrice ? net_ : pv_, quantity_, cur));
    }
    return out_;
  }

  // Takes purchase, cost and sale prices as given and derives the rates from them, then the net
  // price and amount from the sale price and discount. Unlike apply, it needs no edited field.
  Record reconcile() {
    const std::string_view cur = o_.currencyCode;
    if (f_.overheadCost && f_.purchasePrice) write(f_.overheadCost, overheadRateFromPrices(pr_, pa_));
    write(f_.marginRate, marginRateFromPrices(pv_ - o_.labourCost, pr_));
    write(f_.markUpRate, markupRateFromPrices(pv_ - o_.labourCost, pr_));
    const double net = f_.netPrice ? applyDiscount(pv_, discount_, cur) : pv_;
    write(f_.netPrice, net);
    if (f_.amount && f_.quantity) write(f_.amount, multiplyQuantity(net, quantity_, cur));
    return out_;
  }

 private:
  // Skipping unmapped roles here lets the steps above write without checking each role first.
  void write(const Role& role, double value) {
    if (role) setMember(out_, *role, Value(value));
  }

  // Without a net price role the discount is ignored and the amount is based on the sale price
  // itself. A sale price of 100, a discount of 10 and a quantity of 3 give 90 and 270.
  void pushNet(double sale) {
    const double net = f_.netPrice ? applyDiscount(sale, discount_, o_.currencyCode) : sale;
    write(f_.netPrice, net);
    if (f_.amount && f_.quantity) write(f_.amount, multiplyQuantity(net, quantity_, o_.currencyCode));
  }

  void pushMarkup(double sale, double cost) {
    write(f_.markUpRate, markupRateFromPrices(sale - o_.labourCost, cost));
  }

  // The margin is used but not written, so it stays constant while the sale price, markup, net
  // price and amount follow the cost.
  void pushSale(double cost, double margin) {
    const double sale = saleFromMargin(cost, margin, o_.labourCost, o_.currencyCode);
    write(f_.salePrice, sale);
    pushMarkup(sale, cost);
    pushNet(sale);
  }

  void pushCost(double purchase) {
    const double cost = applyRateMarkup(purchase, fg_, o_.currencyCode);
    write(f_.costPrice, cost);
    pushSale(cost, currentMargin());
  }

  // Without a margin field the margin is the one the prices implied before the edit, so a
  // new cost moves the sale price at a constant margin.
  double currentMargin() const {
    // The record's cost may be the one just typed, so the implied margin has to come from the
    // previous record. With a cost going from 100 to 120 and a sale price of 150, the margin is 50
    // and the new sale price 180; taken from the new cost it would be 25, and the sale price would
    // stay at 150.
    if (f_.marginRate) return margin_;
    double cost = pr_;
    double sale = pv_;
    if (o_.previous) {
      if (f_.costPrice) {
        // Each price falls back on its own to the record's value when the previous one is not a
        // number.
        if (auto v = numberOf(member(*o_.previous, *f_.costPrice))) cost = *v;
      }
      if (f_.salePrice) {
        if (auto v = numberOf(member(*o_.previous, *f_.salePrice))) sale = *v;
      }
    }
    return marginRateFromPrices(sale - o_.labourCost, cost);
  }

  // Held by reference: the map and options must outlive the chain.
  const PriceChainFieldMap& f_;
  const PriceChainOptions& o_;
  Record out_;
  double pp_, sd_, pa_, fg_, pr_, margin_, markup_, pv_, discount_, net_, quantity_;
};

// Roles not listed stay empty, which is how a map switches off the steps that do not concern it.
PriceChainFieldMap makeMap(std::initializer_list<std::pair<Role PriceChainFieldMap::*, const char*>> roles,
                           std::vector<std::string> labour = {}) {
  PriceChainFieldMap map;
  for (const auto& [role, field] : roles) map.*role = field;
  map.labourFields = std::move(labour);
  return map;
}

using M = PriceChainFieldMap;

}  // namespace

// With no net price, quantity or amount role, this chain ends at the sale price. The map is built
// on first use and lives until the program ends, so references to it stay valid.
const PriceChainFieldMap& articlePriceChainFields() {
  static const M map = makeMap({{&M::publicPrice, "PublicPrice"},
                                {&M::supplierDiscount, "SupplierDiscount"},
                                {&M::purchasePrice, "PurchaseUnitPrice"},
                                {&M::overheadCost, "OverheadCost"},
                                {&M::costPrice, "CostPrice"},
                                {&M::marginRate, "MarginRate"},
                                {&M::salePrice, "SaleUnitPrice"}});
  return map;
}

// No net price role: the amount is the sale price times the quantity.
const PriceChainFieldMap& componentPriceChainFields() {
  static const M map = makeMap({{&M::purchasePrice, "PurchasePrice"},
                                {&M::overheadCost, "OverheadCost"},
                                {&M::costPrice, "CostPrice"},
                                {&M::marginRate, "MarginRate"},
                                {&M::salePrice, "SalePrice"},
                                {&M::quantity, "Quantity"},
                                {&M::amount, "SaleAmount"}});
  return map;
}

const PriceChainFieldMap& quotationLinePriceChainFields() {
  static const M map = makeMap({{&M::purchasePrice, "PurchasePrice"},
                                {&M::overheadCost, "OverheadCost"},
                                {&M::costPrice, "CostPrice"},
                                {&M::marginRate, "MarginRate"},
                                {&M::markUpRate, "MarkUpRate"},
                                {&M::salePrice, "SalePrice"},
                                {&M::discount, "Discount"},
                                {&M::netPrice, "NetPrice"},
                                {&M::quantity, "Quantity"},
                                {&M::amount, "Amount"}},
                               {"HourlyCost", "LabourTime", "LabourMarginRate", "LabourMarkUpRate"});
  return map;
}

// No margin role, so a new cost relies on the margin implied by the previous prices.
const PriceChainFieldMap& quotationCompositeLinePriceChainFields() {
  static const M map = makeMap({{&M::costPrice, "CostPrice"},
                                {&M::salePrice, "SalePrice"},
                                {&M::discount, "Discount"},
                                {&M::netPrice, "NetPrice"},
                                {&M::quantity, "Quantity"},
                                {&M::amount, "Amount"}});
  return map;
}

const PriceChainFieldMap& documentLinePriceChainFields() {
  static const M map = makeMap({{&M::costPrice, "CostPrice"},
                                {&M::salePrice, "UnitSalePrice"},
                                {&M::discount, "Discount"},
                                {&M::netPrice, "UnitNetPrice"},
                                {&M::quantity, "Quantity"},
                                {&M::amount, "TotalAmount"}});
  return map;
}

// Names must match exactly; an unknown one gives null, which callers have to check for.
const PriceChainFieldMap* priceChainFieldMapByName(std::string_view ruleName) {
  if (ruleName == "UCL_ARTICLE_007_ArticlePriceChain") return &articlePriceChainFields();
  if (ruleName == "UCL_ARTICLE_002_ComposantPriceCalculation") return &componentPriceChainFields();
  if (ruleName == "UCL_DEVIS_052_QuotationLinePriceChain") return &quotationLinePriceChainFields();
  if (ruleName == "UCL_DEVIS_052_QuotationLinePriceChain:composite") return &quotationCompositeLinePriceChainFields();
  if (ruleName == "UCL_APPOINTMENT_024_AppointmentLinePriceChain" || ruleName == "UCL_FACTURE_017_InvoiceLinePriceChain" ||
      ruleName == "UCL_BL_014_DeliveryNoteLinePriceChain")
    return &documentLinePriceChainFields();
  return nullptr;
}

Record applyPriceChain(const Record& record, std::string_view changedField, const PriceChainFieldMap& fields,
                       const PriceChainOptions& options) {
  return Chain(record, fields, options).apply(changedField);
}

Record reconcilePriceChainRates(const Record& record, const PriceChainFieldMap& fields,
                                const PriceChainOptions& options) {
  return Chain(record, fields, options).reconcile();
}

// The order is fixed, from public to sale price, and unmapped roles are left out. Net price and
// amount are not included.
std::vector<std::string> priceChainPriceFields(const PriceChainFieldMap& fields) {
  std::vector<std::string> names;
  for (const Role* role : {&fields.publicPrice, &fields.purchasePrice, &fields.costPrice, &fields.salePrice})
    if (*role) names.push_back(**role);
  return names;
}

// Relative to the cost, where markupRateFromPrices is relative to the sale price: 125 over 100 is
// 25 here and 20 there. Callers remove labour from the sale price beforehand.
double marginRateFromPrices(double sale, double cost) {
  if (cost == 0) return 0;
  return backCalcRate(sale, cost).value_or(0.0);
}

double overheadRateFromPrices(double cost, double purchase) {
  if (purchase == 0) return 0;
  return backCalcRate(cost, purchase).value_or(0.0);
}

double markupRateFromPrices(double sale, double cost) {
  if (sale == 0) return 0;
  return round2(100 * (sale - cost) / sale);
}

// The margin applies to the cost alone and labour is added as it is: 100 at 20 % with labour of 30
// gives 150. Rounding happens once, on the total.
double saleFromMargin(double cost, double margin, double labourCost, std::string_view currency) {
  return roundMoney(labourCost + cost * (1 + margin / 100), currency);
}

}  // namespace vorlane::calc
