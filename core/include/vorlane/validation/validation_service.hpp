// The validation service: one record against its entity's schema and validators, the
// findings grouped per field with their messages in the interface language. Stateless; the
// stores keep the results.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/entities/validator.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::validation {

struct ValidationError {
  std::string field;     // the field path, "*" for the record as a whole
  std::string code;      // REQUIRED, INVALID_TYPE, ... or a validator's own code
  std::string message;   // in the interface language
  std::string severity;  // "error" or "warning"
  Value params = undefinedValue();  // the code's values; undefined when there are none
};

struct FieldValidationResult {
  bool isValid = true;  // no finding of severity "error"
  std::vector<ValidationError> errors;  // schema issues first, then validator issues
};

// Field path to result, only for fields with at least one finding, in order of first
// appearance. Empty means the record is valid.
class ValidationResults {
 public:
  using Entry = std::pair<std::string, FieldValidationResult>;

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const std::vector<Entry>& entries() const { return entries_; }
  // The result of a field, nullptr when it has none.
  const FieldValidationResult* find(std::string_view field) const;
  // Appends a finding to its field's list, creating the entry on the first one.
  void add(ValidationError error);

 private:
  std::vector<Entry> entries_;
};

// Validates `item` as a record of the entity (its registry name): the schema always, the
// entity's validators only with a context. An entity without schema gives no result. Messages
// are in `language`, the core's current language when empty.
ValidationResults validateItem(std::string_view entity, const Value& item,
                               const entities::ValidatorContext* context = nullptr, std::string_view language = {});
// The field's result from validateItem; valid with no errors when it has none.
FieldValidationResult validateField(std::string_view entity, const Value& item, std::string_view field,
                                    const entities::ValidatorContext* context = nullptr,
                                    std::string_view language = {});
bool hasErrors(const ValidationResults& results);
// Every finding of every field, in map order.
std::vector<ValidationError> getAllErrors(const ValidationResults& results);

// The message of a code ("validation:<code>") or of a business message key
// ("validation:custom.<messageKey>"), with {{fieldLabel}} the field's label (empty for no
// field and for "*") and the params filling the other placeholders. A missing or empty text
// gives "<label> invalide", or "invalid" without label.
std::string format(std::string_view code, std::string_view entity, std::string_view field,
                   const Value& params = Value::object(), std::string_view language = {});
std::string formatCustom(std::string_view messageKey, std::string_view entity, std::string_view field,
                         const Value& params = Value::object(), std::string_view language = {});

// As the page holds them: {field: {isValid, errors: [{field, code, message, severity, params?}]}}.
Value toValue(const ValidationError& error);
Value toValue(const FieldValidationResult& result);
Value toValue(const ValidationResults& results);
// Reads that form back (for callers that hold results as values); InvalidArgument when the
// value is not of that form.
Result<ValidationResults> resultsFromValue(const Value& value);

}  // namespace vorlane::validation
