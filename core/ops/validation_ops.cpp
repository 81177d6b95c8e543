// Validation of a record as the stores validate it: schema and entity validators, messages
// in the session's language. Validators read the session's company parameters and its clock
// (setNow, setUtcOffset); this context has no stores, so checks that need another store's
// records report nothing.
#include "vorlane/api/ops.hpp"
#include "vorlane/validation/validation_service.hpp"

namespace vorlane::api {
namespace validation_ops {
namespace {

class SessionValidatorContext final : public entities::ValidatorContext {
 public:
  explicit SessionValidatorContext(Session& session)
      : parameters_(session.parameters), clock_(session.nowMs, session.utcOffsetMinutes) {}
  Value param(std::string_view key) const override { return parameters_.getTypedValue(key); }
  const entities::StoreView* getStore(std::string_view) const override { return nullptr; }
  const Clock& clock() const override { return clock_; }

 private:
  params::ParameterSet& parameters_;
  FixedClock clock_;
};

Result<validation::ValidationResults> resultsArg(const Json& args, std::size_t index) {
  return validation::resultsFromValue(arg(args, index));
}

const OpRegistrar registrar{
    {"validateItem", "(entity: string, record: EntityRecord) => ValidationEntry",
     [](Session& s, const Json& args) -> Result<Json> {
       SessionValidatorContext context(s);
       return validation::toValue(validation::validateItem(stringArg(args, 0), arg(args, 1), &context, s.language));
     }},
    {"validateField", "(entity: string, record: EntityRecord, field: string) => FieldValidation",
     [](Session& s, const Json& args) -> Result<Json> {
       SessionValidatorContext context(s);
       return validation::toValue(
           validation::validateField(stringArg(args, 0), arg(args, 1), stringArg(args, 2), &context, s.language));
     }},
    {"hasErrors", "(results: ValidationEntry) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       auto results = resultsArg(args, 0);
       if (!results) return results.error();
       return Json(validation::hasErrors(*results));
     }},
    {"getAllErrors", "(results: ValidationEntry) => FieldValidationError[]",
     [](Session&, const Json& args) -> Result<Json> {
       auto results = resultsArg(args, 0);
       if (!results) return results.error();
       Json all = Json::array();
       for (const auto& error : validation::getAllErrors(*results)) all.push_back(validation::toValue(error));
       return all;
     }},
};

}  // namespace
}  // namespace validation_ops
}  // namespace vorlane::api
