// The table configuration service: an entity's column catalogue joined with its default list
// configuration and its relation chains, its filter configuration, and every column a table
// of it may show. The catalogues are static data, so a configuration, once made, is kept for
// the life of the process and shared by every caller; failures are not kept.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/catalogues/catalogue.hpp"
#include "vorlane/catalogues/configurator.hpp"
#include "vorlane/catalogues/filter_catalogue.hpp"
#include "vorlane/catalogues/relations.hpp"
#include "vorlane/engine/console.hpp"
#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::tables {

struct TableConfiguration {
  const catalogues::TableCatalog* catalogue = nullptr;
  const catalogues::EntityDefaultConfig* defaults = nullptr;
  std::shared_ptr<const catalogues::RelationChains> relationChains;

  std::string_view entity() const { return catalogue->name; }
};

// The configuration of an entity's tables, made once: fails with the catalogue's message
// when it has none, or "Config par défaut manquante pour '<e>' (attendu: <e>.config avec
// export <e>DefaultConfig)" without a default configuration; a failure is logged on the
// console as "Failed to load config for <e>:" when one is given.
Result<std::shared_ptr<const TableConfiguration>> loadConfig(std::string_view entity,
                                                             engine::ConsoleSink* console = nullptr);
// How many configurations have been made (each entity once).
std::size_t configurationsMade();

// The catalogue's members {entity, columns, configuratorDeepRelations?, displayName?,
// fkTargets?} with `defaultView` {columns} and `relationChains` {path: [{store, fk}]} added.
Value toValue(const TableConfiguration& config);
Value relationChainsValue(const catalogues::RelationChains& chains);

struct FilterConfiguration {
  const catalogues::FilterCatalog* catalogue = nullptr;
  std::optional<std::vector<std::string>> defaultFilters;  // of the default configuration
  Value defaultFilterValues = undefinedValue();            // of the default configuration
};
// The filter configuration of an entity, or nothing when it has no filter catalogue; never
// fails.
std::optional<FilterConfiguration> loadFilterConfig(std::string_view entity);
// {entity, specs, conversions, constants, defaultFilters?, defaultFilterValues?}.
Value toValue(const FilterConfiguration& config);

// The catalogue's columns (hidden ones included), then those offered from related entities
// whose key is not already there.
std::vector<catalogues::OfferedColumn> getAllAvailableColumns(const TableConfiguration& config,
                                                              std::string_view language = {});
std::vector<catalogues::OfferedColumn> generateRelationalColumns(const TableConfiguration& config,
                                                                 std::string_view language = {});

// ---- Keys.

// A key holding a dot reaches another entity.
inline bool isRelationalColumn(std::string_view key) { return key.find('.') != std::string_view::npos; }
struct RelationalKey {
  std::string entityPath;  // up to the last dot
  std::string field;       // after it
};
std::optional<RelationalKey> parseRelationalKey(std::string_view key);

}  // namespace vorlane::tables
