/*
 * Checks a record against its entity's schema and validators and gathers the findings by field,
 * each with a message in the requested language. validateItem does the work: every issue becomes a
 * ValidationError and goes through ValidationResults::add, which alone decides whether a field
 * stays valid. Only the severity "error" makes a field invalid; other findings are listed without
 * failing it. Findings about the whole record are filed under the field "*". The toValue overloads
 * and resultsFromValue carry results to and from JSON values, the latter rebuilding validity
 * through add.
 */
#include "vorlane/validation/validation_service.hpp"

#include "vorlane/entities/check.hpp"
#include "vorlane/entities/registry.hpp"
#include "vorlane/labels/labels.hpp"
#include "vorlane/labels/language.hpp"

namespace vorlane::validation {
namespace {

constexpr std::string_view kError = "error";

std::string_view languageOrCurrent(std::string_view language) {
  return language.empty() ? std::string_view(labels::currentLanguage()) : language;
}

// A finding on the whole record has no label, which formatKey then takes into account in its
// fallback text.
std::string fieldLabelOf(std::string_view entity, std::string_view field, std::string_view language) {
  if (field.empty() || field == "*") return {};
  return labels::getFieldLabel(entity, field, language);
}

std::string formatKey(const std::string& key, std::string_view entity, std::string_view field, const Value& params,
                      std::string_view language) {
  language = languageOrCurrent(language);
  const std::string label = fieldLabelOf(entity, field, language);
  const auto text = labels::labelStore().lookup(language, "validation", key);
  // A missing or empty text still yields a message: with the label "Total" it is "Total invalide",
  // with no label just "invalid". This fallback is the same in every language.
  if (!text || text->empty()) return label.empty() ? std::string("invalid") : label + " invalide";
  // Works on a copy, so that adding fieldLabel for the text's placeholders leaves the caller's
  // parameters untouched. Parameters that are not an object are dropped.
  Value values = params.is_object() ? params : Value::object();
  setMember(values, "fieldLabel", Value(label));
  return labels::interpolate(*text, values);
}

// Parameters are left out when there are none.
Value paramsOrUndefined(const Value& params) {
  return params.is_object() && !params.empty() ? params : undefinedValue();
}

}  // namespace

// The pointer leads into these results and must not outlive them. Null means the field has no
// findings, which validateField turns into a default result.
const FieldValidationResult* ValidationResults::find(std::string_view field) const {
  for (const auto& [name, result] : entries_)
    if (name == field) return &result;
  return nullptr;
}

// Keeps one entry per field, in the order fields are first reported. Validity only ever goes from
// true to false here, so a warning added after an error does not restore it.
void ValidationResults::add(ValidationError error) {
  FieldValidationResult* result = nullptr;
  for (auto& [name, r] : entries_)
    if (name == error.field) result = &r;
  if (result == nullptr) result = &entries_.emplace_back(error.field, FieldValidationResult{}).second;
  if (error.severity == kError) result->isValid = false;
  // Moved last, because the field and severity are read from it above.
  result->errors.push_back(std::move(error));
}

std::string format(std::string_view code, std::string_view entity, std::string_view field, const Value& params,
                   std::string_view language) {
  return formatKey(std::string(code), entity, field, params, language);
}

// Custom texts sit under their own prefix in the validation texts: the message key "abc" is looked
// up as "custom.abc".
std::string formatCustom(std::string_view messageKey, std::string_view entity, std::string_view field,
                         const Value& params, std::string_view language) {
  return formatKey("custom." + std::string(messageKey), entity, field, params, language);
}

namespace {

// The numbers the business server gives a record on its first save: the schema (and, for a
// client's reference under the company's numbering, its validator) requires them of a saved
// record, not of one made in this window and never saved yet, which the user could not save
// otherwise (a numbered client's reference is locked while it is new).
bool numberGivenOnSave(std::string_view entity, std::string_view field, const Value& item,
                       const entities::ValidatorContext* context) {
  static constexpr std::pair<std::string_view, std::string_view> kNumbers[] = {
      {"quotation", "QuotationNumber"}, {"invoice", "InvoiceNumber"}, {"appointment", "AppointmentNumber"},
      {"client", "Reference"}};
  bool numbered = false;
  for (const auto& [e, f] : kNumbers) numbered = numbered || (e == entity && f == field);
  // Without a context nothing tells a new record from a saved one, so the requirement stands. The
  // same goes for a record whose Id is not text or whose store is not found.
  if (!numbered || context == nullptr) return false;
  const entities::StoreView* store = context->getStore(entity);
  const auto id = textOf(member(item, "Id"));
  return store != nullptr && id && store->isCreated(*id);
}

}  // namespace

ValidationResults validateItem(std::string_view entity, const Value& item, const entities::ValidatorContext* context,
                               std::string_view language) {
  ValidationResults results;
  const auto entry = entities::getModelSchemaEntry(entity);
  // An entity without a schema gives empty results, which hasErrors reads as no error; its
  // validators are not run either.
  if (!entry || entry->schema == nullptr) return results;
  // Resolved once, before the loops, so that the findings of one call share a language.
  language = languageOrCurrent(language);

  for (const entities::SchemaIssue& issue : entities::checkSchema(*entry->schema, item)) {
    // Only the missing value is excused: any other issue on the same field is still reported.
    if (issue.code == "REQUIRED" && numberGivenOnSave(entity, issue.field, item, context)) continue;
    ValidationError error;
    error.field = issue.field.empty() ? "*" : issue.field;
    error.code = issue.code;
    error.params = paramsOrUndefined(issue.params);
    error.message = format(error.code, entity, error.field, issue.params, language);
    error.severity = std::string(kError);
    results.add(std::move(error));
  }

  // Validators read parameters and other stores through the context: without one, the
  // schema alone is checked. They run whether the schema passed or not.
  if (entry->validators != nullptr && context != nullptr) {
    for (const entities::ValidationIssue& issue : entities::runValidators(*entry->validators, item, *context)) {
      // The exemption is needed here too, since a validator can demand the same number as the
      // schema.
      if (issue.code == "REQUIRED" && numberGivenOnSave(entity, issue.field, item, context)) continue;
      ValidationError error;
      error.field = issue.field.empty() ? "*" : issue.field;
      // Settled before the message, which is looked up by this code when the issue has no message
      // key. With a message key, the key chooses the text and the code is only stored.
      error.code = issue.code.empty() ? "CUSTOM" : issue.code;
      error.params = paramsOrUndefined(issue.params);
      error.message = issue.messageKey.empty()
                          ? format(error.code, entity, error.field, issue.params, language)
                          : formatCustom(issue.messageKey, entity, error.field, issue.params, language);
      // A validator that names no severity reports an error; to report something that does not
      // block, it has to name another one.
      error.severity = issue.severity.empty() ? std::string(kError) : issue.severity;
      results.add(std::move(error));
    }
  }
  return results;
}

// Validates the whole record and keeps one field, so asking field by field repeats the full work
// each time. Findings on the whole record are returned only for the field "*". The result is
// copied because the full results end with this call.
FieldValidationResult validateField(std::string_view entity, const Value& item, std::string_view field,
                                    const entities::ValidatorContext* context, std::string_view language) {
  const ValidationResults results = validateItem(entity, item, context, language);
  const FieldValidationResult* result = results.find(field);
  return result != nullptr ? *result : FieldValidationResult{};
}

// Goes by isValid, not by the presence of findings: a field with warnings alone does not count.
bool hasErrors(const ValidationResults& results) {
  for (const auto& [field, result] : results.entries())
    if (!result.isValid) return true;
  return false;
}

// Returns findings of every severity despite the name, grouped by field in the order of the
// results.
std::vector<ValidationError> getAllErrors(const ValidationResults& results) {
  std::vector<ValidationError> all;
  for (const auto& [field, result] : results.entries()) all.insert(all.end(), result.errors.begin(), result.errors.end());
  return all;
}

// Object members live in a vector whose entries (a const key and a value) are copied, not
// moved, when it grows: room is made first so that no finding is copied while it is built.
static void reserveMembers(Value& object, std::size_t count) { object.get_ref<Value::object_t&>().reserve(count); }

Value toValue(const ValidationError& error) {
  Value v = Value::object();
  // Five is the most members this object can have; params is left out when undefined.
  reserveMembers(v, 5);
  v["field"] = error.field;
  v["code"] = error.code;
  v["message"] = error.message;
  v["severity"] = error.severity;
  if (!isUndefined(error.params)) v["params"] = error.params;
  return v;
}

Value toValue(const FieldValidationResult& result) {
  Value errors = Value::array();
  errors.get_ref<Value::array_t&>().reserve(result.errors.size());
  for (const ValidationError& error : result.errors) errors.push_back(toValue(error));
  Value v = Value::object();
  reserveMembers(v, 2);
  v["isValid"] = result.isValid;
  v["errors"] = std::move(errors);
  return v;
}

Value toValue(const ValidationResults& results) {
  Value v = Value::object();
  reserveMembers(v, results.entries().size());
  // Field names are unique because add merges them, so no assignment overwrites an earlier field.
  for (const auto& [field, result] : results.entries()) v[field] = toValue(result);
  return v;
}

// Reads the form written by toValue, but takes the field from the key and works validity out again
// from the severities, ignoring the stored isValid. A field whose list of errors is empty leaves
// no entry. One malformed field or error rejects the whole value.
Result<ValidationResults> resultsFromValue(const Value& value) {
  if (!value.is_object()) return invalidArgument("validation results must be an object of field results");
  ValidationResults results;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const Value& errors = member(it.value(), "errors");
    if (!errors.is_array()) return invalidArgument("the result of " + it.key() + " has no list of errors");
    for (const Value& e : errors) {
      // Code and message must be text, which is what allows the optionals to be dereferenced
      // below.
      if (!textOf(member(e, "code")) || !textOf(member(e, "message")))
        return invalidArgument("an error of " + it.key() + " lacks its code or message");
      ValidationError error;
      error.field = it.key();
      error.code = std::string(*textOf(member(e, "code")));
      error.message = std::string(*textOf(member(e, "message")));
      // A severity that is missing or not text counts as "error", so the field becomes invalid.
      error.severity = std::string(textOf(member(e, "severity")).value_or(kError));
      error.params = member(e, "params");
      results.add(std::move(error));
    }
  }
  return results;
}

}  // namespace vorlane::validation
