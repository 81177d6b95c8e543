// Construction sites: defaults (date, agency, the agency's overhead and margin rates, the
// profitability rates of the settings), the agency of the paying client while the site is
// new, and the agency's rates when the agency changes.
#include "contract_helpers.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/contracts.hpp"
#include "../shared/document_agency.hpp"

namespace vorlane::rules {
namespace {

using namespace contracts;
namespace keys = params::PARAMETER_KEYS;

// Fills in a construction site through three rules, each returning only the fields to change.
// Creation sets the date, agency and rates, choosing a paying client sets the agency of a site
// that is still new, and changing the agency copies that agency's rates. Creation and agency
// change share one helper for the four rates named here; HourlyCost is set at creation only.
constexpr const char* kAgencyRates[] = {"LabourOverheadCost", "LabourMarginRate", "PieceOverheadCost",
                                        "PieceMarginRate"};

// Without an agency the four rates are written as 0, not left out. A caller that wants to keep the
// present rates must check the agency first, as the agency change rule does.
void agencyRates(Record& out, const Record* agency) {
  for (const char* f : kAgencyRates) out[f] = agency ? num(member(*agency, f)) : 0.0;
}

}  // namespace

BusinessRule& UCL_CHANTIER_001_ConstructionSiteDefaults() {
  static BusinessRule rule = makeRule(
      "constructionSite", {creation()}, 0,
      [](const Record& site, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        if (isEmptyRef(member(site, "CreationDate"))) out["CreationDate"] = dates::todayIso(ctx.clock());
        // The agency is also kept in a local variable, because the resolved default goes into the
        // result and not into the site, and the rates below need it.
        std::string agencyId = refOf(site, "AgencyId");
        if (agencyId.empty()) {
          auto resolved = resolveDefaultAgencyId(ctx);
          out["AgencyId"] = idValue(resolved);
          agencyId = resolved.value_or(std::string());
        }
        // A user of several agencies gets the rates when they choose the agency.
        if (!isMultiAgency(ctx)) {
          store::RecordPtr agency = find(ctx.getStore("agency"), agencyId);
          agencyRates(out, agency.get());
          out["HourlyCost"] = agency ? num(member(*agency, "QuotationHourlyCost")) : 0.0;
        }
        // These four are written whatever the new site already holds, unlike the date and the
        // agency, which only fill a gap.
        out["PurchaseRate"] = settingNumber(ctx, keys::purchaseRate);
        out["HourlyRate"] = settingNumber(ctx, keys::overheadCostRate);
        out["LabourCostRate"] = settingNumber(ctx, keys::laborCostRate);
        out["OverheadCostRate"] = settingNumber(ctx, keys::feeRate);
        return out;
      });
  return rule;
}

BusinessRule& UCL_CHANTIER_002_ApplyPayingClientAgency() {
  static BusinessRule rule = makeRule(
      "constructionSite", {"PayingClientId"}, 1,
      [](const Record& site, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        store::StoreState sites = ctx.getStore("constructionSite");
        // Once the site is no longer new, another paying client leaves its agency alone.
        if (!isNewIn(sites, site)) return out;
        store::RecordPtr client = find(ctx.getStore("client"), refOf(site, "PayingClientId"));
        if (client) out["AgencyId"] = shared::agencyForChosenClient(site, *client, ctx);
        return out;
      });
  return rule;
}

BusinessRule& UCL_CHANTIER_003_ApplyAgencyRates() {
  static BusinessRule rule = makeRule(
      "constructionSite", {"AgencyId"}, 2,
      [](const Record& site, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        store::RecordPtr agency = find(ctx.getStore("agency"), refOf(site, "AgencyId"));
        // An agency that is not found leaves the site's rates as they are, where creation would
        // write zeros.
        if (agency) agencyRates(out, agency.get());
        return out;
      });
  return rule;
}

}  // namespace vorlane::rules
