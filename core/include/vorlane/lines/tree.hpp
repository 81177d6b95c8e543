// The pure operations of a document-line tree (quotation, invoice, delivery-note and
// appointment lines, the checks of an intervention type): where a dragged line or card
// lands, how a line moves with its subtree, where a new line goes, which lines a deletion
// takes along. A line is a record with `Id`, `ParentId` (null or absent at the top),
// `Position` (an order key among its siblings), `Level` (stored depth, absent 0) and `Type`.
//
// Siblings are never renumbered: a move or an insertion writes exactly one order key,
// strictly between its new neighbours, and a move shifts only the `Level` of its subtree.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/calc/positions.hpp"
#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::lines {

using calc::LineRefs;

inline constexpr int DEFAULT_MAX_DEPTH = 4;
// Pointer zones of the requested level: 0 below 130 px from the table's left edge, then
// one level per 80 px, 3 from 290 px on.
inline constexpr double LEVEL_ZONE_OFFSET = 50;
inline constexpr double LEVEL_ZONE_WIDTH = 80;
inline constexpr std::string_view ROW_DRAG_KIND = "row";
inline constexpr std::string_view FORBIDDEN_DROP_TYPE = "forbidden";

// One row of the displayed tree: the line and its displayed depth.
struct VisibleRow {
  const Value* item = nullptr;
  int level = 0;
  bool isExpanded = false;
  bool hasChildren = false;
};

struct DropContext {
  std::optional<VisibleRow> prevItem;
  std::optional<VisibleRow> nextItem;
};

struct LevelChoice {
  int level = 0;
  bool isClamped = false;
};

// Where a drop lands: the hovered (or edge anchor) row, the level, the parent (nothing at
// the top) and the index among that parent's sorted children, the moved subtree left out.
struct DropTarget {
  std::optional<std::string> rowId;
  int level = 0;
  std::optional<std::string> parentId;
  int insertIndex = 0;
};

// What is being dragged: a line of the table (kind "row", its id) or a card from outside
// (its kind, such as "sidebar-article", and its record).
struct DragSource {
  std::string kind{ROW_DRAG_KIND};
  std::string draggedId;
  Value payload;
};

// What a table allows. Missing callbacks accept.
struct HierarchyPolicy {
  std::function<bool(const Value& line)> canDragRow;
  std::function<bool(const Value& dragged, const Value* parent, int level)> canDrop;
  std::function<bool(std::string_view kind, const Value& payload, const Value* parent, int level)> canDropExternal;
  int maxDepth = DEFAULT_MAX_DEPTH;
};

// The id of a line as text; nothing for a missing one (ParentId null or absent: the top).
std::optional<std::string> lineIdOf(const Value& v);

// Every line below `id`, breadth first, each once.
LineRefs collectDescendants(const LineRefs& lines, std::string_view id);
// The number of ancestors reached through ParentId among `lines` (stops at a missing parent
// and never visits a line twice).
int depthOf(const LineRefs& lines, std::string_view id);
// Whether `rowId` lies strictly inside the subtree of `draggedId`.
bool isOwnDescendant(const LineRefs& lines, std::string_view draggedId, std::string_view rowId);

// The rows around the insertion point, which always lies above the hovered row; the dragged
// subtree is left out unless the dragged row itself is hovered.
DropContext getDropContext(const std::vector<VisibleRow>& rows, std::string_view hoveredId, std::string_view draggedId);
int requestedLevelFromMouseX(double pointerX, double tableLeft);
// The levels offered between a row of level `prev` and one of level `next` (nothing: no
// row), ascending.
std::vector<int> getAllowedLevels(std::optional<int> prev, std::optional<int> next);
// The allowed level nearest to the requested one; the lower one on a tie.
LevelChoice pickNearestAllowed(int requested, const std::vector<int>& allowed);
std::optional<std::string> findTargetParent(const LineRefs& lines, int level, const VisibleRow* prev,
                                            const Value* hovered);
int findInsertIndex(const std::vector<VisibleRow>& rows, int level, const std::optional<std::string>& parentId,
                    std::string_view hoveredId, std::string_view draggedId, const LineRefs& lines);
// "level-0" .. "level-3" (3 and deeper).
std::string dropTypeForLevel(int level);

// The siblings of a parent (nothing: the top) sorted by byPosition, without `excluded`.
LineRefs sortedChildren(const LineRefs& lines, const std::optional<std::string>& parentId,
                        const std::function<bool(const Value&)>& excluded = {});

// The order key for index `index` among sorted siblings. Two tied keys around the index
// have nothing between them: the key then goes after the later of the tied lines (after
// every line of that key), so one key is still all that is written.
Result<std::string> orderKeyAt(const LineRefs& siblings, int index);

// One record's tree fields to write.
struct LineUpdate {
  std::string id;
  Value updates;  // {ParentId, Position, Level} for the moved line, {Level} below it
};

struct DropOutcome {
  bool changed = false;
  std::vector<LineUpdate> updates;
};

// Moves `draggedId` with its subtree under `targetParentId` at `insertIndex`. Nothing
// changes when the line is not found or already sits there. A key that cannot be made
// (a malformed stored key) is an error and nothing is moved.
Result<DropOutcome> applyDrop(const LineRefs& lines, std::string_view draggedId,
                              const std::optional<std::string>& targetParentId, int insertIndex);
// The lines with the outcome's updates written over them, in input order.
std::vector<Value> applyLineUpdates(const LineRefs& lines, const std::vector<LineUpdate>& updates);

// ---- Resolving the pointer into a target, for a row drag or an external card.

// The levels among `allowed` that the policy accepts, each with the parent it would have.
std::vector<int> policyAllowedLevels(const LineRefs& lines, const std::vector<int>& allowed, const VisibleRow* prev,
                                     const Value* hovered, const DragSource& source, const HierarchyPolicy& policy);

struct ResolvedDrop {
  DropTarget target;
  std::optional<std::string> dropType;  // "level-N" or "forbidden"
  bool isClamped = false;
  bool isForbidden = false;
  std::string dropEdge = "none";  // "none", "start", "end" or "empty"
};

// The target under the pointer over a row (nothing when the row is not displayed).
std::optional<ResolvedDrop> resolveRowDrop(const LineRefs& lines, const std::vector<VisibleRow>& rows,
                                           std::string_view hoveredId, double pointerX, double tableLeft,
                                           const DragSource& source, const HierarchyPolicy& policy);
// The target at an edge of the table: "start" (above the first row), "end" (below the last)
// or "empty" (no row), always at the top level.
ResolvedDrop resolveEdgeDrop(const LineRefs& lines, std::string_view edge, const std::optional<std::string>& anchorId,
                             const DragSource& source, const HierarchyPolicy& policy);

// ---- Inserting a new line at a place.

struct Insertion {
  Value fields;                         // the given fields with ParentId, Level and Position
  std::optional<std::string> anchorId;  // the row the insertion is registered after
  bool placed = true;                   // false: the creator places it with its own defaults
};

// The fields of a line dropped at `target`; the tree fields override the given ones.
Result<Insertion> dropItemAtTarget(const LineRefs& lines, const Value& fields, const DropTarget& target);
// A new line after the selected one, as its next sibling; with no selection (or one not
// among the lines) the creator's own defaults place it (after the last top-level line).
Result<Insertion> addLine(const LineRefs& lines, const Value& fields, const std::optional<std::string>& selectedId);

// The ids a cascading deletion mark takes: the line, then its descendants breadth first.
std::vector<std::string> subtreeIds(const LineRefs& lines, std::string_view id);

// The displayed rows of a tree: depth first, children shown only under expanded lines; the
// displayed level is the depth among these lines, not the stored Level.
std::vector<VisibleRow> visibleLineRows(const LineRefs& lines, const std::function<bool(std::string_view)>& isExpanded);

}  // namespace vorlane::lines
