#include "vorlane/board/layout.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

#include "vorlane/model/json_reader.hpp"
#include "vorlane/rules/text.hpp"

namespace vorlane::board {
namespace {

// ---- Default pages.

struct ColumnItem {
  std::string module;  // empty for a box
  std::string box;
  std::vector<std::string> modules;
};

ColumnItem m(const char* id) { return {id, {}, {}}; }
ColumnItem b(const char* key, std::vector<std::string> modules) { return {{}, key, std::move(modules)}; }

const std::vector<std::vector<ColumnItem>>& moduleColumns() {
  static const std::vector<std::vector<ColumnItem>> columns = {
      {m("clients"), m("sites"), m("devices"), m("contracts"), m("collectiveContracts")},
      {m("contractTypes"), m("residences"), m("installers"), m("guarantees"), b("parc", {"deviceTypes", "deviceCategorys"}),
       b("anomalies", {"anomalys", "anomalyModels"})},
      {m("planning"), m("appointments"), m("calls"), m("technicians"), m("workDays"), m("plannings")},
      {m("controlTypes"), m("interventionTypes"), m("technicianUnavailabilitys"),
       b("planningParams", {"timeSlots", "geographicalAreas"}),
       b("equipment", {"measurementDevices", "measurementTypes", "detectors", "wasteReceivers"}),
       b("templates", {"comments", "typicalEmailContents"})},
      {m("quotations"), m("invoices"), m("deliveryNotes"), m("paymentReceipts"), m("constructionSites"),
       m("salespersons")},
      {m("saleTypes"), m("tariffs"), m("banks"), m("bankDeposits")},
      {m("articles"), m("movements"), m("purchases"), m("supplierOrders"), m("supplierInvoices"),
       b("suppliers", {"articleSuppliers", "bottles", "vehicles"})},
      {m("parameters"), m("tools"), m("agencys"), m("companys")},
      {b("devTest", {"patch-notes", "documentation", "ucl-viewer", "relation-graph", "logs"}),
       b("pocs", {"rights-poc", "messaging-poc"})},
  };
  return columns;
}

const std::vector<std::string>& defaultHiddenModules() {
  static const std::vector<std::string> hidden = {"siteClients", "theme-builder", "template-customizer",
                                                  "accountingEntrys"};
  return hidden;
}

struct TileCell {
  const char* id;
  int col;
  int row;
};

const std::vector<TileCell>& dashboardTileCells() {
  static const std::vector<TileCell> cells = {
      {"revenueLast30Days", 0, 0},     {"quotationsByState", 2, 0},       {"appointmentsByTechnician", 4, 0},
      {"quotationsLast30Days", 6, 0},  {"annualRevenue", 8, 0},           {"callsToProcess", 8, 1},
      {"unavailableTechnicians", 0, 2}, {"urgentAppointments", 2, 2},     {"unbilledQuotations", 3, 2},
      {"unassignedAppointments", 4, 2}, {"unpaidInvoices", 5, 2},         {"quotationsToEstimate", 6, 2},
      {"pendingInterventions", 7, 2},  {"expiredContracts", 8, 2},        {"outOfStockArticles", 2, 3},
      {"appointmentsWithoutDate", 3, 3}, {"quotationsToRelaunch", 4, 3},  {"invoicesToTransfer", 5, 3},
      {"contractsToDeactivate", 6, 3}, {"articlesOnOrder", 7, 3},         {"reservationsToPrepare", 8, 3},
      {"reinforcedFollowupClients", 0, 4},
  };
  return cells;
}

Value cellValue(int col, int row) { return Value{{"col", col}, {"row", row}}; }
Value iconValue(int col, int row, Value bg) { return Value{{"col", col}, {"row", row}, {"bg", std::move(bg)}}; }

Value emptyPage() {
  return Value{{"icons", Value::object()}, {"hiddenIcons", Value::array()}, {"tiles", Value::object()},
               {"boxes", Value::object()}};
}

Value moduleHomePage() {
  Value page = emptyPage();
  for (const auto& hidden : defaultHiddenModules()) page["hiddenIcons"].push_back(hidden);
  const auto& columns = moduleColumns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    for (std::size_t r = 0; r < columns[c].size(); ++r) {
      const ColumnItem& item = columns[c][r];
      const int col = static_cast<int>(c), row = static_cast<int>(r);
      if (!item.module.empty()) {
        page["icons"][item.module] = iconValue(col, row, nullptr);
      } else {
        Value modules = Value::array();
        for (const auto& id : item.modules) modules.push_back(id);
        page["boxes"]["default-" + item.box] =
            Value{{"col", col},       {"row", row},      {"label", ""},
                  {"labelKey", "navigationBoard.boxes." + item.box}, {"modules", std::move(modules)}, {"bg", nullptr}};
      }
    }
  return page;
}

Value dashboardPage() {
  Value page = emptyPage();
  for (const auto& column : moduleColumns())
    for (const auto& item : column) {
      if (!item.module.empty()) page["hiddenIcons"].push_back(item.module);
      for (const auto& id : item.modules) page["hiddenIcons"].push_back(id);
    }
  for (const auto& hidden : defaultHiddenModules()) page["hiddenIcons"].push_back(hidden);
  for (const auto& t : dashboardTileCells()) page["tiles"][t.id] = cellValue(t.col, t.row);
  return page;
}

// ---- Schema.

bool isIndex(const Value& v) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  return std::isfinite(d) && d >= 0 && std::floor(d) == d && d <= 9007199254740991.0;
}

bool isFiniteNumber(const Value& v) { return v.is_number() && std::isfinite(v.get<double>()); }

std::optional<long long> indexOf(const Value& v) {
  if (!isIndex(v)) return std::nullopt;
  return static_cast<long long>(v.get<double>());
}

// A member that may be absent (then its default applies); a present member of a wrong kind fails.
const Value* present(const Value& object, const char* name) {
  const Value* v = findMember(object, name);
  return (v == nullptr || isUndefined(*v)) ? nullptr : v;
}

std::optional<Value> checkColor(const Value* v) {
  if (v == nullptr || v->is_null()) return Value(nullptr);
  if (!v->is_string()) return std::nullopt;
  return *v;
}

std::optional<Value> checkCell(const Value& raw, bool withColor) {
  if (!raw.is_object()) return std::nullopt;
  auto col = indexOf(member(raw, "col"));
  auto row = indexOf(member(raw, "row"));
  if (!col || !row) return std::nullopt;
  Value out{{"col", *col}, {"row", *row}};
  if (withColor) {
    auto bg = checkColor(present(raw, "bg"));
    if (!bg) return std::nullopt;
    out["bg"] = *bg;
  }
  return out;
}

std::optional<Value> checkTextList(const Value* v) {
  if (v == nullptr) return Value::array();
  if (!v->is_array()) return std::nullopt;
  for (const auto& e : *v)
    if (!e.is_string()) return std::nullopt;
  return *v;
}

std::optional<Value> checkBox(const Value& raw) {
  auto cell = checkCell(raw, /*withColor=*/true);
  if (!cell) return std::nullopt;
  Value out{{"col", (*cell)["col"]}, {"row", (*cell)["row"]}};
  const Value* label = present(raw, "label");
  if (label != nullptr && !label->is_string()) return std::nullopt;
  out["label"] = label != nullptr ? *label : Value("");
  const Value* labelKey = present(raw, "labelKey");
  if (labelKey != nullptr && !labelKey->is_null() && !labelKey->is_string()) return std::nullopt;
  out["labelKey"] = labelKey != nullptr ? *labelKey : Value(nullptr);
  auto modules = checkTextList(present(raw, "modules"));
  if (!modules) return std::nullopt;
  out["modules"] = *modules;
  out["bg"] = (*cell)["bg"];
  return out;
}

template <typename F>
std::optional<Value> checkRecord(const Value* v, F item) {
  if (v == nullptr) return Value::object();
  if (!v->is_object()) return std::nullopt;
  Value out = Value::object();
  for (auto it = v->begin(); it != v->end(); ++it) {
    auto checked = item(it.value());
    if (!checked) return std::nullopt;
    out[it.key()] = std::move(*checked);
  }
  return out;
}

std::optional<Value> checkPage(const Value& raw) {
  if (!raw.is_object()) return std::nullopt;
  auto icons = checkRecord(present(raw, "icons"), [](const Value& v) { return checkCell(v, true); });
  auto hidden = checkTextList(present(raw, "hiddenIcons"));
  auto tiles = checkRecord(present(raw, "tiles"), [](const Value& v) { return checkCell(v, false); });
  auto boxes = checkRecord(present(raw, "boxes"), [](const Value& v) { return checkBox(v); });
  if (!icons || !hidden || !tiles || !boxes) return std::nullopt;
  return Value{{"icons", std::move(*icons)}, {"hiddenIcons", std::move(*hidden)}, {"tiles", std::move(*tiles)},
               {"boxes", std::move(*boxes)}};
}

// ---- Occupancy of a page's grid.

class Occupancy {
 public:
  Occupancy(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns) * rows, 0), takenInRow_(rows, 0) {}

  bool fits(int col, int row, int cols, int rows, int rowLimit) const {
    if (col < 0 || row < 0 || col + cols > columns_ || row + rows > rowLimit) return false;
    for (int r = row; r < row + rows; ++r)
      for (int c = col; c < col + cols; ++c)
        if (taken(c, r)) return false;
    return true;
  }

  void mark(int col, int row, int cols, int rows, char value = 1) {
    if (row + rows > rows_) grow(row + rows);
    for (int r = row; r < row + rows; ++r)
      for (int c = std::max(0, col); c < std::min(columns_, col + cols); ++c) {
        char& cell = cells_[static_cast<std::size_t>(r) * columns_ + c];
        takenInRow_[r] += (value != 0) - (cell != 0);
        cell = value;
      }
    if (value == 0) fullRows_ = std::min(fullRows_, std::max(0, row));
    while (fullRows_ < rows_ && takenInRow_[fullRows_] == columns_) ++fullRows_;
  }

  // The rows from the top that are all full: a search for a free cell starts below them.
  int leadingFullRows() const { return fullRows_; }

  // Every cell of the row taken: nothing placed across it fits.
  bool rowFull(int row) const { return row < rows_ && takenInRow_[row] == columns_; }

  bool taken(int col, int row) const {
    if (row >= rows_) return false;
    return cells_[static_cast<std::size_t>(row) * columns_ + col] != 0;
  }

  int columns() const { return columns_; }

 private:
  void grow(int rows) {
    rows_ = std::max(rows, rows_ * 2);
    cells_.resize(static_cast<std::size_t>(columns_) * rows_, 0);
    takenInRow_.resize(rows_, 0);
  }

  int columns_;
  int rows_;
  std::vector<char> cells_;
  std::vector<int> takenInRow_;  // cells taken in each row
  int fullRows_ = 0;
};

struct Spot {
  int col;
  int row;
};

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

const std::vector<ModuleEntry>& registryOf(const BoardContext& ctx) {
  return ctx.registry != nullptr ? *ctx.registry : moduleRegistry();
}

bool contains(const Value& list, std::string_view id) {
  if (!list.is_array()) return false;
  for (const auto& e : list)
    if (e.is_string() && e.get_ref<const std::string&>() == id) return true;
  return false;
}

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

void removeFromEveryBox(Value& page, std::string_view id) {
  for (auto& box : page["boxes"]) eraseFrom(box["modules"], id);
}

void hideModule(Value& page, const std::string& id) {
  eraseMember(page["icons"], id);
  removeFromEveryBox(page, id);
  if (!contains(page["hiddenIcons"], id)) page["hiddenIcons"].push_back(id);
}

// The page with every computed position written in (a module's colour kept).
void materialise(Value& page, const PagePlacement& placement) {
  for (const auto& t : placement.tiles) page["tiles"][t.id] = cellValue(t.col, t.row);
  for (const auto& bx : placement.boxes) {
    Value& box = page["boxes"][bx.id];
    box["col"] = bx.col;
    box["row"] = bx.row;
  }
  for (const auto& mod : placement.modules) {
    Value bg = nullptr;
    if (const Value* icon = findMember(page["icons"], mod.id)) bg = member(*icon, "bg");
    if (isUndefined(bg)) bg = nullptr;
    page["icons"][mod.id] = iconValue(mod.col, mod.row, std::move(bg));
  }
}

struct ActivePage {
  Value layout;
  std::size_t index;
  Value& page() { return layout["pages"][index]; }
};

// The layout copied with its active page's positions written in; nothing without pages.
std::optional<ActivePage> openActivePage(const Value& layout, const BoardContext& ctx, PagePlacement* out = nullptr) {
  const Value& pages = member(layout, "pages");
  if (!pages.is_array() || pages.empty()) return std::nullopt;
  std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(clampToInt(member(layout, "activePage"))),
                                            pages.size() - 1);
  ActivePage active{layout, index};
  PagePlacement placement = placeBoardPage(active.page(), ctx.columns, registryOf(ctx));
  materialise(active.page(), placement);
  if (out != nullptr) *out = std::move(placement);
  return active;
}

std::optional<PlacedItem> findPlaced(const PagePlacement& placement, const ItemKey& item) {
  const std::vector<PlacedItem>* list = item.kind == "tile"    ? &placement.tiles
                                        : item.kind == "box"   ? &placement.boxes
                                                               : &placement.modules;
  for (const auto& p : *list)
    if (p.id == item.id) return p;
  return std::nullopt;
}

TileSpan spanOf(const ItemKey& item) {
  if (item.kind == "tile")
    if (const TileDescriptor* t = findTile(item.id)) return tileSpan(t->size);
  return {1, 1};
}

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

bool knownItem(const Value& page, const ItemKey& item, const std::vector<ModuleEntry>& registry) {
  if (item.kind == "tile") return findTile(item.id) != nullptr;
  if (item.kind == "box") return hasMember(page["boxes"], item.id);
  for (const auto& mod : registry)
    if (mod.tabId == item.id) return true;
  return false;
}

void removeItem(Value& page, const ItemKey& item) {
  if (item.kind == "module") {
    hideModule(page, item.id);
  } else if (item.kind == "tile") {
    eraseMember(page["tiles"], item.id);
  } else if (item.kind == "box") {
    if (const Value* box = findMember(page["boxes"], item.id)) {
      Value modules = member(*box, "modules");
      eraseMember(page["boxes"], item.id);
      for (const auto& id : modules)
        if (id.is_string()) hideModule(page, id.get<std::string>());
    }
  }
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

const std::vector<std::string>& boardIconSizes() {
  static const std::vector<std::string> sizes = {"small", "normal", "large"};
  return sizes;
}

Value defaultBoardPage(int n) { return n == 1 ? dashboardPage() : moduleHomePage(); }

const Value& defaultBoardLayout() {
  static const Value layout{{"pages", Value::array({defaultBoardPage(0), defaultBoardPage(1)})},
                            {"activePage", 0},
                            {"iconSize", "normal"},
                            {"toolboxPosition", nullptr}};
  return layout;
}

std::optional<Value> checkBoardLayout(const Value& raw) {
  if (!raw.is_object()) return std::nullopt;
  Value value = raw;
  if (hasMember(raw, "icons") && !hasMember(raw, "pages")) {
    auto single = checkPage(raw);
    if (!single) return std::nullopt;
    value = Value{{"pages", Value::array({std::move(*single)})}};
  }
  Value out = Value::object();
  if (const Value* pages = present(value, "pages")) {
    if (!pages->is_array() || pages->empty() || pages->size() > MAX_BOARD_PAGES) return std::nullopt;
    Value checked = Value::array();
    for (const auto& page : *pages) {
      auto p = checkPage(page);
      if (!p) return std::nullopt;
      checked.push_back(std::move(*p));
    }
    out["pages"] = std::move(checked);
  } else {
    out["pages"] = defaultBoardLayout()["pages"];
  }
  long long active = 0;
  if (const Value* a = present(value, "activePage")) {
    auto index = indexOf(*a);
    if (!index) return std::nullopt;
    active = *index;
  }
  out["activePage"] = std::min<long long>(active, static_cast<long long>(out["pages"].size()) - 1);
  if (const Value* size = present(value, "iconSize")) {
    const auto& sizes = boardIconSizes();
    if (!size->is_string() || std::find(sizes.begin(), sizes.end(), size->get<std::string>()) == sizes.end())
      return std::nullopt;
    out["iconSize"] = *size;
  } else {
    out["iconSize"] = "normal";
  }
  const Value* position = present(value, "toolboxPosition");
  if (position == nullptr || position->is_null()) {
    out["toolboxPosition"] = nullptr;
  } else {
    if (!position->is_object() || !isFiniteNumber(member(*position, "x")) || !isFiniteNumber(member(*position, "y")))
      return std::nullopt;
    out["toolboxPosition"] = Value{{"x", member(*position, "x")}, {"y", member(*position, "y")}};
  }
  return out;
}

Value parseBoardLayout(std::string_view text) {
  Value raw;
  if (!internal::readJson(text, raw)) return defaultBoardLayout();
  auto checked = checkBoardLayout(raw);
  return checked ? std::move(*checked) : defaultBoardLayout();
}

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

std::optional<ItemKey> parseItemKey(std::string_view key) {
  auto colon = key.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  ItemKey item{std::string(key.substr(0, colon)), std::string(key.substr(colon + 1))};
  if (item.kind != "module" && item.kind != "box" && item.kind != "tile") return std::nullopt;
  return item;
}

Value dropBoardItem(const Value& layout, const BoardContext& ctx, const ItemKey& item, const DragSource& source,
                    const DropTarget& target) {
  using T = DropTarget::Kind;
  using S = DragSource::Kind;
  if (target.kind == T::Toolbox && source.kind == S::Toolbox) return layout;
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
    eraseMember(page["icons"], item.id);
    eraseFrom(page["hiddenIcons"], item.id);
    removeFromEveryBox(page, item.id);
    page["boxes"][target.boxId]["modules"].push_back(item.id);
    return std::move(active->layout);
  }
  if (item.kind == "module") {
    eraseFrom(page["hiddenIcons"], item.id);
    removeFromEveryBox(page, item.id);
  }
  const TileSpan span = spanOf(item);
  Occupancy grid = occupancyOf(placement, ctx.columns, {{item.kind, item.id}});
  const int limit = std::max(placement.usedRows, target.row) + span.rows + 2;
  writeCell(page, item, nearestFree(grid, {std::max(0, target.col), std::max(0, target.row)}, span.cols, span.rows, limit));
  return std::move(active->layout);
}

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
  const int dCol = target.col - origin->col, dRow = target.row - origin->row;
  std::vector<std::pair<ItemKey, PlacedItem>> moving;
  std::set<std::pair<std::string, std::string>> except;
  auto add = [&](const ItemKey& item) {
    if (except.count({item.kind, item.id}) != 0) return;
    if (auto placed = findPlaced(placement, item)) {
      moving.push_back({item, *placed});
      except.insert({item.kind, item.id});
    }
  };
  add(pressed);
  for (const auto& item : items) add(item);
  Occupancy grid = occupancyOf(placement, ctx.columns, except);
  for (const auto& [item, from] : moving) {
    Spot wanted{std::clamp(from.col + dCol, 0, std::max(0, ctx.columns - from.cols)), std::max(0, from.row + dRow)};
    const int limit = std::max(placement.usedRows + 50, target.row) + from.rows + 2;
    Spot spot = nearestFree(grid, wanted, from.cols, from.rows, limit);
    grid.mark(spot.col, spot.row, from.cols, from.rows);
    writeCell(page, item, spot);
  }
  return std::move(active->layout);
}

Value removeBoardItems(const Value& layout, const BoardContext& ctx, const std::vector<ItemKey>& items) {
  if (items.empty()) return layout;
  auto active = openActivePage(layout, ctx);
  if (!active) return layout;
  for (const auto& item : items) removeItem(active->page(), item);
  return std::move(active->layout);
}

Value setBoardItemsColor(const Value& layout, const BoardContext& ctx, const std::vector<ItemKey>& items,
                         const Value& color) {
  if (!color.is_null() && !color.is_string()) return layout;
  auto active = openActivePage(layout, ctx);
  if (!active) return layout;
  Value& page = active->page();
  bool changed = false;
  for (const auto& item : items) {
    Value* target = item.kind == "module" ? findMember(page["icons"], item.id)
                    : item.kind == "box"  ? findMember(page["boxes"], item.id)
                                          : nullptr;
    if (target == nullptr) continue;
    (*target)["bg"] = color;
    changed = true;
  }
  return changed ? std::move(active->layout) : layout;
}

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

Value renameBoardBox(const Value& layout, const std::string& id, std::string_view label) {
  const Value& pages = member(layout, "pages");
  if (!pages.is_array() || pages.empty()) return layout;
  std::size_t index = std::min<std::size_t>(clampToInt(member(layout, "activePage")), pages.size() - 1);
  const Value* box = findMember(member(pages[index], "boxes"), id);
  if (box == nullptr) return layout;
  std::string trimmed = rules::trimText(label);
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
  out["activePage"] = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
  return out;
}

Value addBoardPage(const Value& layout) {
  const Value& pages = member(layout, "pages");
  if (!pages.is_array() || pages.size() >= static_cast<std::size_t>(MAX_BOARD_PAGES)) return layout;
  Value out = layout;
  const int index = static_cast<int>(pages.size());
  out["pages"].push_back(defaultBoardPage(index));
  out["activePage"] = index;
  return out;
}

Value deleteBoardPage(const Value& layout, int index) {
  const Value& pages = member(layout, "pages");
  if (!pages.is_array() || pages.size() <= 1 || index < 0 || index >= static_cast<int>(pages.size())) return layout;
  Value out = layout;
  out["pages"].erase(static_cast<std::size_t>(index));
  int active = clampToInt(member(layout, "activePage"));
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
    out["toolboxPosition"] = Value{{"x", member(position, "x")}, {"y", member(position, "y")}};
  }
  return out;
}

Value resetBoardPage(const Value& layout, int index) {
  const Value& pages = member(layout, "pages");
  if (!pages.is_array() || index < 0 || index >= static_cast<int>(pages.size())) return layout;
  Value out = layout;
  out["pages"][static_cast<std::size_t>(index)] = defaultBoardPage(index);
  return out;
}

bool isDrawableBoardColor(const Value& color) {
  static const std::set<std::string, std::less<>> themeColors = {"primary", "secondary", "accent", "info",
                                                                 "success", "warning",   "error",  "neutral"};
  if (!color.is_string()) return false;
  const std::string& text = color.get_ref<const std::string&>();
  if (themeColors.count(text) != 0) return true;
  if (text.size() != 7 || text[0] != '#') return false;
  return std::all_of(text.begin() + 1, text.end(), isHex);
}

}  // namespace vorlane::board
