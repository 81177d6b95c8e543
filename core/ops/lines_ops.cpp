// Operations over document-line trees: drop resolution, moves, insertions, cascading
// deletion marks on a line store, displayed numbers and the document-line policy.
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "core_runtime_access.hpp"
#include "vorlane/lines/numbering.hpp"
#include "vorlane/lines/policy.hpp"
#include "vorlane/lines/tree.hpp"

namespace vorlane::api {
namespace lines_ops {
namespace {

using lines::LineRefs;
using lines::VisibleRow;

std::string where(std::size_t index) { return "argument " + std::to_string(index + 1); }

// Collects pointers to the lines inside the argument instead of copying them. They hold only while
// args is alive and unchanged, so the handlers use them within the one call; the tree kept between
// calls is built from its own copy in setLineDragTree.
LineRefs linesArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_array()) throw ArgumentError{where(index) + " must be a list of lines"};
  LineRefs refs;
  refs.reserve(value.size());
  for (const auto& line : value) {
    if (!line.is_object()) throw ArgumentError{where(index) + " must hold line records"};
    refs.push_back(&line);
  }
  return refs;
}

// Reads one row, strict about its item and lenient about the rest: a level that is not a number
// becomes 0 and a flag that is not a boolean becomes false. The index only names the argument in
// the message.
VisibleRow rowOf(const Json& entry, std::size_t index) {
  if (!entry.is_object() || !member(entry, "item").is_object())
    throw ArgumentError{where(index) + " must hold rows {item, level, isExpanded, hasChildren}"};
  VisibleRow row;
  // The check above has shown that item is present and an object; on a const Json, operator[] with
  // a missing key is undefined behaviour. The row borrows the line and must not outlive the
  // argument.
  row.item = &entry["item"];
  row.level = static_cast<int>(numberOf(member(entry, "level")).value_or(0));
  row.isExpanded = member(entry, "isExpanded").is_boolean() && entry["isExpanded"].get<bool>();
  row.hasChildren = member(entry, "hasChildren").is_boolean() && entry["hasChildren"].get<bool>();
  return row;
}

std::vector<VisibleRow> rowsArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_array()) throw ArgumentError{where(index) + " must be a list of rows"};
  std::vector<VisibleRow> rows;
  rows.reserve(value.size());
  for (const auto& entry : value) rows.push_back(rowOf(entry, index));
  return rows;
}

// An id, or null / absent for none (the top level).
std::optional<std::string> idArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) throw ArgumentError{where(index) + " must be an id or null"};
  return value.get<std::string>();
}

// Keeps the absence of a level apart from level 0. A fraction is cut towards zero, so 1.9 gives 1.
std::optional<int> levelArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return std::nullopt;
  if (!value.is_number()) throw ArgumentError{where(index) + " must be a level or null"};
  return static_cast<int>(value.get<double>());
}

Json idJson(const std::optional<std::string>& id) { return id ? Json(*id) : Json(nullptr); }

Json rowJson(const std::optional<VisibleRow>& row) {
  if (!row) return nullptr;
  return Json{{"item", *row->item}, {"level", row->level}, {"isExpanded", row->isExpanded}, {"hasChildren", row->hasChildren}};
}

Json refsJson(const LineRefs& refs) {
  Json out = Json::array();
  for (const Value* line : refs) out.push_back(*line);
  return out;
}

// An absent drag gives a default DragSource rather than an error, and a kind or draggedId that is
// not a text leaves that field at its default. Only the payload is taken as it comes.
lines::DragSource dragArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  lines::DragSource source;
  if (value.is_null()) return source;
  if (!value.is_object()) throw ArgumentError{where(index) + " must be a drag {kind, draggedId?, payload?}"};
  if (auto kind = textOf(member(value, "kind"))) source.kind = std::string(*kind);
  if (auto dragged = textOf(member(value, "draggedId"))) source.draggedId = std::string(*dragged);
  source.payload = member(value, "payload");
  return source;
}

// A named policy: "lineTree" (the document lines) or none, with an optional maxDepth.
lines::HierarchyPolicy policyArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  lines::HierarchyPolicy policy;
  if (value.is_null()) return policy;
  if (!value.is_object()) throw ArgumentError{where(index) + " must be a policy {name?, maxDepth?}"};
  if (auto name = textOf(member(value, "name"))) {
    if (*name != "lineTree") throw ArgumentError{where(index) + ": unknown policy " + std::string(*name)};
    policy = lines::lineTreePolicy();
  }
  // Read after the name, because taking the named policy replaces the whole object: {name:
  // "lineTree", maxDepth: 2} must end with a depth of 2, not with that policy's own.
  if (auto depth = numberOf(member(value, "maxDepth"))) policy.maxDepth = static_cast<int>(*depth);
  // The levels the page's own rules kept among the candidates (rowDropCandidatesOnTree): any
  // other level is refused, for a moved line and a card alike.
  if (const Value* levels = findMember(value, "levels")) {
    if (!levels->is_array()) throw ArgumentError{where(index) + ": levels must be a list of levels"};
    std::vector<int> kept;
    // A level that is not a number is stored as -1, which equals no level counted from 0, so it
    // permits nothing. Reading it as 0 would open the top level by mistake.
    for (const auto& level : *levels) kept.push_back(static_cast<int>(numberOf(level).value_or(-1)));
    // Holds its own copy of the list, because the two callbacks below leave this function inside
    // the policy after kept is gone.
    auto listed = [kept](int level) { return std::find(kept.begin(), kept.end(), level) != kept.end(); };
    auto canDrop = policy.canDrop;
    auto canDropExternal = policy.canDropExternal;
    // The list narrows the policy and can't widen it: with levels [0, 2], level 1 is refused at
    // once, while level 2 still has to pass the earlier callback if there is one. An empty list
    // refuses every level.
    policy.canDrop = [canDrop, listed](const Value& dragged, const Value* parent, int level) {
      return listed(level) && (!canDrop || canDrop(dragged, parent, level));
    };
    policy.canDropExternal = [canDropExternal, listed](std::string_view kind, const Value& payload, const Value* parent,
                                                       int level) {
      return listed(level) && (!canDropExternal || canDropExternal(kind, payload, parent, level));
    };
  }
  return policy;
}

// rowId and parentId go through lineIdOf and may end up empty; a level or insertIndex that is not
// a number becomes 0. None of it is compared with the lines here.
lines::DropTarget targetArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_object()) throw ArgumentError{where(index) + " must be a target {rowId, level, parentId, insertIndex}"};
  lines::DropTarget target;
  target.rowId = lines::lineIdOf(member(value, "rowId"));
  target.parentId = lines::lineIdOf(member(value, "parentId"));
  target.level = static_cast<int>(numberOf(member(value, "level")).value_or(0));
  target.insertIndex = static_cast<int>(numberOf(member(value, "insertIndex")).value_or(0));
  return target;
}

Json targetJson(const lines::DropTarget& target) {
  return Json{{"rowId", idJson(target.rowId)},
              {"level", target.level},
              {"parentId", idJson(target.parentId)},
              {"insertIndex", target.insertIndex}};
}

// Builds on targetJson, so the target's members stand at the same depth as the drop's own flags
// and the page can send the answer back as a target.
Json resolvedJson(const lines::ResolvedDrop& drop) {
  Json out = targetJson(drop.target);
  out["dropType"] = idJson(drop.dropType);
  out["isClamped"] = drop.isClamped;
  out["isForbidden"] = drop.isForbidden;
  out["dropEdge"] = drop.dropEdge;
  return out;
}

Json updatesJson(const std::vector<lines::LineUpdate>& updates) {
  Json out = Json::array();
  for (const auto& update : updates) out.push_back(Json{{"id", update.id}, {"updates", update.updates}});
  return out;
}

Result<Json> insertionJson(Result<lines::Insertion> insertion) {
  if (!insertion) return insertion.error();
  return Json{{"fields", insertion->fields}, {"anchorId", idJson(insertion->anchorId)}, {"placed", insertion->placed}};
}

Json mapJson(const std::unordered_map<std::string, std::string>& map) {
  // Sorted by id so that answers read the same in both runtimes.
  std::map<std::string, std::string> sorted(map.begin(), map.end());
  Json out = Json::object();
  for (const auto& [id, text] : sorted) out[id] = text;
  return out;
}

// The numbers' cache lives as long as the session's stores.
lines::LineNumberCache& numberCache(Session& s) {
  // A weak reference, so this cache does not keep a closed session's runtime alive. Both statics
  // are shared by all sessions, of which the cache serves one at a time.
  static std::weak_ptr<store::CoreRuntime> owner;
  static lines::LineNumberCache cache;
  coreRuntime(s);
  // An expired owner locks to null and so differs from a live core, even one that was given the
  // old one's address; comparing plain pointers could take it for the same. Two sessions used in
  // turn clear the cache at each change.
  if (owner.lock() != s.core) {
    owner = s.core;
    cache.clear();
  }
  return cache;
}

const Json& scopeArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (!value.is_null() && !value.is_object()) throw ArgumentError{where(index) + " must be a scope {field: value}"};
  return value;
}

// Marks or unmarks a line together with its subtree, and answers the ids that were given to the
// store. One body serves both ops so that they walk the tree in the same way and an unmark covers
// the ids a mark covered, as long as the tree is unchanged.
Result<Json> cascade(Session& s, const Json& args, bool mark) {
  store::EntityStore& store = storeArg(s, args, 0);
  const std::string id = stringArg(args, 1);
  LineRefs all;
  for (const auto& entry : store.data().itemsCache) all.push_back(entry.record.get());
  // Worked out before the store is touched. The ids are owned texts, so the borrowed record
  // pointers are no longer needed once marking changes the store.
  const std::vector<std::string> ids = lines::subtreeIds(all, id);
  // Comes after the store and the id are read, so a refusal of either throws before a root change
  // is begun.
  s.core->beginRootChange();
  Status status = mark ? store.markItemsForDeletion(ids, optionsArg(args, 2))
                       : store.unmarkItemsForDeletion(ids, optionsArg(args, 2));
  if (!status) return status.error();
  Json out = Json::array();
  for (const auto& each : ids) out.push_back(each);
  return out;
}

// The tree a running drag resolves its pointer against. A pointer move then sends only the
// hovered row and the pointer, not the whole tree: the page sets the tree when the drag starts
// and again only when the lines or the expansion change. One drag at a time for the page.
struct DragTree {
  // Owns the line records. refs and rows point into it, so the three are replaced together and
  // lines must not be edited in place, which could move its elements.
  Json lines = Json::array();
  LineRefs refs;
  std::vector<VisibleRow> rows;
  // Tells a tree that was set with no lines from no tree at all; empty lists alone could not.
  bool set = false;
};

// Built on first use and kept until the program ends. It takes no session, so the whole process
// shares one tree.
DragTree& dragTree() {
  static DragTree tree;
  return tree;
}

// Changes nothing in spite of its name: it returns the current tree, or refuses when none is set.
// The ops ending in OnTree begin with it, so a drag that was cleared gives an error and not an
// answer from an empty tree.
const DragTree& setDragTree() {
  const DragTree& tree = dragTree();
  if (!tree.set) throw ArgumentError{"no line tree is set for the drag (setLineDragTree first)"};
  return tree;
}

// Checks and builds the new tree in a local object and moves it into place at the end, so a
// refused argument leaves the tree of the last good call in use. Answers the number of rows
// stored.
Result<Json> setLineDragTree(const Json& args) {
  const Json& lines = arg(args, 0);
  const Json& rows = arg(args, 1);
  if (!lines.is_array()) throw ArgumentError{"argument 1 must be a list of lines"};
  if (!rows.is_array()) throw ArgumentError{"argument 2 must be a list of rows [id, level]"};
  DragTree next;
  // The arguments end with this call while the tree stays, so the lines are copied first and the
  // pointers below are taken from the copy.
  next.lines = lines;
  std::unordered_map<std::string, const Value*> byId;
  for (const auto& line : next.lines) {
    if (!line.is_object()) throw ArgumentError{"argument 1 must hold line records"};
    next.refs.push_back(&line);
    // emplace keeps the first line when an id occurs twice. A line without an id stays in refs,
    // though no row can name it.
    if (auto id = lines::lineIdOf(member(line, "Id"))) byId.emplace(*id, &line);
  }
  for (const auto& entry : rows) {
    if (!entry.is_array() || entry.size() < 2 || !entry[0].is_string())
      throw ArgumentError{"argument 2 must hold rows [id, level]"};
    const auto found = byId.find(entry[0].get<std::string>());
    if (found == byId.end()) throw ArgumentError{"argument 2: row " + entry[0].get<std::string>() + " is not among the lines"};
    VisibleRow row;
    row.item = found->second;
    // Only id and level are sent; isExpanded and hasChildren keep VisibleRow's own defaults.
    row.level = static_cast<int>(numberOf(entry[1]).value_or(0));
    next.rows.push_back(row);
  }
  next.set = true;
  DragTree& tree = dragTree();
  // Must be a move: it hands over the array's storage, so the elements keep their addresses and
  // refs and rows stay valid. A copy would leave them pointing into next, which ends with this
  // function.
  tree = std::move(next);
  return Json(tree.rows.size());
}

const OpRegistrar registrar{
    {"collectDescendants", "(lines: readonly TreeLine[], id: string) => TreeLine[]",
     [](Session&, const Json& args) -> Result<Json> {
       return refsJson(lines::collectDescendants(linesArg(args, 0), stringArg(args, 1)));
     }},
    {"depthOf", "(lines: readonly TreeLine[], id: string) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(lines::depthOf(linesArg(args, 0), stringArg(args, 1))); }},
    {"isOwnDescendant", "(lines: readonly TreeLine[], draggedId: string, rowId: string) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(lines::isOwnDescendant(linesArg(args, 0), stringArg(args, 1), stringArg(args, 2)));
     }},
    {"getDropContext", "(rows: readonly VisibleRow[], hoveredId: string, draggedId?: string | null) => DropContext",
     [](Session&, const Json& args) -> Result<Json> {
       const auto rows = rowsArg(args, 0);
       const auto dragged = idArg(args, 2);
       const auto context = lines::getDropContext(rows, stringArg(args, 1), dragged.value_or(""));
       return Json{{"prevItem", rowJson(context.prevItem)}, {"nextItem", rowJson(context.nextItem)}};
     }},
    {"requestedLevelFromMouseX", "(pointerX: number, tableLeft: number) => number",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(lines::requestedLevelFromMouseX(numberArg(args, 0), numberArg(args, 1)));
     }},
    {"getAllowedLevels", "(prevLevel?: number | null, nextLevel?: number | null) => number[]",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(lines::getAllowedLevels(levelArg(args, 0), levelArg(args, 1)));
     }},
    {"pickNearestAllowed", "(requested: number, allowed: readonly number[]) => LevelChoice",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& allowed = arg(args, 1);
       if (!allowed.is_array()) throw ArgumentError{"argument 2 must be a list of levels"};
       std::vector<int> levels;
       // Something that is not a number counts as level 0 here, unlike in policyArg, where it
       // becomes -1.
       for (const auto& level : allowed) levels.push_back(static_cast<int>(numberOf(level).value_or(0)));
       const auto choice = lines::pickNearestAllowed(static_cast<int>(numberArg(args, 0)), levels);
       return Json{{"level", choice.level}, {"isClamped", choice.isClamped}};
     }},
    {"findTargetParent",
     "(lines: readonly TreeLine[], level: number, prev?: VisibleRow | null, hovered?: TreeLine | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       const LineRefs lines = linesArg(args, 0);
       const Json& prev = optionalArg(args, 2);
       std::optional<VisibleRow> row;
       if (!prev.is_null()) row = rowOf(prev, 2);
       // A hovered value that is not an object counts as none, whereas a malformed prev is refused
       // by rowOf.
       const Json& hovered = optionalArg(args, 3);
       return idJson(lines::findTargetParent(lines, static_cast<int>(numberArg(args, 1)), row ? &*row : nullptr,
                                             hovered.is_object() ? &hovered : nullptr));
     }},
    {"findInsertIndex",
     "(rows: readonly VisibleRow[], level: number, parentId: string | null, hoveredId: string, "
     "draggedId: string | null, lines: readonly TreeLine[]) => number",
     [](Session&, const Json& args) -> Result<Json> {
       const auto rows = rowsArg(args, 0);
       return Json(lines::findInsertIndex(rows, static_cast<int>(numberArg(args, 1)), idArg(args, 2), stringArg(args, 3),
                                          idArg(args, 4).value_or(""), linesArg(args, 5)));
     }},
    {"applyDrop",
     "(lines: readonly TreeLine[], draggedId: string, parentId: string | null, insertIndex: number) => DropOutcome",
     [](Session&, const Json& args) -> Result<Json> {
       // Nothing is written: applyDrop works on read-only pointers and answers the field updates
       // by line id, which the caller has to apply itself.
       auto outcome = lines::applyDrop(linesArg(args, 0), stringArg(args, 1), idArg(args, 2),
                                       static_cast<int>(numberArg(args, 3)));
       if (!outcome) return outcome.error();
       return Json{{"changed", outcome->changed}, {"updates", updatesJson(outcome->updates)}};
     }},
    {"dropTypeForLevel", "(level: number) => LevelDropType",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(lines::dropTypeForLevel(static_cast<int>(numberArg(args, 0))));
     }},
    {"resolveRowDrop",
     "(lines: readonly TreeLine[], rows: readonly VisibleRow[], hoveredId: string, pointerX: number, "
     "tableLeft: number, drag?: DragSource | null, policy?: PolicyRef | null) => ResolvedDrop | null",
     [](Session&, const Json& args) -> Result<Json> {
       const auto rows = rowsArg(args, 1);
       auto drop = lines::resolveRowDrop(linesArg(args, 0), rows, stringArg(args, 2), numberArg(args, 3),
                                         numberArg(args, 4), dragArg(args, 5), policyArg(args, 6));
       return drop ? resolvedJson(*drop) : Json(nullptr);
     }},
    {"resolveEdgeDrop",
     "(lines: readonly TreeLine[], edge: DropEdge, anchorId?: string | null, drag?: DragSource | null, "
     "policy?: PolicyRef | null) => ResolvedDrop",
     [](Session&, const Json& args) -> Result<Json> {
       const std::string edge = stringArg(args, 1);
       if (edge != "start" && edge != "end" && edge != "empty")
         throw ArgumentError{"argument 2 must be \"start\", \"end\" or \"empty\""};
       return resolvedJson(
           lines::resolveEdgeDrop(linesArg(args, 0), edge, idArg(args, 2), dragArg(args, 3), policyArg(args, 4)));
     }},
    {"setLineDragTree",
     "(lines: readonly TreeLine[], rows: readonly (readonly [id: string, level: number])[]) => number",
     [](Session&, const Json& args) -> Result<Json> { return setLineDragTree(args); }},
    {"clearLineDragTree", "() => null",
     [](Session&, const Json&) -> Result<Json> {
       // Drops the lines together with the pointers into them and resets set, so the OnTree ops
       // refuse until a new tree arrives. Calling it with no tree set changes nothing.
       dragTree() = DragTree{};
       return Json(nullptr);
     }},
    {"resolveRowDropOnTree",
     "(hoveredId: string, pointerX: number, tableLeft: number, drag?: DragSource | null, policy?: PolicyRef | null) "
     "=> ResolvedDrop | null",
     [](Session&, const Json& args) -> Result<Json> {
       const DragTree& tree = setDragTree();
       // The same resolver as in resolveRowDrop, fed from the kept tree; the arguments start at
       // the hovered id, two places earlier than there.
       auto drop = lines::resolveRowDrop(tree.refs, tree.rows, stringArg(args, 0), numberArg(args, 1), numberArg(args, 2),
                                         dragArg(args, 3), policyArg(args, 4));
       return drop ? resolvedJson(*drop) : Json(nullptr);
     }},
    {"rowDropCandidatesOnTree",
     "(hoveredId: string, drag?: DragSource | null, policy?: PolicyRef | null) => DropCandidate[] | null",
     [](Session&, const Json& args) -> Result<Json> {
       // The levels a drop over the hovered row may take, each with its parent, before the
       // page's own rules choose among them.
       const DragTree& tree = setDragTree();
       const std::string hoveredId = stringArg(args, 0);
       const lines::DragSource source = dragArg(args, 1);
       const lines::HierarchyPolicy policy = policyArg(args, 2);
       const Value* hovered = nullptr;
       for (const Value* line : tree.refs)
         if (lines::lineIdOf(member(*line, "Id")) == hoveredId) hovered = line;
       // Null says that the hovered line is not in the tree; an empty list says that it is, but no
       // level is left for the drop.
       if (!hovered) return Json(nullptr);
       // Only a drag of the row kind passes its id on as the dragged line; a drag of another kind
       // passes the empty text, even if it carries a draggedId.
       const std::string draggedId = source.kind == lines::ROW_DRAG_KIND ? source.draggedId : std::string();
       const auto context = lines::getDropContext(tree.rows, hoveredId, draggedId);
       const VisibleRow* prev = context.prevItem ? &*context.prevItem : nullptr;
       std::optional<int> prevLevel, nextLevel;
       if (context.prevItem) prevLevel = context.prevItem->level;
       if (context.nextItem) nextLevel = context.nextItem->level;
       Json out = Json::array();
       // The neighbours' levels give the first list and the policy is then applied to it. The page
       // can send the levels it keeps back as the policy's levels member, which policyArg turns
       // into a refusal of the others.
       for (int level : lines::policyAllowedLevels(tree.refs, lines::getAllowedLevels(prevLevel, nextLevel), prev, hovered,
                                                   source, policy))
         out.push_back(Json{{"level", level}, {"parentId", idJson(lines::findTargetParent(tree.refs, level, prev, hovered))}});
       return out;
     }},
    {"resolveEdgeDropOnTree",
     "(edge: DropEdge, anchorId?: string | null, drag?: DragSource | null, policy?: PolicyRef | null) => ResolvedDrop",
     [](Session&, const Json& args) -> Result<Json> {
       const DragTree& tree = setDragTree();
       const std::string edge = stringArg(args, 0);
       if (edge != "start" && edge != "end" && edge != "empty")
         throw ArgumentError{"argument 1 must be \"start\", \"end\" or \"empty\""};
       return resolvedJson(lines::resolveEdgeDrop(tree.refs, edge, idArg(args, 1), dragArg(args, 2), policyArg(args, 3)));
     }},
    {"dropItemAtTarget",
     "(lines: readonly TreeLine[], fields: Record<string, unknown> | null, target: DropTarget) => Insertion",
     [](Session&, const Json& args) -> Result<Json> {
       return insertionJson(lines::dropItemAtTarget(linesArg(args, 0), optionalArg(args, 1), targetArg(args, 2)));
     }},
    {"addLine",
     "(lines: readonly TreeLine[], fields?: Record<string, unknown> | null, selectedId?: string | null) => Insertion",
     [](Session&, const Json& args) -> Result<Json> {
       return insertionJson(lines::addLine(linesArg(args, 0), optionalArg(args, 1), idArg(args, 2)));
     }},
    {"subtreeIds", "(lines: readonly TreeLine[], id: string) => string[]",
     [](Session&, const Json& args) -> Result<Json> { return Json(lines::subtreeIds(linesArg(args, 0), stringArg(args, 1))); }},
    {"markForDeletionCascade",
     "(store: string, id: string, options?: LineStoreOptions | null) => string[]",
     [](Session& s, const Json& args) -> Result<Json> { return cascade(s, args, true); }},
    {"unmarkForDeletionCascade",
     "(store: string, id: string, options?: LineStoreOptions | null) => string[]",
     [](Session& s, const Json& args) -> Result<Json> { return cascade(s, args, false); }},
    {"lineNumbers", "(store: string, scope?: Record<string, unknown> | null) => Record<string, string>",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = storeArg(s, args, 0);
       // Goes through numberCache, so numbers kept for another session's core are dropped before
       // this store is asked.
       return mapJson(numberCache(s).numbers(store, scopeArg(args, 1)));
     }},
    {"lineNumber", "(store: string, scope: Record<string, unknown> | null, lineId: string) => string | null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = storeArg(s, args, 0);
       auto number = numberCache(s).numberOf(store, scopeArg(args, 1), stringArg(args, 2));
       return number ? Json(*number) : Json(nullptr);
     }},
    {"lineTreeRowClasses", "(lines: readonly TreeLine[]) => Record<string, string>",
     [](Session&, const Json& args) -> Result<Json> { return mapJson(lines::lineTreeRowClasses(linesArg(args, 0))); }},
    {"visibleLineRows", "(lines: readonly TreeLine[], expandedIds?: readonly string[] | null) => VisibleRow[]",
     [](Session&, const Json& args) -> Result<Json> {
       const LineRefs lines = linesArg(args, 0);
       const Json& expanded = optionalArg(args, 1);
       if (!expanded.is_null() && !expanded.is_array()) throw ArgumentError{"argument 2 must be a list of expanded ids"};
       // Null leaves the set empty, so the test below answers false for every line. Elements that
       // are not texts are skipped, not refused.
       std::unordered_set<std::string> ids;
       if (expanded.is_array())
         for (const auto& id : expanded)
           if (id.is_string()) ids.insert(id.get<std::string>());
       Json out = Json::array();
       for (const auto& row : lines::visibleLineRows(lines, [&ids](std::string_view id) { return ids.count(std::string(id)) > 0; }))
         out.push_back(rowJson(row));
       return out;
     }},
};

}  // namespace
}  // namespace lines_ops
}  // namespace vorlane::api
