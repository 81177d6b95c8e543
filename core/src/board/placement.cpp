// Where a page's items are drawn: the grid's metrics, the placement of a page's tiles, boxes
// and modules on the grid, and the height of its content.
#include "vorlane/board/layout.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_set>

#include "board/layout_support.hpp"

namespace vorlane::board {

// The wanted cell when it fits, else the nearest one that does (squared distance, the first
// found in reading order winning ties), else (0, rowLimit).
Spot nearestFree(const Occupancy& grid, Spot wanted, int cols, int rows, int rowLimit) {
  const int C = grid.columns();
  Spot p{std::min(wanted.col, std::max(0, C - cols)), wanted.row};
  if (grid.fits(p.col, p.row, cols, rows, rowLimit)) return p;
  long long best = LLONG_MAX;
  Spot found{0, rowLimit};
  // The leading full rows are skipped: nothing fits across a full row. A row at least as far
  // as the best cell found holds no nearer one (and every later row is farther still). A page
  // stored all on one cell (every item searching from the top) spent most of its placement
  // scanning those rows.
  for (int r = grid.leadingFullRows(); r < rowLimit; ++r) {
    const long long dr = static_cast<long long>(r) - p.row;
    if (dr * dr >= best) {
      if (r > p.row) break;
      continue;
    }
    // A full row among those the item would cover: no cell of this row fits (the search of a
    // crowded page scans many such rows).
    bool blocked = false;
    for (int k = r; k < r + rows && !blocked; ++k) blocked = grid.rowFull(k);
    if (blocked) continue;
    for (int c = 0; c + cols <= C; ++c) {
      const long long dc = c - p.col;
      const long long d = dc * dc + dr * dr;
      if (d < best && grid.fits(c, r, cols, rows, rowLimit)) {
        best = d;
        found = {c, r};
      }
    }
  }
  return found;
}

int clampToInt(const Value& v) {
  double d = numberOf(v).value_or(0);
  if (!(d >= 0)) return 0;
  return d > 1e9 ? 1000000000 : static_cast<int>(d);
}

namespace {

// Calls `f` with each text a range-for over `v` meets: an array's or an object's elements, a
// lone text itself (a box's modules are a list once checked; an unchecked page may hold
// anything there). Walked as vectors: nlohmann's iterators are calls of their own in
// WebAssembly.
template <class F>
void eachText(const Value& v, F&& f) {
  if (const auto* list = v.get_ptr<const Value::array_t*>()) {
    for (const Value& e : *list)
      if (const auto* text = e.get_ptr<const std::string*>()) f(*text);
  } else if (const auto* members = v.get_ptr<const Value::object_t*>()) {
    for (const auto& e : *members)
      if (const auto* text = e.second.get_ptr<const std::string*>()) f(*text);
  } else if (const auto* text = v.get_ptr<const std::string*>()) {
    f(*text);
  }
}

// A stored cell's column and row as clampToInt reads member(cell, "col") and "row", in one
// walk of its few members ({col, row} or {col, row, bg}) instead of a lookup of each name.
Spot storedSpot(const Value& cell) {
  const Value* col = nullptr;
  const Value* row = nullptr;
  if (const auto* members = cell.get_ptr<const Value::object_t*>())
    for (const auto& [name, value] : *members) {
      const std::string_view n = name.view();
      if (col == nullptr && n == "col") col = &value;
      else if (row == nullptr && n == "row") row = &value;
      if (col != nullptr && row != nullptr) break;
    }
  return {col != nullptr ? clampToInt(*col) : 0, row != nullptr ? clampToInt(*row) : 0};
}

}  // namespace

std::optional<CellMetrics> boardCellMetrics(std::string_view iconSize) {
  if (iconSize == "small") return CellMetrics{130, 170, 88};
  if (iconSize == "normal") return CellMetrics{150, 200, 100};
  if (iconSize == "large") return CellMetrics{175, 230, 115};
  return std::nullopt;
}

GridMetrics boardGridMetrics(double width, std::string_view iconSize) {
  const CellMetrics metrics = boardCellMetrics(iconSize).value_or(CellMetrics{150, 200, 100});
  const double w = std::isfinite(width) && width > 0 ? width : 0;
  const int columns = std::max(3, static_cast<int>(std::floor((w + BOARD_GAP) / (metrics.cellWidth + BOARD_GAP))));
  const int fitted = static_cast<int>(std::floor((w - (columns - 1) * BOARD_GAP) / columns));
  const int cellWidth = std::min(std::max(metrics.cellWidth, fitted), metrics.cellWidthMax);
  return {columns, cellWidth, metrics.cellHeight, BOARD_GAP};
}

PagePlacement placeBoardPage(const Value& page, int columns, const std::vector<ModuleEntry>& registry) {
  const int C = std::max(1, columns);
  const Value& icons = member(page, "icons");
  const Value& tiles = member(page, "tiles");
  const Value& boxes = member(page, "boxes");
  const Value& hidden = member(page, "hiddenIcons");

  // Views into the page, which outlives the placement: no copy of each id.
  std::unordered_set<std::string_view> boxed;
  std::unordered_set<std::string_view> hiddenSet;
  if (const auto* list = hidden.get_ptr<const Value::array_t*>())
    for (const Value& id : *list)
      if (const auto* text = id.get_ptr<const std::string*>()) hiddenSet.insert(*text);
  if (const auto* all = boxes.get_ptr<const Value::object_t*>())
    for (const auto& box : *all) eachText(member(box.second, "modules"), [&](const std::string& id) { boxed.insert(id); });
  // A module is placed unless hidden or boxed; an empty set is not asked (asking hashes the id).
  auto setAside = [&](const std::string& id) {
    return (!hiddenSet.empty() && hiddenSet.count(id) != 0) || (!boxed.empty() && boxed.count(id) != 0);
  };

  // Each tile's stored cell, found once for the count and the placing.
  const std::vector<TileDescriptor>& allTiles = dashboardTiles();
  std::vector<const Value*> tileCells;
  int tileCount = 0;
  if (tiles.is_object()) {
    tileCells.reserve(allTiles.size());
    for (const auto& t : allTiles) {
      tileCells.push_back(findMember(tiles, t.id));
      if (tileCells.back() != nullptr) ++tileCount;
    }
  }
  const int L = static_cast<int>(registry.size()) + 4 * tileCount + 10;

  PagePlacement out;
  out.tiles.reserve(static_cast<std::size_t>(tileCount));
  if (const auto* all = boxes.get_ptr<const Value::object_t*>()) out.boxes.reserve(all->size());
  out.modules.reserve(registry.size());
  Occupancy grid(C, L + 4);
  auto place = [&](std::vector<PlacedItem>& list, const std::string& id, const Value& cell, TileSpan span) {
    Spot spot = nearestFree(grid, storedSpot(cell), span.cols, span.rows, L);
    grid.mark(spot.col, spot.row, span.cols, span.rows);
    list.push_back({id, spot.col, spot.row, span.cols, span.rows});
    out.usedRows = std::max(out.usedRows, spot.row + span.rows);
  };

  for (std::size_t i = 0; i < tileCells.size(); ++i)
    if (tileCells[i] != nullptr) place(out.tiles, allTiles[i].id, *tileCells[i], tileSpan(allTiles[i].size));
  if (const auto* all = boxes.get_ptr<const Value::object_t*>())
    for (const auto& [id, cell] : *all) place(out.boxes, id, cell, {1, 1});

  // Each module's category rank is looked up once, not at every comparison of the sort (each
  // lookup compares the category's name with every section's: most of a placement's time).
  struct Aside {
    const ModuleEntry* mod;
    int rank;
  };
  std::vector<Aside> aside;
  bool anyStored = false;
  for (const auto& mod : registry) {
    if (setAside(mod.tabId)) continue;
    const Value* cell = icons.is_object() ? findMember(icons, mod.tabId) : nullptr;
    if (cell != nullptr) {
      anyStored = true;
      place(out.modules, mod.tabId, *cell, {1, 1});
    } else {
      aside.push_back({&mod, categoryIndex(mod.category)});
    }
  }
  std::stable_sort(aside.begin(), aside.end(), [](const Aside& a, const Aside& b) { return a.rank < b.rank; });
  int col = 0, row = 0;
  const std::string* lastCategory = nullptr;
  for (const Aside& entry : aside) {
    const ModuleEntry* mod = entry.mod;
    if (!anyStored && lastCategory != nullptr && *lastCategory != mod->category && col != 0) {
      col = 0;
      ++row;
    }
    while (grid.taken(col, row)) {
      if (++col >= C) {
        col = 0;
        ++row;
      }
    }
    grid.mark(col, row, 1, 1);
    out.modules.push_back({mod->tabId, col, row, 1, 1});
    out.usedRows = std::max(out.usedRows, row + 1);
    lastCategory = &mod->category;
    if (++col >= C) {
      col = 0;
      ++row;
    }
  }
  return out;
}

int boardContentHeight(const PagePlacement& placement, const GridMetrics& grid, std::optional<int> dragTargetBottomRow,
                       bool dragging) {
  int rows = placement.usedRows;
  if (dragTargetBottomRow && *dragTargetBottomRow + 1 > rows) rows = *dragTargetBottomRow + 1;
  if (dragging) rows += 2;
  return rows * (grid.cellHeight + grid.gap);
}

}  // namespace vorlane::board
