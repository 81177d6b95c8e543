/*
 * Turns a store's relation configuration into a tree of nodes, gives each node a card position and
 * converts the result to a Value. relationGraph chains the three steps, and their order matters:
 * the layout sorts and places the nodes that the conversion then copies out. A node id is its path
 * from the root, such as "tariff/vat", and is what reveals a parent link or lookup that is already
 * present.
 */
#include "vorlane/relations/graph.hpp"

#include <algorithm>

namespace vorlane::relations {
namespace {

bool hasNode(const std::vector<RelationNode>& nodes, const std::string& id) {
  return std::any_of(nodes.begin(), nodes.end(), [&](const RelationNode& n) { return n.id == id; });
}

// The reference returned lasts until the next push into the same parent, which may move the nodes.
// Callers therefore finish the new node's subtree before adding a sibling.
RelationNode& childNode(RelationNode& parent, RelationNode node) {
  parent.children.push_back(std::move(node));
  return parent.children.back();
}

void addLinks(RelationNode& parent, const std::vector<ParentLink>& links, const char* kind) {
  for (const ParentLink& link : links) {
    const std::string id = parent.id + "/" + link.path;
    // The first link with a given path wins; a later one is dropped together with its nested
    // links.
    if (hasNode(parent.children, id)) continue;
    RelationNode node;
    node.id = id;
    node.store = link.store;
    node.kind = kind;
    node.relationName = link.path;
    node.fkField = link.fkField;
    addLinks(childNode(parent, std::move(node)), link.expand, kind);
  }
}

void addChildren(RelationNode& parent, const std::vector<ChildRelation>& children) {
  for (const ChildRelation& child : children) {
    RelationNode node;
    node.id = parent.id + "/" + child.name;
    node.store = child.store;
    node.kind = child.flags.cascadeSave ? "childCascade" : "childNoCascade";
    node.relationName = child.name;
    node.fk = child.fk;
    node.cascadeSave = child.flags.cascadeSave;
    node.cascadeDelete = child.flags.cascadeDelete;
    // The page size the loader reads with (100 when the configuration names none).
    node.pageSize = child.pageSize();
    RelationNode& added = childNode(parent, std::move(node));
    addLinks(added, child.expand, "childExpand");
    addChildren(added, child.children);
    // Lookups come after the links and nested children. The "lookup:" prefix keeps their ids apart
    // from a link to the same store, and two lookups on one store give one node with the first
    // one's foreign key.
    for (const Lookup& lookup : child.lookups) {
      RelationNode ref;
      ref.id = added.id + "/lookup:" + lookup.store;
      if (hasNode(added.children, ref.id)) continue;
      ref.store = lookup.store;
      ref.kind = "lookup";
      ref.relationName = lookup.store;
      ref.fkField = lookup.fkField;
      childNode(added, std::move(ref));
    }
  }
}

int groupOf(const RelationNode& node) {
  const std::string_view c = relationCardinality(node.kind);
  return c == "one" ? 0 : c == "many" ? 1 : 2;
}

// Leaves take the next free row and a parent takes the y of its first child, so a root with two
// leaves sits level with the first one. Sorting has to come before the recursion, because rows are
// handed out in child order: single parents, then collections, then lookups.
void place(RelationNode& node, int depth, int& rows, int& deepest) {
  std::stable_sort(node.children.begin(), node.children.end(),
                   [](const RelationNode& a, const RelationNode& b) { return groupOf(a) < groupOf(b); });
  node.depth = depth;
  deepest = std::max(deepest, depth);
  node.x = RelationGraphLayout::MARGIN + depth * (RelationGraphLayout::CARD_WIDTH + RelationGraphLayout::COLUMN_GAP);
  if (node.children.empty()) {
    node.y = RelationGraphLayout::MARGIN + rows * (RelationGraphLayout::CARD_HEIGHT + RelationGraphLayout::ROW_GAP);
    ++rows;
    return;
  }
  for (RelationNode& child : node.children) place(child, depth + 1, rows, deepest);
  node.y = node.children.front().y;
}

// Depth and coordinates are copied as they stand, so the tree must have been laid out before.
// Empty names and keys are left out rather than written as blanks.
Value toValue(const RelationNode& node) {
  Value children = Value::array();
  for (const RelationNode& c : node.children) children.push_back(toValue(c));
  Value out{{"id", node.id}, {"store", node.store}, {"kind", node.kind}, {"depth", node.depth}, {"x", node.x}, {"y", node.y},
            {"children", std::move(children)}};
  if (!node.relationName.empty()) out["relationName"] = node.relationName;
  if (!node.fk.empty()) out["fk"] = node.fk;
  if (!node.fkField.empty()) out["fkField"] = node.fkField;
  if (node.kind == "childCascade" || node.kind == "childNoCascade") {
    out["cascadeSave"] = node.cascadeSave;
    out["cascadeDelete"] = node.cascadeDelete;
  }
  if (node.pageSize) out["pageSize"] = *node.pageSize;
  return out;
}

}  // namespace

std::string_view relationCardinality(std::string_view kind) {
  if (kind == "expand" || kind == "childExpand") return "one";
  if (kind == "childCascade" || kind == "childNoCascade") return "many";
  if (kind == "lookup") return "ref";
  return "";
}

RelationNode buildRelationTree(std::string_view store, const RelationConfig& config) {
  RelationNode root;
  root.id = std::string(store);
  root.store = std::string(store);
  root.kind = "root";
  // Parent links first, then the dotted paths, one node per segment, a known id reused.
  for (const ExpandEntry& entry : config.expand)
    if (entry.link) addLinks(root, {*entry.link}, "expand");
  // With links already in place, a path that starts with the same segment continues under the
  // link's node and keeps its store and foreign key. For example "a.b" gives or reuses root/a,
  // then adds root/a/b.
  for (const ExpandEntry& entry : config.expand) {
    if (entry.link) continue;
    RelationNode* at = &root;
    std::size_t start = 0;
    // The bound includes the length itself, so a trailing dot yields one last empty segment, which
    // is skipped like any other empty one.
    while (start <= entry.path.size()) {
      const std::size_t dot = entry.path.find('.', start);
      const std::string segment = entry.path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      if (!segment.empty()) {
        const std::string id = at->id + "/" + segment;
        auto found = std::find_if(at->children.begin(), at->children.end(), [&](const RelationNode& n) { return n.id == id; });
        if (found == at->children.end()) {
          RelationNode node;
          node.id = id;
          node.store = segment;
          node.kind = "expand";
          node.relationName = segment;
          at = &childNode(*at, std::move(node));
        } else {
          at = &*found;
        }
      }
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
  }
  addChildren(root, config.children);
  return root;
}

// Sizes count the gaps between cards but not one after the last: a deepest level of 1 gives two
// card widths, one column gap and two margins. The tree is reordered in place as a side effect.
RelationGraphLayout layoutRelationTree(RelationNode& root) {
  int rows = 0;
  int deepest = 0;
  place(root, 0, rows, deepest);
  RelationGraphLayout layout;
  const double column = RelationGraphLayout::CARD_WIDTH + RelationGraphLayout::COLUMN_GAP;
  const double row = RelationGraphLayout::CARD_HEIGHT + RelationGraphLayout::ROW_GAP;
  layout.width = 2 * RelationGraphLayout::MARGIN + (deepest + 1) * column - RelationGraphLayout::COLUMN_GAP;
  layout.height = 2 * RelationGraphLayout::MARGIN + std::max(1, rows) * row - RelationGraphLayout::ROW_GAP;
  return layout;
}

// Gives a null Value when the store has no relation configuration.
Value relationGraph(std::string_view store) {
  const RelationConfig* config = relationConfig(store);
  if (!config) return Value(nullptr);
  RelationNode root = buildRelationTree(store, *config);
  const RelationGraphLayout layout = layoutRelationTree(root);
  return Value{{"root", toValue(root)}, {"width", layout.width}, {"height", layout.height}};
}

}  // namespace vorlane::relations
