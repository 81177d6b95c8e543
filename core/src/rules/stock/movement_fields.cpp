// A movement's derived fields: price, supplier and designation from the article, analytic
// code from the client, construction site from the quotation, client from the construction
// site (and the reset of a construction site another client pays for), vehicle from the
// technician, depot from the agency, reservation from the movement type, and the amount.
#include <string>

#include "stock_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules {

using namespace stock;

// Overwrites all three fields from the chosen article, so a supplier or label missing there
// replaces what the movement had with null.
BusinessRule& UCL_MOUVEMENT_002_ApplyArticleInfo() {
  static BusinessRule rule = lookupRule("movement", "ArticleId", "article", [](const Record& a, RuleContext&) -> Record {
    return Record{{"Price", num(member(a, "PurchaseUnitPrice"))},
                  {"ArticleSupplierId", refOrNull(member(a, "ArticleSupplierId"))},
                  {"Designation", refOrNull(member(a, "Label"))}};
  });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_004_ApplyClientAnalytic() {
  // Two steps are needed, since the movement points to a site client and the analytic code is on
  // the client behind it. If that client is not found, the code already on the movement stays.
  static BusinessRule rule = lookupRule("movement", "SiteClientId", "siteClient", [](const Record& sc, RuleContext& ctx) -> Record {
    store::RecordPtr client = find(ctx.getStore("client"), refOf(sc, "ClientId"));
    if (!client) return Value::object();
    return clientAnalytic(*client);
  });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_005_ApplyQuotationConstructionSite() {
  static BusinessRule rule = lookupRule("movement", "QuotationId", "quotation", [](const Record& q, RuleContext&) -> Record {
    // A quotation without a construction site leaves the movement's own site in place.
    if (refOf(q, "ConstructionSiteId").empty()) return Value::object();
    return Record{{"ConstructionSiteId", member(q, "ConstructionSiteId")}};
  });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_006_ApplyTechnicianVehicle() {
  static BusinessRule rule = lookupRule("movement", "TechnicianId", "technician", [](const Record& t, RuleContext&) -> Record {
    // Unlike the quotation's site above, an empty value is carried over: a technician without a
    // vehicle clears the movement's vehicle.
    return Record{{"VehicleId", orNull(member(t, "VehicleId"))}};
  });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_007_ApplyConstructionSiteClient() {
  static BusinessRule rule =
      lookupRule("movement", "ConstructionSiteId", "constructionSite", [](const Record& site, RuleContext& ctx) -> Record {
        const std::string payer = refOf(site, "PayingClientId");
        // A site with no paying client clears the movement's client; purchases and supplier orders
        // keep theirs in the same case.
        if (payer.empty()) return Record{{"SiteClientId", nullptr}};
        return payerSiteClient(payer, ctx);
      });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_010_ApplyAgencyDepot() {
  static BusinessRule rule = fieldRule("movement", "AgencyId", 1, &agencyDepot);
  return rule;
}

BusinessRule& UCL_MOUVEMENT_011_ApplyMovementTypeReservation() {
  static BusinessRule rule =
      fieldRule("movement", "MovementTypeId", 1, [](const Record& r, RuleContext& ctx) -> Record {
        // Reserved is written in every case, so clearing the type, or choosing one that is not
        // found, sets it to false.
        store::RecordPtr type = find(ctx.getStore("movementType"), refOf(r, "MovementTypeId"));
        return Record{{"Reserved", type && isTrue(member(*type, "Reserved"))}};
      });
  return rule;
}

// Example: the site is paid by client A and the user picks a site client belonging to B, so the
// site is cleared. Priority 2 places this after the rules of priority 1.
BusinessRule& UCL_MOUVEMENT_008_ResetConstructionSiteOnClientMismatch() {
  static BusinessRule rule =
      fieldRule("movement", "SiteClientId", 2, [](const Record& r, RuleContext& ctx) -> Record {
        if (!constructionSitePaidByOther(ctx, r, siteClientClientId(ctx, r))) return Value::object();
        return Record{{"ConstructionSiteId", nullptr}};
      });
  return rule;
}

BusinessRule& UCL_MOUVEMENT_009_AmountCalculation() {
  static BusinessRule rule =
      makeRule("movement", {"Quantity", "Price"}, 2,
               [](const Record& r, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
                 // The product is rounded once, at the end: price 12.5 and quantity 3 give 37.5. A
                 // negative quantity gives a negative amount.
                 return Record{{"Amount", calc::roundMoney(num(member(r, "Price")) * num(member(r, "Quantity")))}};
               });
  return rule;
}

}  // namespace vorlane::rules
