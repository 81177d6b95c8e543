// The relation configuration of each entity: the parents loaded with a record (as relation
// paths, or as parent links that also say which foreign key points to the parent and which
// store holds it) and the child collections hanging on it, with how each is loaded, saved
// with the record (cascade, or inside the record's own change request) and deleted with it
// by the server. Loading and saving (save/) both read it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::relations {

struct ParentLink {
  std::string path;     // the relation name the server embeds the parent under
  std::string fkField;  // the record's foreign key to the parent
  std::string store;    // the store that holds the parent
  std::vector<ParentLink> expand;  // the parent's own parent links
};

// A parent loaded with the record: a relation path as text, or a parent link.
struct ExpandEntry {
  ExpandEntry(std::string text) : path(std::move(text)) {}  // NOLINT: a path reads as an entry
  ExpandEntry(ParentLink parent) : path(parent.path), link(std::move(parent)) {}  // NOLINT: so does a link
  std::string path;
  std::optional<ParentLink> link;
};

// After the children are loaded, the records of `store` they point to through `fkField`.
struct Lookup {
  std::string fkField;
  std::string store;
};

// The loading and saving flags of a child collection.
struct ChildFlags {
  bool cascadeSave = false;
  bool nestedSave = false;
  std::string nav{};  // the collection's name in the server model
  bool loadAllPages = false;
  std::optional<double> pageSize{};
  bool cascadeDelete = false;
};

inline constexpr double DEFAULT_CHILD_PAGE_SIZE = 100;

struct ChildRelation {
  std::string name;
  std::string store;
  std::string fk;  // the child's foreign key to the parent
  ChildFlags flags{};
  std::vector<ParentLink> expand{};  // parent links of the child, requested with it
  std::vector<Lookup> lookups{};
  std::vector<ChildRelation> children{};

  double pageSize() const { return flags.pageSize.value_or(DEFAULT_CHILD_PAGE_SIZE); }
  // The relation name a delete of the parent carries: nav, else the store upper-first.
  std::string deleteRelationName() const;
};

struct RelationConfig {
  std::vector<ExpandEntry> expand;
  std::vector<ChildRelation> children;
};

// ENTITY_RELATION_CONFIGS: the 53 configurations by endpoint, in declaration order.
const std::vector<std::pair<std::string, RelationConfig>>& entityRelationConfigs();
// The configuration of an endpoint; nullptr when it has none (nothing to load or cascade).
const RelationConfig* relationConfig(std::string_view endpoint);

// The relation paths a record is loaded with: each text entry as written, each parent link
// by its path (19 for a quotation).
std::vector<std::string> expansionPaths(const RelationConfig& config);
// The paths of parent links with their nested links written path.subpath (a child's query).
std::vector<std::string> linkPaths(const std::vector<ParentLink>& links);
// Relation name → store for every link (nested ones included) whose path differs from its
// store, in order, each name once: what relation splitting needs to cache a parent embedded
// under a role name ("payingClient") in its store ("client").
std::vector<std::pair<std::string, std::string>> navigationToStore(const std::vector<ParentLink>& links);
std::vector<std::pair<std::string, std::string>> navigationToStore(const RelationConfig& config);
// The parent links among the expand entries, in order.
std::vector<ParentLink> parentLinks(const RelationConfig& config);

// The children of a child relation or configuration that are saved with it (cascadeSave).
std::vector<const ChildRelation*> cascadeChildren(const std::vector<ChildRelation>& children);
// The relation names a delete of a record of the endpoint carries: its cascade-delete
// children's, then, transitively, those of each child store (each store once).
std::vector<std::string> deleteRelations(std::string_view endpoint);

}  // namespace vorlane::relations
