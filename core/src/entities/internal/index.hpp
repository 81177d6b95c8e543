// Lookup indexes over the generated tables, built once on first use.
#pragma once

#include <string_view>
#include <unordered_map>

#include "vorlane/entities/schema.hpp"

namespace vorlane::entities::internal {

using FieldIndex = std::unordered_map<std::string_view, int>;

// Field name to schema position, for the schemas of the generated table; nullptr for any
// other schema.
const FieldIndex* fieldIndexOf(const Schema& schema);

}  // namespace vorlane::entities::internal
