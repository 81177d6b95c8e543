// Intervention type options kept consistent, and its analytic code copied to its accounts.
#include "vorlane/engine/engine.hpp"
#include "vorlane/rules/checks.hpp"
#include "vorlane/store/entity_store.hpp"
#include "../shared/record_values.hpp"

namespace vorlane::rules {
namespace {

using engine::BusinessRule;

using shared::isTrue;

// Clearing and copying both go through this list, so a name added here is covered by both.
const char* const kAnalyticFields[] = {"PieceAnalytic", "LabourAnalytic", "TravelAnalytic", "OtherAnalytic"};

// Builds a patch giving each listed field the same code; passing null clears them together.
Record allAnalytics(const Value& code) {
  Record out = Value::object();
  for (const char* f : kAnalyticFields) out[f] = code;
  return out;
}

}  // namespace

// The field that triggered the rule decides which flag survives: with CheckRequired already true,
// turning on AllCheckRequired returns CheckRequired false, so the latest choice wins. Turning a
// flag off returns an empty patch, which lets both be off together.
BusinessRule& UCL_TYPE_INTERVENTION_001_CheckRequiredMutualExclusion() {
  static BusinessRule rule{.entity = "interventionType",
                           .triggers = {"AllCheckRequired", "CheckRequired"},
                           .hasTriggers = true,
                           .commandName = {},
                           .priority = 1,
                           .compute = [](const Record& r, std::string_view field, engine::RuleContext&,
                                         engine::TransactionContext&, const Value&) -> Record {
                             if (field == "AllCheckRequired" && isTrue(member(r, "AllCheckRequired")))
                               return Record{{"CheckRequired", false}};
                             if (field == "CheckRequired" && isTrue(member(r, "CheckRequired")))
                               return Record{{"AllCheckRequired", false}};
                             return Value::object();
                           },
                           .name = {}};
  return rule;
}

// The rule works in one direction: the total is switched off when the work order becomes
// unquantified, and clearing UnquantifiedWorkOrder later does not switch it back on. A total that
// is already off yields an empty patch.
BusinessRule& UCL_TYPE_INTERVENTION_002_UnquantifiedWorkOrderDisablesTotals() {
  static BusinessRule rule{.entity = "interventionType",
                           .triggers = {"UnquantifiedWorkOrder"},
                           .hasTriggers = true,
                           .commandName = {},
                           .priority = 1,
                           .compute = [](const Record& r, std::string_view, engine::RuleContext&,
                                         engine::TransactionContext&, const Value&) -> Record {
                             if (isTrue(member(r, "UnquantifiedWorkOrder")) && isTrue(member(r, "WorkOrderWithTotal")))
                               return Record{{"WorkOrderWithTotal", false}};
                             return Value::object();
                           },
                           .name = {}};
  return rule;
}

// Looks up the analytic record by AnalyticId and copies its Code to the four fields, so an id
// whose record has Code "A1" sets all four to "A1". An empty patch leaves the present codes as
// they are; a patch of nulls erases them.
BusinessRule& UCL_TYPE_INTERVENTION_004_AnalyticCodePropagation() {
  static BusinessRule rule{.entity = "interventionType",
                           .triggers = {"AnalyticId"},
                           .hasTriggers = true,
                           .commandName = {},
                           .priority = 1,
                           .compute = [](const Record& r, std::string_view, engine::RuleContext& ctx,
                                         engine::TransactionContext&, const Value&) -> Record {
                             const Value& id = member(r, "AnalyticId");
                             auto text = textOf(id);
                             // Removing the analytic, by a missing id or empty text, also removes
                             // the codes copied from it.
                             if (isMissing(id) || (text && text->empty())) return allAnalytics(nullptr);
                             if (!text) return Value::object();
                             store::StoreState analytics = ctx.getStore("analytic");
                             if (!analytics) return Value::object();
                             store::RecordPtr analytic = analytics.getById(*text);
                             // An id that finds no record keeps the earlier codes instead of
                             // clearing them, since nothing is known about the new code.
                             if (!analytic) return Value::object();
                             const Value& code = member(*analytic, "Code");
                             // A record found without a Code does clear the fields: undefined is
                             // turned into an explicit null so that the patch carries a value.
                             return allAnalytics(isUndefined(code) ? Value(nullptr) : code);
                           },
                           .name = {}};
  return rule;
}

}  // namespace vorlane::rules
