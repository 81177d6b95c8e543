/*
 * Exercises the navigation board from its static registry up to the figures of its dashboard
 * tiles. A layout is a JSON value: parsing fills in missing fields or falls back to the default,
 * placement turns one page and a column count into lists of positioned items, and the change
 * functions give back a layout in which the active page is edited. Since edits return a layout, a
 * refused one is checked by comparing the whole result with the input. The small helpers between
 * the tests parse literals, find placed items and check that nothing overlaps or leaves the grid.
 * The tile tests at the end need no layout: they check queries and aggregations on literal
 * records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "vorlane/board/layout.hpp"
#include "vorlane/board/registry.hpp"
#include "vorlane/board/tiles.hpp"

namespace vorlane::board {
namespace {

// Lets expectations be written as JSON literals; comparing parsed values keeps the spacing of a
// literal out of the result.
Value json(const char* text) { return Value::parse(text); }

// ---- Registry.

TEST(BoardRegistry, SixtyThreeModulesPlanningFirstEveryOtherInPlace) {
  // Positions 0, 1, 50, 51 and 62 pin the order as well as the content, so inserting or moving a
  // module changes these expectations.
  const auto& modules = moduleRegistry();
  ASSERT_EQ(modules.size(), 63u);
  EXPECT_EQ(modules[0].tabId, "planning");
  EXPECT_EQ(modules[1].tabId, "constructionSites");
  EXPECT_EQ(modules[50].tabId, "companys");
  EXPECT_EQ(modules[51].tabId, "controlTypes");
  EXPECT_EQ(modules[62].tabId, "messaging-poc");
  // These ids are matched exactly as spelled, irregular plurals included; "plannings" must be
  // found as well as the "planning" that heads the registry.
  for (const char* id : {"companys", "anomalys", "technicianUnavailabilitys", "agencys", "deviceCategorys",
                         "accountingEntrys", "plannings"})
    EXPECT_NE(findModule(id), nullptr) << id;
  // Collecting the ids in a set shows that they are distinct: a duplicate would leave the set
  // smaller than the 63 entries read.
  std::set<std::string> ids;
  for (const auto& m : modules) {
    ids.insert(m.tabId);
    // An unknown category has index 99, so an index under 7 shows that the module's category is
    // one of the seven sections.
    EXPECT_LT(categoryIndex(m.category), 7) << m.tabId;
    EXPECT_TRUE(moduleColorClasses(m.tabId).has_value()) << m.tabId;
  }
  EXPECT_EQ(ids.size(), 63u);
  // The lookup goes by the hyphenated tab id, while the title key of the same module is in camel
  // case; the two forms are not interchangeable.
  EXPECT_EQ(findModule("themeBuilder"), nullptr);
  EXPECT_EQ(findModule("theme-builder")->titleKey, "navigation.themeBuilder");
  EXPECT_EQ(findModule("clients")->titleKey, "navigation.clients");
}

TEST(BoardRegistry, EveryListKeyHasACategoryAndSectionsAreSeven) {
  // There are fewer list keys than modules (50 against 63), so not each module has one; what is
  // required is that each key leads to a category.
  ASSERT_EQ(entityListKeys().size(), 50u);
  for (const auto& key : entityListKeys()) EXPECT_TRUE(moduleCategoryByListKey(key).has_value()) << key;
  EXPECT_EQ(moduleCategoryByListKey("nothing"), std::nullopt);
  ASSERT_EQ(categorySections().size(), 7u);
  EXPECT_EQ(categorySections()[6].titleKey, "navigationBoard.sections.dev");
  // An unknown category yields a number rather than an empty optional, and 99 sorts behind the
  // seven real sections.
  EXPECT_EQ(categoryIndex("unknown"), 99);
}

// A tab id may name a module or one opened record, written as a singular name, a hyphen and an id.
// Both must give the same colour, so "client-0190…" resolves like "clients".
TEST(BoardRegistry, ColoursOfModulesAndSheetTabs) {
  struct Case {
    const char* tabId;
    std::optional<std::string> text;
  };
  // The hyphen cannot simply be taken as a separator: "theme-builder" is a whole module id with
  // its own colour. Case is ignored in "DEVICECATEGORY-42", and "-x", with nothing before the
  // hyphen, has no colour.
  const std::vector<Case> cases = {
      {"clients", "text-blue-500"},
      {"client-0190a1b2-0000-7000-8000-000000000001", "text-blue-500"},
      {"deviceCategory-42", "text-violet-400"},
      {"DEVICECATEGORY-42", "text-violet-400"},
      {"accountingEntry-7", "text-warning"},  // no colour of its own: its category's accent
      {"theme-builder", "text-fuchsia-700"},
      {"navigation-board", std::nullopt},
      {"nothing", std::nullopt},
      {"-x", std::nullopt},
  };
  // Compares optionals, so a missing colour is a distinct result and not an empty string.
  for (const auto& c : cases) EXPECT_EQ(moduleTextColor(c.tabId), c.text) << c.tabId;
  EXPECT_EQ(moduleColorClasses("invoices")->chip, "bg-orange-500/10 text-orange-500");
}

TEST(BoardRegistry, TilesAndSpans) {
  ASSERT_EQ(dashboardTiles().size(), 22u);
  EXPECT_EQ(dashboardTiles()[0].id, "annualRevenue");
  EXPECT_EQ(dashboardTiles()[21].id, "reinforcedFollowupClients");
  int viz = 0;
  // The comparison adds 1 for a match and 0 otherwise, which counts the wide tiles.
  for (const auto& t : dashboardTiles()) viz += t.size == TileSize::Viz;
  EXPECT_EQ(viz, 5);
  EXPECT_EQ(tileSpan(TileSize::Viz).cols, 2);
  EXPECT_EQ(tileSpan(TileSize::Kpi).rows, 1);
}

// ---- Schema.

TEST(BoardLayoutSchema, DefaultRoundTripsThroughJson) {
  // Parsing drops unknown fields and fills absent ones, so the default comes back equal just when
  // it is already complete and in normal form. A field added to the schema but not to the default
  // breaks this.
  const Value& layout = defaultBoardLayout();
  EXPECT_EQ(parseBoardLayout(toJsonText(layout)), layout);
  EXPECT_EQ(checkBoardLayout(layout), layout);
  EXPECT_EQ(layout["pages"][0]["boxes"]["default-parc"],
            json(R"({"col":1,"row":4,"label":"","labelKey":"navigationBoard.boxes.parc","modules":["deviceTypes","deviceCategorys"],"bg":null})"));
  // The second page is the dashboard: all 63 modules are hidden there and the 22 tiles are shown
  // instead.
  EXPECT_EQ(layout["pages"][1]["hiddenIcons"].size(), 63u);
  EXPECT_EQ(layout["pages"][1]["tiles"].size(), 22u);
  // A third page has no default of its own and starts as a copy of the first page's default.
  EXPECT_EQ(defaultBoardPage(2), layout["pages"][0]);
}

// A stored text that breaks the schema is replaced as a whole by the default, with no attempt to
// keep its valid parts. Absent fields and an active page out of range are repaired instead.
TEST(BoardLayoutSchema, StoredTexts) {
  struct Case {
    const char* name;
    const char* stored;
    // A null pointer stands for the default layout, so the rejected cases need not repeat it.
    const char* expected;  // nullptr: the whole default
  };
  // Active page 7 of two pages becomes 1, the last index. A page whose fields sit at the root is
  // wrapped into a list of one. A colour needs to be text or null to pass, so the number 12
  // rejects the layout while "#12345" is kept.
  const std::vector<Case> cases = {
      {"not JSON", "{pages:", nullptr},
      {"not an object", "[1,2]", nullptr},
      {"a fourth page", R"({"pages":[{},{},{},{}]})", nullptr},
      {"no page", R"({"pages":[]})", nullptr},
      {"icon size unknown", R"({"pages":[{}],"iconSize":"huge"})", nullptr},
      {"negative cell", R"({"pages":[{"icons":{"clients":{"col":-1,"row":0}}}]})", nullptr},
      {"fractional cell", R"({"pages":[{"tiles":{"annualRevenue":{"col":1.5,"row":0}}}]})", nullptr},
      {"colour not text", R"({"pages":[{"icons":{"clients":{"col":0,"row":0,"bg":12}}}]})", nullptr},
      {"toolbox without y", R"({"pages":[{}],"toolboxPosition":{"x":3}})", nullptr},
      {"active page 7 of 2", R"({"pages":[{},{}],"activePage":7})",
       R"({"pages":[{"icons":{},"hiddenIcons":[],"tiles":{},"boxes":{}},{"icons":{},"hiddenIcons":[],"tiles":{},"boxes":{}}],"activePage":1,"iconSize":"normal","toolboxPosition":null})"},
      {"a custom colour that is no colour stands", R"({"pages":[{"icons":{"clients":{"col":2,"row":1,"bg":"#12345"}}}],"iconSize":"small"})",
       R"({"pages":[{"icons":{"clients":{"col":2,"row":1,"bg":"#12345"}},"hiddenIcons":[],"tiles":{},"boxes":{}}],"activePage":0,"iconSize":"small","toolboxPosition":null})"},
      {"single page of an earlier layout", R"({"icons":{"clients":{"col":1,"row":0}},"hiddenIcons":["tools"]})",
       R"({"pages":[{"icons":{"clients":{"col":1,"row":0,"bg":null}},"hiddenIcons":["tools"],"tiles":{},"boxes":{}}],"activePage":0,"iconSize":"normal","toolboxPosition":null})"},
      {"box fields defaulted, unknown fields dropped", R"({"pages":[{"boxes":{"b":{"col":0,"row":3,"extra":1}}}],"toolboxPosition":{"x":1.5,"y":-2}})",
       R"({"pages":[{"icons":{},"hiddenIcons":[],"tiles":{},"boxes":{"b":{"col":0,"row":3,"label":"","labelKey":null,"modules":[],"bg":null}}}],"activePage":0,"iconSize":"normal","toolboxPosition":{"x":1.5,"y":-2}})"},
  };
  for (const auto& c : cases) {
    // Parsing reports no error, so falling back shows just in the result being equal to the
    // default.
    Value read = parseBoardLayout(c.stored);
    if (c.expected == nullptr)
      EXPECT_EQ(read, defaultBoardLayout()) << c.name;
    else
      EXPECT_EQ(toJsonText(read), toJsonText(json(c.expected))) << c.name;
  }
  // Drawing is stricter than the schema: five hexadecimal digits are stored but not drawn, six
  // are, and so is the named colour "warning". Null means that no colour was chosen.
  EXPECT_FALSE(isDrawableBoardColor(Value("#12345")));
  EXPECT_TRUE(isDrawableBoardColor(Value("#12345a")));
  EXPECT_TRUE(isDrawableBoardColor(Value("warning")));
  EXPECT_FALSE(isDrawableBoardColor(Value(nullptr)));
}

// ---- Grid and placement.

TEST(BoardGrid, MetricsForWidths) {
  // The cell widths agree with a gap of 8 between columns: at 1500, nine columns share 1500 - 8 *
  // 8 = 1436, which gives 159 rounded down. At 460, three columns would get 148, so the minimum of
  // 150 for the normal size applies.
  struct Case {
    double width;
    const char* size;
    int columns;
    int cellWidth;
  };
  // Widths 0 and 200 keep three columns at the minimum cell width, so the grid may be wider than
  // the space given to it.
  const std::vector<Case> cases = {
      {1400, "normal", 8, 168}, {1500, "normal", 9, 159}, {200, "normal", 3, 150},  {0, "small", 3, 130},
      {3000, "large", 16, 180}, {1000, "small", 7, 136},  {460, "normal", 3, 150},
  };
  for (const auto& c : cases) {
    auto g = boardGridMetrics(c.width, c.size);
    EXPECT_EQ(g.columns, c.columns) << c.width;
    EXPECT_EQ(g.cellWidth, c.cellWidth) << c.width;
  }
  EXPECT_EQ(boardGridMetrics(1500, "large").cellHeight, 115);
}

// Treats items as half-open rectangles, so neighbours that share an edge do not overlap: an item
// at column 0 two columns wide ends where one at column 2 begins.
bool overlaps(const PlacedItem& a, const PlacedItem& b) {
  return a.col < b.col + b.cols && b.col < a.col + a.cols && a.row < b.row + b.rows && b.row < a.row + a.rows;
}

// Joins the lists in the order in which items are placed: tiles, boxes, modules.
std::vector<PlacedItem> everything(const PagePlacement& p) {
  std::vector<PlacedItem> all = p.tiles;
  all.insert(all.end(), p.boxes.begin(), p.boxes.end());
  all.insert(all.end(), p.modules.begin(), p.modules.end());
  return all;
}

// Checks the column limits and compares each pair once. Rows have no upper limit here, because a
// narrow grid makes the page longer.
void expectInsideAndApart(const PagePlacement& p, int columns) {
  auto all = everything(p);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_GE(all[i].col, 0) << all[i].id;
    EXPECT_LE(all[i].col + all[i].cols, columns) << all[i].id;
    for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_FALSE(overlaps(all[i], all[j])) << all[i].id << " " << all[j].id;
  }
}

// The pointer leads into the vector passed in and is valid just as long as that vector; null means
// that no item has the id.
const PlacedItem* find(const std::vector<PlacedItem>& items, const std::string& id) {
  for (const auto& p : items)
    if (p.id == id) return &p;
  return nullptr;
}

TEST(BoardPlacement, DefaultDashboardAtNineAndFourColumns) {
  const Value page = defaultBoardPage(1);
  // Nine columns hold the default dashboard as it is stored, so each tile must land exactly on its
  // own cell and none may be moved.
  auto nine = placeBoardPage(page, 9);
  ASSERT_EQ(nine.tiles.size(), 22u);
  EXPECT_TRUE(nine.modules.empty());
  for (const auto& t : nine.tiles) {
    EXPECT_EQ(t.col, page["tiles"][t.id]["col"].get<int>()) << t.id;
    EXPECT_EQ(t.row, page["tiles"][t.id]["row"].get<int>()) << t.id;
  }
  expectInsideAndApart(nine, 9);
  // Rows are counted from the top to the end of the lowest item, so five rows means that the last
  // one in use is row 4.
  EXPECT_EQ(nine.usedRows, 5);

  // The same page on a narrower grid: the stored cells stay as they are, and fitting them is the
  // work of placement alone.
  auto four = placeBoardPage(page, 4);
  ASSERT_EQ(four.tiles.size(), 22u);
  expectInsideAndApart(four, 4);
  // Kept where it fits; clamped to the last column (tiles are placed in list order, so
  // annualRevenue comes first); moved to the nearest free cells when its cells are taken.
  EXPECT_EQ(find(four.tiles, "revenueLast30Days")->col, 0);
  EXPECT_EQ(find(four.tiles, "revenueLast30Days")->row, 0);
  // With four columns a tile one column wide can start at column 3 at most.
  EXPECT_EQ(find(four.tiles, "annualRevenue")->col, 3);
  EXPECT_EQ(find(four.tiles, "annualRevenue")->row, 0);
  EXPECT_EQ(find(four.tiles, "callsToProcess")->col, 3);
  // The cell in row 0 of this column belongs to annualRevenue, placed earlier, so this tile ends
  // up one row lower.
  EXPECT_EQ(find(four.tiles, "callsToProcess")->row, 1);
  // Asks just that this tile leaves the crowded first row, without fixing its cell.
  EXPECT_NE(find(four.tiles, "quotationsByState")->row, 0);
}

TEST(BoardPlacement, ModulePageAtThreeColumnsNeverOverlaps) {
  // Three columns is the least that the grid metrics give, which makes this the tightest page a
  // real width can produce.
  auto p = placeBoardPage(defaultBoardPage(0), 3);
  expectInsideAndApart(p, 3);
  EXPECT_EQ(p.boxes.size(), 8u);
  // The 63 modules split into 37 on the grid, 22 inside the eight boxes and 4 hidden by default.
  EXPECT_EQ(p.modules.size(), 37u);
}

// Every item stored on the same cell: each one, in placement order (tiles, boxes, modules),
// lands on the cell a plain scan of the whole grid finds nearest to where it was stored
// (squared distance, the first in reading order on a tie), among the cells the items before
// it left free. The search skips the rows it knows full, the full rows at the top, and the
// rows too far to hold a nearer cell; this checks it skips no other. Stored on the top left
// cell, and on a cell lower down (rows above it are searched too, the nearest first found).
TEST(BoardPlacement, EveryItemOnOneCellTakesTheNearestFreeCellInTurn) {
  // The first cell is the corner, where the search can go just right and down; the second has free
  // rows above it, so nearer cells may lie on either side.
  for (const auto& [storedCol, storedRow] : {std::pair{0, 0}, std::pair{3, 6}}) {
    Value page = defaultBoardPage(0);
    // With nothing hidden, all modules outside the boxes take part.
    page["hiddenIcons"] = Value::array();
    for (auto& box : page["boxes"]) {
      box["col"] = storedCol;
      box["row"] = storedRow;
    }
    const Value cell{{"col", storedCol}, {"row", storedRow}};
    for (const auto& t : dashboardTiles()) page["tiles"][t.id] = cell;
    // Modules that sit in a box receive a cell here too; the count below shows that the box wins
    // and they are not placed a second time.
    for (const auto& m : moduleRegistry()) page["icons"][m.tabId] = Value{{"col", storedCol}, {"row", storedRow}, {"bg", nullptr}};
    // Two columns is less than the grid metrics ever give; a tile two columns wide can then start
    // at column 0 alone.
    for (int columns : {9, 4, 2}) {
      const PagePlacement p = placeBoardPage(page, columns);
      EXPECT_EQ(p.tiles.size(), 22u);
      EXPECT_EQ(p.boxes.size() + p.modules.size(), 8u + 63u - 22u);  // 22 modules in the 8 boxes
      // Holds the items already placed, which are the ones the next item had to avoid.
      std::vector<PlacedItem> before;
      for (const auto* list : {&p.tiles, &p.boxes, &p.modules})
        for (const PlacedItem& item : *list) {
          // Distance is measured from the stored column after it is moved back inside the grid:
          // stored on 3 with four columns, an item two wide aims at column 2. The stored row is
          // used unchanged.
          const int wantedCol = std::max(0, std::min(storedCol, columns - item.cols));
          bool found = false;
          long long best = 0;
          int bestCol = 0, bestRow = 0;
          // A plain scan with no shortcuts, to be independent of the search it checks. The 400
          // rows are a limit for the test; if no cell turns up within them, the assertion after
          // the loops stops it.
          for (int r = 0; r < 400; ++r)
            for (int c = 0; c + item.cols <= columns; ++c) {
              const PlacedItem at{"", c, r, item.cols, item.rows};
              if (std::any_of(before.begin(), before.end(), [&](const PlacedItem& o) { return overlaps(at, o); })) continue;
              // Aiming at column 3, row 6, the cell at column 2, row 5 scores 1 + 1 = 2 and loses
              // to column 3, row 5, which scores 1.
              const long long d = 1LL * (c - wantedCol) * (c - wantedCol) + 1LL * (r - storedRow) * (r - storedRow);
              // Refusing equal distances keeps the first cell met, and since rows are the outer
              // loop, that is the first in reading order.
              if (found && d >= best) continue;
              found = true;
              best = d;
              bestCol = c;
              bestRow = r;
            }
          ASSERT_TRUE(found) << item.id;
          EXPECT_EQ(item.col, bestCol) << item.id << " at " << columns << " columns, stored on row " << storedRow;
          EXPECT_EQ(item.row, bestRow) << item.id << " at " << columns << " columns, stored on row " << storedRow;
          // Adds the real position and not the expected one, so after a mismatch the next items
          // are still compared on the page as it was actually placed.
          before.push_back(item);
        }
    }
  }
}

TEST(BoardPlacement, ModuleAddedAfterArrangingTakesTheFirstFreeCell) {
  // Works on a copy, handed to placement as an extra argument, so the shared registry stays as the
  // other tests expect it.
  std::vector<ModuleEntry> registry = moduleRegistry();
  // The default page knows nothing of this id: it has no stored cell, is in no box and is not
  // hidden. Such a module must appear without the user's doing anything.
  registry.push_back({"newModules", "navigation.newModules", "clients", 0});
  auto p = placeBoardPage(defaultBoardPage(0), 9, registry);
  const PlacedItem* added = find(p.modules, "newModules");
  // Stops the test here if the module is missing, since the next lines read through the pointer.
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->col, 8);  // row 2 is the first with a free cell: column 8 under the two dev boxes
  EXPECT_EQ(added->row, 2);
  expectInsideAndApart(p, 9);
  // Hidden or boxed, it stays off the grid.
  Value hidden = defaultBoardPage(0);
  // Hiding works by id alone, so a module that had no stored cell can be hidden too.
  hidden["hiddenIcons"].push_back("newModules");
  EXPECT_EQ(find(placeBoardPage(hidden, 9, registry).modules, "newModules"), nullptr);
}

TEST(BoardPlacement, WithoutStoredCellsEachCategoryStartsARow) {
  // An empty page is valid input: nothing is hidden, so the whole registry appears, grouped by
  // category.
  Value page = json(R"({"icons":{},"hiddenIcons":[],"tiles":{},"boxes":{}})");
  auto p = placeBoardPage(page, 9);
  ASSERT_EQ(p.modules.size(), 63u);
  // 14 client modules: rows 0 and 1 (5 on row 1), then interventions from row 2.
  EXPECT_EQ(p.modules[0].id, "residences");
  // Fourteen items on nine columns: the last has index 13, which gives row 13 / 9 = 1 and column
  // 13 - 9 = 4.
  EXPECT_EQ(p.modules[13].row, 1);
  EXPECT_EQ(p.modules[13].col, 4);
  // Index 14 would fit at row 1, column 5, but it opens a new category and therefore moves to the
  // start of row 2.
  EXPECT_EQ(p.modules[14].row, 2);
  EXPECT_EQ(p.modules[14].col, 0);
  // Once one module has a cell, the others fill the free cells without row breaks.
  page["icons"]["clients"] = json(R"({"col":0,"row":0,"bg":null})");
  auto q = placeBoardPage(page, 9);
  // The fourteen client modules still fill the cells up to row 1, column 4; without the break,
  // planning takes the very next cell, the one left empty above.
  EXPECT_EQ(find(q.modules, "planning")->row, 1);
  EXPECT_EQ(find(q.modules, "planning")->col, 5);
  expectInsideAndApart(q, 9);
}

TEST(BoardPlacement, ContentHeight) {
  auto p = placeBoardPage(defaultBoardPage(1), 9);
  // A row takes 100 for the cell and 8 for the gap, so heights come in steps of 108.
  GridMetrics grid{9, 150, 100, 8};
  EXPECT_EQ(boardContentHeight(p, grid, std::nullopt, false), 5 * 108);
  // The figures agree with taking the larger of the used rows and the given row plus one, then
  // adding two when the flag is set: max(5, 10) + 2 = 12 here, and max(5, 2) + 2 = 7 for row 1.
  EXPECT_EQ(boardContentHeight(p, grid, 9, true), 12 * 108);
  EXPECT_EQ(boardContentHeight(p, grid, 1, true), 7 * 108);
}

// ---- Changes.

const BoardContext nine{9, nullptr};

// Puts a single page into the default layout and leaves the other fields alone. The first page
// stays active, so the edits act on the page given here.
Value layoutOf(const char* page) {
  Value layout = defaultBoardLayout();
  layout["pages"] = Value::array({json(page)});
  return layout;
}

// Returns a reference into the layout, so the layout passed must be a named value that outlives
// its use.
const Value& page0(const Value& layout) { return layout["pages"][0]; }

// A module is in one place at a time: on the grid, in a box, or hidden in the toolbox. Each drop
// must take it out of the old place as well as put it into the new one.
TEST(BoardChanges, DropsOfAModule) {
  Value layout = layoutOf(R"({"icons":{"clients":{"col":0,"row":0,"bg":"info"},"sites":{"col":1,"row":0,"bg":null}},
    "hiddenIcons":["tools"],"tiles":{},"boxes":{"b1":{"col":2,"row":0,"label":"","labelKey":null,"modules":["devices"],"bg":null}}})");
  // Hide everything else so that only these items take cells.
  for (const auto& m : moduleRegistry())
    if (m.tabId != "clients" && m.tabId != "sites" && m.tabId != "devices" && m.tabId != "tools")
      layout["pages"][0]["hiddenIcons"].push_back(m.tabId);
  using K = DropTarget::Kind;
  // On a taken cell: the nearest free one; the colour stays.
  Value moved = dropBoardItem(layout, nine, {"module", "clients"}, {}, {K::Cell, "", 1, 0});
  // The target holds sites. The dragged module's own cell counts as free, lies at distance 1 and
  // comes before row 1 in reading order, so clients goes back to where it was.
  EXPECT_EQ(page0(moved)["icons"]["clients"], json(R"({"col":0,"row":0,"bg":"info"})"));
  moved = dropBoardItem(layout, nine, {"module", "clients"}, {}, {K::Cell, "", 5, 3});
  EXPECT_EQ(page0(moved)["icons"]["clients"], json(R"({"col":5,"row":3,"bg":"info"})"));
  // Into a box: out of the icons, at the end of the box.
  Value boxed = dropBoardItem(layout, nine, {"module", "sites"}, {}, {K::Box, "b1"});
  // If the cell stayed in the icons, the module would be recorded in two places.
  EXPECT_FALSE(hasMember(page0(boxed)["icons"], "sites"));
  EXPECT_EQ(page0(boxed)["boxes"]["b1"]["modules"], json(R"(["devices","sites"])"));
  // Back into the box it came from, or from the toolbox onto the toolbox: nothing changes.
  EXPECT_EQ(dropBoardItem(layout, nine, {"module", "devices"}, {DragSource::Kind::Box, "b1"}, {K::Box, "b1"}), layout);
  EXPECT_EQ(dropBoardItem(layout, nine, {"module", "tools"}, {DragSource::Kind::Toolbox, ""}, {K::Toolbox}), layout);
  // Out of a box onto a cell.
  Value out = dropBoardItem(layout, nine, {"module", "devices"}, {DragSource::Kind::Box, "b1"}, {K::Cell, "", 4, 0});
  // A box that loses its last module stays on the page, empty.
  EXPECT_EQ(page0(out)["boxes"]["b1"]["modules"], json("[]"));
  // The colour is null because a module in a box has no icon entry from which to take one.
  EXPECT_EQ(page0(out)["icons"]["devices"], json(R"({"col":4,"row":0,"bg":null})"));
  // From the toolbox onto a cell; onto the toolbox it is hidden.
  Value shown = dropBoardItem(layout, nine, {"module", "tools"}, {DragSource::Kind::Toolbox, ""}, {K::Cell, "", 0, 0});
  EXPECT_FALSE(std::count(page0(shown)["hiddenIcons"].begin(), page0(shown)["hiddenIcons"].end(), Value("tools")));
  // Cell (0, 0) holds clients and (1, 0) holds sites, so the nearest free cell is (0, 1), at
  // distance 1.
  EXPECT_EQ(page0(shown)["icons"]["tools"], json(R"({"col":0,"row":1,"bg":null})"));
  Value hidden = dropBoardItem(layout, nine, {"module", "sites"}, {}, {K::Toolbox});
  EXPECT_FALSE(hasMember(page0(hidden)["icons"], "sites"));
  // A hidden module goes to the end of the list, behind those hidden before it.
  EXPECT_EQ(page0(hidden)["hiddenIcons"].back(), "sites");
}

TEST(BoardChanges, TilesAndBoxes) {
  using K = DropTarget::Kind;
  Value layout = defaultBoardLayout();
  // Edits act on the active page, so the dashboard has to be active before its tiles can be
  // changed.
  layout["activePage"] = 1;
  Value gone = dropBoardItem(layout, nine, {"tile", "annualRevenue"}, {}, {K::Toolbox});
  EXPECT_FALSE(hasMember(gone["pages"][1]["tiles"], "annualRevenue"));
  // The tile is already gone, so dropping it on the toolbox again must give back an equal layout.
  EXPECT_EQ(dropBoardItem(gone, nine, {"tile", "annualRevenue"}, {DragSource::Kind::Toolbox, ""}, {K::Toolbox}), gone);
  // A 2 by 2 tile dropped over others goes to the nearest cell where it fits.
  Value moved = dropBoardItem(layout, nine, {"tile", "quotationsByState"}, {}, {K::Cell, "", 8, 3});
  // Two columns wide on a grid of nine, the tile can start at column 7 at most; row 3 is taken
  // there, so it moves down to row 4.
  EXPECT_EQ(moved["pages"][1]["tiles"]["quotationsByState"], json(R"({"col":7,"row":4})"));
  // A box goes on a cell only.
  Value modules = defaultBoardLayout();
  // A box dropped alone on the toolbox is refused; the group drop in the next test, by contrast,
  // removes it.
  EXPECT_EQ(dropBoardItem(modules, nine, {"box", "default-parc"}, {}, {K::Toolbox}), modules);
  Value box = dropBoardItem(modules, nine, {"box", "default-parc"}, {}, {K::Cell, "", 8, 5});
  EXPECT_EQ(box["pages"][0]["boxes"]["default-parc"]["col"], 8);
  EXPECT_EQ(box["pages"][0]["boxes"]["default-parc"]["row"], 5);
  Value created = createBoardBox(modules, nine, 8, 6, "box-1");
  EXPECT_EQ(created["pages"][0]["boxes"]["box-1"],
            json(R"({"col":8,"row":6,"label":"","labelKey":null,"modules":[],"bg":null})"));
  // Creating differs from dropping: on a taken cell nothing is made, with no search for a free
  // cell nearby.
  EXPECT_EQ(createBoardBox(modules, nine, 0, 0, "box-2"), modules);  // a taken cell
  // Spaces around the name are removed before it is stored, so entering the trimmed name again
  // counts as no change.
  Value renamed = renameBoardBox(created, "box-1", "  Mes modules ");
  EXPECT_EQ(renamed["pages"][0]["boxes"]["box-1"]["label"], "Mes modules");
  EXPECT_EQ(renameBoardBox(renamed, "box-1", "Mes modules"), renamed);
}

TEST(BoardChanges, GroupMovesTogether) {
  using K = DropTarget::Kind;
  Value layout = defaultBoardLayout();
  std::vector<ItemKey> group = {{"module", "clients"}, {"module", "sites"}, {"box", "default-parc"}};
  // The fourth argument is the item under the pointer. It goes to the target cell, and the others
  // follow by the same shift, not each to the same cell.
  Value moved = dropBoardGroup(layout, nine, group, {"module", "clients"}, {K::Cell, "", 0, 7});
  const Value& p = moved["pages"][0];
  EXPECT_EQ(p["icons"]["clients"], json(R"({"col":0,"row":7,"bg":null})"));
  EXPECT_EQ(p["icons"]["sites"], json(R"({"col":0,"row":8,"bg":null})"));
  // The box is stored at column 1, row 4 by default; the group moves down by seven rows, which
  // gives row 11 in the same column.
  EXPECT_EQ(p["boxes"]["default-parc"]["col"], 1);
  EXPECT_EQ(p["boxes"]["default-parc"]["row"], 11);
  expectInsideAndApart(placeBoardPage(p, 9), 9);
  // The modules join the target box behind its own, in the order of the group. A box cannot go
  // into a box, so default-parc stays on the page.
  Value boxed = dropBoardGroup(layout, nine, group, {"module", "clients"}, {K::Box, "default-anomalies"});
  EXPECT_EQ(boxed["pages"][0]["boxes"]["default-anomalies"]["modules"],
            json(R"(["anomalys","anomalyModels","clients","sites"])"));
  EXPECT_TRUE(hasMember(boxed["pages"][0]["boxes"], "default-parc"));
  Value removed = dropBoardGroup(layout, nine, group, {"module", "clients"}, {K::Toolbox});
  EXPECT_FALSE(hasMember(removed["pages"][0]["boxes"], "default-parc"));
  const Value& hidden = removed["pages"][0]["hiddenIcons"];
  // Removing a box must not lose what is in it: deviceTypes and deviceCategorys were inside
  // default-parc and have to reappear among the hidden modules.
  for (const char* id : {"clients", "sites", "deviceTypes", "deviceCategorys"})
    EXPECT_TRUE(std::count(hidden.begin(), hidden.end(), Value(id))) << id;
}

TEST(BoardChanges, RemoveAndColour) {
  Value layout = defaultBoardLayout();
  // The selection includes a tile key that matches no dashboard tile; it must not keep the module
  // and the box from being coloured.
  Value coloured = setBoardItemsColor(layout, nine, {{"module", "clients"}, {"box", "default-pocs"}, {"tile", "x"}},
                                      Value("#12ab34"));
  EXPECT_EQ(coloured["pages"][0]["icons"]["clients"]["bg"], "#12ab34");
  EXPECT_EQ(coloured["pages"][0]["boxes"]["default-pocs"]["bg"], "#12ab34");
  // Null is the way to clear a colour; the field stays present and holds null.
  Value cleared = setBoardItemsColor(coloured, nine, {{"module", "clients"}}, Value(nullptr));
  EXPECT_TRUE(cleared["pages"][0]["icons"]["clients"]["bg"].is_null());
  Value removed = removeBoardItems(layout, nine, {{"module", "clients"}, {"box", "default-pocs"}});
  EXPECT_FALSE(hasMember(removed["pages"][0]["icons"], "clients"));
  EXPECT_FALSE(hasMember(removed["pages"][0]["boxes"], "default-pocs"));
  // Four modules are hidden by default; clients and the two modules of the removed box bring the
  // count to seven.
  EXPECT_EQ(removed["pages"][0]["hiddenIcons"].size(), 4u + 3u);
}

TEST(BoardChanges, Pages) {
  Value layout = defaultBoardLayout();
  // A new page starts from the default module page and becomes the active one, here index 2.
  Value three = addBoardPage(layout);
  ASSERT_EQ(three["pages"].size(), 3u);
  EXPECT_EQ(three["activePage"], 2);
  EXPECT_EQ(three["pages"][2], defaultBoardPage(0));
  EXPECT_EQ(addBoardPage(three), three);  // no fourth page
  // Deleting the active last page makes the new last page active; an earlier page moves it down.
  EXPECT_EQ(deleteBoardPage(three, 2)["activePage"], 1);
  // Page 2 was active and becomes page 1 once a page before it is gone, so the user still sees the
  // same page.
  EXPECT_EQ(deleteBoardPage(three, 0)["activePage"], 1);
  Value first = setBoardActivePage(three, 0);
  // Deleting a page behind the active one leaves the active index alone.
  EXPECT_EQ(deleteBoardPage(first, 1)["activePage"], 0);
  Value one = deleteBoardPage(deleteBoardPage(three, 2), 1);
  ASSERT_EQ(one["pages"].size(), 1u);
  EXPECT_EQ(deleteBoardPage(one, 0), one);  // the last page stays
  // An index past the end is brought back to the last page, whereas the unknown icon size further
  // down is refused and changes nothing.
  EXPECT_EQ(setBoardActivePage(layout, 7)["activePage"], 1);
  EXPECT_EQ(setBoardIconSize(layout, "large")["iconSize"], "large");
  EXPECT_EQ(setBoardIconSize(layout, "huge"), layout);
  EXPECT_EQ(setBoardToolboxPosition(layout, json(R"({"x":10,"y":20})"))["toolboxPosition"], json(R"({"x":10,"y":20})"));
  Value changed = removeBoardItems(layout, nine, {{"module", "clients"}});
  // Resetting restores the given page alone; the result equals the untouched layout because
  // nothing else had been changed.
  EXPECT_EQ(resetBoardPage(changed, 0), layout);
  // The text is split at the first colon, so an id may contain colons itself; an unknown kind
  // gives no key.
  EXPECT_EQ(parseItemKey("module:a:b")->id, "a:b");
  EXPECT_FALSE(parseItemKey("widget:a").has_value());
}

// ---- Tiles.

TEST(DashboardTiles, FilterTreeOfEachTileSerialisedExactly) {
  // Each row gives the store to query, whether records or just a count are wanted, and the filter.
  // Thirty days back from 31 January is 1 January 2026; the three-month tile starts on the first
  // day of October 2025.
  struct Case {
    const char* tile;
    const char* store;
    bool items;
    const char* filter;
  };
  // The current date is 10 March 2027: the 30-day and three-month tiles still count back from 31 January 2026.
  const std::vector<Case> cases = {
      {"annualRevenue", "invoice", true, R"({"Operator":"AND","Conditions":[{"Rule":{"Date":">=2027-01-01"}}]})"},
      {"callsToProcess", "call", false, R"({"Operator":"AND","Conditions":[{"Rule":{"Processed":"false"}}]})"},
      {"urgentAppointments", "appointment", false, R"({"Operator":"AND","Conditions":[{"Rule":{"Urgent":"true"}},{"Rule":{"Validated":"false"}}]})"},
      {"revenueLast30Days", "invoice", true, R"({"Operator":"AND","Conditions":[{"Rule":{"Date":">=2026-01-01"}}]})"},
      {"unbilledQuotations", "quotation", false, R"({"Operator":"AND","Conditions":[{"Rule":{"InvoiceId":"null"}},{"Rule":{"Completed":"true"}}]})"},
      {"unassignedAppointments", "appointment", false, R"({"Operator":"AND","Conditions":[{"Rule":{"TechnicianId":"null"}},{"Rule":{"Archived":"false"}}]})"},
      {"quotationsByState", "quotation", true, R"({"Operator":"AND","Conditions":[{"Rule":{"Date":">=2025-10-01"}}]})"},
      {"unpaidInvoices", "invoice", true, R"({"Operator":"AND","Conditions":[{"Rule":{"NetToPay":">0"}}]})"},
      {"appointmentsByTechnician", "appointment", true, R"({"Operator":"AND","Conditions":[{"Rule":{"StartDatetime":">=2027-03-10T00:00:00"}},{"Rule":{"StartDatetime":"<=2027-03-10T23:59:59"}}]})"},
      {"quotationsToEstimate", "quotation", false, R"({"Operator":"AND","Conditions":[{"Rule":{"Completed":"false"}}]})"},
      {"pendingInterventions", "appointment", false, R"({"Operator":"AND","Conditions":[{"Rule":{"Pending":"true"}}]})"},
      {"quotationsLast30Days", "quotation", true, R"({"Operator":"AND","Conditions":[{"Rule":{"Date":">=2026-01-01"}}]})"},
      {"expiredContracts", "contract", false, R"({"Operator":"AND","Conditions":[{"Rule":{"Deadline":"<2027-03-10"}},{"Rule":{"Active":"true"}}]})"},
      {"outOfStockArticles", "articleDepot", false, R"({"Operator":"AND","Conditions":[{"Rule":{"Available":"<0"}}]})"},
      {"appointmentsWithoutDate", "appointment", false, R"({"Operator":"AND","Conditions":[{"Rule":{"StartDatetime":"null"}},{"Rule":{"Archived":"false"}}]})"},
      {"unavailableTechnicians", "technicianUnavailability", true, R"({"Operator":"AND","Conditions":[{"Rule":{"StartDatetime":"<=2027-03-10T23:59:59"}},{"Rule":{"EndDatetime":">=2027-03-10T00:00:00"}}]})"},
      {"quotationsToRelaunch", "quotation", false, R"({"Operator":"AND","Conditions":[{"Rule":{"Completed":"true"}},{"Rule":{"Relaunch":"<2027-03-10"}}]})"},
      {"invoicesToTransfer", "invoice", false, R"({"Operator":"AND","Conditions":[{"Rule":{"TransferredToAccounting":"false"}}]})"},
      {"contractsToDeactivate", "contract", false, R"({"Operator":"AND","Conditions":[{"Rule":{"CancellationDate":"!null"}},{"Rule":{"Deadline":"<=2027-03-10"}},{"Rule":{"Active":"true"}}]})"},
      {"articlesOnOrder", "articleDepot", false, R"({"Operator":"AND","Conditions":[{"Rule":{"InOrder":">0"}}]})"},
      {"reservationsToPrepare", "movement", false, R"({"Operator":"AND","Conditions":[{"Rule":{"Reserved":"true"}},{"Rule":{"PreparedReservation":"false"}}]})"},
      {"reinforcedFollowupClients", "client", false, R"({"Operator":"AND","Conditions":[{"Rule":{"RequiresFollowUp":"true"}}]})"},
  };
  // Ties the table to the tile list: a tile added without a row here stops the test at once.
  ASSERT_EQ(cases.size(), dashboardTiles().size());
  for (const auto& c : cases) {
    auto q = dashboardTileQuery(c.tile, "2027-03-10");
    ASSERT_TRUE(q.has_value()) << c.tile;
    EXPECT_EQ((*q)["store"], c.store) << c.tile;
    EXPECT_EQ((*q)["data"], c.items ? "items" : "count") << c.tile;
    // A tile that shows a count needs just the total, so it asks for one record; the others read
    // pages of 500.
    EXPECT_EQ((*q)["pageSize"], c.items ? 500 : 1) << c.tile;
    // Compared as text, so the exact serialised form of the filter is fixed, operators inside the
    // values included.
    EXPECT_EQ(toJsonText((*q)["filter"]), c.filter) << c.tile;
  }
  EXPECT_FALSE(dashboardTileQuery("nothing", "2027-03-10").has_value());
  EXPECT_EQ(DASHBOARD_REFERENCE_DATE, "2026-01-31T12:00:00");
}

TEST(DashboardTiles, PagePlan) {
  // The numbers agree with a limit in records divided by the page size of 500 and rounded up, then
  // held to the pages that exist: 10000 / 500 = 20 of 100 pages, but 3 when there are just 3.
  EXPECT_EQ(entityItemsPagePlan(10000, 100).pagesToRead, 20);
  EXPECT_EQ(entityItemsPagePlan(10000, 3).pagesToRead, 3);
  // 600 records need two pages, 600 / 500 rounded up. For 50000 the division gives 100, and the
  // cap of 20 applies.
  EXPECT_EQ(entityItemsPagePlan(600, 100).maxPages, 2);
  EXPECT_EQ(entityItemsPagePlan(50000, 100).maxPages, 20);
}

TEST(DashboardTiles, DayBucketsCountBackFromTheReferenceDate) {
  // Mixes dates with and without a time, a missing amount, a null date, an absent date, and days
  // on both sides of January.
  Value items = json(R"([{"Date":"2026-01-01T09:00:00","TotalAmountIncludingTax":100},
    {"Date":"2026-01-31","TotalAmountIncludingTax":20.5},{"Date":"2026-01-31T18:00:00"},
    {"Date":"2026-02-03","TotalAmountIncludingTax":999},{"Date":null},{"TotalAmountIncludingTax":5},
    {"Date":"2025-12-31","TotalAmountIncludingTax":7}])");
  // Without a field name each record counts as one; with a name, the values of that field are
  // added up.
  Value counts = dashboardDayBuckets(items, std::nullopt);
  ASSERT_EQ(counts["buckets"].size(), 31u);
  EXPECT_EQ(counts["buckets"][0]["key"], "1 janv.");
  EXPECT_EQ(counts["buckets"][30]["key"], "31 janv.");
  EXPECT_EQ(counts["buckets"][0]["value"], 1);
  // The time of day is ignored, so both records of 31 January share the last bucket.
  EXPECT_EQ(counts["buckets"][30]["value"], 2);
  EXPECT_EQ(counts["total"], 3);  // a later month falls into no bucket
  Value sums = dashboardDayBuckets(items, "TotalAmountIncludingTax");
  EXPECT_EQ(sums["buckets"][30]["value"], 20.5);
  // A record without an amount adds nothing: 100 + 20.5 = 120.5. The total covers the buckets
  // alone, so the 999 of February is left out.
  EXPECT_EQ(sums["total"], 120.5);
  EXPECT_EQ(dashboardDayBuckets(Value::array(), std::nullopt)["total"], 0);
  // The plain sum does not look at dates: 100 + 20.5 + 999 + 5 + 7 = 1131.5.
  EXPECT_EQ(dashboardSum(items, "TotalAmountIncludingTax"), 1131.5);
}

TEST(DashboardTiles, RingGroupsWithUnassigned) {
  // A null technician and an absent field both mean unassigned and fall into one group. The
  // technician t3 is missing from the list of names on purpose.
  Value items = json(R"([{"TechnicianId":"t1"},{"TechnicianId":null},{"TechnicianId":"t2"},{"TechnicianId":"t2"},
    {},{"TechnicianId":"t3"},{"TechnicianId":"t1"},{"TechnicianId":"t2"}])");
  Value technicians = json(R"([{"Id":"t1","Name":" Ana Lopez "},{"Id":"t2","Name":"Bob"}])");
  Value ring = dashboardRingGroups(items, "TechnicianId", technicians, "Name", "technicians");
  // Groups go from the largest down, and t1 comes before the unassigned group of equal size
  // because it was met first. Percentages are rounded one by one, 37.5 to 38 and 12.5 to 13, so
  // they may add up to 101. The unknown t3 keeps its key but has no label.
  EXPECT_EQ(toJsonText(ring), toJsonText(json(R"({"groups":[
    {"key":"t2","label":"Bob","count":3,"percent":38,"color":"#7c3aed"},
    {"key":"t1","label":"Ana Lopez","count":2,"percent":25,"color":"#2563eb"},
    {"key":null,"label":null,"count":2,"percent":25,"color":"#0891b2"},
    {"key":"t3","label":null,"count":1,"percent":13,"color":"#059669"}],"total":8})")));
  EXPECT_EQ(dashboardRingGroups(Value::array(), "X", Value::array(), "Label", "states")["groups"].size(), 0u);
}

TEST(DashboardTiles, AvatarsAndUnavailabilityRows) {
  // The hash runs over UTF-16 units, not bytes: "zoé" is 122, 111, 233, which gives 120916 and
  // index 6 of the ten colours. Initials take whole characters from at most two words, so an emoji
  // stays in one piece.
  struct Case {
    const char* name;
    const char* initials;
    const char* color;
  };
  // Colours: Node's (h * 31 + charCodeAt) | 0, absolute value, modulo ten.
  const std::vector<Case> cases = {
      {"Jean Dupont", "JD", "#65a30d"}, {"Éloïse Martin", "ÉM", "#7c3aed"}, {"", "?", "#7c3aed"},
      {"zoé", "Z", "#ea580c"},          {"a b c", "AB", "#db2777"},        {"😀 x", "😀X", "#2563eb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(avatarInitials(c.name), c.initials) << c.name;
    EXPECT_EQ(avatarColor(c.name), c.color) << c.name;
  }
  // The technician tx is not in the list. The row shows a dash, but its initials and colour are
  // those of the empty name tested above, not of the dash itself.
  Value rows = dashboardUnavailableRows(
      json(R"([{"Id":"u1","TechnicianId":"t1","UnavailabilityReasonId":"r1"},{"Id":"u2","TechnicianId":"tx","UnavailabilityReasonId":null}])"),
      json(R"([{"Id":"t1","Name":"Jean Dupont"}])"), json(R"([{"Id":"r1","Label":"Congé"}])"));
  EXPECT_EQ(toJsonText(rows), toJsonText(json(R"([
    {"id":"u1","name":"Jean Dupont","initials":"JD","color":"#65a30d","reason":"Congé","badge":"info"},
    {"id":"u2","name":"—","initials":"?","color":"#7c3aed","reason":null,"badge":"neutral"}])")));
  struct Badge {
    const char* label;
    const char* badge;
  };
  // "Conges" without its accent gets the same badge as "Congé" in the rows above; a label that
  // matches no known kind is neutral.
  for (const Badge& b : std::vector<Badge>{{"Conges", "info"}, {"Formation", "primary"}, {"Mission", "secondary"},
                                           {"Maladie", "error"}, {"RTT", "neutral"}})
    EXPECT_EQ(unavailabilityBadge(Value(b.label)), b.badge) << b.label;
}

}  // namespace
}  // namespace vorlane::board
