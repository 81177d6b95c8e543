// Contract types: the defaults of a new type from the company settings, and the two pairs of
// options of which only one may be ticked.
#include "contract_helpers.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/contracts.hpp"

namespace vorlane::rules {
namespace {

using namespace contracts;
namespace keys = params::PARAMETER_KEYS;

// Ticking `field` unticks `other` when both would be on.
Record exclusive(const Record& type, std::string_view field, std::string_view a, std::string_view b) {
  Record out = Value::object();
  const std::string_view other = field == a ? b : field == b ? a : std::string_view();
  if (!other.empty() && isTrue(member(type, field)) && isTrue(member(type, other))) setMember(out, other, false);
  return out;
}

}  // namespace

BusinessRule& UCL_TYPE_CONTRAT_006_Defaults() {
  static BusinessRule rule = makeRule(
      "contractType", {creation()}, 0,
      [](const Record&, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        out["Type"] = "P";
        out["ContractDuration"] = 12;
        out["VisitNumber"] = 1;
        out["ShowAmountOnWorkOrder"] = true;
        // Both maintenance modes may come on from the settings; the exclusivity is the sheet's.
        out["NewDeadlineAtPayment"] = settingOn(ctx, keys::newScheduledTaskEnc);
        out["NextMaintenanceAtDeadline"] = settingOn(ctx, keys::nextScheduledTask);
        out["NextFixedMaintenance"] = settingOn(ctx, keys::fixedScheduledTask);
        out["LoadDeviceInvoice"] = settingOn(ctx, keys::parkLines);
        out["Invoicing"] = settingNumber(ctx, keys::contractInvoiceMode);
        out["AvailableInApp"] = true;
        return out;
      });
  return rule;
}

BusinessRule& UCL_TYPE_CONTRAT_001_NextMaintenanceModeExclusivity() {
  static BusinessRule rule = makeRule(
      "contractType", {"NextFixedMaintenance", "NextMaintenanceAtDeadline"}, 1,
      [](const Record& type, std::string_view field, RuleContext&, TransactionContext&, const Value&) -> Record {
        return exclusive(type, field, "NextFixedMaintenance", "NextMaintenanceAtDeadline");
      });
  return rule;
}

BusinessRule& UCL_TYPE_CONTRAT_002_GuaranteeModeExclusivity() {
  static BusinessRule rule = makeRule(
      "contractType", {"TotalGuarantee", "SmallPieceGuarantee"}, 1,
      [](const Record& type, std::string_view field, RuleContext&, TransactionContext&, const Value&) -> Record {
        return exclusive(type, field, "TotalGuarantee", "SmallPieceGuarantee");
      });
  return rule;
}

}  // namespace vorlane::rules
