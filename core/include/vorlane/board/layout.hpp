// The arrangement of the home board (the user-configuration value "navigationBoardLayout"):
// its schema, its default, the grid it is drawn on, the placement of a page's items and every
// change the board makes to it, each a pure layout -> layout function.
//
// A layout is a Value {pages: [page...], activePage, iconSize, toolboxPosition}; a page is
// {icons: {tabId: {col, row, bg}}, hiddenIcons: [tabId...], tiles: {tileId: {col, row}},
//  boxes: {boxId: {col, row, label, labelKey, modules: [tabId...], bg}}}.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/board/registry.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::board {

inline constexpr int MAX_BOARD_PAGES = 3;
inline constexpr int BOARD_GAP = 8;

const std::vector<std::string>& boardIconSizes();

// A fresh copy of default page n: the module page, the dashboard page, and the module page
// again for any other n.
Value defaultBoardPage(int n);
const Value& defaultBoardLayout();

// The stored value checked: missing fields get their defaults, fields of a wrong kind make
// the whole value fail (nothing), a single page of an earlier layout (icons and no pages) is
// read as a one-page layout, and the active page is clamped to the last page.
std::optional<Value> checkBoardLayout(const Value& raw);
// The stored text read: the whole default when it is not JSON or fails the check.
Value parseBoardLayout(std::string_view text);

struct CellMetrics {
  int cellWidth;
  int cellWidthMax;
  int cellHeight;
};
std::optional<CellMetrics> boardCellMetrics(std::string_view iconSize);

struct GridMetrics {
  int columns;
  int cellWidth;
  int cellHeight;
  int gap;
};
// The grid for a container width: never fewer than three columns.
GridMetrics boardGridMetrics(double width, std::string_view iconSize);

struct PlacedItem {
  std::string id;
  int col;
  int row;
  int cols;
  int rows;
};

struct PagePlacement {
  std::vector<PlacedItem> tiles;
  std::vector<PlacedItem> boxes;
  std::vector<PlacedItem> modules;
  int usedRows = 0;  // last used row + 1
};

// Where each item of the page is drawn at that column count: tiles, then boxes, then the
// registry's modules that are neither hidden nor boxed; an item whose stored cell is taken
// or outside the grid takes the nearest free one; modules without a stored cell fill the
// free cells in reading order, category by category.
PagePlacement placeBoardPage(const Value& page, int columns,
                             const std::vector<ModuleEntry>& registry = moduleRegistry());

// Height of the page's content: its rows, down to the drag target when lower, and two more
// rows while a drag is under way.
int boardContentHeight(const PagePlacement& placement, const GridMetrics& grid,
                       std::optional<int> dragTargetBottomRow, bool dragging);

// ---- Changes. Each takes the layout and answers the new one; a change that does not apply
// answers the layout unchanged. Changes of the active page first write every computed
// position into the page, so automatic placements become stored ones.

struct ItemKey {
  std::string kind;  // "module", "box" or "tile"
  std::string id;
};
// "<kind>:<id>", split at the first colon; nothing when there is no colon or the kind is unknown.
std::optional<ItemKey> parseItemKey(std::string_view key);

struct DropTarget {
  enum class Kind { Toolbox, Box, Cell } kind = Kind::Cell;
  std::string boxId{};
  int col = 0;
  int row = 0;
};

struct DragSource {
  enum class Kind { Board, Toolbox, Box } kind = Kind::Board;
  std::string boxId;  // the box whose popover the module was dragged out of
};

struct BoardContext {
  int columns = 9;
  const std::vector<ModuleEntry>* registry = nullptr;  // null: moduleRegistry()
};

Value dropBoardItem(const Value& layout, const BoardContext& ctx, const ItemKey& item, const DragSource& source,
                    const DropTarget& target);
// A selection moved together: `pressed` is the item under the pointer, `items` the selection.
Value dropBoardGroup(const Value& layout, const BoardContext& ctx, const std::vector<ItemKey>& items,
                     const ItemKey& pressed, const DropTarget& target);
Value removeBoardItems(const Value& layout, const BoardContext& ctx, const std::vector<ItemKey>& items);
// The colour of modules and boxes (tiles keep none); null removes it.
Value setBoardItemsColor(const Value& layout, const BoardContext& ctx, const std::vector<ItemKey>& items,
                         const Value& color);
Value createBoardBox(const Value& layout, const BoardContext& ctx, int col, int row, const std::string& id);
Value renameBoardBox(const Value& layout, const std::string& id, std::string_view label);
Value setBoardIconSize(const Value& layout, std::string_view iconSize);
Value setBoardActivePage(const Value& layout, int index);
Value addBoardPage(const Value& layout);
Value deleteBoardPage(const Value& layout, int index);
Value setBoardToolboxPosition(const Value& layout, const Value& position);
Value resetBoardPage(const Value& layout, int index);

// The colour the board draws for an item's bg: a theme colour name or "#" and six hexadecimal
// digits; nothing for anything else (the schema keeps any text).
bool isDrawableBoardColor(const Value& color);

}  // namespace vorlane::board
