// Relation chains across catalogues, relational cell values read through the store caches,
// and the relations a list loads with each page.
#include "vorlane/catalogues/relations.hpp"

#include <atomic>
#include <map>
#include <mutex>
#include <unordered_set>

#include "vorlane/entities/registry.hpp"
#include "vorlane/store/entity_store.hpp"
#include "vorlane/store/field_paths.hpp"
#include "vorlane/store/store_registry.hpp"

namespace vorlane::catalogues {
namespace {

bool endsWithId(std::string_view key) {
  return key != "Id" && key.size() > 2 && key.substr(key.size() - 2) == "Id" && key.find('.') == std::string_view::npos;
}

std::vector<std::string_view> segmentsOf(std::string_view path) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    out.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return out;
    start = dot + 1;
  }
}

std::string upperFirst(std::string_view s) {
  std::string out(s);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

// The schema of an entity by its model name ("ArticleSupplier"), nullptr when none.
const entities::Schema* schemaOfModel(std::string_view model) {
  for (const entities::Schema& schema : entities::schemas())
    if (schema.name == model) return &schema;
  return nullptr;
}

// A step can be asked of the server only when the record reached so far holds its key as a
// foreign key of its schema: a store of the segment's name alone (an "address" store for a
// supplier, which has no address of its own) would make the server refuse the whole page.
// A catalogue whose entity has no schema has nothing to check against.
bool holdsForeignKey(const TableCatalog& catalogue, std::string_view fk) {
  const entities::Schema* schema = schemaOfModel(catalogue.entity);
  if (schema == nullptr) return true;
  const entities::FieldDef* field = schema->field(fk);
  return field != nullptr && !field->target.empty();
}

std::optional<RelationStep> resolveSchemaSegment(const TableCatalog& catalogue, std::string_view segment) {
  std::optional<RelationStep> step = resolveSegment(catalogue, segment);
  if (step && !holdsForeignKey(catalogue, step->fk)) return std::nullopt;
  return step;
}

// The chain of a path resolved segment by segment, continuing after each segment but the
// last in the catalogue of the step's store; nothing when a segment or a catalogue fails.
std::optional<RelationChain> resolvePath(const TableCatalog& start, std::string_view path) {
  const std::vector<std::string_view> segments = segmentsOf(path);
  RelationChain chain;
  const TableCatalog* current = &start;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (segments[i].empty()) return std::nullopt;
    std::optional<RelationStep> step = resolveSchemaSegment(*current, segments[i]);
    if (!step) return std::nullopt;
    if (i + 1 < segments.size()) {
      current = findCatalogue(step->store);
      if (!current) return std::nullopt;
    }
    chain.push_back(std::move(*step));
  }
  return chain;
}

}  // namespace

RelationChains computeRelationChains(const TableCatalog& catalogue, std::string_view entity) {
  RelationChains chains;
  std::vector<std::string> foreignKeys;
  std::unordered_set<std::string> seen;
  const auto addKey = [&](std::string_view key) {
    if (endsWithId(key) && seen.insert(std::string(key)).second) foreignKeys.emplace_back(key);
  };
  if (const entities::Schema* schema = entities::findSchema(entity))
    for (const entities::FieldDef& field : schema->fields) addKey(field.name);
  for (const ColumnDefinition& column : catalogue.columns) addKey(column.key);
  for (const std::string& fk : foreignKeys) {
    const std::string segment = store::relationSegment(fk);
    if (std::optional<RelationStep> step = resolveSchemaSegment(catalogue, segment)) chains.set(segment, {*step});
  }

  std::vector<std::string> paths;
  for (std::string_view path : catalogue.configuratorDeepRelations) paths.emplace_back(path);
  for (const ColumnDefinition& column : catalogue.columns)
    for (std::string_view path : column.needsRelations) paths.emplace_back(path);
  for (const ColumnDefinition& column : catalogue.columns) {
    const std::size_t last = column.key.rfind('.');
    if (last != std::string_view::npos) paths.emplace_back(column.key.substr(0, last));
  }
  for (const std::string& path : paths)
    if (std::optional<RelationChain> chain = resolvePath(catalogue, path)) chains.set(path, std::move(*chain));
  // A column whose relation path has no chain shows empty cells and asks nothing of the server.
  for (const ColumnDefinition& column : catalogue.columns) {
    const std::size_t last = column.key.rfind('.');
    if (last != std::string_view::npos && !chains.contains(column.key.substr(0, last)))
      chains.addUnresolved(std::string(column.key), std::string(column.key.substr(0, last)));
    for (std::string_view path : column.needsRelations)
      if (!chains.contains(path)) chains.addUnresolved(std::string(column.key), std::string(path));
  }
  return chains;
}

namespace {

struct ChainCacheEntry {
  std::once_flag once;
  std::shared_ptr<const RelationChains> chains;
};

std::atomic<std::size_t> computations{0};

}  // namespace

const RelationChain* RelationChains::find(std::string_view path) const {
  const auto found = index_.find(std::string(path));
  return found == index_.end() ? nullptr : &entries_[found->second].second;
}

void RelationChains::set(const std::string& path, RelationChain chain) {
  const auto found = index_.find(path);
  if (found != index_.end()) {
    entries_[found->second].second = std::move(chain);
    return;
  }
  index_.emplace(path, entries_.size());
  entries_.emplace_back(path, std::move(chain));
}

bool hasStoreNamed(std::string_view name) {
  static const std::unordered_set<std::string_view> names = [] {
    std::unordered_set<std::string_view> out;
    for (std::string_view endpoint : store::storeEndpoints()) out.insert(endpoint);
    return out;
  }();
  return names.count(name) != 0;
}

std::optional<RelationStep> resolveSegment(const TableCatalog& catalogue, std::string_view segment) {
  if (segment.empty()) return std::nullopt;
  std::string fk = store::foreignKeyOf(segment);
  if (const ColumnDefinition* column = catalogue.column(fk))
    if (column->relation && !column->relation->targetStore.empty())
      return RelationStep{std::string(column->relation->targetStore), std::move(fk)};
  if (std::string_view target = catalogue.fkTarget(fk); !target.empty())
    return RelationStep{std::string(target), std::move(fk)};
  if (hasStoreNamed(segment)) return RelationStep{std::string(segment), std::move(fk)};
  return std::nullopt;
}

std::shared_ptr<const RelationChains> buildRelationChains(const TableCatalog& catalogue, std::string_view entity) {
  static std::mutex mutex;
  static std::map<std::pair<const TableCatalog*, std::string>, std::shared_ptr<ChainCacheEntry>, std::less<>> cache;
  std::shared_ptr<ChainCacheEntry> entry;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    auto& slot = cache[{&catalogue, std::string(entity)}];
    if (!slot) slot = std::make_shared<ChainCacheEntry>();
    entry = slot;
  }
  // Callers that arrive while the computation runs wait for it and share its result.
  std::call_once(entry->once, [&] {
    computations.fetch_add(1);
    entry->chains = std::make_shared<const RelationChains>(computeRelationChains(catalogue, entity));
  });
  return entry->chains;
}

std::size_t relationChainComputations() { return computations.load(); }

Value resolveRelationalValue(const RelationChains& chains, const Record& row, std::string_view key,
                             store::StoreRegistry& stores, engine::ConsoleSink* console) {
  const std::size_t last = key.rfind('.');
  if (last == std::string_view::npos) return undefinedValue();
  const RelationChain* chain = chains.find(key.substr(0, last));
  if (!chain) return undefinedValue();
  store::RecordPtr held;
  const Record* current = &row;
  for (const RelationStep& step : *chain) {
    const Value& id = member(*current, step.fk);
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) return undefinedValue();
    if (!stores.isDeclared(step.store)) {
      if (console) console->warn("Store not found: " + step.store);
      return undefinedValue();
    }
    // Only stores already made can hold records; a store never used has an empty cache.
    const auto made = stores.stores().find(step.store);
    if (made == stores.stores().end()) return undefinedValue();
    held = made->second->getById(id.get_ref<const std::string&>());
    if (!held) return undefinedValue();
    current = held.get();
  }
  return member(*current, key.substr(last + 1));
}

Value resolveCellValue(const RelationChains& chains, const Record& row, std::string_view key,
                       store::StoreRegistry& stores, engine::ConsoleSink* console) {
  if (key.find('.') != std::string_view::npos) return resolveRelationalValue(chains, row, key, stores, console);
  return member(row, key);
}

PageRelations relationsToLoad(const TableCatalog& catalogue, const RelationChains& chains,
                              std::span<const std::string> visibleKeys) {
  PageRelations out;
  std::unordered_set<std::string> seenRelations, seenNavigation;
  // Every prefix of a path that has a chain, with the renamed segments of that chain.
  const auto addPath = [&](std::string_view path) {
    const RelationChain* chain = chains.find(path);
    if (!chain) return;
    const std::vector<std::string_view> segments = segmentsOf(path);
    std::string prefix;
    for (std::size_t i = 0; i < segments.size(); ++i) {
      if (i) prefix.push_back('.');
      prefix += upperFirst(segments[i]);
      if (seenRelations.insert(prefix).second) out.relations.push_back(prefix);
      if (i < chain->size() && (*chain)[i].store != segments[i]) {
        std::string segment = upperFirst(segments[i]);
        if (seenNavigation.insert(segment).second) out.navigationToStore.emplace_back(segment, (*chain)[i].store);
      }
    }
  };
  for (const std::string& key : visibleKeys) {
    const std::size_t last = key.rfind('.');
    if (last != std::string::npos)
      addPath(std::string_view(key).substr(0, last));
    else if (endsWithId(key))
      addPath(store::relationSegment(key));
    if (const ColumnDefinition* column = catalogue.column(key))
      for (std::string_view path : column->needsRelations) addPath(path);
  }
  return out;
}

}  // namespace vorlane::catalogues
