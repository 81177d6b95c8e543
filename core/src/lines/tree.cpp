// Drop resolution, moves, insertions and subtree walks of a document-line tree.
#include "vorlane/lines/tree.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace vorlane::lines {
namespace {

using IdIndex = std::unordered_map<std::string, const Value*>;

IdIndex indexById(const LineRefs& lines) {
  IdIndex index;
  index.reserve(lines.size());
  for (const Value* line : lines)
    if (auto id = lineIdOf(member(*line, "Id"))) index.emplace(std::move(*id), line);
  return index;
}

const Value* findLine(const IdIndex& index, std::string_view id) {
  auto it = index.find(std::string(id));
  return it == index.end() ? nullptr : it->second;
}

std::optional<std::string> parentOf(const Value& line) { return lineIdOf(member(line, "ParentId")); }
std::optional<std::string> idOfLine(const Value& line) { return lineIdOf(member(line, "Id")); }

int storedLevel(const Value& line) {
  auto level = numberOf(member(line, "Level"));
  return level && std::isfinite(*level) ? static_cast<int>(*level) : 0;
}

// A usable order key: a non-empty text; anything else is an open end.
std::optional<std::string_view> keyOf(const Value& line) {
  auto key = textOf(member(line, "Position"));
  if (!key || key->empty()) return std::nullopt;
  return key;
}

int depthIn(const IdIndex& index, const Value* line) {
  int depth = 0;
  std::unordered_set<const Value*> seen{line};
  while (line) {
    auto parent = parentOf(*line);
    if (!parent) break;
    const Value* next = findLine(index, *parent);
    if (!next || !seen.insert(next).second) break;
    ++depth;
    line = next;
  }
  return depth;
}

LineRefs descendantsIn(const LineRefs& lines, std::string_view id) {
  std::unordered_map<std::string, std::vector<const Value*>> children;
  for (const Value* line : lines)
    if (auto parent = parentOf(*line)) children[*parent].push_back(line);
  LineRefs out;
  std::unordered_set<const Value*> seen;
  std::deque<std::string> queue{std::string(id)};
  while (!queue.empty()) {
    auto it = children.find(queue.front());
    queue.pop_front();
    if (it == children.end()) continue;
    for (const Value* child : it->second) {
      if (!seen.insert(child).second) continue;
      out.push_back(child);
      if (auto childId = idOfLine(*child)) queue.push_back(std::move(*childId));
    }
  }
  return out;
}

// The dragged line and its subtree, by id.
std::unordered_set<std::string> movedSet(const LineRefs& lines, std::string_view draggedId) {
  std::unordered_set<std::string> moved;
  if (draggedId.empty()) return moved;
  moved.insert(std::string(draggedId));
  for (const Value* line : descendantsIn(lines, draggedId))
    if (auto id = idOfLine(*line)) moved.insert(std::move(*id));
  return moved;
}

bool rowIs(const VisibleRow& row, std::string_view id) {
  auto rowId = idOfLine(*row.item);
  return rowId && *rowId == id;
}

int indexOfId(const LineRefs& lines, std::string_view id) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto lineId = idOfLine(*lines[i]);
    if (lineId && *lineId == id) return static_cast<int>(i);
  }
  return -1;
}

int clampIndex(int index, std::size_t count) { return std::clamp(index, 0, static_cast<int>(count)); }

Value parentValue(const std::optional<std::string>& parentId) { return parentId ? Value(*parentId) : Value(nullptr); }

bool policyAccepts(const LineRefs& lines, const IdIndex& index, const std::optional<std::string>& parentId, int level,
                   const DragSource& source, const HierarchyPolicy& policy) {
  if (level >= policy.maxDepth) return false;
  const Value* parent = parentId ? findLine(index, *parentId) : nullptr;
  if (source.kind == ROW_DRAG_KIND) {
    if (!policy.canDrop) return true;
    const Value* dragged = findLine(index, source.draggedId);
    return !dragged || policy.canDrop(*dragged, parent, level);
  }
  (void)lines;
  return !policy.canDropExternal || policy.canDropExternal(source.kind, source.payload, parent, level);
}

std::optional<std::string> targetParentIn(const IdIndex& index, int level, const VisibleRow* prev, const Value* hovered);
bool ownDescendantIn(const IdIndex& index, std::string_view draggedId, std::string_view rowId);

}  // namespace

std::optional<std::string> lineIdOf(const Value& v) {
  if (isMissing(v)) return std::nullopt;
  if (auto text = textOf(v)) return std::string(*text);
  return toText(v);
}

LineRefs collectDescendants(const LineRefs& lines, std::string_view id) { return descendantsIn(lines, id); }

int depthOf(const LineRefs& lines, std::string_view id) {
  const IdIndex index = indexById(lines);
  const Value* line = findLine(index, id);
  return line ? depthIn(index, line) : 0;
}

bool isOwnDescendant(const LineRefs& lines, std::string_view draggedId, std::string_view rowId) {
  return ownDescendantIn(indexById(lines), draggedId, rowId);
}

namespace {

bool ownDescendantIn(const IdIndex& index, std::string_view draggedId, std::string_view rowId) {
  if (draggedId == rowId) return false;
  const Value* line = findLine(index, rowId);
  std::unordered_set<const Value*> seen;
  while (line && seen.insert(line).second) {
    auto parent = parentOf(*line);
    if (!parent) return false;
    if (*parent == draggedId) return true;
    line = findLine(index, *parent);
  }
  return false;
}

}  // namespace

DropContext getDropContext(const std::vector<VisibleRow>& rows, std::string_view hoveredId, std::string_view draggedId) {
  DropContext context;
  if (hoveredId == draggedId) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!rowIs(rows[i], hoveredId)) continue;
      if (i > 0) context.prevItem = rows[i - 1];
      if (i + 1 < rows.size()) context.nextItem = rows[i + 1];
      break;
    }
    return context;
  }
  LineRefs items;
  items.reserve(rows.size());
  for (const auto& row : rows) items.push_back(row.item);
  const auto moved = movedSet(items, draggedId);
  const VisibleRow* previous = nullptr;
  for (const auto& row : rows) {
    auto id = idOfLine(*row.item);
    if (id && moved.count(*id)) continue;
    if (id && *id == hoveredId) {
      if (previous) context.prevItem = *previous;
      context.nextItem = row;
      return context;
    }
    previous = &row;
  }
  return context;
}

int requestedLevelFromMouseX(double pointerX, double tableLeft) {
  const double offset = pointerX - tableLeft;
  for (int k = 1; k <= 3; ++k)
    if (offset < LEVEL_ZONE_OFFSET + k * LEVEL_ZONE_WIDTH) return k - 1;
  return 3;
}

std::vector<int> getAllowedLevels(std::optional<int> prev, std::optional<int> next) {
  if (!prev || *prev < 0 || *prev > 3) return {0};
  // Rows: the previous row's level; columns: the next row's (none, 0, 1, 2, 3).
  static const std::vector<int> table[4][5] = {
      {{0, 1}, {0, 1}, {1}, {1}, {1}},
      {{0, 1, 2}, {0, 1, 2}, {1, 2}, {2}, {2}},
      {{0, 2, 3}, {0, 2, 3}, {1, 2}, {2, 3}, {3}},
      {{0, 3}, {0, 3}, {1, 3}, {2, 3}, {3}},
  };
  const int column = !next ? 0 : std::clamp(*next, 0, 3) + 1;
  return table[*prev][column];
}

LevelChoice pickNearestAllowed(int requested, const std::vector<int>& allowed) {
  if (allowed.empty()) return {0, true};
  if (std::find(allowed.begin(), allowed.end(), requested) != allowed.end()) return {requested, false};
  int best = allowed.front();
  for (int level : allowed)
    if (std::abs(level - requested) < std::abs(best - requested)) best = level;
  return {best, true};
}

std::optional<std::string> findTargetParent(const LineRefs& lines, int level, const VisibleRow* prev,
                                            const Value* hovered) {
  if (level <= 0) return std::nullopt;
  return targetParentIn(indexById(lines), level, prev, hovered);
}

namespace {

std::optional<std::string> targetParentIn(const IdIndex& index, int level, const VisibleRow* prev, const Value* hovered) {
  if (level <= 0) return std::nullopt;
  if (!prev) {
    if (!hovered) return std::nullopt;
    const Value* line = nullptr;
    if (auto id = idOfLine(*hovered)) line = findLine(index, *id);
    const int depth = line ? depthIn(index, line) : 0;
    return depth == level ? parentOf(*hovered) : std::nullopt;
  }
  if (prev->level == level - 1) return idOfLine(*prev->item);
  const Value* current = nullptr;
  if (auto id = idOfLine(*prev->item)) current = findLine(index, *id);
  if (!current) current = prev->item;
  int depth = depthIn(index, current);
  std::unordered_set<const Value*> seen{current};
  while (depth >= level) {
    auto parentId = parentOf(*current);
    if (!parentId) break;
    const Value* parent = findLine(index, *parentId);
    if (!parent || !seen.insert(parent).second) break;
    current = parent;
    depth = depthIn(index, current);
  }
  return depth == level - 1 ? idOfLine(*current) : std::nullopt;
}

}  // namespace

LineRefs sortedChildren(const LineRefs& lines, const std::optional<std::string>& parentId,
                        const std::function<bool(const Value&)>& excluded) {
  LineRefs out;
  for (const Value* line : lines)
    if (parentOf(*line) == parentId && !(excluded && excluded(*line))) out.push_back(line);
  std::stable_sort(out.begin(), out.end(), [](const Value* a, const Value* b) { return calc::byPosition(*a, *b) < 0; });
  return out;
}

int findInsertIndex(const std::vector<VisibleRow>& rows, int level, const std::optional<std::string>& parentId,
                    std::string_view hoveredId, std::string_view draggedId, const LineRefs& lines) {
  const auto moved = movedSet(lines, draggedId);
  auto isMoved = [&moved](const Value& line) {
    auto id = idOfLine(line);
    return id && moved.count(*id) > 0;
  };
  const LineRefs siblings = sortedChildren(lines, parentId, isMoved);
  if (!draggedId.empty() && hoveredId == draggedId) {
    const IdIndex index = indexById(lines);
    const Value* dragged = findLine(index, draggedId);
    if (dragged && parentOf(*dragged) == parentId) {
      const LineRefs all = sortedChildren(lines, parentId);
      const int at = indexOfId(all, draggedId);
      return at < 0 ? static_cast<int>(siblings.size()) : at;
    }
  }
  std::size_t hovered = rows.size();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rowIs(rows[i], hoveredId)) {
      hovered = i;
      break;
    }
  if (hovered == rows.size()) return static_cast<int>(siblings.size());
  std::optional<std::string> before;
  for (std::size_t i = hovered; i-- > 0;) {
    const VisibleRow& row = rows[i];
    if (isMoved(*row.item)) continue;
    if (row.level != level) continue;
    if (parentOf(*row.item) == parentId) before = idOfLine(*row.item);
    break;
  }
  if (!before) return 0;
  const int at = indexOfId(siblings, *before);
  return at < 0 ? static_cast<int>(siblings.size()) : at + 1;
}

std::string dropTypeForLevel(int level) { return "level-" + std::to_string(std::clamp(level, 0, 3)); }

Result<std::string> orderKeyAt(const LineRefs& siblings, int index) {
  index = clampIndex(index, siblings.size());
  std::optional<std::string_view> before;
  std::optional<std::string_view> after;
  if (index > 0) before = keyOf(*siblings[static_cast<std::size_t>(index - 1)]);
  if (static_cast<std::size_t>(index) < siblings.size()) after = keyOf(*siblings[static_cast<std::size_t>(index)]);
  if (before && after && calc::comparePosition(*before, *after) == 0) {
    // Equal keys (two users' concurrent edits): nothing lies between them, so the line goes
    // after every sibling of that key, before the next greater one.
    after.reset();
    for (std::size_t j = static_cast<std::size_t>(index) + 1; j < siblings.size(); ++j) {
      auto key = keyOf(*siblings[j]);
      if (key && calc::comparePosition(*key, *before) > 0) {
        after = key;
        break;
      }
    }
  }
  return calc::positionBetween(before, after);
}

Result<DropOutcome> applyDrop(const LineRefs& lines, std::string_view draggedId,
                              const std::optional<std::string>& targetParentId, int insertIndex) {
  DropOutcome outcome;
  const IdIndex index = indexById(lines);
  const Value* dragged = findLine(index, draggedId);
  if (!dragged) return outcome;
  const auto moved = movedSet(lines, draggedId);
  const LineRefs siblings = sortedChildren(lines, targetParentId, [&moved](const Value& line) {
    auto id = idOfLine(line);
    return id && moved.count(*id) > 0;
  });
  const int at = clampIndex(insertIndex, siblings.size());
  if (parentOf(*dragged) == targetParentId) {
    std::string scratch;
    const std::string own = std::string(keyOf(*dragged).value_or(""));
    const Value* before = at > 0 ? siblings[static_cast<std::size_t>(at - 1)] : nullptr;
    const Value* after = static_cast<std::size_t>(at) < siblings.size() ? siblings[static_cast<std::size_t>(at)] : nullptr;
    const bool afterBefore = !before || calc::comparePosition(keyOf(*before).value_or(""), own) < 0;
    const bool beforeAfter = !after || calc::comparePosition(own, keyOf(*after).value_or("")) < 0;
    if (afterBefore && beforeAfter) return outcome;
  }
  auto key = orderKeyAt(siblings, at);
  if (!key) return key.error();
  int newLevel = 0;
  if (targetParentId) {
    const Value* target = findLine(index, *targetParentId);
    newLevel = (target ? depthIn(index, target) : 0) + 1;
  }
  const int delta = newLevel - storedLevel(*dragged);
  Value fields = Value::object();
  fields["ParentId"] = parentValue(targetParentId);
  fields["Position"] = std::move(*key);
  fields["Level"] = newLevel;
  outcome.changed = true;
  outcome.updates.push_back({std::string(draggedId), std::move(fields)});
  if (delta != 0)
    for (const Value* line : descendantsIn(lines, draggedId)) {
      auto id = idOfLine(*line);
      if (!id) continue;
      Value level = Value::object();
      level["Level"] = storedLevel(*line) + delta;
      outcome.updates.push_back({std::move(*id), std::move(level)});
    }
  return outcome;
}

std::vector<Value> applyLineUpdates(const LineRefs& lines, const std::vector<LineUpdate>& updates) {
  std::unordered_map<std::string, const Value*> byId;
  for (const auto& update : updates) byId.emplace(update.id, &update.updates);
  std::vector<Value> out;
  out.reserve(lines.size());
  for (const Value* line : lines) {
    out.push_back(*line);
    auto id = idOfLine(member(*line, "Id"));
    if (!id) continue;
    auto it = byId.find(*id);
    if (it != byId.end()) overlay(out.back(), *it->second);
  }
  return out;
}

std::vector<int> policyAllowedLevels(const LineRefs& lines, const std::vector<int>& allowed, const VisibleRow* prev,
                                     const Value* hovered, const DragSource& source, const HierarchyPolicy& policy) {
  const IdIndex index = indexById(lines);
  std::vector<int> kept;
  for (int level : allowed)
    if (policyAccepts(lines, index, targetParentIn(index, level, prev, hovered), level, source, policy))
      kept.push_back(level);
  return kept;
}

std::optional<ResolvedDrop> resolveRowDrop(const LineRefs& lines, const std::vector<VisibleRow>& rows,
                                           std::string_view hoveredId, double pointerX, double tableLeft,
                                           const DragSource& source, const HierarchyPolicy& policy) {
  const IdIndex index = indexById(lines);
  const Value* hovered = findLine(index, hoveredId);
  if (!hovered) return std::nullopt;
  const bool isRow = source.kind == ROW_DRAG_KIND;
  const std::string_view draggedId = isRow ? std::string_view(source.draggedId) : std::string_view();
  const bool cycle = isRow && ownDescendantIn(index, draggedId, hoveredId);
  const int requested = requestedLevelFromMouseX(pointerX, tableLeft);
  const DropContext context = getDropContext(rows, hoveredId, draggedId);
  const VisibleRow* prev = context.prevItem ? &*context.prevItem : nullptr;
  std::optional<int> prevLevel, nextLevel;
  if (context.prevItem) prevLevel = context.prevItem->level;
  if (context.nextItem) nextLevel = context.nextItem->level;
  const std::vector<int> allowed =
      policyAllowedLevels(lines, getAllowedLevels(prevLevel, nextLevel), prev, hovered, source, policy);
  ResolvedDrop drop;
  drop.target.rowId = std::string(hoveredId);
  if (allowed.empty()) {
    drop.dropType = std::string(FORBIDDEN_DROP_TYPE);
    drop.isForbidden = true;
    return drop;
  }
  const LevelChoice choice = pickNearestAllowed(requested, allowed);
  drop.target.level = choice.level;
  drop.target.parentId = targetParentIn(index, choice.level, prev, hovered);
  drop.target.insertIndex = findInsertIndex(rows, choice.level, drop.target.parentId, hoveredId, draggedId, lines);
  drop.dropType = cycle ? std::string(FORBIDDEN_DROP_TYPE) : dropTypeForLevel(choice.level);
  drop.isForbidden = cycle;
  drop.isClamped = choice.isClamped;
  return drop;
}

ResolvedDrop resolveEdgeDrop(const LineRefs& lines, std::string_view edge, const std::optional<std::string>& anchorId,
                             const DragSource& source, const HierarchyPolicy& policy) {
  ResolvedDrop drop;
  drop.dropEdge = std::string(edge);
  if (edge != "empty") drop.target.rowId = anchorId;
  if (edge == "end") drop.target.insertIndex = static_cast<int>(sortedChildren(lines, std::nullopt).size());
  const bool accepted = policyAccepts(lines, indexById(lines), std::nullopt, 0, source, policy);
  drop.isForbidden = !accepted;
  drop.dropType = accepted ? dropTypeForLevel(0) : std::string(FORBIDDEN_DROP_TYPE);
  return drop;
}

Result<Insertion> dropItemAtTarget(const LineRefs& lines, const Value& fields, const DropTarget& target) {
  const LineRefs siblings = sortedChildren(lines, target.parentId);
  auto key = orderKeyAt(siblings, target.insertIndex);
  if (!key) return key.error();
  Insertion insertion;
  insertion.fields = fields.is_object() ? fields : Value::object();
  setMember(insertion.fields, "ParentId", parentValue(target.parentId));
  setMember(insertion.fields, "Level", target.level);
  setMember(insertion.fields, "Position", std::move(*key));
  insertion.anchorId = target.rowId;
  return insertion;
}

Result<Insertion> addLine(const LineRefs& lines, const Value& fields, const std::optional<std::string>& selectedId) {
  const Value* selected = nullptr;
  if (selectedId) selected = findLine(indexById(lines), *selectedId);
  if (!selected) {
    Insertion insertion;
    insertion.fields = fields.is_object() ? fields : Value::object();
    insertion.placed = false;
    return insertion;
  }
  DropTarget target;
  target.rowId = selectedId;
  target.parentId = parentOf(*selected);
  target.level = storedLevel(*selected);
  const LineRefs siblings = sortedChildren(lines, target.parentId);
  const int at = indexOfId(siblings, *selectedId);
  target.insertIndex = at < 0 ? static_cast<int>(siblings.size()) : at + 1;
  return dropItemAtTarget(lines, fields, target);
}

std::vector<std::string> subtreeIds(const LineRefs& lines, std::string_view id) {
  std::vector<std::string> ids{std::string(id)};
  for (const Value* line : descendantsIn(lines, id))
    if (auto lineId = idOfLine(*line)) ids.push_back(std::move(*lineId));
  return ids;
}

std::vector<VisibleRow> visibleLineRows(const LineRefs& lines, const std::function<bool(std::string_view)>& isExpanded) {
  const IdIndex index = indexById(lines);
  std::unordered_map<std::string, LineRefs> children;
  LineRefs roots;
  for (const Value* line : lines) {
    auto parent = parentOf(*line);
    if (parent && findLine(index, *parent)) children[*parent].push_back(line);
    else roots.push_back(line);
  }
  auto byPosition = [](const Value* a, const Value* b) { return calc::byPosition(*a, *b) < 0; };
  std::stable_sort(roots.begin(), roots.end(), byPosition);
  for (auto& entry : children) std::stable_sort(entry.second.begin(), entry.second.end(), byPosition);

  std::vector<VisibleRow> rows;
  std::unordered_set<const Value*> seen;
  // Depth first without recursion; a line is shown once even if the data loops.
  std::vector<std::pair<const Value*, int>> stack;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, 0);
  while (!stack.empty()) {
    const Value* line = stack.back().first;
    const int level = stack.back().second;
    stack.pop_back();
    if (!seen.insert(line).second) continue;
    const auto id = idOfLine(*line);
    const LineRefs* kids = nullptr;
    if (id) {
      auto it = children.find(*id);
      if (it != children.end()) kids = &it->second;
    }
    VisibleRow row{line, level, id && isExpanded && isExpanded(*id), kids != nullptr};
    rows.push_back(row);
    if (row.isExpanded && kids)
      for (auto it = kids->rbegin(); it != kids->rend(); ++it) stack.emplace_back(*it, level + 1);
  }
  return rows;
}

}  // namespace vorlane::lines
