// The validator lists of the entities (cross-field and cross-record checks), by the list
// name that the entity catalogue gives each entity. The schema registry installs them when
// it is first used, so getModelSchemaEntry and entitiesUsingParameter see them at once.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/entities/validator.hpp"

namespace vorlane::validators {

using NamedList = std::pair<std::string_view, entities::ValidatorList>;

// The 37 lists, freshly built.
std::vector<NamedList> builtinValidatorLists();

// Whether a phone text is acceptable as typed: empty, international ("+..."), or a French
// ten-digit number in pairs with at most one separator (hyphen, dot or blank) per gap.
bool looksLikePhone(std::string_view phone);

}  // namespace vorlane::validators
