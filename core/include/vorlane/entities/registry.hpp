// ModelSchemaRegistry: the 195 schemas by registry name (`siteClient`), their validator
// lists, and the display helpers that show a record by its schema's description.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/entities/schema.hpp"
#include "vorlane/entities/validator.hpp"
#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::entities {

struct ModelSchemaEntry {
  const Schema* schema;
  // The entity's validator list; nullptr for the entities that have none. A list that is
  // named in the data but not registered yet is empty.
  const ValidatorList* validators;
};

std::optional<ModelSchemaEntry> getModelSchemaEntry(std::string_view registryName);
bool hasModelSchema(std::string_view registryName);
// The schema of that registry name, nullptr when none.
const Schema* findSchema(std::string_view registryName);
// Every schema in registry order.
std::span<const Schema> schemas();
// The registry names, in registry order: module names compared by UTF-16 code units, so
// "saleType" sorts before "salesperson".
std::vector<std::string_view> listModelSchemas();

// Installs the validators of the list of that name (`clientValidators`). Call at start-up,
// before validation runs, to replace a built-in list; NotFound when no schema names that list.
Status registerValidatorList(std::string_view listName, ValidatorList validators);

// Registry names of the entities whose validators declare that parameter key, in registry
// order; empty for a key that none reads.
std::vector<std::string> entitiesUsingParameter(std::string_view parameterKey);

// ---- Display.

// The display description of an entity (a field name or a template), nothing when it has none.
std::optional<std::string_view> getSchemaDescription(std::string_view registryName);
// The field by which a record is identified: the first placeholder of a template ("Id"
// when it has none), else the description itself.
std::string displayFieldOf(std::string_view description);
// The display text of a record; the `Id` as text when the entity has no description or
// its display field is absent or null; empty for no record.
std::string describeItem(std::string_view registryName, const Value& record);
// Whether a record matches a search text typed in a picker.
bool matchesDisplaySearch(std::string_view registryName, const Value& record, std::string_view search);

}  // namespace vorlane::entities
