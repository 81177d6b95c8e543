// Anomalies: filling one from an anomaly model, and dating its treatment.
#include "internal/values.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/rules/clients.hpp"

namespace vorlane::rules {

using namespace internal;
namespace N = fields::Anomaly;

BusinessRule& UCL_ANOMALIE_001_AnomalyFromModel() {
  static BusinessRule rule = commandRecord(
      ENTITIES::ANOMALY.endpoint, APPLY_ANOMALY_MODEL_COMMAND,
      [](const Record&, std::string_view, RuleContext& ctx, TransactionContext&, const Value& params) -> Record {
        namespace M = fields::AnomalyModel;
        auto modelId = textOf(member(params, "anomalyModelId"));
        store::StoreState models = ctx.getStore(ENTITIES::ANOMALY_MODEL.endpoint);
        const Record* model = modelId && models ? models.get(*modelId) : nullptr;
        if (!model) return noChange();
        // The model replaces what the anomaly had, a description already typed included.
        Record out = Value::object();
        setMember(out, N::Description, orNull(member(*model, M::Description)));
        setMember(out, N::AnomalyTypeId, orNull(member(*model, M::AnomalyTypeId)));
        setMember(out, N::BlockAppointment, orNull(member(*model, M::BlockAppointment)));
        return out;
      });
  return rule;
}

BusinessRule& UCL_ANOMALIE_002_AnomalyProcessedDate() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::ANOMALY.endpoint, {N::Processed}, 0,
      [](const Record& anomaly, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        // Unticking keeps the last date, which the user may correct by hand.
        if (!isTrue(member(anomaly, N::Processed))) return noChange();
        Record out = Value::object();
        setMember(out, N::ProcessedDate, dates::todayIso(ctx.clock()));
        return out;
      });
  return rule;
}

}  // namespace vorlane::rules
