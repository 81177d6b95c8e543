// A movement's derived fields: price, supplier and designation from the article, analytic
// code from the client, construction site from the quotation, client from the construction
// site (and the reset of a construction site another client pays for), vehicle from the
// technician, depot from the agency, reservation from the movement type, and the amount.
#include <string>

#include "stock_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules {
namespace {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using stock::find;
using stock::makeRule;
using stock::num;
using stock::orNull;
using stock::refOf;
using stock::refOrNull;

// The client of the movement's client-at-site; empty when there is none or it is not loaded.
std::string movementClientId(const Record& movement, const RuleContext& ctx) {
  store::RecordPtr sc = find(ctx.getStore("siteClient"), refOf(movement, "SiteClientId"));
  return sc ? refOf(*sc, "ClientId") : std::string();
}

// A rule that reads the record its trigger field references and maps it to the movement's
// new values.
template <typename Fn>
BusinessRule lookupRule(const char* trigger, const char* endpoint, Fn fn) {
  return makeRule("movement", {trigger}, 1,
                  [trigger, endpoint, fn](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&,
                                          const Value&) -> Record {
                    store::RecordPtr found = find(ctx.getStore(endpoint), refOf(r, trigger));
                    if (!found) return Value::object();
                    return fn(*found, ctx);
                  });
}

}  // namespace

BusinessRule& UCL_MOUVEMENT_002_ApplyArticleInfo() {
  static BusinessRule rule = lookupRule("ArticleId", "article", [](const Record& a, RuleContext&) -> Record {
    return Record{{"Price", num(member(a, "PurchaseUnitPrice"))},
                  {"ArticleSupplierId", refOrNull(member(a, "ArticleSupplierId"))},
                  {"Designation", refOrNull(member(a, "Label"))}};
  });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_004_ApplyClientAnalytic() {
  static BusinessRule rule = lookupRule("SiteClientId", "siteClient", [](const Record& sc, RuleContext& ctx) -> Record {
    store::RecordPtr client = find(ctx.getStore("client"), refOf(sc, "ClientId"));
    if (!client) return Value::object();
    return Record{{"AnalyticId", orNull(member(*client, "AnalyticId"))}};
  });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_005_ApplyQuotationConstructionSite() {
  static BusinessRule rule = lookupRule("QuotationId", "quotation", [](const Record& q, RuleContext&) -> Record {
    if (refOf(q, "ConstructionSiteId").empty()) return Value::object();
    return Record{{"ConstructionSiteId", member(q, "ConstructionSiteId")}};
  });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_006_ApplyTechnicianVehicle() {
  static BusinessRule rule = lookupRule("TechnicianId", "technician", [](const Record& t, RuleContext&) -> Record {
    return Record{{"VehicleId", orNull(member(t, "VehicleId"))}};
  });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_007_ApplyConstructionSiteClient() {
  static BusinessRule rule =
      lookupRule("ConstructionSiteId", "constructionSite", [](const Record& site, RuleContext& ctx) -> Record {
        const std::string payer = refOf(site, "PayingClientId");
        if (payer.empty()) return Record{{"SiteClientId", nullptr}};
        auto primary = resolvePrimarySiteClient(payer, ctx);
        if (!primary) return Value::object();
        return Record{{"SiteClientId", member(*primary, "Id")}};
      });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_010_ApplyAgencyDepot() {
  static BusinessRule rule = lookupRule("AgencyId", "agency", [](const Record& agency, RuleContext&) -> Record {
    return Record{{"DepotId", orNull(member(agency, "DepotId"))}};
  });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_011_ApplyMovementTypeReservation() {
  static BusinessRule rule =
      makeRule("movement", {"MovementTypeId"}, 1,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 store::RecordPtr type = find(ctx.getStore("movementType"), refOf(r, "MovementTypeId"));
                 return Record{{"Reserved", type && stock::isTrue(member(*type, "Reserved"))}};
               });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_008_ResetConstructionSiteOnClientMismatch() {
  static BusinessRule rule =
      makeRule("movement", {"SiteClientId"}, 2,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 store::RecordPtr site = find(ctx.getStore("constructionSite"), refOf(r, "ConstructionSiteId"));
                 if (!site) return Value::object();
                 if (refOf(*site, "PayingClientId") == movementClientId(r, ctx)) return Value::object();
                 return Record{{"ConstructionSiteId", nullptr}};
               });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_009_AmountCalculation() {
  static BusinessRule rule =
      makeRule("movement", {"Quantity", "Price"}, 2,
               [](const Record& r, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
                 return Record{{"Amount", calc::roundMoney(num(member(r, "Price")) * num(member(r, "Quantity")))}};
               });
  return rule;
}

}  // namespace vorlane::rules
