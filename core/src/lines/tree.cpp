// Drop resolution, moves, insertions and subtree walks of a document-line tree.
#include "vorlane/lines/tree.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace vorlane::lines {
namespace {

// Ids as the tree compares them, read where they lie. A line's id is a text, viewed in its
// record instead of copied: a drop resolved over 500 rows at each pointer move copied ids
// thousands of times, each copy of a long id a heap block, and hashed them into maps of
// copies. An id of another kind (a number) is written out here once it is met; the views of
// those live as long as this.
class IdTexts {
 public:
  IdTexts() = default;
  // Not copyable: the views handed out point into this object's own texts, and those kept beside
  // it in an IdIndex would still point into the original.
  IdTexts(const IdTexts&) = delete;
  IdTexts& operator=(const IdTexts&) = delete;

  // Ids are compared by their text, so a number and a text that write the same characters are the
  // same id. Each call for an id that is not a text adds another entry, even for a value met
  // before, which is why IdIndex keeps the ids it has read.
  std::optional<std::string_view> of(const Value& v) const {
    if (isMissing(v)) return std::nullopt;
    if (auto text = textOf(v)) return text;
    return std::string_view(spelled_.emplace_back(toText(v)));
  }
  std::optional<std::string_view> idOf(const Value& line) const { return of(member(line, "Id")); }
  std::optional<std::string_view> parentOf(const Value& line) const { return of(member(line, "ParentId")); }

 private:
  mutable std::deque<std::string> spelled_;  // a deque: adding moves none of the texts viewed
};

std::optional<std::string> owned(std::optional<std::string_view> id) {
  return id ? std::optional<std::string>(std::string(*id)) : std::nullopt;
}

// Both the top (no parent) or both the same parent.
bool sameParent(std::optional<std::string_view> a, const std::optional<std::string>& b) {
  return a ? b && *a == *b : !b;
}

// Texts to the first number given for each, in two blocks instead of a node per text: the
// indexes of a drop are built again at every pointer move over the table, 500 lines each, and a
// node each was most of their cost in WebAssembly, where an allocation costs more. Open
// addressing, at most half full; the texts are views, which must outlive it.
class TextSlots {
 public:
  // `count` must cover the different texts that will be kept, as the table never grows. The
  // capacity is a power of two, so the mask can stand in for a modulo: 500 texts double it from 8
  // up to 1024, since 512 is still less than 1000.
  explicit TextSlots(std::size_t count) {
    std::size_t capacity = 8;
    while (capacity < 2 * count) capacity *= 2;
    mask_ = capacity - 1;
    texts_.resize(capacity);
    values_.assign(capacity, -1);
  }

  // The number kept for `text`, after keeping `value` for it if it had none (values are >= 0).
  int keep(std::string_view text, int value) {
    std::size_t at = slotOf(text);
    // A negative value marks a free slot, so a value below 0 would be lost to the next text that
    // lands there.
    if (values_[at] < 0) {
      texts_[at] = text;
      values_[at] = value;
    }
    return values_[at];
  }
  // The number kept for `text`, -1 when none.
  int find(std::string_view text) const { return values_[slotOf(text)]; }

 private:
  // Gives the slot that holds the text, or else the free slot where it belongs. Nothing is ever
  // removed, so the first free slot proves the text absent; with half the slots free the search is
  // sure to end.
  std::size_t slotOf(std::string_view text) const {
    std::size_t at = std::hash<std::string_view>{}(text) & mask_;
    while (values_[at] >= 0 && texts_[at] != text) at = (at + 1) & mask_;
    return at;
  }

  std::size_t mask_ = 0;
  std::vector<std::string_view> texts_;
  std::vector<int> values_;
};

// The lines by id (the first of a repeated id), with the ids they are read with, and each
// line's id and parent read once for every pass over them.
struct IdIndex {
  explicit IdIndex(const LineRefs& all) : lines(all), slots(all.size()) {
    lineIds.reserve(all.size());
    parents.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      lineIds.push_back(ids.idOf(*all[i]));
      parents.push_back(ids.parentOf(*all[i]));
      if (lineIds.back()) slots.keep(*lineIds.back(), static_cast<int>(i));
    }
  }
  // A reference, not a copy: the caller's list and its records must outlive the index. The slots
  // and the two lists below hold views into those records or into `ids`, so an id that leaves a
  // function together with its index has to be copied first, as owned() does.
  const LineRefs& lines;
  IdTexts ids;
  TextSlots slots;
  std::vector<std::optional<std::string_view>> lineIds;
  std::vector<std::optional<std::string_view>> parents;

  std::optional<std::string_view> idAt(std::size_t i) const { return lineIds[i]; }
};

const Value* findLine(const IdIndex& index, std::string_view id) {
  const int at = index.slots.find(id);
  return at < 0 ? nullptr : index.lines[static_cast<std::size_t>(at)];
}

// A line without a finite number here counts as level 0, and a fraction is cut off, so 1.9 gives
// 1. This is the level written in the record, which may differ from the depth that depthIn counts
// from the parent links.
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

// Counts the steps up the parent links, whatever level the records state. A parent missing from
// the lines ends the count, so such a line has depth 0 like one at the top. With C under B under A
// the depth of C is 2; were A in turn placed under C, the set would stop the count at 2 as well.
int depthIn(const IdIndex& index, const Value* line) {
  int depth = 0;
  std::unordered_set<const Value*> seen{line};
  while (line) {
    auto parent = index.ids.parentOf(*line);
    if (!parent) break;
    const Value* next = findLine(index, *parent);
    if (!next || !seen.insert(next).second) break;
    ++depth;
    line = next;
  }
  return depth;
}

// Every line below `id`, breadth first, each once, the children of a line in the lines' order;
// `parents` holds each line's parent id. Children are chained in one block (the first and last
// child of each parent, the next sibling of each line) instead of a list a parent.
LineRefs descendantsOf(const LineRefs& lines, const std::vector<std::optional<std::string_view>>& parents,
                       std::string_view id, const IdTexts& ids) {
  // Numbers the different parents in the order they are met; that number is the place of the
  // parent in `first` and `last`.
  TextSlots parentSlot(lines.size());
  std::vector<int> first, last, next(lines.size(), -1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!parents[i]) continue;
    const int k = parentSlot.keep(*parents[i], static_cast<int>(first.size()));
    if (static_cast<std::size_t>(k) == first.size()) {
      first.push_back(static_cast<int>(i));
      last.push_back(static_cast<int>(i));
    } else {
      next[static_cast<std::size_t>(last[static_cast<std::size_t>(k)])] = static_cast<int>(i);
      last[static_cast<std::size_t>(k)] = static_cast<int>(i);
    }
  }
  LineRefs out;
  std::unordered_set<const Value*> seen;
  std::vector<std::string_view> queue{id};
  // The queue grows while it is walked, so it is read by index: an iterator would not survive a
  // push_back that moves the block.
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int k = parentSlot.find(queue[head]);
    if (k < 0) continue;
    for (int c = first[static_cast<std::size_t>(k)]; c >= 0; c = next[static_cast<std::size_t>(c)]) {
      const Value* child = lines[static_cast<std::size_t>(c)];
      // Two lines of one id queue that id twice; the second pass finds the children already taken.
      // The same check ends a loop of parent links.
      if (!seen.insert(child).second) continue;
      out.push_back(child);
      // A child without an id is part of the subtree, but nothing can name it as parent, so the
      // walk does not go on below it.
      if (auto childId = ids.idOf(*child)) queue.push_back(*childId);
    }
  }
  return out;
}

// For callers without an index, such as dropContextIn, which looks for the subtree among the
// visible rows only.
LineRefs descendantsIn(const LineRefs& lines, std::string_view id, const IdTexts& ids) {
  std::vector<std::optional<std::string_view>> parents;
  parents.reserve(lines.size());
  for (const Value* line : lines) parents.push_back(ids.parentOf(*line));
  return descendantsOf(lines, parents, id, ids);
}

LineRefs descendantsIn(const IdIndex& index, std::string_view id) {
  return descendantsOf(index.lines, index.parents, id, index.ids);
}

// The ids of a dragged line and its subtree, asked once for each row a drop passes over. A
// subtree is most often a few lines: up to 16 ids are compared one by one (libc++'s set hashed
// every id asked, even of a set of five, where libstdc++ scans a set that small: 9 % of a drag
// in WebAssembly against 1 % natively), a larger one is hashed as well.
class MovedIds {
 public:
  void insert(std::string_view id) {
    if (contains(id)) return;
    list_.push_back(id);
    if (list_.size() > kScanned) {
      // The 17th id copies the whole list, itself included, into the set; later ones are added
      // singly. From then on contains() asks only the set, so it must hold every id of the list.
      if (hashed_.empty()) hashed_.insert(list_.begin(), list_.end());
      else hashed_.insert(id);
    }
  }
  bool contains(std::string_view id) const {
    if (list_.size() > kScanned) return hashed_.count(id) > 0;
    return std::find(list_.begin(), list_.end(), id) != list_.end();
  }
  bool empty() const { return list_.empty(); }

 private:
  static constexpr std::size_t kScanned = 16;
  std::vector<std::string_view> list_;
  std::unordered_set<std::string_view> hashed_;
};

// The dragged line and its subtree (`below`: its descendants), by id (views of `draggedId` and
// of the lines' ids); nothing when no line is dragged.
MovedIds movedSetOf(std::string_view draggedId, const LineRefs& below, const IdTexts& ids) {
  MovedIds moved;
  if (draggedId.empty()) return moved;
  moved.insert(draggedId);
  for (const Value* line : below)
    if (auto id = ids.idOf(*line)) moved.insert(*id);
  return moved;
}

MovedIds movedSet(const LineRefs& lines, std::string_view draggedId, const IdTexts& ids) {
  // The early return only spares the walk: movedSetOf answers an empty id with an empty set too.
  // Drags from outside the tree arrive here with such an id.
  if (draggedId.empty()) return {};
  return movedSetOf(draggedId, descendantsIn(lines, draggedId, ids), ids);
}

MovedIds movedSet(const IdIndex& index, std::string_view draggedId) {
  if (draggedId.empty()) return {};
  return movedSetOf(draggedId, descendantsIn(index, draggedId), index.ids);
}

// A line without an id is never taken as moved, even when it lies in the dragged subtree, because
// the set knows lines by id alone.
bool isMovedLine(const Value& line, const MovedIds& moved, const IdTexts& ids) {
  if (moved.empty()) return false;
  auto id = ids.idOf(line);
  return id && moved.contains(*id);
}

bool rowIs(const VisibleRow& row, std::string_view id, const IdTexts& ids) {
  auto rowId = ids.idOf(*row.item);
  return rowId && *rowId == id;
}

int indexOfId(const LineRefs& lines, std::string_view id, const IdTexts& ids) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto lineId = ids.idOf(*lines[i]);
    if (lineId && *lineId == id) return static_cast<int>(i);
  }
  return -1;
}

// The count itself is a valid index: it stands for the place after the last sibling.
int clampIndex(int index, std::size_t count) { return std::clamp(index, 0, static_cast<int>(count)); }

// The top is written as an explicit null, so an update carries the ParentId member also when a
// line leaves its parent.
Value parentValue(const std::optional<std::string>& parentId) { return parentId ? Value(*parentId) : Value(nullptr); }

// The depth limit applies to both kinds of drag, before any callback is asked. A row of the tree
// is then judged by canDrop with its record, anything else by canDropExternal with its kind and
// payload; a callback that is not set accepts. With a maxDepth of 3 the levels 0 to 2 can pass.
bool policyAccepts(const IdIndex& index, const std::optional<std::string>& parentId, int level,
                   const DragSource& source, const HierarchyPolicy& policy) {
  if (level >= policy.maxDepth) return false;
  // A parent id that is not among the lines reaches the callbacks as a null parent, just like the
  // top.
  const Value* parent = parentId ? findLine(index, *parentId) : nullptr;
  if (source.kind == ROW_DRAG_KIND) {
    if (!policy.canDrop) return true;
    const Value* dragged = findLine(index, source.draggedId);
    return !dragged || policy.canDrop(*dragged, parent, level);
  }
  return !policy.canDropExternal || policy.canDropExternal(source.kind, source.payload, parent, level);
}

// The children of `parentId` (the top when none) in their order, those `excluded` takes left out.
template <class Excluded>
LineRefs sortedChildrenIn(const LineRefs& lines, const std::optional<std::string>& parentId, const IdTexts& ids,
                          const Excluded& excluded) {
  LineRefs out;
  for (const Value* line : lines)
    if (sameParent(ids.parentOf(*line), parentId) && !excluded(*line)) out.push_back(line);
  // The sort is stable, so siblings with equal positions keep the order of the lines and an index
  // means the same place in each call.
  std::stable_sort(out.begin(), out.end(), [](const Value* a, const Value* b) { return calc::byPosition(*a, *b) < 0; });
  return out;
}

LineRefs sortedChildrenIn(const LineRefs& lines, const std::optional<std::string>& parentId, const IdTexts& ids) {
  return sortedChildrenIn(lines, parentId, ids, [](const Value&) { return false; });
}

// The same over the index's lines, with their parents and ids as read once; the lines of
// `moved` (when given) left out.
LineRefs sortedChildrenIn(const IdIndex& index, const std::optional<std::string>& parentId,
                          const MovedIds* moved) {
  // An empty set excludes nothing, so the loop can skip the question for each line.
  const bool excluding = moved != nullptr && !moved->empty();
  LineRefs out;
  for (std::size_t i = 0; i < index.lines.size(); ++i) {
    if (!sameParent(index.parents[i], parentId)) continue;
    const auto id = index.idAt(i);
    if (excluding && id && moved->contains(*id)) continue;
    out.push_back(index.lines[i]);
  }
  std::stable_sort(out.begin(), out.end(), [](const Value* a, const Value* b) { return calc::byPosition(*a, *b) < 0; });
  return out;
}

// Declared ahead because public functions defined before them call some of these. They take an
// index or id texts built once by the caller, so that resolveRowDrop can share one index among all
// its steps.
std::optional<std::string> targetParentIn(const IdIndex& index, int level, const VisibleRow* prev, const Value* hovered);
bool ownDescendantIn(const IdIndex& index, std::string_view draggedId, std::string_view rowId);
DropContext dropContextIn(const std::vector<VisibleRow>& rows, std::string_view hoveredId, std::string_view draggedId,
                          const IdTexts& ids);
int insertIndexIn(const std::vector<VisibleRow>& rows, int level, const std::optional<std::string>& parentId,
                  std::string_view hoveredId, std::string_view draggedId, const IdIndex& index);
std::vector<int> allowedLevelsIn(const IdIndex& index, const std::vector<int>& allowed, const VisibleRow* prev,
                                 const Value* hovered, const DragSource& source, const HierarchyPolicy& policy);

}  // namespace

// Reads an id by the same rules as IdTexts::of, but returns a copy that does not depend on the
// record's life.
std::optional<std::string> lineIdOf(const Value& v) {
  if (isMissing(v)) return std::nullopt;
  if (auto text = textOf(v)) return std::string(*text);
  return toText(v);
}

LineRefs collectDescendants(const LineRefs& lines, std::string_view id) {
  const IdTexts ids;
  return descendantsIn(lines, id, ids);
}

// An unknown id gives 0, which cannot be told from a line at the top.
int depthOf(const LineRefs& lines, std::string_view id) {
  const IdIndex index(lines);
  const Value* line = findLine(index, id);
  return line ? depthIn(index, line) : 0;
}

bool isOwnDescendant(const LineRefs& lines, std::string_view draggedId, std::string_view rowId) {
  return ownDescendantIn(IdIndex(lines), draggedId, rowId);
}

namespace {

// Climbs from the row towards the top instead of walking the dragged subtree, so it visits only
// the row's ancestors. A line is not its own descendant. The parent id is compared before it is
// looked up, so the answer is right even when the dragged line is not among the lines.
bool ownDescendantIn(const IdIndex& index, std::string_view draggedId, std::string_view rowId) {
  if (draggedId == rowId) return false;
  const Value* line = findLine(index, rowId);
  std::unordered_set<const Value*> seen;
  while (line && seen.insert(line).second) {
    auto parent = index.ids.parentOf(*line);
    if (!parent) return false;
    if (*parent == draggedId) return true;
    line = findLine(index, *parent);
  }
  return false;
}

DropContext dropContextIn(const std::vector<VisibleRow>& rows, std::string_view hoveredId, std::string_view draggedId,
                          const IdTexts& ids) {
  DropContext context;
  // Over its own row the dragged line has the rows shown directly above and below it as
  // neighbours, without leaving out its subtree.
  if (hoveredId == draggedId) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!rowIs(rows[i], hoveredId, ids)) continue;
      if (i > 0) context.prevItem = rows[i - 1];
      if (i + 1 < rows.size()) context.nextItem = rows[i + 1];
      break;
    }
    return context;
  }
  LineRefs items;
  items.reserve(rows.size());
  for (const auto& row : rows) items.push_back(row.item);
  const auto moved = movedSet(items, draggedId, ids);
  const VisibleRow* previous = nullptr;
  // The dragged subtree is passed over as if it were already gone, and the hovered row becomes the
  // next one, since a drop lands above it. With rows A, B, B1, C and B dragged over C, the
  // previous row is A and the next is C. A hovered row inside the dragged subtree is never
  // reached, and the context stays empty.
  for (const auto& row : rows) {
    auto id = ids.idOf(*row.item);
    if (id && moved.contains(*id)) continue;
    if (id && *id == hoveredId) {
      if (previous) context.prevItem = *previous;
      context.nextItem = row;
      return context;
    }
    previous = &row;
  }
  return context;
}

}  // namespace

DropContext getDropContext(const std::vector<VisibleRow>& rows, std::string_view hoveredId, std::string_view draggedId) {
  const IdTexts ids;
  return dropContextIn(rows, hoveredId, draggedId, ids);
}

// The first zone ends at LEVEL_ZONE_OFFSET plus one width and takes everything to its left, even
// left of the table. Each further width adds a level, and all that lies beyond the third zone asks
// for level 3. A pointer exactly on a border belongs to the deeper level.
int requestedLevelFromMouseX(double pointerX, double tableLeft) {
  const double offset = pointerX - tableLeft;
  for (int k = 1; k <= 3; ++k)
    if (offset < LEVEL_ZONE_OFFSET + k * LEVEL_ZONE_WIDTH) return k - 1;
  return 3;
}

std::vector<int> getAllowedLevels(std::optional<int> prev, std::optional<int> next) {
  // Without a row above there is nothing to nest under, so only the top remains; a level outside
  // the table's rows is treated the same way.
  if (!prev || *prev < 0 || *prev > 3) return {0};
  // Rows: the previous row's level; columns: the next row's (none, 0, 1, 2, 3).
  static const std::vector<int> table[4][5] = {
      {{0, 1}, {0, 1}, {1}, {1}, {1}},
      {{0, 1, 2}, {0, 1, 2}, {1, 2}, {2}, {2}},
      {{0, 2, 3}, {0, 2, 3}, {1, 2}, {2, 3}, {3}},
      {{0, 3}, {0, 3}, {1, 3}, {2, 3}, {3}},
  };
  // Column 0 stands for no next row, so a level is shifted by one: previous level 1 and next level
  // 1 read table[1][2], which allows 1 and 2. A next level above 3 uses the last column.
  const int column = !next ? 0 : std::clamp(*next, 0, 3) + 1;
  return table[*prev][column];
}

// Between two equally near levels the earlier in the list wins, because only a strictly smaller
// distance replaces the best. Asking for 1 among 0, 2, 3 gives 0, marked as clamped. An empty list
// gives 0, also marked.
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
  // The index lives only until the end of this statement, which is enough because the parent id
  // comes back as a copy.
  return targetParentIn(IdIndex(lines), level, prev, hovered);
}

namespace {

// Finds the parent a line would get at `level` below the row `prev`: that row itself when it is
// one level higher, otherwise its nearest ancestor at depth level - 1. No value means the top, but
// also that no fitting parent was found, so the caller must know the level to read the answer.
std::optional<std::string> targetParentIn(const IdIndex& index, int level, const VisibleRow* prev, const Value* hovered) {
  if (level <= 0) return std::nullopt;
  const IdTexts& ids = index.ids;
  // Without a row above, the only parent on offer is the hovered line's own, and only when that
  // line lies exactly at the wanted depth.
  if (!prev) {
    if (!hovered) return std::nullopt;
    const Value* line = nullptr;
    if (auto id = ids.idOf(*hovered)) line = findLine(index, *id);
    const int depth = line ? depthIn(index, line) : 0;
    return depth == level ? owned(ids.parentOf(*hovered)) : std::nullopt;
  }
  // This step trusts the level the row is shown at, while the climb below counts depths from the
  // parent links.
  if (prev->level == level - 1) return owned(ids.idOf(*prev->item));
  const Value* current = nullptr;
  if (auto id = ids.idOf(*prev->item)) current = findLine(index, *id);
  if (!current) current = prev->item;
  int depth = depthIn(index, current);
  std::unordered_set<const Value*> seen{current};
  // With the previous row at depth 2 and level 1 wanted, the climb passes its parent at depth 1
  // and stops at its grandparent at depth 0, whose id is returned.
  while (depth >= level) {
    auto parentId = ids.parentOf(*current);
    if (!parentId) break;
    const Value* parent = findLine(index, *parentId);
    if (!parent || !seen.insert(parent).second) break;
    current = parent;
    depth = depthIn(index, current);
  }
  // A climb cut short by a missing parent or a loop can end at another depth; then no parent is
  // given.
  return depth == level - 1 ? owned(ids.idOf(*current)) : std::nullopt;
}

// The index counts siblings without the dragged subtree, the same list applyDrop builds, so both
// must leave out the same lines.
int insertIndexIn(const std::vector<VisibleRow>& rows, int level, const std::optional<std::string>& parentId,
                  std::string_view hoveredId, std::string_view draggedId, const IdIndex& index) {
  const IdTexts& ids = index.ids;
  const auto moved = movedSet(index, draggedId);
  auto isMoved = [&](const Value& line) { return isMovedLine(line, moved, ids); };
  const LineRefs siblings = sortedChildrenIn(index, parentId, &moved);
  // A line held over its own row, under its own parent, keeps its place. If B is dragged among A,
  // B, C, its index is 1, and in the list A, C that applyDrop uses, 1 is again the place between A
  // and C.
  if (!draggedId.empty() && hoveredId == draggedId) {
    const Value* dragged = findLine(index, draggedId);
    if (dragged && sameParent(ids.parentOf(*dragged), parentId)) {
      const LineRefs all = sortedChildrenIn(index, parentId, nullptr);
      const int at = indexOfId(all, draggedId, ids);
      return at < 0 ? static_cast<int>(siblings.size()) : at;
    }
  }
  std::size_t hovered = rows.size();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rowIs(rows[i], hoveredId, ids)) {
      hovered = i;
      break;
    }
  if (hovered == rows.size()) return static_cast<int>(siblings.size());
  // The line goes after the nearest row above the hovered one that has the wanted level and is not
  // being moved. With rows A at level 0, A1 at level 1 and B hovered, an insertion at level 0
  // skips A1, finds A at index 0 and gets index 1.
  std::optional<std::string_view> before;
  for (std::size_t i = hovered; i-- > 0;) {
    const VisibleRow& row = rows[i];
    if (isMoved(*row.item)) continue;
    if (row.level != level) continue;
    // If that nearest row belongs to another parent, the search ends all the same and the line
    // becomes the first child.
    if (sameParent(ids.parentOf(*row.item), parentId)) before = ids.idOf(*row.item);
    break;
  }
  if (!before) return 0;
  const int at = indexOfId(siblings, *before, ids);
  return at < 0 ? static_cast<int>(siblings.size()) : at + 1;
}

// Each level is tested with the parent it would lead to, since a policy may accept one parent and
// refuse another. The order of the levels is kept, on which pickNearestAllowed relies for ties.
std::vector<int> allowedLevelsIn(const IdIndex& index, const std::vector<int>& allowed, const VisibleRow* prev,
                                 const Value* hovered, const DragSource& source, const HierarchyPolicy& policy) {
  std::vector<int> kept;
  for (int level : allowed)
    if (policyAccepts(index, targetParentIn(index, level, prev, hovered), level, source, policy)) kept.push_back(level);
  return kept;
}

}  // namespace

LineRefs sortedChildren(const LineRefs& lines, const std::optional<std::string>& parentId,
                        const std::function<bool(const Value&)>& excluded) {
  const IdTexts ids;
  // An empty function excludes nothing; it is tested first because calling it would throw.
  return sortedChildrenIn(lines, parentId, ids, [&excluded](const Value& line) { return excluded && excluded(line); });
}

int findInsertIndex(const std::vector<VisibleRow>& rows, int level, const std::optional<std::string>& parentId,
                    std::string_view hoveredId, std::string_view draggedId, const LineRefs& lines) {
  return insertIndexIn(rows, level, parentId, hoveredId, draggedId, IdIndex(lines));
}

std::string dropTypeForLevel(int level) { return "level-" + std::to_string(std::clamp(level, 0, 3)); }

// Makes a key for a line placed before siblings[index]. The siblings must be in position order,
// without the line being moved. A neighbour that is absent or has no usable key leaves that side
// open.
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
    // With the keys K, K, M and index 1, both neighbours carry K; the search goes on to M, and the
    // new key lies between K and M, behind both equal lines. When no greater key follows, the
    // upper side stays open.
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

// Changes nothing itself: it returns the updates that would carry out the move, the dragged line's
// first. An unknown dragged line or a place that is already its own returns an outcome to which no
// updates were added.
Result<DropOutcome> applyDrop(const LineRefs& lines, std::string_view draggedId,
                              const std::optional<std::string>& targetParentId, int insertIndex) {
  DropOutcome outcome;
  const IdIndex index(lines);
  const IdTexts& ids = index.ids;
  const Value* dragged = findLine(index, draggedId);
  if (!dragged) return outcome;
  // The subtree, found once: the lines left out of the siblings, and those whose level shifts.
  const LineRefs below = descendantsIn(index, draggedId);
  const auto moved = movedSetOf(draggedId, below, ids);
  const LineRefs siblings = sortedChildrenIn(index, targetParentId, &moved);
  const int at = clampIndex(insertIndex, siblings.size());
  // Under the same parent the line may already stand between its new neighbours. Its key must be
  // strictly between theirs; with an equal key on either side the order is not settled by the
  // keys, so a new one is made. A missing key compares as an empty text.
  if (sameParent(ids.parentOf(*dragged), targetParentId)) {
    const std::string_view own = keyOf(*dragged).value_or("");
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
    // The new level comes from the target's real depth, not from its stored level. A target that
    // is not among the lines counts as depth 0, which gives level 1.
    newLevel = (target ? depthIn(index, target) : 0) + 1;
  }
  // The whole subtree shifts by the same amount, measured from the stored level. A line stored at
  // level 1 and dropped under a target at depth 1 gets level 2, so the delta is 1 and its child
  // goes from 2 to 3.
  const int delta = newLevel - storedLevel(*dragged);
  Value fields = Value::object();
  fields["ParentId"] = parentValue(targetParentId);
  fields["Position"] = std::move(*key);
  fields["Level"] = newLevel;
  outcome.changed = true;
  outcome.updates.push_back({std::string(draggedId), std::move(fields)});
  // The lines below keep their parent and position, so each needs only a new level, and none when
  // the level stays the same.
  if (delta != 0)
    for (const Value* line : below) {
      auto id = ids.idOf(*line);
      if (!id) continue;
      Value level = Value::object();
      level["Level"] = storedLevel(*line) + delta;
      outcome.updates.push_back({std::string(*id), std::move(level)});
    }
  return outcome;
}

// Works on copies in the order of the lines; the records passed in stay as they are.
std::vector<Value> applyLineUpdates(const LineRefs& lines, const std::vector<LineUpdate>& updates) {
  std::unordered_map<std::string_view, const Value*> byId;
  // The keys are views of the ids in `updates`. Of several updates for one id only the first is
  // used, while every line carrying that id receives it.
  for (const auto& update : updates) byId.emplace(update.id, &update.updates);
  const IdTexts ids;
  std::vector<Value> out;
  out.reserve(lines.size());
  for (const Value* line : lines) {
    out.push_back(*line);
    auto id = ids.idOf(*line);
    if (!id) continue;
    auto it = byId.find(*id);
    if (it != byId.end()) overlay(out.back(), *it->second);
  }
  return out;
}

std::vector<int> policyAllowedLevels(const LineRefs& lines, const std::vector<int>& allowed, const VisibleRow* prev,
                                     const Value* hovered, const DragSource& source, const HierarchyPolicy& policy) {
  return allowedLevelsIn(IdIndex(lines), allowed, prev, hovered, source, policy);
}

// Takes a pointer position to a complete drop in a fixed order: the neighbours give the possible
// levels, the policy thins them out, the nearest to the requested one is chosen, and the parent
// and index follow from it. With A at level 0, A1 at 1 and B at 0, an outside item over B allows
// 0, 1, 2; a request for 3 is clamped to 2, with parent A1 and index 0.
std::optional<ResolvedDrop> resolveRowDrop(const LineRefs& lines, const std::vector<VisibleRow>& rows,
                                           std::string_view hoveredId, double pointerX, double tableLeft,
                                           const DragSource& source, const HierarchyPolicy& policy) {
  // One index of the lines, and one reading of their ids, for every step of the resolution.
  const IdIndex index(lines);
  const Value* hovered = findLine(index, hoveredId);
  if (!hovered) return std::nullopt;
  const bool isRow = source.kind == ROW_DRAG_KIND;
  // Anything that is not a row of this tree gets an empty id, so no line is left out as moved.
  const std::string_view draggedId = isRow ? std::string_view(source.draggedId) : std::string_view();
  const bool cycle = isRow && ownDescendantIn(index, draggedId, hoveredId);
  const int requested = requestedLevelFromMouseX(pointerX, tableLeft);
  const DropContext context = dropContextIn(rows, hoveredId, draggedId, index.ids);
  const VisibleRow* prev = context.prevItem ? &*context.prevItem : nullptr;
  std::optional<int> prevLevel, nextLevel;
  if (context.prevItem) prevLevel = context.prevItem->level;
  if (context.nextItem) nextLevel = context.nextItem->level;
  const std::vector<int> allowed =
      allowedLevelsIn(index, getAllowedLevels(prevLevel, nextLevel), prev, hovered, source, policy);
  ResolvedDrop drop;
  drop.target.rowId = std::string(hoveredId);
  // Nothing is left to choose, so the target carries only the hovered row.
  if (allowed.empty()) {
    drop.dropType = std::string(FORBIDDEN_DROP_TYPE);
    drop.isForbidden = true;
    return drop;
  }
  const LevelChoice choice = pickNearestAllowed(requested, allowed);
  drop.target.level = choice.level;
  drop.target.parentId = targetParentIn(index, choice.level, prev, hovered);
  drop.target.insertIndex = insertIndexIn(rows, choice.level, drop.target.parentId, hoveredId, draggedId, index);
  // A drop into the line's own subtree still gets its target worked out, but is marked forbidden:
  // it would make the line its own ancestor.
  drop.dropType = cycle ? std::string(FORBIDDEN_DROP_TYPE) : dropTypeForLevel(choice.level);
  drop.isForbidden = cycle;
  drop.isClamped = choice.isClamped;
  return drop;
}

ResolvedDrop resolveEdgeDrop(const LineRefs& lines, std::string_view edge, const std::optional<std::string>& anchorId,
                             const DragSource& source, const HierarchyPolicy& policy) {
  ResolvedDrop drop;
  drop.dropEdge = std::string(edge);
  const IdIndex index(lines);
  // An empty tree has no row to anchor to. For the other edges the anchor is passed through
  // without being looked up.
  if (edge != "empty") drop.target.rowId = anchorId;
  // A dragged top line is counted here too. With three top lines, one of them dragged, the index
  // is 3; applyDrop clamps it to 2, the end of the remaining siblings.
  if (edge == "end") drop.target.insertIndex = static_cast<int>(sortedChildrenIn(lines, std::nullopt, index.ids).size());
  const bool accepted = policyAccepts(index, std::nullopt, 0, source, policy);
  drop.isForbidden = !accepted;
  drop.dropType = accepted ? dropTypeForLevel(0) : std::string(FORBIDDEN_DROP_TYPE);
  return drop;
}

// Prepares a new line, so no sibling is left out, unlike in a move. The target must already be
// resolved: its level and parent are written as given, without a policy or depth check.
Result<Insertion> dropItemAtTarget(const LineRefs& lines, const Value& fields, const DropTarget& target) {
  const IdTexts ids;
  const LineRefs siblings = sortedChildrenIn(lines, target.parentId, ids);
  auto key = orderKeyAt(siblings, target.insertIndex);
  if (!key) return key.error();
  Insertion insertion;
  // Anything but an object starts as an empty one, so the members below can be set.
  insertion.fields = fields.is_object() ? fields : Value::object();
  // The place in the tree comes from the target alone: these three members replace any the
  // caller's fields brought along.
  setMember(insertion.fields, "ParentId", parentValue(target.parentId));
  setMember(insertion.fields, "Level", target.level);
  setMember(insertion.fields, "Position", std::move(*key));
  insertion.anchorId = target.rowId;
  return insertion;
}

Result<Insertion> addLine(const LineRefs& lines, const Value& fields, const std::optional<std::string>& selectedId) {
  const IdIndex index(lines);
  const Value* selected = selectedId ? findLine(index, *selectedId) : nullptr;
  // Without a selected line that exists, the fields are returned with no parent, level or position
  // set, and `placed` tells the caller so.
  if (!selected) {
    Insertion insertion;
    insertion.fields = fields.is_object() ? fields : Value::object();
    insertion.placed = false;
    return insertion;
  }
  DropTarget target;
  target.rowId = selectedId;
  // The new line becomes the next sibling of the selected one, taking over its parent and stored
  // level.
  target.parentId = owned(index.ids.parentOf(*selected));
  target.level = storedLevel(*selected);
  const LineRefs siblings = sortedChildrenIn(lines, target.parentId, index.ids);
  const int at = indexOfId(siblings, *selectedId, index.ids);
  // If the selected line is the second of three siblings, at is 1 and the new line goes to index
  // 2, before the third.
  target.insertIndex = at < 0 ? static_cast<int>(siblings.size()) : at + 1;
  return dropItemAtTarget(lines, fields, target);
}

// The given id comes first, even when no line has it, then its descendants level by level. Lines
// without an id are left out.
std::vector<std::string> subtreeIds(const LineRefs& lines, std::string_view id) {
  const IdTexts ids;
  std::vector<std::string> out{std::string(id)};
  for (const Value* line : descendantsIn(lines, id, ids))
    if (auto lineId = ids.idOf(*line)) out.emplace_back(*lineId);
  return out;
}

std::vector<VisibleRow> visibleLineRows(const LineRefs& lines, const std::function<bool(std::string_view)>& isExpanded) {
  const IdIndex index(lines);
  const IdTexts& ids = index.ids;
  std::unordered_map<std::string_view, LineRefs> children;
  LineRefs roots;
  for (const Value* line : lines) {
    auto parent = ids.parentOf(*line);
    // A line whose parent is not among the lines is shown at the top rather than lost.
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
  // Pushed in reverse, because the stack gives back the last one first. With roots R1 and R2, R1
  // is popped first and its children are pushed above R2, so they all come out before R2.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, 0);
  while (!stack.empty()) {
    const Value* line = stack.back().first;
    const int level = stack.back().second;
    stack.pop_back();
    // Lines that share an id also share one list of children; those are shown under the first such
    // line that is expanded.
    if (!seen.insert(line).second) continue;
    const auto id = ids.idOf(*line);
    const LineRefs* kids = nullptr;
    if (id) {
      auto it = children.find(*id);
      if (it != children.end()) kids = &it->second;
    }
    // The level is the depth of this walk, not the stored one. A line without an id cannot be
    // expanded, and without an isExpanded function only the roots are shown.
    VisibleRow row{line, level, id && isExpanded && isExpanded(*id), kids != nullptr};
    rows.push_back(row);
    if (row.isExpanded && kids)
      for (auto it = kids->rbegin(); it != kids->rend(); ++it) stack.emplace_back(*it, level + 1);
  }
  return rows;
}

}  // namespace vorlane::lines
