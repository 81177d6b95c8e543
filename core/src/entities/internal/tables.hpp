// The generated tables (entities_generated.cpp, written by core/tools/gen/entities.mjs).
#pragma once

#include <span>

#include "vorlane/entities/catalogue.hpp"
#include "vorlane/entities/schema.hpp"

namespace vorlane::entities::internal {

// Schemas in registry order (module names in code-unit order).
std::span<const Schema> schemaTable();
// Catalogue entries in catalogue order.
std::span<const CatalogueEntry> catalogueTable();

}  // namespace vorlane::entities::internal
