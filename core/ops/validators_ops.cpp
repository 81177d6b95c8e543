// The entities' validators over stores and parameters handed in with the call:
// {stores: {endpoint: [records]}, parameters: [Parameter records], params: {key: value},
// deleted: {endpoint: [ids]}, created: {endpoint: [ids]}}. Without a context the session's
// company parameters apply and no store is loaded.
#include "vorlane/api/ops.hpp"
#include "vorlane/entities/registry.hpp"
#include "vorlane/validation/validation_service.hpp"
#include "vorlane/validators/memory_context.hpp"

namespace vorlane::api {
namespace {

Status buildContext(validators::MemoryValidatorContext& context, Session& s, const Json& spec) {
  if (isMissing(spec) || !hasMember(spec, "parameters")) context.setParameterRecords(s.parameters.records());
  return validators::fillContext(context, spec);
}

const OpRegistrar registrar{
    {"runEntityValidators",
     [](Session& s, const Json& args) -> Result<Json> {
       validators::MemoryValidatorContext context;
       if (auto st = buildContext(context, s, optionalArg(args, 2)); !st) return st.error();
       const auto entry = entities::getModelSchemaEntry(stringArg(args, 0));
       Json issues = Json::array();
       if (!entry || entry->validators == nullptr) return issues;
       for (const auto& issue : entities::runValidators(*entry->validators, arg(args, 1), context))
         issues.push_back(entities::toValue(issue));
       return issues;
     }},
    {"validateItemWithContext",
     [](Session& s, const Json& args) -> Result<Json> {
       validators::MemoryValidatorContext context;
       if (auto st = buildContext(context, s, optionalArg(args, 2)); !st) return st.error();
       return validation::toValue(validation::validateItem(stringArg(args, 0), arg(args, 1), &context, s.language));
     }},
};

}  // namespace
}  // namespace vorlane::api
