// An entity's validator list run over stores and parameters handed in with the call:
// runValidators(registry name, record, {stores: {endpoint: [records]}, parameters: [Parameter
// records], params: {key: value}, deleted: {endpoint: [ids]}, created: {endpoint: [ids]}}).
// Without parameters in the context the session's company parameters apply; a store that is
// not handed in is not loaded; "today" is the session's clock (setNow, setUtcOffset).
#include "vorlane/api/ops.hpp"
#include "vorlane/entities/registry.hpp"
#include "vorlane/entities/validators/memory_context.hpp"

namespace vorlane::api {
namespace validators_ops {
namespace {

const OpRegistrar registrar{
    {"runValidators", "(entity: string, record: EntityRecord, context?: ValidatorContext | null) => ValidatorIssue[]",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& contextArg = optionalArg(args, 2);
       validators::MemoryValidatorContext context;
       const FixedClock clock(s.nowMs, s.utcOffsetMinutes);
       context.setClock(clock);
       if (isMissing(contextArg) || !hasMember(contextArg, "parameters")) context.setParameterRecords(s.parameters.records());
       if (auto st = validators::fillContext(context, contextArg); !st) return st.error();
       Json issues = Json::array();
       const auto entry = entities::getModelSchemaEntry(stringArg(args, 0));
       if (!entry || entry->validators == nullptr) return issues;
       for (const auto& issue : entities::runValidators(*entry->validators, arg(args, 1), context))
         issues.push_back(entities::toValue(issue));
       return issues;
     }},
};

}  // namespace
}  // namespace validators_ops
}  // namespace vorlane::api
