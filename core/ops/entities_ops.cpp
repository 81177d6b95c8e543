// Operations over the entity catalogue and the schema registry.
#include "vorlane/api/ops.hpp"
#include "vorlane/entities/catalogue.hpp"
#include "vorlane/entities/check.hpp"
#include "vorlane/entities/id.hpp"
#include "vorlane/entities/registry.hpp"

#include <cmath>

namespace vorlane::api {
namespace entities_ops {
namespace {

using namespace vorlane::entities;

// Translates the entity catalogue and the model schemas into JSON for the page, and passes record
// checks, searches and descriptions on to the entities library. Schemas are written from the
// inside out, with schemaJson calling fieldJson for each field, and the text helpers copy string
// views into owned JSON strings. Most operations ignore the session; newId is the one that reads
// it, for its clock. Absent results are answered as null or as an empty list, depending on the
// operation.
Json text(std::string_view s) { return Json(std::string(s)); }
// Empty and absent are the same here: an empty view becomes null, so the page never receives an
// empty string from this helper.
Json textOrNull(std::string_view s) { return s.empty() ? Json(nullptr) : text(s); }

// These names are part of the answer's format, so a renamed enumerator must keep its text here.
const char* kindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Text: return "text";
    case FieldKind::Date: return "date";
    case FieldKind::Time: return "time";
    case FieldKind::Email: return "email";
    case FieldKind::Url: return "url";
    case FieldKind::Number: return "number";
    case FieldKind::Boolean: return "boolean";
    case FieldKind::Uuid: return "uuid";
    case FieldKind::Guid: return "guid";
    case FieldKind::Any: return "any";
    case FieldKind::Enum: return "enum";
  }
  // Reached only by a value outside the listed kinds. With no default case in the switch, a
  // compiler can warn when a new kind is not handled.
  return "any";
}

// The field in the shape of core/data/entities.json.
Json fieldJson(const FieldDef& f) {
  Json j = Json::object();
  j["name"] = text(f.name);
  j["kind"] = kindName(f.kind);
  j["required"] = f.required;
  // From here to the target, a key is written only when its constraint is set, so a missing key
  // means no constraint.
  if (f.notBlank) j["notBlank"] = true;
  // A minimum length of 0 restricts nothing and is left out. maxLength, min and max below are
  // tested for presence, not for their value, so a limit of 0 is still written.
  if (f.minLength > 0) j["minLength"] = f.minLength;
  if (f.maxLength) j["maxLength"] = *f.maxLength;
  if (f.min) j["min"] = *f.min;
  if (f.max) j["max"] = *f.max;
  if (!f.pattern.empty()) j["pattern"] = text(f.pattern);
  if (f.patternIgnoreCase) j["patternFlags"] = "i";
  if (!f.enumName.empty()) j["enum"] = text(f.enumName);
  if (!f.target.empty()) j["target"] = text(f.target);
  // Unlike the constraints, the label is always present, as null when the field has none.
  j["label"] = textOrNull(f.label);
  return j;
}

// Every key is always present, with null for an empty text, so readers can rely on a fixed shape.
// Fields keep the order of the schema.
Json schemaJson(const Schema& s) {
  Json fields = Json::array();
  for (const FieldDef& f : s.fields) fields.push_back(fieldJson(f));
  return Json{{"name", text(s.name)},
              {"registryName", text(s.registryName)},
              {"endpoint", textOrNull(s.endpoint)},
              {"display", textOrNull(s.display)},
              {"validators", textOrNull(s.validatorList)},
              {"refinement", s.refinement == Refinement::PaymentReceipt ? Json("paymentReceipt") : Json(nullptr)},
              {"fields", std::move(fields)}};
}

Json catalogueJson() {
  Json entries = Json::array();
  for (const CatalogueEntry& e : catalogue()) {
    // Stays null for an entry without labels; otherwise all three languages are written.
    Json labels = nullptr;
    if (e.labels) labels = Json{{"fr", text(e.labels->fr)}, {"en", text(e.labels->en)}, {"es", text(e.labels->es)}};
    entries.push_back(Json{{"key", text(e.key)},
                           {"endpoint", text(e.endpoint)},
                           {"registryName", textOrNull(e.registryName)},
                           {"labels", std::move(labels)}});
  }
  return entries;
}

const OpRegistrar registrar{
    {"entities", "() => EntityCatalogueEntry[]", [](Session&, const Json&) -> Result<Json> { return catalogueJson(); }},
    {"getModelSchemaEntry",
     "(registryName: string) => { schema: ModelSchema; validators?: string } | null",
     [](Session&, const Json& args) -> Result<Json> {
       const auto entry = getModelSchemaEntry(stringArg(args, 0));
       if (!entry) return Json(nullptr);
       Json answer{{"schema", schemaJson(*entry->schema)}};
       // The validators are repeated beside the schema only when the entry has them. Inside the
       // schema the same key is always there, possibly null.
       if (entry->validators) answer["validators"] = text(entry->schema->validatorList);
       return answer;
     }},
    {"hasModelSchema", "(name: string) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(hasModelSchema(stringArg(args, 0))); }},
    {"listModelSchemas",
     "() => string[]",
     [](Session&, const Json&) -> Result<Json> {
       Json names = Json::array();
       for (std::string_view name : listModelSchemas()) names.push_back(text(name));
       return names;
     }},
    {"getSchemaDescription",
     "(registryName: string) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       const auto description = getSchemaDescription(stringArg(args, 0));
       // Null stands for a missing description.
       return description ? text(*description) : Json(nullptr);
     }},
    {"displayFieldOf", "(description: string) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(displayFieldOf(stringArg(args, 0))); }},
    {"describeItem",
     "(registryName: string, record?: EntityRecord | null) => string",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(describeItem(stringArg(args, 0), optionalArg(args, 1)));
     }},
    {"matchesDisplaySearch",
     "(registryName: string, record: EntityRecord | null, search: string) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(matchesDisplaySearch(stringArg(args, 0), optionalArg(args, 1), stringArg(args, 2)));
     }},
    {"checkSchema",
     "(registryName: string, record: EntityRecord | null) => SchemaIssue[]",
     [](Session&, const Json& args) -> Result<Json> {
       // An empty list means that the check raised no issue.
       Json issues = Json::array();
       for (const SchemaIssue& issue : checkSchema(stringArg(args, 0), optionalArg(args, 1)))
         issues.push_back(toValue(issue));
       return issues;
     }},
    {"entitiesUsingParameter",
     "(parameterKey: string) => string[]",
     [](Session&, const Json& args) -> Result<Json> { return Json(entitiesUsingParameter(stringArg(args, 0))); }},
    {"creationDefaults", "(endpoint: string) => EntityRecord",
     [](Session&, const Json& args) -> Result<Json> { return creationDefaults(stringArg(args, 0)); }},
    // On the session's clock. With a seed the random part is reproducible (golden scripts);
    // without, it comes from the platform's entropy.
    {"newId",
     "(seed?: number | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& seed = optionalArg(args, 0);
       // Null is handled first because numberArg below reads the same argument and expects a
       // number.
       if (seed.is_null()) return Json(newId(s.nowMs, systemRandom()));
       const double n = numberArg(args, 0);
       // Written as a negation so that NaN is refused too, since every comparison with it is
       // false. The floor test refuses fractions such as 1.5.
       if (!(n >= 0) || std::floor(n) != n) return invalidArgument("newId: the seed must be a whole number >= 0");
       // The seed fixes only the random part. The id still depends on the session's time, so
       // repeating one takes the same seed and the same nowMs.
       SeededRandom random(static_cast<std::uint64_t>(n));
       return Json(newId(s.nowMs, random));
     }},
};

}  // namespace
}  // namespace entities_ops
}  // namespace vorlane::api
