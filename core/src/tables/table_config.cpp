// The table and filter configurations of an entity, made once and shared.
#include "vorlane/tables/table_config.hpp"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace vorlane::tables {
namespace {

using namespace vorlane::catalogues;

// The mutex guards both the map and the counter. Code here only adds entries, and they are shared
// as const, so a configuration handed out stays unchanged while other threads read it.
struct ConfigCache {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const TableConfiguration>> configs;
  std::size_t made = 0;
};

// A function-local static is built on first use, and the language guarantees that concurrent first
// calls build it once.
ConfigCache& cache() {
  static ConfigCache c;
  return c;
}

}  // namespace

// Looks the entity up under the lock, builds without it, then locks again to store. Failures are
// not stored: a later call for the same entity tries again and reports again.
Result<std::shared_ptr<const TableConfiguration>> loadConfig(std::string_view entity, engine::ConsoleSink* console) {
  ConfigCache& c = cache();
  const std::string key(entity);
  {
    std::lock_guard lock(c.mutex);
    if (auto it = c.configs.find(key); it != c.configs.end()) return it->second;
  }
  // Runs with the mutex free, since the first lock ends with its block. The error is returned
  // whether or not there is a console to write it to.
  const auto fail = [&](Error error) -> Result<std::shared_ptr<const TableConfiguration>> {
    if (console != nullptr) {
      engine::ConsoleMessage message;
      message.level = engine::ConsoleLevel::Error;
      message.text = "Failed to load config for " + key + ":";
      message.data = error.message;
      console->write(std::move(message));
    }
    return error;
  };
  Result<const TableCatalog*> catalogue = loadRawCatalog(entity);
  if (!catalogue) return fail(catalogue.error());
  const EntityDefaultConfig* defaults = findDefaultConfig(entity);
  if (defaults == nullptr)
    return fail(notFound("Config par défaut manquante pour '" + key + "' (attendu: " + key +
                         ".config avec export " + key + "DefaultConfig)"));
  auto config = std::make_shared<TableConfiguration>();
  // Catalogue and defaults are kept as plain pointers, not copies, so what they point to has to
  // live as long as the cached configuration.
  config->catalogue = *catalogue;
  config->defaults = defaults;
  // Shared with every other caller of the same catalogue and entity, even a concurrent one.
  config->relationChains = buildRelationChains(**catalogue, entity);
  std::lock_guard lock(c.mutex);
  // Two first calls may both get here; the first one kept is the one every later call sees.
  auto [it, inserted] = c.configs.emplace(key, std::move(config));
  // Only the call that inserts counts and warns, so if that call has no console the unresolved
  // columns are never reported. The mutex is still held here: a console that called back into
  // loadConfig or configurationsMade would deadlock.
  if (inserted) {
    ++c.made;
    // Said once per catalogue: the configuration is made once and shared afterwards.
    if (console != nullptr)
      for (const auto& [column, path] : it->second->relationChains->unresolved())
        console->warn("Column " + column + " of catalogue " + key + ": the relation " + path +
                      " is not in the entity schemas; its cells stay empty");
  }
  return it->second;
}

std::size_t configurationsMade() {
  std::lock_guard lock(cache().mutex);
  return cache().made;
}

// Each column maps to its steps in order, for example {"a.b": [{"store": "x", "fk": "y"}]}. A
// chain without steps gives an empty array.
Value relationChainsValue(const RelationChains& chains) {
  Value out = Value::object();
  for (const auto& entry : chains.entries()) {
    Value steps = Value::array();
    for (const RelationStep& step : entry.second) steps.push_back(Value{{"store", step.store}, {"fk", step.fk}});
    out[entry.first] = std::move(steps);
  }
  return out;
}

Value toValue(const TableConfiguration& config) {
  Value out = catalogues::toValue(*config.catalogue);
  out["defaultView"] = Value{{"columns", config.defaults->defaultViewColumns}};
  out["relationChains"] = relationChainsValue(*config.relationChains);
  return out;
}

// Built anew at each call, unlike loadConfig. Only a missing filter catalogue gives nullopt;
// missing defaults just leave the default members as they were initialised.
std::optional<FilterConfiguration> loadFilterConfig(std::string_view entity) {
  const FilterCatalog* catalogue = findFilterCatalogue(entity);
  if (catalogue == nullptr) return std::nullopt;
  FilterConfiguration out;
  out.catalogue = catalogue;
  if (const EntityDefaultConfig* defaults = findDefaultConfig(entity)) {
    out.defaultFilters = defaults->defaultFilters;
    if (!defaults->defaultFilterValues.is_null()) out.defaultFilterValues = defaults->defaultFilterValues;
  }
  return out;
}

Value toValue(const FilterConfiguration& config) {
  const FilterCatalog& c = *config.catalogue;
  Value out{{"entity", c.entity}, {"specs", c.specs}, {"conversions", c.conversions}, {"constants", c.constants}};
  // Absent defaults leave their key out of the object instead of writing null.
  if (config.defaultFilters) out["defaultFilters"] = *config.defaultFilters;
  if (!isUndefined(config.defaultFilterValues)) out["defaultFilterValues"] = config.defaultFilterValues;
  return out;
}

std::vector<OfferedColumn> getAllAvailableColumns(const TableConfiguration& config, std::string_view language) {
  return catalogues::getAllAvailableColumns(*config.catalogue, *config.relationChains, language);
}

std::vector<OfferedColumn> generateRelationalColumns(const TableConfiguration& config, std::string_view language) {
  return catalogues::generateRelationalColumns(*config.catalogue, *config.relationChains, language);
}

// Splits at the last dot, so "a.b.c" gives "a.b" and "c". Without a dot there is no relational
// key; a dot at either end gives an empty part, which is accepted.
std::optional<RelationalKey> parseRelationalKey(std::string_view key) {
  const std::size_t dot = key.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  return RelationalKey{std::string(key.substr(0, dot)), std::string(key.substr(dot + 1))};
}

}  // namespace vorlane::tables
