// The relation graph of a store: the tree of what its relation configuration loads and saves
// with a record (single parents, child lists saved in cascade or on their own, reference
// lookups), laid out left to right for the relation graph page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"
#include "vorlane/relations/config.hpp"

namespace vorlane::relations {

struct RelationNode {
  // The root's id is the store; a child's is its parent's id, "/" and its relation name
  // ("/lookup:" and the store for a lookup).
  std::string id;
  std::string store;
  // "root", "expand", "childExpand", "childCascade", "childNoCascade" or "lookup".
  std::string kind;
  std::string relationName;
  std::string fk;       // children: the child's field pointing to the parent
  std::string fkField;  // expands and lookups: the field holding the related id
  bool cascadeSave = false;
  bool cascadeDelete = false;
  std::optional<double> pageSize;
  std::vector<RelationNode> children;
  // Set by the layout.
  int depth = 0;
  double x = 0;
  double y = 0;
};

// "one" (expand, childExpand), "many" (childCascade, childNoCascade) or "ref" (lookup).
std::string_view relationCardinality(std::string_view kind);

RelationNode buildRelationTree(std::string_view store, const RelationConfig& config);

struct RelationGraphLayout {
  static constexpr double CARD_WIDTH = 200, CARD_HEIGHT = 56, COLUMN_GAP = 64, ROW_GAP = 16, MARGIN = 24;
  double width = 0;
  double height = 0;
};

// Orders each node's children one → many → ref and places every node: x = 24 + depth × 264,
// a leaf on the next free row (y = 24 + row × 72), a parent level with its first child.
RelationGraphLayout layoutRelationTree(RelationNode& root);

// The laid-out tree as the page reads it: {root, width, height}; null for a store without
// relation configuration.
Value relationGraph(std::string_view store);

}  // namespace vorlane::relations
