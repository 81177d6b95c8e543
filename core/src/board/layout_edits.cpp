// The edits of the board's layout: an item or a group dropped, removed or coloured, a box
// created or renamed, the icon size, the pages and the toolbox position.
#include "vorlane/board/layout.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "board/layout_support.hpp"
#include "vorlane/model/text.hpp"

namespace vorlane::board {
namespace {

// A registry set in the context replaces the built-in one altogether; the two are not merged. A
// reference is returned, so the context's registry must outlive its use.
const std::vector<ModuleEntry>& registryOf(const BoardContext& ctx) {
  return ctx.registry != nullptr ? *ctx.registry : moduleRegistry();
}

bool contains(const Value& list, std::string_view id) {
  if (!list.is_array()) return false;
  for (const auto& e : list)
    if (e.is_string() && e.get_ref<const std::string&>() == id) return true;
  return false;
}

// After an erase the index stays put, because the next element has moved into that slot. This also
// removes repeats: erasing "a" from ["a", "b", "a"] leaves ["b"].
void eraseFrom(Value& list, std::string_view id) {
  if (!list.is_array()) return;
  for (std::size_t i = 0; i < list.size();)
    if (list[i].is_string() && list[i].get_ref<const std::string&>() == id)
      list.erase(i);
    else
      ++i;
}

void eraseMember(Value& object, const std::string& name) {
  if (object.is_object()) object.erase(name);
}

// Goes through all boxes without stopping at the first hit, so a module stored twice is cleared
// from both.
void removeFromEveryBox(Value& page, std::string_view id) {
  for (auto& box : page["boxes"]) eraseFrom(box["modules"], id);
}

// Takes the module out of the icons and the boxes before listing it as hidden, so it is held in
// one place. The test before the push keeps hiddenIcons free of a second entry.
void hideModule(Value& page, const std::string& id) {
  eraseMember(page["icons"], id);
  removeFromEveryBox(page, id);
  if (!contains(page["hiddenIcons"], id)) page["hiddenIcons"].push_back(id);
}

// The page with every computed position written in (a module's colour kept).
void materialise(Value& page, const PagePlacement& placement) {
  for (const auto& t : placement.tiles) page["tiles"][t.id] = cellValue(t.col, t.row);
  for (const auto& bx : placement.boxes) {
    // Only the position is overwritten, which leaves the box's label, modules and colour as
    // stored.
    Value& box = page["boxes"][bx.id];
    box["col"] = bx.col;
    box["row"] = bx.row;
  }
  for (const auto& mod : placement.modules) {
    // The icon entry is replaced as a whole, so its colour is read first. An icon without a colour
    // gives undefined, which is stored as null.
    Value bg = nullptr;
    if (const Value* icon = findMember(page["icons"], mod.id)) bg = member(*icon, "bg");
    if (isUndefined(bg)) bg = nullptr;
    page["icons"][mod.id] = iconValue(mod.col, mod.row, std::move(bg));
  }
}

// Owns a copy of the layout and finds its page by index on each call of page(). A reference from
// page() points into that copy and must not be used once the layout has been moved out.
struct ActivePage {
  Value layout;
  std::size_t index;
  Value& page() { return layout["pages"][index]; }
};

// The layout copied with its active page's positions written in; nothing without pages.
std::optional<ActivePage> openActivePage(const Value& layout, const BoardContext& ctx, PagePlacement* out = nullptr) {
  // Writing the positions in before an edit fixes the items where they were placed, so that moving
  // one does not make the others shift at the next placement. The given layout stays unchanged.
  const Value& pages = member(layout, "pages");
  if (!pages.is_array() || pages.empty()) return std::nullopt;
  std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(clampToInt(member(layout, "activePage"))),
                                            pages.size() - 1);
  ActivePage active{layout, index};
  PagePlacement placement = placeBoardPage(active.page(), ctx.columns, registryOf(ctx));
  materialise(active.page(), placement);
  // The caller's placement describes the page before the edit. It is moved out last, since
  // materialise still reads it.
  if (out != nullptr) *out = std::move(placement);
  return active;
}

// A kind other than tile or box is searched among the modules. Nothing is returned for an item
// that has no place on the page, such as a module inside a box.
std::optional<PlacedItem> findPlaced(const PagePlacement& placement, const ItemKey& item) {
  const std::vector<PlacedItem>* list = item.kind == "tile"    ? &placement.tiles
                                        : item.kind == "box"   ? &placement.boxes
                                                               : &placement.modules;
  for (const auto& p : *list)
    if (p.id == item.id) return p;
  return std::nullopt;
}

// Tiles take their span from their descriptor; modules, boxes and unknown tiles count as one cell.
TileSpan spanOf(const ItemKey& item) {
  if (item.kind == "tile")
    if (const TileDescriptor* t = findTile(item.id)) return tileSpan(t->size);
  return {1, 1};
}

// Marks the cells of the placed items apart from those in except, given as pairs of kind and id.
// The kind is part of the pair because a tile and a module could share an id. Eight rows are added
// below the used ones to leave room for a drop.
Occupancy occupancyOf(const PagePlacement& placement, int columns, const std::set<std::pair<std::string, std::string>>& except) {
  Occupancy grid(columns, placement.usedRows + 8);
  auto markAll = [&](const std::vector<PlacedItem>& items, const char* kind) {
    for (const auto& p : items)
      if (except.count({kind, p.id}) == 0) grid.mark(p.col, p.row, p.cols, p.rows);
  };
  markAll(placement.tiles, "tile");
  markAll(placement.boxes, "box");
  markAll(placement.modules, "module");
  return grid;
}

// Expects a spot that is already free; nothing is checked here. For a module this also creates the
// icon when there was none, as after a drag from a box or the toolbox.
void writeCell(Value& page, const ItemKey& item, Spot spot) {
  if (item.kind == "tile") {
    page["tiles"][item.id] = cellValue(spot.col, spot.row);
  } else if (item.kind == "box") {
    Value& box = page["boxes"][item.id];
    box["col"] = spot.col;
    box["row"] = spot.row;
  } else {
    Value bg = nullptr;
    if (const Value* icon = findMember(page["icons"], item.id)) bg = member(*icon, "bg");
    if (isUndefined(bg)) bg = nullptr;
    page["icons"][item.id] = iconValue(spot.col, spot.row, std::move(bg));
  }
}

// A tile is known by its descriptor and a module by the registry, so both can be dropped while not
// yet on the page. A box exists nowhere but on its page and must be found there.
bool knownItem(const Value& page, const ItemKey& item, const std::vector<ModuleEntry>& registry) {
  if (item.kind == "tile") return findTile(item.id) != nullptr;
  if (item.kind == "box") return hasMember(page["boxes"], item.id);
  for (const auto& mod : registry)
    if (mod.tabId == item.id) return true;
  return false;
}

// Removing a module hides it, so it can be fetched again. A tile is just erased, and a box is
// erased with its modules sent to the hidden list.
void removeItem(Value& page, const ItemKey& item) {
  if (item.kind == "module") {
    hideModule(page, item.id);
  } else if (item.kind == "tile") {
    eraseMember(page["tiles"], item.id);
  } else if (item.kind == "box") {
    if (const Value* box = findMember(page["boxes"], item.id)) {
      // The list is copied before the box is erased, because the pointer to the box is no longer
      // valid afterwards.
      Value modules = member(*box, "modules");
      eraseMember(page["boxes"], item.id);
      for (const auto& id : modules)
        if (id.is_string()) hideModule(page, id.get<std::string>());
    }
  }
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// Splits at the first colon, so "box:default-parc" gives the kind "box" and the id "default-parc",
// and further colons stay in the id. Unknown kinds are refused; an empty id is not.
std::optional<ItemKey> parseItemKey(std::string_view key) {
  auto colon = key.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  ItemKey item{std::string(key.substr(0, colon)), std::string(key.substr(colon + 1))};
  if (item.kind != "module" && item.kind != "box" && item.kind != "tile") return std::nullopt;
  return item;
}

// Handles three targets: the toolbox removes the item, a box takes in a module, and a cell places
// the item at or near the wanted spot. A refused drop returns the layout as given, without the
// computed positions written in.
Value dropBoardItem(const Value& layout, const BoardContext& ctx, const ItemKey& item, const DragSource& source,
                    const DropTarget& target) {
  using T = DropTarget::Kind;
  using S = DragSource::Kind;
  if (target.kind == T::Toolbox && source.kind == S::Toolbox) return layout;
  // Boxes hold modules only, and a module dropped back on its own box keeps its order in it.
  if (target.kind == T::Box && (item.kind != "module" || (source.kind == S::Box && source.boxId == target.boxId)))
    return layout;
  if (item.kind == "box" && target.kind != T::Cell) return layout;
  PagePlacement placement;
  auto active = openActivePage(layout, ctx, &placement);
  if (!active) return layout;
  Value& page = active->page();
  if (!knownItem(page, item, registryOf(ctx))) return layout;
  if (target.kind == T::Toolbox) {
    removeItem(page, item.kind == "box" ? ItemKey{"box", item.id} : item);
    return std::move(active->layout);
  }
  if (target.kind == T::Box) {
    if (!hasMember(page["boxes"], target.boxId)) return layout;
    // The module leaves its icon, the hidden list and its former box before it is added, so it is
    // never held twice. It goes to the end of the target's list.
    eraseMember(page["icons"], item.id);
    eraseFrom(page["hiddenIcons"], item.id);
    removeFromEveryBox(page, item.id);
    page["boxes"][target.boxId]["modules"].push_back(item.id);
    return std::move(active->layout);
  }
  // Placing a module on the grid must take it out of the hidden list and its box, or it would be
  // in two places. Tiles and boxes are in neither.
  if (item.kind == "module") {
    eraseFrom(page["hiddenIcons"], item.id);
    removeFromEveryBox(page, item.id);
  }
  const TileSpan span = spanOf(item);
  // The dragged item's own cells are left free, so a wide tile can move by one column and overlap
  // its old place.
  Occupancy grid = occupancyOf(placement, ctx.columns, {{item.kind, item.id}});
  // The limit passed to the search lies below both the used rows and the target: with 6 used rows,
  // target row 9 and a span of one row it is 9 + 1 + 2 = 12.
  const int limit = std::max(placement.usedRows, target.row) + span.rows + 2;
  // A target left of or above the grid is raised to 0 before the search for a free spot.
  writeCell(page, item, nearestFree(grid, {std::max(0, target.col), std::max(0, target.row)}, span.cols, span.rows, limit));
  return std::move(active->layout);
}

// Moves a selection as a block, using the pressed item as the reference point. Toolbox and box
// targets treat the items one by one and do not look at the pressed one.
Value dropBoardGroup(const Value& layout, const BoardContext& ctx, const std::vector<ItemKey>& items,
                     const ItemKey& pressed, const DropTarget& target) {
  using T = DropTarget::Kind;
  PagePlacement placement;
  auto active = openActivePage(layout, ctx, &placement);
  if (!active) return layout;
  Value& page = active->page();
  if (target.kind == T::Toolbox) {
    for (const auto& item : items) removeItem(page, item);
    return std::move(active->layout);
  }
  if (target.kind == T::Box) {
    if (!hasMember(page["boxes"], target.boxId)) return layout;
    for (const auto& item : items) {
      // Tiles, boxes and unregistered modules in the selection are passed over and stay where they
      // are; the remaining modules still go in.
      if (item.kind != "module" || !knownItem(page, item, registryOf(ctx))) continue;
      eraseMember(page["icons"], item.id);
      eraseFrom(page["hiddenIcons"], item.id);
      removeFromEveryBox(page, item.id);
      page["boxes"][target.boxId]["modules"].push_back(item.id);
    }
    return std::move(active->layout);
  }
  auto origin = findPlaced(placement, pressed);
  if (!origin) return layout;
  // The shift of the pressed item applies to the whole group: pressed at (2, 1) and dropped at (4,
  // 3) gives +2 and +2, so an item at (5, 1) aims for (7, 3).
  const int dCol = target.col - origin->col, dRow = target.row - origin->row;
  std::vector<std::pair<ItemKey, PlacedItem>> moving;
  std::set<std::pair<std::string, std::string>> except;
  auto add = [&](const ItemKey& item) {
    // The set does two jobs: it keeps an item from being added twice, as when the pressed one is
    // also in the selection, and it later frees the old cells of the whole group. Items without a
    // place on the page are left out.
    if (except.count({item.kind, item.id}) != 0) return;
    if (auto placed = findPlaced(placement, item)) {
      moving.push_back({item, *placed});
      except.insert({item.kind, item.id});
    }
  };
  // The pressed item goes first, so it has first choice of cells and the others give way to it.
  add(pressed);
  for (const auto& item : items) add(item);
  Occupancy grid = occupancyOf(placement, ctx.columns, except);
  for (const auto& [item, from] : moving) {
    // The column is held within the grid by the item's width: with 6 columns, an item 2 wide
    // aiming for column 6 goes to 4. The inner max keeps the upper bound from falling below 0 for
    // an item wider than the grid, as std::clamp requires.
    Spot wanted{std::clamp(from.col + dCol, 0, std::max(0, ctx.columns - from.cols)), std::max(0, from.row + dRow)};
    const int limit = std::max(placement.usedRows + 50, target.row) + from.rows + 2;
    Spot spot = nearestFree(grid, wanted, from.cols, from.rows, limit);
    // Must happen before the next item is searched for, or two items of the group could get the
    // same cells.
    grid.mark(spot.col, spot.row, from.cols, from.rows);
    writeCell(page, item, spot);
  }
  return std::move(active->layout);
}

Value removeBoardItems(const Value& layout, const BoardContext& ctx, const std::vector<ItemKey>& items) {
  // Leaves early so that an empty selection does not write computed positions into the layout.
  if (items.empty()) return layout;
  auto active = openActivePage(layout, ctx);
  if (!active) return layout;
  for (const auto& item : items) removeItem(active->page(), item);
  return std::move(active->layout);
}

Value setBoardItemsColor(const Value& layout, const BoardContext& ctx, const std::vector<ItemKey>& items,
                         const Value& color) {
  // Null clears the colour. A text is stored without testing whether it can be drawn.
  if (!color.is_null() && !color.is_string()) return layout;
  auto active = openActivePage(layout, ctx);
  if (!active) return layout;
  Value& page = active->page();
  bool changed = false;
  for (const auto& item : items) {
    // Tiles carry no colour, and a module without an icon of its own, such as one in a box, has
    // nowhere to keep it. Both are skipped.
    Value* target = item.kind == "module" ? findMember(page["icons"], item.id)
                    : item.kind == "box"  ? findMember(page["boxes"], item.id)
                                          : nullptr;
    if (target == nullptr) continue;
    (*target)["bg"] = color;
    changed = true;
  }
  // When nothing was coloured the given layout is returned, so computed positions are not stored
  // for no reason.
  return changed ? std::move(active->layout) : layout;
}

// The caller supplies the id, which must be new on the active page. Unlike a drop, a box is not
// moved to a nearby free cell: an occupied or outside cell refuses it.
Value createBoardBox(const Value& layout, const BoardContext& ctx, int col, int row, const std::string& id) {
  PagePlacement placement;
  auto active = openActivePage(layout, ctx, &placement);
  if (!active || id.empty() || col < 0 || row < 0 || col >= ctx.columns) return layout;
  Value& page = active->page();
  if (hasMember(page["boxes"], id)) return layout;
  Occupancy grid = occupancyOf(placement, ctx.columns, {});
  if (grid.taken(col, row)) return layout;
  page["boxes"][id] = Value{{"col", col}, {"row", row}, {"label", ""}, {"labelKey", nullptr},
                            {"modules", Value::array()}, {"bg", nullptr}};
  return std::move(active->layout);
}

// Works on the stored page directly, since a label does not depend on positions; none are written
// in here.
Value renameBoardBox(const Value& layout, const std::string& id, std::string_view label) {
  const Value& pages = member(layout, "pages");
  if (!pages.is_array() || pages.empty()) return layout;
  std::size_t index = std::min<std::size_t>(clampToInt(member(layout, "activePage")), pages.size() - 1);
  const Value* box = findMember(member(pages[index], "boxes"), id);
  if (box == nullptr) return layout;
  std::string trimmed = rules::trimText(label);
  // The comparison uses the trimmed text, so adding blanks around an unchanged label is no edit.
  // An empty label is allowed.
  if (member(*box, "label").is_string() && member(*box, "label").get<std::string>() == trimmed) return layout;
  Value out = layout;
  out["pages"][index]["boxes"][id]["label"] = trimmed;
  return out;
}

Value setBoardIconSize(const Value& layout, std::string_view iconSize) {
  const auto& sizes = boardIconSizes();
  if (std::find(sizes.begin(), sizes.end(), iconSize) == sizes.end()) return layout;
  Value out = layout;
  out["iconSize"] = std::string(iconSize);
  return out;
}

Value setBoardActivePage(const Value& layout, int index) {
  const Value& pages = member(layout, "pages");
  if (!pages.is_array() || pages.empty()) return layout;
  Value out = layout;
  // An index out of range goes to the nearest page: with two pages, 7 becomes 1 and -3 becomes 0.
  // The test for an empty list above keeps the bounds in order.
  out["activePage"] = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
  return out;
}

Value addBoardPage(const Value& layout) {
  const Value& pages = member(layout, "pages");
  if (!pages.is_array() || pages.size() >= static_cast<std::size_t>(MAX_BOARD_PAGES)) return layout;
  Value out = layout;
  // The size before the push is the new page's index, which both selects its default content and
  // makes it the active page.
  const int index = static_cast<int>(pages.size());
  out["pages"].push_back(defaultBoardPage(index));
  out["activePage"] = index;
  return out;
}

Value deleteBoardPage(const Value& layout, int index) {
  const Value& pages = member(layout, "pages");
  // The last remaining page cannot be deleted, so the layout keeps a page to show.
  if (!pages.is_array() || pages.size() <= 1 || index < 0 || index >= static_cast<int>(pages.size())) return layout;
  Value out = layout;
  out["pages"].erase(static_cast<std::size_t>(index));
  int active = clampToInt(member(layout, "activePage"));
  // Pages behind the deleted one move down by one, so the index follows: with page 2 active,
  // deleting page 0 makes it 1, the same page. Deleting the active page leaves the index on its
  // successor, or on the new last page if there is none.
  if (index < active) --active;
  out["activePage"] = std::min(active, static_cast<int>(out["pages"].size()) - 1);
  return out;
}

Value setBoardToolboxPosition(const Value& layout, const Value& position) {
  Value out = layout;
  if (position.is_null()) {
    out["toolboxPosition"] = nullptr;
  } else {
    if (!position.is_object() || !isFiniteNumber(member(position, "x")) || !isFiniteNumber(member(position, "y")))
      return layout;
    // Copies x and y alone, so other members of the given position are not stored.
    out["toolboxPosition"] = Value{{"x", member(position, "x")}, {"y", member(position, "y")}};
  }
  return out;
}

Value resetBoardPage(const Value& layout, int index) {
  const Value& pages = member(layout, "pages");
  if (!pages.is_array() || index < 0 || index >= static_cast<int>(pages.size())) return layout;
  Value out = layout;
  // The default content depends on the page's present index, not on what the page was created as.
  // Its former icons, boxes and tiles are all replaced.
  out["pages"][static_cast<std::size_t>(index)] = defaultBoardPage(index);
  return out;
}

bool isDrawableBoardColor(const Value& color) {
  static const std::set<std::string, std::less<>> themeColors = {"primary", "secondary", "accent", "info",
                                                                 "success", "warning",   "error",  "neutral"};
  if (!color.is_string()) return false;
  const std::string& text = color.get_ref<const std::string&>();
  if (themeColors.count(text) != 0) return true;
  // Besides the theme names, just the long form passes: "#1a2B3c" is accepted, "#fff" is not. The
  // length test comes first, so reading text[0] is valid.
  if (text.size() != 7 || text[0] != '#') return false;
  return std::all_of(text.begin() + 1, text.end(), isHex);
}

}  // namespace vorlane::board
