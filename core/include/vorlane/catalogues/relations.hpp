// Relation chains: how a catalogue's foreign keys and relational columns reach the records of
// other stores. A chain is followed step by step (read the step's foreign key on the record
// reached so far, look that id up in the step's store); the catalogues themselves are the map,
// each segment being resolved in the catalogue reached so far.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vorlane/catalogues/catalogue.hpp"
#include "vorlane/engine/console.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::store {
class StoreRegistry;
}

namespace vorlane::catalogues {

struct RelationStep {
  std::string store;  // the store holding the related records
  std::string fk;     // the foreign key read on the record reached so far
  bool operator==(const RelationStep&) const = default;
};
using RelationChain = std::vector<RelationStep>;

// Relation path ("siteClient.site.address") → chain, in the order the paths were first met.
class RelationChains {
 public:
  const RelationChain* find(std::string_view path) const;
  bool contains(std::string_view path) const { return find(path) != nullptr; }
  // Sets the chain of a path; an existing path keeps its place.
  void set(const std::string& path, RelationChain chain);
  const std::vector<std::pair<std::string, RelationChain>>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  // The columns whose relation path did not resolve: (column key, path), in catalogue order.
  void addUnresolved(std::string key, std::string path) { unresolved_.emplace_back(std::move(key), std::move(path)); }
  const std::vector<std::pair<std::string, std::string>>& unresolved() const { return unresolved_; }

 private:
  std::vector<std::pair<std::string, RelationChain>> entries_;
  std::vector<std::pair<std::string, std::string>> unresolved_;
  std::unordered_map<std::string, std::size_t> index_;
};

// Whether a store of that name exists (the store registry's endpoints).
bool hasStoreNamed(std::string_view name);

// One segment ("siteClient") in a catalogue: the foreign key is the segment raised with "Id"
// appended; its store is the relation target of that column, else the catalogue's fkTargets
// entry, else the segment itself when a store has that name. Nothing without a store.
std::optional<RelationStep> resolveSegment(const TableCatalog& catalogue, std::string_view segment);

// The chains of a catalogue shown for an entity: one-step chains for every foreign key of
// the entity's schema and every foreign-key column, then the deep relations, every column's
// needsRelations and the parent path of every relational key, resolved segment by segment
// across catalogues. Every step must be a foreign key (with a target) of the schema of the
// record it is read on. Paths that cannot be resolved are left out, and the columns that
// needed them are listed as unresolved. Computed once per catalogue
// and entity (also under concurrent calls); later calls share the result.
std::shared_ptr<const RelationChains> buildRelationChains(const TableCatalog& catalogue, std::string_view entity);
// How many chain computations have run (each catalogue and entity once).
std::size_t relationChainComputations();
// The same computation without the cache (what buildRelationChains runs once).
RelationChains computeRelationChains(const TableCatalog& catalogue, std::string_view entity);

// ---- Cell values.

// The value of a relational key on a row, read through the store caches and never requesting
// anything: the row's foreign key of the first step is looked up in the first store's cache,
// and so on; the field of the last record reached. Undefined when the key's parent path has no
// chain, a key on the way is not a non-empty text, or a record is not cached. A store name
// that no store has logs "Store not found: <name>" on the console when one is given.
Value resolveRelationalValue(const RelationChains& chains, const Record& row, std::string_view key,
                             store::StoreRegistry& stores, engine::ConsoleSink* console = nullptr);
// A base key gives the row's field (undefined when absent), a relational one the above.
Value resolveCellValue(const RelationChains& chains, const Record& row, std::string_view key,
                       store::StoreRegistry& stores, engine::ConsoleSink* console = nullptr);

// ---- What a list loads with each page for its visible columns.

struct PageRelations {
  // Relation paths with upper-case segment initials ("SiteClient", "SiteClient.Client"),
  // each once, in first-seen order.
  std::vector<std::string> relations;
  // Segment with an upper-case initial → store, for the segments whose store is named
  // otherwise ("PayingClient" → "client").
  std::vector<std::pair<std::string, std::string>> navigationToStore;
};
// For each visible key: a relational key with a chain for its parent path gives every
// prefix of that path; a foreign-key field with a chain for its relation gives that relation;
// and each of the column's needsRelations that has a chain gives every prefix of it.
PageRelations relationsToLoad(const TableCatalog& catalogue, const RelationChains& chains,
                              std::span<const std::string> visibleKeys);

}  // namespace vorlane::catalogues
