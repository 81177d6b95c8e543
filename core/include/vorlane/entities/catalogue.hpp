// The entity catalogue: 192 entries in catalogue order, each with its key (`SITE_CLIENT`),
// endpoint (`siteClient`), schema registry name and entity labels. The compile-time
// handles `ENTITIES::SITE_CLIENT.endpoint` and field names `fields::SiteClient::SiteId`
// come from the generated header included here.
#pragma once

#include <span>
#include <string_view>

#include "vorlane/entities/entities_generated.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::entities {

struct EntityLabels {
  std::string_view fr;
  std::string_view en;
  std::string_view es;
};

struct CatalogueEntry {
  std::string_view key;
  std::string_view endpoint;
  std::string_view registryName;  // empty for the two entries without schema
  const EntityLabels* labels;     // nullptr when the entity has no label registration
};

std::span<const CatalogueEntry> catalogue();
// nullptr when no entry has that endpoint (or key).
const CatalogueEntry* findByEndpoint(std::string_view endpoint);
const CatalogueEntry* findByKey(std::string_view key);

// What a record created locally starts with before its creation rules run: every schema
// field but `Id` set to 0 when numeric, null when its name ends in "Id", false when
// boolean, null otherwise, in schema order. An entity without schema gives an empty object.
Value creationDefaults(std::string_view endpoint);

}  // namespace vorlane::entities
