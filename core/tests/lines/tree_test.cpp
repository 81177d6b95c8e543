// Drop resolution, moves, insertions and the document-line policy of a line tree.
#include "vorlane/lines/tree.hpp"

#include <gtest/gtest.h>

#include "vorlane/lines/policy.hpp"

namespace vorlane::lines {
namespace {

// A null parent makes a root line. The members are set in the order in which the last test of this
// file expects them in JSON text, so moving these assignments would break that comparison.
Value line(const char* id, const char* parent, const char* position, int level, const char* type = "M") {
  Value v = Value::object();
  v["Id"] = id;
  v["ParentId"] = parent ? Value(parent) : Value(nullptr);
  v["Position"] = position;
  v["Level"] = level;
  v["Type"] = type;
  return v;
}

// Holds pointers into the vector, not copies. The vector must outlive the result and must not grow
// meanwhile, which is why the tests keep their lines in a local variable.
LineRefs refs(const std::vector<Value>& lines) {
  LineRefs out;
  for (const auto& l : lines) out.push_back(&l);
  return out;
}

// A      (composite)
//   A1
//     A1a
//       A1a1
//   A2   (piece)
// B      (piece)
// C
std::vector<Value> tree() {
  // Listed in display order, so with all lines expanded a line has the same index here as among
  // the rows: 3 is A1a1, 5 is B. Tests use these indices directly.
  return {line("A", nullptr, "a0", 0, "O"), line("A1", "A", "a0", 1),        line("A1a", "A1", "a0", 2),
          line("A1a1", "A1a", "a0", 3),     line("A2", "A", "a1", 1, "P"),   line("B", nullptr, "a1", 0, "P"),
          line("C", nullptr, "a2", 0)};
}

// Treats all lines as expanded. The rows point at the given lines, so those must outlive them.
std::vector<VisibleRow> allRows(const std::vector<Value>& lines) {
  return visibleLineRows(refs(lines), [](std::string_view) { return true; });
}

// Needs an id on each line, since the optional is read without a check.
std::vector<std::string> ids(const LineRefs& lines) {
  std::vector<std::string> out;
  for (const Value* l : lines) out.push_back(*lineIdOf(member(*l, "Id")));
  return out;
}

TEST(LineTreeLevels, AllowedLevelsFollowTheTableOfNeighbours) {
  struct Case {
    std::optional<int> prev, next;
    std::vector<int> allowed;
  };
  const std::optional<int> none;
  // Levels that would tear the tree are left out. Between a level-1 row and a level-2 row only 2
  // remains: a line at level 1 there would take the following row away from its parent. With no
  // row above, only the top level is possible, whatever follows.
  const std::vector<Case> cases = {
      {none, none, {0}},     {none, 0, {0}},        {none, 1, {0}},        {none, 2, {0}},     {none, 3, {0}},
      {0, none, {0, 1}},     {0, 0, {0, 1}},        {0, 1, {1}},           {0, 2, {1}},        {0, 3, {1}},
      {1, none, {0, 1, 2}},  {1, 0, {0, 1, 2}},     {1, 1, {1, 2}},        {1, 2, {2}},        {1, 3, {2}},
      {2, none, {0, 2, 3}},  {2, 0, {0, 2, 3}},     {2, 1, {1, 2}},        {2, 2, {2, 3}},     {2, 3, {3}},
      {3, none, {0, 3}},     {3, 0, {0, 3}},        {3, 1, {1, 3}},        {3, 2, {2, 3}},     {3, 3, {3}},
      {4, 0, {0}},           {-1, none, {0}},
  };
  // An absent neighbour prints as -9, because -1 is itself one of the tested levels.
  for (const auto& c : cases)
    EXPECT_EQ(getAllowedLevels(c.prev, c.next), c.allowed)
        << "prev " << c.prev.value_or(-9) << " next " << c.next.value_or(-9);
}

TEST(LineTreeLevels, NearestAllowedLevelResolvesTiesToTheLowerOne) {
  struct Case {
    int requested;
    std::vector<int> allowed;
    int level;
    bool clamped;
  };
  // In the first case the requested level 1 is equally far from 0 and 2, and the lower one wins.
  // An empty list gives level 0 and counts as clamped, even though nothing was there to choose
  // from.
  const std::vector<Case> cases = {
      {1, {0, 2, 3}, 0, true},  // after a level-2 row followed by a root row
      {2, {0, 2, 3}, 2, false}, {3, {1}, 1, true}, {0, {1, 2}, 1, true}, {2, {}, 0, true}, {3, {0, 3}, 3, false},
  };
  for (const auto& c : cases) {
    const LevelChoice choice = pickNearestAllowed(c.requested, c.allowed);
    EXPECT_EQ(choice.level, c.level) << c.requested;
    EXPECT_EQ(choice.isClamped, c.clamped) << c.requested;
  }
}

TEST(LineTreeLevels, PointerZonesGiveTheRequestedLevel) {
  // Offsets are measured from a left edge at 500. Level 1 starts at 130 and level 2 at 210, as the
  // pairs 129/130 and 209/210 show; a pointer left of the edge still gives 0.
  const std::vector<std::pair<double, int>> cases = {{100, 0}, {129, 0}, {130, 1}, {170, 1}, {209, 1},
                                                     {210, 2}, {250, 2}, {290, 3}, {320, 3}, {-40, 0}};
  for (const auto& [offset, level] : cases) EXPECT_EQ(requestedLevelFromMouseX(500 + offset, 500), level) << offset;
  EXPECT_EQ(dropTypeForLevel(0), "level-0");
  // A level beyond the deepest one is capped at 3.
  EXPECT_EQ(dropTypeForLevel(5), "level-3");
}

TEST(LineTreeWalks, DescendantsDepthsAndOwnSubtreeSurviveLoops) {
  const auto lines = tree();
  // Breadth first and without the starting line: both children of A come before the grandchild
  // A1a.
  EXPECT_EQ(ids(collectDescendants(refs(lines), "A")), (std::vector<std::string>{"A1", "A2", "A1a", "A1a1"}));
  EXPECT_EQ(depthOf(refs(lines), "A1a1"), 3);
  EXPECT_EQ(depthOf(refs(lines), "B"), 0);
  EXPECT_TRUE(isOwnDescendant(refs(lines), "A", "A1a1"));
  // A line is not its own descendant.
  EXPECT_FALSE(isOwnDescendant(refs(lines), "A", "A"));
  EXPECT_FALSE(isOwnDescendant(refs(lines), "A1", "A2"));

  // Two lines that name each other as parent: every walk still ends.
  const std::vector<Value> loop = {line("X", "Y", "a0", 1), line("Y", "X", "a0", 1)};
  // Climbing from X reaches Y, whose parent is X again; the walk stops there, so the depth is 1.
  EXPECT_EQ(depthOf(refs(loop), "X"), 1);
  // Two and not one: X is a child of Y, so it turns up among its own descendants.
  EXPECT_EQ(collectDescendants(refs(loop), "X").size(), 2u);
  // Z is not among the lines, so the climb from X can end only by noticing the loop.
  EXPECT_FALSE(isOwnDescendant(refs(loop), "Z", "X"));
}

TEST(LineTreeDrop, ContextLeavesTheDraggedSubtreeOut) {
  const auto lines = tree();
  const auto rows = allRows(lines);
  // Dragging A1 and hovering A2: A1's subtree is left out, so A2 follows A.
  DropContext context = getDropContext(rows, "A2", "A1");
  ASSERT_TRUE(context.prevItem && context.nextItem);
  EXPECT_EQ(*lineIdOf(member(*context.prevItem->item, "Id")), "A");
  EXPECT_EQ(*lineIdOf(member(*context.nextItem->item, "Id")), "A2");
  // Hovering the dragged row: its neighbours as shown.
  context = getDropContext(rows, "A1", "A1");
  EXPECT_EQ(*lineIdOf(member(*context.prevItem->item, "Id")), "A");
  EXPECT_EQ(*lineIdOf(member(*context.nextItem->item, "Id")), "A1a");
  // An empty dragged id stands for a drag from outside the tree, so no row is left out.
  context = getDropContext(rows, "A", "");
  EXPECT_FALSE(context.prevItem);
  EXPECT_EQ(*lineIdOf(member(*context.nextItem->item, "Id")), "A");
  context = getDropContext(rows, "missing", "");
  EXPECT_FALSE(context.prevItem || context.nextItem);
}

TEST(LineTreeDrop, TargetParentClimbsFromThePreviousRow) {
  const auto lines = tree();
  const auto rows = allRows(lines);
  const VisibleRow& a1a1 = rows[3];  // level 3, the row above B
  const Value& b = lines[5];
  struct Case {
    int level;
    std::optional<std::string> parent;
  };
  // The climb starts at A1a1, at depth 3. Level 3 makes the new line its sibling under A1a, each
  // lower level goes one parent further up, and level 4 nests under A1a1 itself.
  const std::vector<Case> cases = {{0, std::nullopt}, {1, "A"}, {2, "A1"}, {3, "A1a"}, {4, "A1a1"}};
  for (const auto& c : cases) EXPECT_EQ(findTargetParent(refs(lines), c.level, &a1a1, &b), c.parent) << c.level;
  // No previous row: the hovered line's own parent when its depth is the level.
  EXPECT_EQ(findTargetParent(refs(lines), 1, nullptr, &lines[1]), std::optional<std::string>("A"));
  // A1 has depth 1, so it cannot supply a parent for level 2.
  EXPECT_EQ(findTargetParent(refs(lines), 2, nullptr, &lines[1]), std::nullopt);
}

TEST(LineTreeDrop, InsertIndexCountsSiblingsAboveTheHoveredRow) {
  const auto lines = tree();
  const auto rows = allRows(lines);
  // Hovering B at level 0 (external card): after A, the first root.
  EXPECT_EQ(findInsertIndex(rows, 0, std::nullopt, "B", "", refs(lines)), 1);
  // Hovering A2 at level 1 while dragging A1: A1 left out, nothing above at level 1 under A.
  EXPECT_EQ(findInsertIndex(rows, 1, "A", "A2", "A1", refs(lines)), 0);
  // Hovering its own row at its own level and parent: its current index.
  EXPECT_EQ(findInsertIndex(rows, 1, "A", "A2", "A2", refs(lines)), 1);
  // An unknown hovered row means the end of the group, here after the three roots.
  EXPECT_EQ(findInsertIndex(rows, 0, std::nullopt, "missing", "", refs(lines)), 3);
}

TEST(LineTreeMove, DroppingBetweenItsOwnNeighboursChangesNothing) {
  const auto lines = tree();
  struct Case {
    const char* id;
    std::optional<std::string> parent;
    int index;
  };
  // The index counts siblings with the moved line taken out. Without B the roots are A and C, so
  // index 1 lies between them, which is where B already stands.
  for (const auto& c : std::vector<Case>{{"B", std::nullopt, 1}, {"A1", "A", 0}, {"C", std::nullopt, 2}}) {
    auto outcome = applyDrop(refs(lines), c.id, c.parent, c.index);
    ASSERT_TRUE(outcome) << c.id;
    EXPECT_FALSE(outcome->changed);
    EXPECT_TRUE(outcome->updates.empty());
  }
  // An unknown id is a successful outcome without changes, not an error.
  auto missing = applyDrop(refs(lines), "nothing", std::nullopt, 0);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->changed);
}

TEST(LineTreeMove, MovingASubtreeToTheTopShiftsOnlyLevels) {
  const auto lines = tree();
  // The roots end at "a2", so the new key is "a3". A1a goes from level 2 to 0, and its child must
  // follow by the same two levels, from 3 to 1.
  auto outcome = applyDrop(refs(lines), "A1a", std::nullopt, 3);  // after C
  ASSERT_TRUE(outcome);
  ASSERT_TRUE(outcome->changed);
  ASSERT_EQ(outcome->updates.size(), 2u);
  EXPECT_EQ(outcome->updates[0].id, "A1a");
  EXPECT_EQ(toJsonText(outcome->updates[0].updates), R"({"ParentId":null,"Position":"a3","Level":0})");
  // Its child keeps its ParentId and Position; its Level drops by 2.
  EXPECT_EQ(outcome->updates[1].id, "A1a1");
  EXPECT_EQ(toJsonText(outcome->updates[1].updates), R"({"Level":1})");
}

TEST(LineTreeMove, AMoveWritesOneKeyBetweenItsNewNeighbours) {
  const auto lines = tree();
  auto outcome = applyDrop(refs(lines), "C", std::nullopt, 1);  // between A and B
  ASSERT_TRUE(outcome);
  // C has no children and the roots keep their keys, so a single update suffices.
  ASSERT_EQ(outcome->updates.size(), 1u);
  const std::string key = outcome->updates[0].updates["Position"];
  // Checks the order and not the exact text, since any key between "a0" and "a1" would do.
  EXPECT_LT(calc::comparePosition("a0", key), 0);
  EXPECT_LT(calc::comparePosition(key, "a1"), 0);
}

TEST(LineTreeMove, EqualKeysPlaceTheLineAfterTheLaterTiedLine) {
  // P and Q carry the same key; dropping R between them must not fail.
  const std::vector<Value> lines = {line("P", nullptr, "a1", 0), line("Q", nullptr, "a1", 0), line("S", nullptr, "a3", 0),
                                    line("R", nullptr, "a5", 0)};
  // With R taken out, index 1 lies between P and Q, where no key can fit between "a1" and "a1".
  // The line goes behind Q instead, before S at "a3".
  auto outcome = applyDrop(refs(lines), "R", std::nullopt, 1);
  ASSERT_TRUE(outcome) << outcome.error().message;
  ASSERT_EQ(outcome->updates.size(), 1u);
  const std::string key = outcome->updates[0].updates["Position"];
  EXPECT_GT(calc::comparePosition(key, "a1"), 0);
  EXPECT_LT(calc::comparePosition(key, "a3"), 0);
  // The same for an insertion, with nothing after the tie.
  const std::vector<Value> tied = {line("P", nullptr, "a1", 0), line("Q", nullptr, "a1", 0)};
  auto insertion = dropItemAtTarget(refs(tied), Value::object(), DropTarget{std::nullopt, 0, std::nullopt, 1});
  ASSERT_TRUE(insertion);
  EXPECT_EQ(insertion->fields["Position"], "a2");
}

TEST(LineTreeMove, AMalformedStoredKeyIsAnErrorNotAMove) {
  // The key "1" is malformed, and placing R in front of P would have to build a key from it.
  const std::vector<Value> lines = {line("P", nullptr, "1", 0), line("R", nullptr, "a5", 0)};
  auto outcome = applyDrop(refs(lines), "R", std::nullopt, 0);
  EXPECT_FALSE(outcome);
}

TEST(LineTreeInsert, InsertionsWriteOneKeyAndNeverShiftFollowingSiblings) {
  const auto lines = tree();
  // Dropped between A1 and A2 under A.
  auto dropped = dropItemAtTarget(refs(lines), Value{{"Label", "x"}, {"Position", "zz"}},
                                  DropTarget{std::string("A2"), 1, std::string("A"), 1});
  ASSERT_TRUE(dropped);
  // The incoming "zz" is overwritten: the new key lies between "a0" of A1 and "a1" of A2, both of
  // which stay as they are. Position keeps its place among the members, while ParentId and Level
  // are appended.
  EXPECT_EQ(toJsonText(dropped->fields), R"({"Label":"x","Position":"a0V","ParentId":"A","Level":1})");
  EXPECT_EQ(dropped->anchorId, std::optional<std::string>("A2"));
  // Added after a selected level-1 line: its next sibling.
  auto added = addLine(refs(lines), Value::object(), std::string("A1"));
  ASSERT_TRUE(added);
  EXPECT_EQ(toJsonText(added->fields), R"({"ParentId":"A","Level":1,"Position":"a0V"})");
  EXPECT_EQ(added->anchorId, std::optional<std::string>("A1"));
  // No selection: the creator's own defaults place it.
  auto free = addLine(refs(lines), Value{{"Label", "y"}}, std::nullopt);
  ASSERT_TRUE(free);
  EXPECT_FALSE(free->placed);
  EXPECT_EQ(toJsonText(free->fields), R"({"Label":"y"})");
}

TEST(LineTreeDelete, ACascadeTakesTheSubtreeBreadthFirst) {
  const auto lines = tree();
  // The line itself comes first, followed by the order of collectDescendants.
  EXPECT_EQ(subtreeIds(refs(lines), "A"), (std::vector<std::string>{"A", "A1", "A2", "A1a", "A1a1"}));
  EXPECT_EQ(subtreeIds(refs(lines), "C"), (std::vector<std::string>{"C"}));
}

TEST(LineTreePolicy, NothingIsNestedUnderAPieceLine) {
  const auto lines = tree();
  const auto rows = allRows(lines);
  const HierarchyPolicy policy = lineTreePolicy();
  DragSource card{"sidebar-article", "", Value{{"Id", "art"}}};
  // Hovering C (after B, a root piece line): level 1 would be under B, so only 0 remains.
  auto drop = resolveRowDrop(refs(lines), rows, "C", 170, 0, card, policy);
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop->target.level, 0);
  EXPECT_TRUE(drop->isClamped);
  EXPECT_EQ(drop->dropType, std::optional<std::string>("level-0"));
  // A row drag follows the same rule.
  DragSource row{"row", "C", Value()};
  // The row above B is A2, a level-1 line, so level 1 is allowed and its parent is the composite
  // A. Level 2 would be under A2, a piece line.
  auto moved = resolveRowDrop(refs(lines), rows, "B", 170, 0, row, policy);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->target.parentId, std::optional<std::string>("A"));  // after A's last row, under A
  // Under a composite line a card can be nested.
  auto underComposite = resolveRowDrop(refs(lines), rows, "A1", 170, 0, card, policy);
  ASSERT_TRUE(underComposite);
  EXPECT_EQ(underComposite->target.parentId, std::optional<std::string>("A"));
  EXPECT_EQ(underComposite->target.insertIndex, 0);
  EXPECT_FALSE(acceptsChildren(&lines[5]));
  // No parent means the top level, which accepts lines.
  EXPECT_TRUE(acceptsChildren(nullptr));
}

TEST(LineTreePolicy, AHoveredRowWithNoAllowedLevelIsForbidden) {
  // Piece lines with children (older data): hovering K2 can only nest under P1 or under K.
  const std::vector<Value> lines = {line("P1", nullptr, "a0", 0, "P"), line("K", "P1", "a0", 1, "P"), line("K2", "P1", "a1", 1)};
  const auto rows = allRows(lines);
  // K and K2 are both at level 1, so levels 1 and 2 are possible. Their parents would be P1 and K,
  // both piece lines, so nothing remains. The result is still returned, marked as forbidden,
  // unlike the empty one for an unknown row.
  auto drop = resolveRowDrop(refs(lines), rows, "K2", 100, 0, DragSource{"sidebar-article", "", Value()}, lineTreePolicy());
  ASSERT_TRUE(drop);
  EXPECT_TRUE(drop->isForbidden);
  EXPECT_EQ(drop->dropType, std::optional<std::string>("forbidden"));
}

TEST(LineTreeDrop, HoveringTheOwnSubtreeIsForbiddenAndEdgesLandAtTheTop) {
  const auto lines = tree();
  const auto rows = allRows(lines);
  // Runs with a default policy, so the refusal comes from the tree itself: A cannot move beneath
  // its own descendant.
  auto drop = resolveRowDrop(refs(lines), rows, "A1a", 100, 0, DragSource{"row", "A", Value()}, HierarchyPolicy{});
  ASSERT_TRUE(drop);
  EXPECT_TRUE(drop->isForbidden);
  EXPECT_EQ(drop->dropType, std::optional<std::string>("forbidden"));
  EXPECT_FALSE(resolveRowDrop(refs(lines), rows, "missing", 0, 0, DragSource{}, HierarchyPolicy{}));

  const DragSource card{"sidebar-article", "", Value()};
  ResolvedDrop end = resolveEdgeDrop(refs(lines), "end", std::string("C"), card, lineTreePolicy());
  // Three roots exist, so index 3 is just behind the last one.
  EXPECT_EQ(end.target.insertIndex, 3);
  EXPECT_EQ(end.dropType, std::optional<std::string>("level-0"));
  ResolvedDrop empty = resolveEdgeDrop({}, "empty", std::nullopt, card, lineTreePolicy());
  EXPECT_EQ(empty.target.insertIndex, 0);
  EXPECT_FALSE(empty.target.rowId);
  HierarchyPolicy refuseTop;
  // Refuses drops that have no parent. A drop on the edge lands at the top level, so it must come
  // back as forbidden.
  refuseTop.canDropExternal = [](std::string_view, const Value&, const Value* parent, int) { return parent != nullptr; };
  EXPECT_TRUE(resolveEdgeDrop(refs(lines), "start", std::string("A"), card, refuseTop).isForbidden);
}

TEST(LineTreePolicy, RowsUnderACompositeTakeItsColour) {
  const auto lines = tree();
  const auto classes = lineTreeRowClasses(refs(lines));
  EXPECT_EQ(classes.size(), 4u);  // A1, A1a, A1a1 and A2, not A itself
  // The colour reaches the whole subtree: A1a1 gets it from A, three levels up, though its direct
  // parent is not composite.
  EXPECT_EQ(classes.at("A1a1"), "text-primary");
  EXPECT_EQ(classes.count("A"), 0u);
  EXPECT_EQ(classes.count("B"), 0u);
}

TEST(LineTreeRows, OnlyExpandedLinesShowTheirChildren) {
  const auto lines = tree();
  // An empty predicate means that nothing is expanded. A still reports that it has children, so
  // the row can offer to open them.
  const auto roots = visibleLineRows(refs(lines), {});
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_TRUE(roots[0].hasChildren);
  EXPECT_FALSE(roots[0].isExpanded);
  const auto some = visibleLineRows(refs(lines), [](std::string_view id) { return id == "A"; });
  // Opening A adds A1 and A2 to the three roots. A1 stays closed, so A1a is missing and A2 follows
  // A1 directly.
  ASSERT_EQ(some.size(), 5u);
  EXPECT_EQ(some[1].level, 1);
  EXPECT_EQ(*lineIdOf(member(*some[2].item, "Id")), "A2");
}

// Ids that are numbers (older data) are read as their text: every walk, drop and move over
// the tree with the ids 1..7 gives what it gives over the same tree with the ids "1".."7".
TEST(LineTreeIds, NumberIdsActAsTheirText) {
  // A null id stays null, so that roots remain roots after the conversion.
  const auto number = [](const Value& id) { return isMissing(id) ? Value(nullptr) : Value(std::stoi(id.get<std::string>())); };
  std::vector<Value> texts = {line("1", nullptr, "a0", 0, "O"), line("2", "1", "a0", 1), line("3", "2", "a0", 2),
                              line("4", "3", "a0", 3),         line("5", "1", "a1", 1, "P"), line("6", nullptr, "a1", 0, "P"),
                              line("7", nullptr, "a2", 0)};
  std::vector<Value> numbers = texts;
  for (Value& l : numbers) {
    l["Id"] = number(l["Id"]);
    l["ParentId"] = number(l["ParentId"]);
  }
  const auto rowIds = [](const std::vector<VisibleRow>& rows) {
    std::string out;
    for (const auto& row : rows) out += *lineIdOf(member(*row.item, "Id")) + ":" + std::to_string(row.level) + " ";
    return out;
  };
  const auto textRows = allRows(texts), numberRows = allRows(numbers);
  ASSERT_EQ(rowIds(numberRows), rowIds(textRows));
  EXPECT_EQ(ids(collectDescendants(refs(numbers), "1")), ids(collectDescendants(refs(texts), "1")));
  EXPECT_EQ(subtreeIds(refs(numbers), "2"), (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_EQ(depthOf(refs(numbers), "4"), 3);
  EXPECT_TRUE(isOwnDescendant(refs(numbers), "1", "4"));

  // Turns a drop into one comparable text, for example "1 1 0 level-1", with "none" for no result
  // and "top" for a missing parent.
  const auto dropText = [](const std::optional<ResolvedDrop>& drop) {
    if (!drop) return std::string("none");
    return drop->target.parentId.value_or("top") + " " + std::to_string(drop->target.level) + " " +
           std::to_string(drop->target.insertIndex) + " " + drop->dropType.value_or("") + (drop->isForbidden ? " forbidden" : "");
  };
  for (const char* dragged : {"2", "6"})
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (double x : {100.0, 180.0, 260.0, 340.0}) {
        const std::string hovered = std::to_string(i + 1);
        const DragSource source{"row", dragged, Value()};
        EXPECT_EQ(dropText(resolveRowDrop(refs(numbers), numberRows, hovered, x, 0, source, lineTreePolicy())),
                  dropText(resolveRowDrop(refs(texts), textRows, hovered, x, 0, source, lineTreePolicy())))
            << dragged << " over " << hovered << " at " << x;
      }

  // Expects a successful outcome, as it reads the updates without checking for an error.
  const auto moveText = [](const Result<DropOutcome>& outcome) {
    std::string out;
    for (const auto& update : outcome->updates) out += update.id + toJsonText(update.updates);
    return out;
  };
  EXPECT_EQ(moveText(applyDrop(refs(numbers), "3", std::nullopt, 3)), moveText(applyDrop(refs(texts), "3", std::nullopt, 3)));
  // Equality alone would also hold if both trees gave the same wrong answer, so one result is
  // written out.
  EXPECT_EQ(moveText(applyDrop(refs(numbers), "3", std::nullopt, 3)), R"(3{"ParentId":null,"Position":"a3","Level":0}4{"Level":1})");
  EXPECT_EQ(moveText(applyDrop(refs(numbers), "7", std::string("1"), 1)), moveText(applyDrop(refs(texts), "7", std::string("1"), 1)));
  // The update finds its line through the text "5", but the stored ids remain numbers and only
  // Level changes.
  EXPECT_EQ(toJsonText(applyLineUpdates(refs(numbers), {{"5", Value{{"Level", 2}}}})[4]),
            R"({"Id":5,"ParentId":1,"Position":"a1","Level":2,"Type":"P"})");
}

}  // namespace
}  // namespace vorlane::lines
