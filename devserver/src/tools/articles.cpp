// The article tools: composite and bulk prices, stock on order, stock resets, deletions.
#include <cmath>
#include <map>
#include <set>

#include "tools/families.hpp"
#include "tools/tool_kit.hpp"

namespace vorlane::devserver::tools::article_tools {
namespace {

int digitsOf(ToolRun& run) {
  const double digits = run.number("roundingDigits", 2);
  if (digits < 0 || digits > 6 || digits != std::floor(digits))
    throw ParameterError{"roundingDigits", "Paramètre invalide : roundingDigits va de 0 à 6"};
  return static_cast<int>(digits);
}

// The prices with tax of a sale price, at the three rates the article holds.
Value withTaxes(double sale) {
  return Value{{"UnitPriceIncludingTax55", roundTo(sale * 1.055, 2)}, {"UnitPriceIncludingTax10", roundTo(sale * 1.10, 2)},
               {"UnitPriceIncludingTax20", roundTo(sale * 1.20, 2)}};
}

// Each composite ("O") with components takes as sale price the sum of its components' sale
// amounts. With refreshComponents, each component line first takes its article's catalogue
// sale price (amount = price × quantity); a component whose article has no purchase price is
// not recomputed (ignored). A composite inside a composite counts with its current price:
// nothing cascades.
Value compositeArticlePricesRefresh(ToolRun& run) {
  const bool refresh = run.flag("refreshComponents", false);
  run.touch("article");
  run.touch("componentArticle");
  for (const Value& a : run.rows("article", "\"Type\" = 'O'")) {
    const std::vector<Value> lines = run.rows("componentArticle", "\"MainArticleId\" = ?", {str(a, "Id")});
    if (lines.empty()) {
      run.ignore("article");
      continue;
    }
    double total = 0;
    for (const Value& l : lines) {
      double amount = num(l, "SaleAmount");
      const double qty = l.contains("Quantity") && l["Quantity"].is_number() ? num(l, "Quantity") : 1;
      if (refresh) {
        auto component = run.get("article", str(l, "ComponentId"));
        if (!component || num(*component, "PurchaseUnitPrice") == 0) {
          run.ignore("componentArticle");
        } else {
          const double price = num(*component, "SaleUnitPrice");
          amount = roundTo(price * qty, 2);
          run.update("componentArticle", l, Value{{"SalePrice", price}, {"SaleAmount", amount}});
        }
      }
      total += amount;
    }
    Value fields = withTaxes(roundTo(total, 2));
    fields["SaleUnitPrice"] = roundTo(total, 2);
    run.update("article", a, fields);
  }
  return run.report();
}

// The filtered articles (reference range when both bounds are given, family, sub-family,
// supplier, purchase and sale price ranges; a range with one bound alone selects nothing,
// as the form warns) get their purchase price raised by its percentage (and dated today on
// request), their cost price rebuilt as the purchase price plus the overhead rate, their sale
// price raised by its percentage or, on request, rebuilt from the cost price and the margin
// rate, and the three prices with tax from the sale price; all rounded to the digits given.
Value articlePricesBulkUpdate(ToolRun& run) {
  const auto refFrom = run.text("referenceFrom"), refTo = run.text("referenceTo");
  const auto family = run.id("articleFamilyId", "articleFamily");
  const auto subFamily = run.id("articleSubFamilyId", "articleSubFamily");
  const auto supplier = run.id("articleSupplierId", "articleSupplier");
  const auto buyFrom = run.number("purchasePriceFrom"), buyTo = run.number("purchasePriceTo");
  const auto sellFrom = run.number("salePriceFrom"), sellTo = run.number("salePriceTo");
  const double buyPercent = run.number("purchasePricePercent", 0), sellPercent = run.number("salePricePercent", 0);
  const int digits = digitsOf(run);
  const bool dated = run.flag("updatePurchasePriceDate", false);
  const bool fromMargin = run.flag("updateSalePriceFromMarginRate", false);
  run.touch("article");
  if (refFrom.has_value() != refTo.has_value() || buyFrom.has_value() != buyTo.has_value() || sellFrom.has_value() != sellTo.has_value())
    return run.report();
  std::string where = "1";
  std::vector<DbValue> binds;
  auto add = [&](const std::string& sql, DbValue v) {
    where += " AND " + sql;
    binds.push_back(std::move(v));
  };
  if (refFrom) {
    add("\"Reference\" >= ?", *refFrom);
    add("\"Reference\" <= ?", *refTo);
  }
  if (family) add("\"ArticleFamilyId\" = ?", *family);
  if (subFamily) add("\"ArticleSubFamilyId\" = ?", *subFamily);
  if (supplier) add("\"ArticleSupplierId\" = ?", *supplier);
  if (buyFrom) {
    add("COALESCE(\"PurchaseUnitPrice\", 0) >= ?", *buyFrom);
    add("COALESCE(\"PurchaseUnitPrice\", 0) <= ?", *buyTo);
  }
  if (sellFrom) {
    add("COALESCE(\"SaleUnitPrice\", 0) >= ?", *sellFrom);
    add("COALESCE(\"SaleUnitPrice\", 0) <= ?", *sellTo);
  }
  for (const Value& a : run.rows("article", where, binds)) {
    const double purchase = roundTo(num(a, "PurchaseUnitPrice") * (1 + buyPercent / 100), digits);
    const double cost = roundTo(purchase * (1 + num(a, "OverheadCost") / 100), digits);
    const double sale = fromMargin ? roundTo(cost * (1 + num(a, "MarginRate") / 100), digits)
                                   : roundTo(num(a, "SaleUnitPrice") * (1 + sellPercent / 100), digits);
    Value fields = withTaxes(sale);
    fields["PurchaseUnitPrice"] = purchase;
    fields["CostPrice"] = cost;
    fields["SaleUnitPrice"] = sale;
    if (dated && std::fabs(purchase - num(a, "PurchaseUnitPrice")) > 1e-9) fields["PurchasePriceDate"] = today();
    run.update("article", a, fields);
  }
  return run.report();
}

// On order: for each article, what remains to be received (quantity less delivered) on its
// purchases not cleared whose order is not closed, overall and per depot of the purchase; an
// article or depot line without such purchase falls to zero.
Value articleInOrderStockRecompute(ToolRun& run) {
  std::map<std::string, double> overall;
  std::map<std::pair<std::string, std::string>, double> perDepot;
  {
    auto st = run.db().prepare(
        "SELECT p.\"ArticleId\", COALESCE(p.\"DepotId\", ''), MAX(COALESCE(p.\"Amount\", 0) - COALESCE(p.\"Delivered\", 0), 0) FROM \"e_purchase\" p"
        " LEFT JOIN \"e_supplierOrder\" o ON o.\"Id\" = p.\"SupplierOrderId\""
        " WHERE p.\"ArticleId\" IS NOT NULL AND (p.\"Cleared\" IS NULL OR p.\"Cleared\" = 0) AND (o.\"Closed\" IS NULL OR o.\"Closed\" = 0)");
    while (st->step()) {
      overall[st->getText(0)] += st->getDouble(2);
      if (!st->getText(1).empty()) perDepot[{st->getText(0), st->getText(1)}] += st->getDouble(2);
    }
  }
  run.touch("article");
  run.touch("articleDepot");
  for (const Value& a : run.rows("article")) {
    auto it = overall.find(str(a, "Id"));
    run.update("article", a, Value{{"InOrder", it == overall.end() ? 0.0 : it->second}});
  }
  for (const Value& d : run.rows("articleDepot")) {
    auto it = perDepot.find({str(d, "ArticleId"), str(d, "DepotId")});
    run.update("articleDepot", d, Value{{"InOrder", it == perDepot.end() ? 0.0 : it->second}});
  }
  return run.report();
}

void totalAvailable(ToolRun& run, const std::set<std::string>& articles) {
  for (const auto& id : articles) {
    auto a = run.get("article", id);
    if (!a) continue;
    auto st = run.db().prepare("SELECT COALESCE(SUM(\"Available\"), 0) FROM \"e_articleDepot\" WHERE \"ArticleId\" = ?");
    st->bind(1, id);
    st->step();
    run.update("article", *a, Value{{"Available", st->getDouble(0)}});
  }
}

// Every article line of the depot goes to zero available; the articles of the depot then
// hold as available the sum over their depots.
Value depotAvailableStockReset(ToolRun& run) {
  const std::string depot = *run.id("depotId", "depot", true);
  run.touch("articleDepot");
  run.touch("article");
  std::set<std::string> articles;
  for (const Value& d : run.rows("articleDepot", "\"DepotId\" = ?", {depot})) {
    run.update("articleDepot", d, Value{{"Available", 0}});
    articles.insert(str(d, "ArticleId"));
  }
  totalAvailable(run, articles);
  return run.report();
}

// The stock lines of the vehicle (of every vehicle when none is given) go to zero
// available; a line without minimum quantity is deleted; each article of those lines then
// holds as available in vehicles the sum of its remaining vehicle lines.
Value vehicleStockReset(ToolRun& run) {
  const auto vehicle = run.id("vehicleId", "vehicle");
  run.touch("vehicleStock");
  run.touch("article");
  std::set<std::string> articles;
  for (const Value& s : vehicle ? run.rows("vehicleStock", "\"VehicleId\" = ?", {*vehicle}) : run.rows("vehicleStock")) {
    articles.insert(str(s, "ArticleId"));
    if (num(s, "Minimum") == 0)
      run.remove("vehicleStock", str(s, "Id"));
    else
      run.update("vehicleStock", s, Value{{"Available", 0}});
  }
  for (const auto& id : articles) {
    auto a = run.get("article", id);
    if (!a) continue;
    auto st = run.db().prepare("SELECT COALESCE(SUM(\"Available\"), 0) FROM \"e_vehicleStock\" WHERE \"ArticleId\" = ?");
    st->bind(1, id);
    st->step();
    run.update("article", *a, Value{{"AvailableInVehicle", st->getDouble(0)}});
  }
  return run.report();
}

// Where an article may appear on a document, with the document's date.
struct Use {
  const char* table;
  const char* dated;  // SQL of the line's date, through its document
};
const Use kUses[] = {
    {"e_quotationLine", "(SELECT q.\"Date\" FROM \"e_quotation\" q WHERE q.\"Id\" = x.\"QuotationId\")"},
    {"e_invoiceLine", "(SELECT i.\"Date\" FROM \"e_invoice\" i WHERE i.\"Id\" = x.\"InvoiceId\")"},
    {"e_deliveryNoteLine", "(SELECT n.\"Date\" FROM \"e_deliveryNote\" n WHERE n.\"Id\" = x.\"DeliveryNoteId\")"},
    {"e_appointmentLine", "(SELECT a.\"StartDatetime\" FROM \"e_appointment\" a WHERE a.\"Id\" = x.\"AppointmentId\")"},
    {"e_movement", "x.\"Date\""},
    {"e_purchase", "x.\"Date\""},
};

// Whether a record other than its tariffs, supplier references and stock lines names the
// article: the store would refuse its deletion.
bool namedElsewhere(ToolRun& run, const std::string& id) {
  static const std::set<std::string> kGoWithIt = {"articleTariff", "supplierArticle", "articleDepot", "vehicleStock"};
  for (const auto& other : catalog().entities()) {
    if (kGoWithIt.count(other.registryName)) continue;
    for (const auto& c : other.columns) {
      if (c.target != "Article" || (other.registryName == "article" && c.name == "Id")) continue;
      auto st = run.db().prepare("SELECT 1 FROM " + quoteIdent(other.table) + " WHERE " + quoteIdent(c.name) + " = ? LIMIT 1");
      st->bind(1, id);
      if (st->step()) return true;
    }
  }
  return false;
}

// Articles deleted for good by the criteria ticked, combined: unused parts (type "P" on no
// document dated after the day given — on none at all without a day — and in no composite
// nor collective contract), with a purchase price dated before the day given, of the supplier
// given. The supplier criterion alone checks no use. Each deleted article takes its tariffs,
// supplier references and stock lines with it; one still named by another record (a document
// line, a movement) cannot go and is counted as ignored. No criterion ticked deletes nothing.
Value unusedArticlesDeletion(ToolRun& run) {
  const bool unused = run.flag("unused", false);
  const auto since = run.date("unusedSince");
  const bool byPrice = run.flag("purchasePriceFilter", false);
  const auto before = run.date("purchasePriceBefore", byPrice);
  const bool bySupplier = run.flag("fromSupplier", false);
  const auto supplier = run.id("articleSupplierId", "articleSupplier", bySupplier);
  run.touch("article");
  if (!unused && !byPrice && !bySupplier) {
    run.warn("Aucun critère coché : aucun article n'est supprimé.");
    return run.report();
  }
  std::string where = "1";
  std::vector<DbValue> binds;
  if (unused) {
    where += " AND \"Type\" = 'P'";
    for (const Use& u : kUses) {
      where += std::string(" AND NOT EXISTS (SELECT 1 FROM \"") + u.table + "\" x WHERE x.\"ArticleId\" = \"e_article\".\"Id\"";
      if (since) {
        where += std::string(" AND substr(") + u.dated + ", 1, 10) > ?";
        binds.emplace_back(*since);
      }
      where += ")";
    }
    where += " AND NOT EXISTS (SELECT 1 FROM \"e_componentArticle\" c WHERE c.\"ComponentId\" = \"e_article\".\"Id\" OR c.\"MainArticleId\" = \"e_article\".\"Id\")";
    where += " AND NOT EXISTS (SELECT 1 FROM \"e_collectiveContractArticle\" k WHERE k.\"ArticleId\" = \"e_article\".\"Id\")";
  }
  if (byPrice) {
    where += " AND \"PurchasePriceDate\" IS NOT NULL AND substr(\"PurchasePriceDate\", 1, 10) < ?";
    binds.emplace_back(*before);
  }
  if (bySupplier) {
    where += " AND \"ArticleSupplierId\" = ?";
    binds.emplace_back(*supplier);
  }
  run.touch("articleTariff");
  run.touch("supplierArticle");
  for (const Value& a : run.rows("article", where, binds)) {
    const std::string id = str(a, "Id");
    if (namedElsewhere(run, id)) {
      run.ignore("article");
      continue;
    }
    for (const char* entity : {"articleTariff", "supplierArticle", "articleDepot", "vehicleStock"})
      for (const Value& r : run.rows(entity, "\"ArticleId\" = ?", {id})) run.remove(entity, str(r, "Id"));
    run.remove("article", id);
  }
  return run.report();
}

}  // namespace

const std::vector<ToolEntry>& entries() {
  static const std::vector<ToolEntry> kEntries = {
      {"compositeArticlePricesRefresh", compositeArticlePricesRefresh},
      {"articlePricesBulkUpdate", articlePricesBulkUpdate},
      {"articleInOrderStockRecompute", articleInOrderStockRecompute},
      {"depotAvailableStockReset", depotAvailableStockReset},
      {"vehicleStockReset", vehicleStockReset},
      {"unusedArticlesDeletion", unusedArticlesDeletion},
  };
  return kEntries;
}

}  // namespace vorlane::devserver::tools::article_tools
