// Operations of the home board: the module registry and its tables, the layout (schema,
// default, grid, placement, changes) and the indicator tiles' queries and aggregations.
// The layout changes take the layout and a context {columns} and answer the new layout.
#include <cmath>

#include "vorlane/api/ops.hpp"
#include "vorlane/board/layout.hpp"
#include "vorlane/board/registry.hpp"
#include "vorlane/board/tiles.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/entities/id.hpp"

namespace vorlane::api {
namespace board_ops {
namespace {

using namespace vorlane::board;

// An order of 0 stands for no order and is left out of the answer, so the caller must treat a
// missing member and 0 alike.
Json moduleJson(const ModuleEntry& m) {
  Json out{{"tabId", m.tabId}, {"titleKey", m.titleKey}, {"category", m.category}};
  if (m.order != 0) out["order"] = m.order;
  return out;
}

// Answers an array and not an object keyed by tab, so the order of the entries survives.
Json modulesJson(const std::vector<ModuleEntry>& modules) {
  Json out = Json::array();
  for (const auto& m : modules) out.push_back(moduleJson(m));
  return out;
}

// Reads a whole number leniently: an absent, null or non-numeric argument gives the fallback
// instead of an error. Callers choose a fallback that suits them, such as 9 columns for a page or
// -1 for an index that was not given.
int intArg(const Json& args, std::size_t index, int fallback) {
  const Json& v = optionalArg(args, index);
  if (!v.is_number()) return fallback;
  double d = v.get<double>();
  // Tested before the clamp, which would otherwise turn infinity into a huge but valid number.
  if (!std::isfinite(d)) return fallback;
  // Rounds down, then clamps, then casts. The clamp must come before the cast because converting a
  // double outside the range of int is undefined. So 2.7 gives 2, -0.5 gives -1 and 1e12 gives
  // 1000000000.
  return static_cast<int>(std::max(-1e9, std::min(1e9, std::floor(d))));
}

// Only checks that the argument is an object; the members of the layout are not looked at here.
// The layout is handed on by reference, so args must outlive its use.
const Json& layoutArg(const Json& args, std::size_t index) {
  const Json& v = arg(args, index);
  if (!v.is_object()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a layout"};
  return v;
}

// Builds the context of a layout change. A null grid, or one without a numeric column count, keeps
// the default of BoardContext. A given count is cut to a whole number and raised to at least 1, so
// 7.9 gives 7 and 0 gives 1.
BoardContext contextArg(const Json& args, std::size_t index) {
  BoardContext ctx;
  const Json& v = optionalArg(args, index);
  if (v.is_object() && member(v, "columns").is_number()) ctx.columns = std::max(1, static_cast<int>(member(v, "columns").get<double>()));
  return ctx;
}

// Turns the text of a key into its kind and id, or throws. The layout changes therefore receive
// parsed keys only, and a malformed one stops the operation before the layout is touched.
ItemKey itemArg(const Json& v) {
  if (!v.is_string()) throw ArgumentError{"an item key is \"<kind>:<id>\""};
  auto key = parseItemKey(v.get<std::string>());
  if (!key) throw ArgumentError{"not an item key: " + v.get<std::string>()};
  return *key;
}

// Reads the whole list before any change starts: one bad key throws, so a group is never applied
// in part. Order and duplicates are kept as given.
std::vector<ItemKey> itemsArg(const Json& args, std::size_t index) {
  const Json& v = arg(args, index);
  if (!v.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a list of item keys"};
  std::vector<ItemKey> items;
  for (const auto& k : v) items.push_back(itemArg(k));
  return items;
}

// {"toolbox": true} | {"box": id} | {"col": c, "row": r}
DropTarget targetArg(const Json& v) {
  DropTarget t;
  if (!v.is_object()) throw ArgumentError{"a drop target is {toolbox}, {box} or {col, row}"};
  // The forms are tried in a fixed order: toolbox, then box, then cell. Only a literal true
  // selects the toolbox, so {"toolbox": false, "box": "a"} still drops into box "a", and a target
  // with both a box and a cell goes to the box.
  if (member(v, "toolbox").is_boolean() && member(v, "toolbox").get<bool>()) {
    t.kind = DropTarget::Kind::Toolbox;
  } else if (member(v, "box").is_string()) {
    t.kind = DropTarget::Kind::Box;
    t.boxId = member(v, "box").get<std::string>();
  } else if (member(v, "col").is_number() && member(v, "row").is_number()) {
    // This branch leaves t.kind at its default, so the default kind of DropTarget must stay the
    // one for a cell. Negative coordinates are raised to 0 and fractions are cut, so col -2 with
    // row 3.9 means column 0, row 3.
    t.col = std::max(0, static_cast<int>(member(v, "col").get<double>()));
    t.row = std::max(0, static_cast<int>(member(v, "row").get<double>()));
  } else {
    // Also reached when only one of col and row is given, since a cell needs both.
    throw ArgumentError{"a drop target is {toolbox}, {box} or {col, row}"};
  }
  return t;
}

// "board" (default) | "toolbox" | {"box": id}
DragSource sourceArg(const Json& v) {
  // Unlike targetArg this never throws for an unexpected form: null, an unknown string or an
  // object without a text box keeps the default kind. A source is optional in dropBoardItem, while
  // a target is required.
  DragSource s;
  if (v.is_string() && v.get<std::string>() == "toolbox") s.kind = DragSource::Kind::Toolbox;
  if (v.is_object() && member(v, "box").is_string()) {
    s.kind = DragSource::Kind::Box;
    s.boxId = member(v, "box").get<std::string>();
  }
  return s;
}

// Keys the placed items by id so that the page can look up a cell directly. If an id occurred
// twice, the later item would replace the earlier one.
Json placedJson(const std::vector<PlacedItem>& items) {
  Json out = Json::object();
  for (const auto& p : items) out[p.id] = Json{{"col", p.col}, {"row", p.row}, {"cols", p.cols}, {"rows", p.rows}};
  return out;
}

// Tiles, boxes and modules stay in separate objects, so the same id may occur in two of them
// without one hiding the other.
Json placementJson(const PagePlacement& p) {
  return Json{{"tiles", placedJson(p.tiles)},
              {"boxes", placedJson(p.boxes)},
              {"modules", placedJson(p.modules)},
              {"usedRows", p.usedRows}};
}

// Takes the time and the offset from the session and not from the machine's clock, so the day
// follows the caller's zone, and the same session values give the same date.
std::string localToday(const Session& s) { return dates::todayIso(FixedClock(s.nowMs, s.utcOffsetMinutes)); }

const OpRegistrar registrar{
    {"ENTITY_LIST_KEYS",
     "() => string[]",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::array();
       for (const auto& k : entityListKeys()) out.push_back(k);
       return out;
     }},
    {"MODULE_REGISTRY", "() => ModuleEntry[]",
     [](Session&, const Json&) -> Result<Json> { return modulesJson(moduleRegistry()); }},
    {"FIXED_PAGE_MODULES", "() => ModuleEntry[]",
     [](Session&, const Json&) -> Result<Json> { return modulesJson(fixedPageModules()); }},
    {"CATEGORY_SECTIONS",
     "() => CategorySection[]",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::array();
       for (const auto& s : categorySections()) out.push_back(Json{{"category", s.category}, {"titleKey", s.titleKey}});
       return out;
     }},
    {"MODULE_CATEGORY_BY_LIST_KEY",
     "() => Record<string, ModuleCategory>",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::object();
       // Goes through the list keys in use and leaves out those without a category, so the caller
       // must expect a missing member instead of a null one.
       for (const auto& k : entityListKeys())
         if (auto c = moduleCategoryByListKey(k)) out[k] = *c;
       return out;
     }},
    {"MODULE_COLOR_CLASSES",
     "() => Record<string, ModuleColorClasses>",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::object();
       // Colours are looked up by tab id for the registered modules; a module without colour
       // classes gets no member.
       for (const auto& m : moduleRegistry())
         if (auto c = moduleColorClasses(m.tabId)) out[m.tabId] = Json{{"chip", c->chip}, {"text", c->text}};
       return out;
     }},
    {"getModuleTextColor",
     "(tabId: string) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       auto c = moduleTextColor(stringArg(args, 0));
       // Here a missing colour is an explicit null, where MODULE_COLOR_CLASSES omits the tab.
       return c ? Json(*c) : Json(nullptr);
     }},
    {"DASHBOARD_TILES",
     "() => DashboardTileDescriptor[]",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::array();
       // The size goes out as its name, the form in which TILE_SPANS is keyed, so the page can go
       // from a tile to its span.
       for (const auto& t : dashboardTiles()) out.push_back(Json{{"id", t.id}, {"size", tileSizeName(t.size)}});
       return out;
     }},
    {"TILE_SPANS",
     "() => Record<TileSize, TileSpan>",
     [](Session&, const Json&) -> Result<Json> {
       // The spans are written out here as cells: a kpi tile covers 1 by 1 and a viz tile 2 by 2,
       // four cells in all. A new tile size needs an entry here as well.
       return Json{{"kpi", {{"cols", 1}, {"rows", 1}}}, {"viz", {{"cols", 2}, {"rows", 2}}}};
     }},
    {"MAX_BOARD_PAGES", "() => number", [](Session&, const Json&) -> Result<Json> { return Json(MAX_BOARD_PAGES); }},
    {"BOARD_CELL_METRICS",
     "() => Record<BoardIconSize, BoardCellMetrics>",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::object();
       for (const auto& size : boardIconSizes()) {
         // The metrics are read without a test for absence, which relies on boardCellMetrics
         // knowing each name in boardIconSizes. A size added to that list needs its metrics too.
         auto m = boardCellMetrics(size);
         out[size] = Json{{"cellWidth", m->cellWidth}, {"cellWidthMax", m->cellWidthMax}, {"cellHeight", m->cellHeight}};
       }
       return out;
     }},
    {"DEFAULT_BOARD_LAYOUT", "() => NavigationBoardLayout",
     [](Session&, const Json&) -> Result<Json> { return defaultBoardLayout(); }},
    {"defaultBoardPage", "(index?: number) => NavigationBoardPage",
     [](Session&, const Json& args) -> Result<Json> { return defaultBoardPage(intArg(args, 0, 0)); }},
    {"checkBoardLayout",
     "(raw: unknown) => NavigationBoardLayout | null",
     [](Session&, const Json& args) -> Result<Json> {
       auto checked = checkBoardLayout(optionalArg(args, 0));
       // A refused layout is answered as null and not as an error, so the caller can choose what
       // to show instead. An accepted one is moved out of the optional.
       return checked ? std::move(*checked) : Json(nullptr);
     }},
    {"parseBoardLayout", "(text: string) => NavigationBoardLayout",
     [](Session&, const Json& args) -> Result<Json> { return parseBoardLayout(stringArg(args, 0)); }},
    {"boardGridMetrics",
     "(width: number, iconSize?: BoardIconSize | null) => BoardGridMetrics",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& size = optionalArg(args, 1);
       // A missing icon size, or one that is not text, is read as "normal"; the width has no such
       // fallback.
       auto g = boardGridMetrics(numberArg(args, 0), size.is_string() ? size.get<std::string>() : "normal");
       return Json{{"columns", g.columns}, {"cellWidth", g.cellWidth}, {"cellHeight", g.cellHeight}, {"gap", g.gap}};
     }},
    {"placeBoardPage",
     "(page: NavigationBoardPage, columns?: number, extraModules?: readonly ExtraBoardModule[] | null) => BoardPagePlacement",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& page = arg(args, 0);
       const Json& extra = optionalArg(args, 2);
       // Modules appended to the registry (a later version's), to place a page with them.
       if (extra.is_array()) {
         // A copy, so the extra modules count for this one placement and the shared registry keeps
         // its own entries.
         std::vector<ModuleEntry> registry = moduleRegistry();
         // Only the tab id and the category are taken from the caller. The title key stays empty
         // and the order 0, and a category that is not text becomes empty.
         for (const auto& m : extra)
           registry.push_back({member(m, "tabId").get<std::string>(), "", member(m, "category").is_string() ? member(m, "category").get<std::string>() : "", 0});
         // Without a column count the page is placed on 9 columns, here as in the branch without
         // extra modules and in boardContentHeight, so the operations agree on the same page.
         return placementJson(placeBoardPage(page, intArg(args, 1, 9), registry));
       }
       return placementJson(placeBoardPage(page, intArg(args, 1, 9)));
     }},
    {"boardContentHeight",
     "(page: NavigationBoardPage, columns: number, iconSize?: BoardIconSize | null, dragTargetBottomRow?: number | null, dragging?: boolean) => number",
     [](Session&, const Json& args) -> Result<Json> {
       // The height is measured on a placement worked out afresh from the page, not on one passed
       // in by the caller, so it cannot belong to an earlier state of the page.
       auto placement = placeBoardPage(arg(args, 0), intArg(args, 1, 9));
       const Json& size = optionalArg(args, 2);
       // Two fallbacks: a size that is missing or not text becomes "normal", and a name that has
       // no metrics gets the fixed ones written here instead of failing.
       auto metrics = boardCellMetrics(size.is_string() ? size.get<std::string>() : "normal").value_or(CellMetrics{150, 200, 100});
       // The column count is read exactly as for the placement above. Both must match, or the rows
       // placed for one width would be measured on a grid of another.
       GridMetrics grid{intArg(args, 1, 9), metrics.cellWidth, metrics.cellHeight, BOARD_GAP};
       const Json& target = optionalArg(args, 3);
       // Stays empty unless a number is given, which keeps "no drag target" apart from a target
       // whose bottom row is 0.
       std::optional<int> bottom;
       if (target.is_number()) bottom = static_cast<int>(target.get<double>());
       const Json& dragging = optionalArg(args, 4);
       // Only a literal true counts as dragging; null, absent or any other value means no drag.
       return Json(boardContentHeight(placement, grid, bottom, dragging.is_boolean() && dragging.get<bool>()));
     }},
    {"parseItemKey",
     "(key: string) => { kind: 'module' | 'box' | 'tile'; id: string } | null",
     [](Session&, const Json& args) -> Result<Json> {
       auto key = parseItemKey(stringArg(args, 0));
       // A text that is not an item key gives null here, whereas itemArg throws for the same text.
       // A caller can thus test a key before using it in a layout change.
       return key ? Json{{"kind", key->kind}, {"id", key->id}} : Json(nullptr);
     }},
    {"dropBoardItem",
     "(layout: NavigationBoardLayout, grid: BoardGrid | null, item: BoardItemKey, target: BoardDropTarget, source?: BoardDragSource | null) => NavigationBoardLayout",
     [](Session&, const Json& args) -> Result<Json> {
       // The order differs from the signature: the operation takes the target as its fourth
       // argument and the optional source as its fifth, while the function wants the source first.
       // Keep the indexes 4 and 3 in step with that when either side changes.
       return dropBoardItem(layoutArg(args, 0), contextArg(args, 1), itemArg(arg(args, 2)),
                            sourceArg(optionalArg(args, 4)), targetArg(arg(args, 3)));
     }},
    {"dropBoardGroup",
     "(layout: NavigationBoardLayout, grid: BoardGrid | null, items: readonly BoardItemKey[], pressed: BoardItemKey, target: BoardDropTarget) => NavigationBoardLayout",
     [](Session&, const Json& args) -> Result<Json> {
       // There is no source argument here as there is in dropBoardItem. The pressed item is passed
       // separately from the group, and this operation does not check that it is one of the items.
       return dropBoardGroup(layoutArg(args, 0), contextArg(args, 1), itemsArg(args, 2), itemArg(arg(args, 3)),
                             targetArg(arg(args, 4)));
     }},
    {"removeBoardItems",
     "(layout: NavigationBoardLayout, grid: BoardGrid | null, items: readonly BoardItemKey[]) => NavigationBoardLayout",
     [](Session&, const Json& args) -> Result<Json> {
       return removeBoardItems(layoutArg(args, 0), contextArg(args, 1), itemsArg(args, 2));
     }},
    {"setBoardItemsColor",
     "(layout: NavigationBoardLayout, grid: BoardGrid | null, items: readonly BoardItemKey[], color: BoardColor | null) => NavigationBoardLayout",
     [](Session&, const Json& args) -> Result<Json> {
       // The colour is handed on as a raw value, and null is a permitted one, so a missing colour
       // is not refused at this point.
       return setBoardItemsColor(layoutArg(args, 0), contextArg(args, 1), itemsArg(args, 2), optionalArg(args, 3));
     }},
    {"createBoardBox",
     "(layout: NavigationBoardLayout, grid: BoardGrid | null, col: number, row: number, id?: string | null) => NavigationBoardLayout",
     [](Session& s, const Json& args) -> Result<Json> {
       // An id from the caller makes the result repeatable and lets the caller know the new box in
       // advance. Otherwise one is made from the session's time and system randomness, so two
       // equal calls give different ids.
       const Json& id = optionalArg(args, 4);
       // A missing column or row becomes -1 and not 0, because 0 is a real cell.
       return createBoardBox(layoutArg(args, 0), contextArg(args, 1), intArg(args, 2, -1), intArg(args, 3, -1),
                             id.is_string() ? id.get<std::string>()
                                            : entities::newId(s.nowMs, systemRandom()));
     }},
    {"renameBoardBox",
     "(layout: NavigationBoardLayout, id: string, label: string) => NavigationBoardLayout",
     [](Session&, const Json& args) -> Result<Json> {
       // Takes no grid, unlike createBoardBox: the box is found by its id and not by its cell.
       return renameBoardBox(layoutArg(args, 0), stringArg(args, 1), stringArg(args, 2));
     }},
    {"setBoardIconSize",
     "(layout: NavigationBoardLayout, iconSize: BoardIconSize) => NavigationBoardLayout",
     [](Session&, const Json& args) -> Result<Json> { return setBoardIconSize(layoutArg(args, 0), stringArg(args, 1)); }},
    {"setBoardActivePage",
     "(layout: NavigationBoardLayout, index: number) => NavigationBoardLayout",
     [](Session&, const Json& args) -> Result<Json> { return setBoardActivePage(layoutArg(args, 0), intArg(args, 1, 0)); }},
    {"addBoardPage", "(layout: NavigationBoardLayout) => NavigationBoardLayout",
     [](Session&, const Json& args) -> Result<Json> { return addBoardPage(layoutArg(args, 0)); }},
    {"deleteBoardPage",
     "(layout: NavigationBoardLayout, index: number) => NavigationBoardLayout",
     [](Session&, const Json& args) -> Result<Json> { return deleteBoardPage(layoutArg(args, 0), intArg(args, 1, -1)); }},
    {"setBoardToolboxPosition",
     "(layout: NavigationBoardLayout, position: { x: number; y: number } | null) => NavigationBoardLayout",
     [](Session&, const Json& args) -> Result<Json> {
       // A null or absent position is passed on as it is; the signature allows it beside a pair of
       // coordinates.
       return setBoardToolboxPosition(layoutArg(args, 0), optionalArg(args, 1));
     }},
    {"resetBoardPage",
     "(layout: NavigationBoardLayout, index: number) => NavigationBoardLayout",
     [](Session&, const Json& args) -> Result<Json> { return resetBoardPage(layoutArg(args, 0), intArg(args, 1, -1)); }},
    {"isDrawableBoardColor",
     "(color: BoardColor | null) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(isDrawableBoardColor(optionalArg(args, 0))); }},
    {"DASHBOARD_REFERENCE_DATE",
     "() => string",
     [](Session&, const Json&) -> Result<Json> { return Json(std::string(DASHBOARD_REFERENCE_DATE)); }},
    {"dashboardTileQuery",
     "(tileId: string, today?: string | null) => DashboardTileQuery | null",
     [](Session& s, const Json& args) -> Result<Json> {
       // A given day wins over the session's, which lets the caller ask for the tile as of another
       // date, DASHBOARD_REFERENCE_DATE for example. Null or a value that is not text means today
       // in the session's zone.
       const Json& today = optionalArg(args, 1);
       auto q = dashboardTileQuery(stringArg(args, 0), today.is_string() ? today.get<std::string>() : localToday(s));
       return q ? std::move(*q) : Json(nullptr);
     }},
    {"entityItemsPagePlan",
     "(maxItems: number, totalPages: number) => ItemsPagePlan",
     [](Session&, const Json& args) -> Result<Json> {
       // The dashboard limits stand in only for missing or non-numeric arguments; a given 0 or a
       // negative number is passed on as it is.
       auto plan = entityItemsPagePlan(intArg(args, 0, DASHBOARD_MAX_ITEMS), intArg(args, 1, DASHBOARD_MAX_PAGES));
       return Json{{"pageSize", plan.pageSize}, {"maxPages", plan.maxPages}, {"pagesToRead", plan.pagesToRead}};
     }},
    {"dashboardSum",
     "(items: readonly EntityRecord[], field: string) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(dashboardSum(arg(args, 0), stringArg(args, 1))); }},
    {"dashboardDayBuckets",
     "(items: readonly EntityRecord[], valueField?: string | null) => DayBuckets",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& field = optionalArg(args, 1);
       // The text is held in this local because the function gets only a view of it; the local
       // must live until the call below returns. No text gives nullopt, while an empty string is
       // still passed as a field name.
       std::optional<std::string> f;
       if (field.is_string()) f = field.get<std::string>();
       return dashboardDayBuckets(arg(args, 0), f ? std::optional<std::string_view>(*f) : std::nullopt);
     }},
    {"dashboardRingGroups",
     "(items: readonly EntityRecord[], keyField: string, references: readonly EntityRecord[] | null, labelField: string, palette: RingPalette) => RingGroups",
     [](Session&, const Json& args) -> Result<Json> {
       // The references may be null, as the signature says, so they are read as optional; the
       // items are read as a required argument.
       return dashboardRingGroups(arg(args, 0), stringArg(args, 1), optionalArg(args, 2), stringArg(args, 3),
                                  stringArg(args, 4));
     }},
    {"avatarInitials", "(name: string) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(avatarInitials(stringArg(args, 0))); }},
    {"avatarColor", "(name: string) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(avatarColor(stringArg(args, 0))); }},
    {"dashboardUnavailableRows",
     "(items: readonly EntityRecord[], technicians: readonly EntityRecord[] | null, reasons: readonly EntityRecord[] | null) => UnavailableRow[]",
     [](Session&, const Json& args) -> Result<Json> {
       // Technicians and reasons are optional lists and may reach the function as null; only the
       // items are required.
       return dashboardUnavailableRows(arg(args, 0), optionalArg(args, 1), optionalArg(args, 2));
     }},
};

}  // namespace
}  // namespace board_ops
}  // namespace vorlane::api
