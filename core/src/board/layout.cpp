// The board's layout: its default pages, the check of a stored layout and its parsing.
#include "vorlane/board/layout.hpp"

#include <algorithm>
#include <cmath>

#include "board/layout_support.hpp"
#include "vorlane/model/json_reader.hpp"

namespace vorlane::board {

// The stored form of a tile's position. Icons use iconValue instead, because they also carry a
// colour.
Value cellValue(int col, int row) { return Value{{"col", col}, {"row", row}}; }
// Pass null as bg for an icon without a colour, so that the member is still written.
Value iconValue(int col, int row, Value bg) { return Value{{"col", col}, {"row", row}, {"bg", std::move(bg)}}; }

// Rejects infinities and NaN as well as other kinds. The toolbox position relies on it, where
// negative and fractional numbers are allowed.
bool isFiniteNumber(const Value& v) { return v.is_number() && std::isfinite(v.get<double>()); }

namespace {

// ---- Default pages.

struct ColumnItem {
  // An item is either a module or a box, never both: m() fills module alone, b() fills box and
  // modules and leaves module empty. The page builders tell the two apart by whether module is
  // empty.
  std::string module;  // empty for a box
  std::string box;
  std::vector<std::string> modules;
};

ColumnItem m(const char* id) { return {id, {}, {}}; }
ColumnItem b(const char* key, std::vector<std::string> modules) { return {{}, key, std::move(modules)}; }

// The position in these lists is the default position on the board: the outer index is the column,
// the inner one the row. So "devices" lands at column 0, row 2, and the box "parc" at column 1,
// row 4. Inserting an entry moves those below it down by one row.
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

// These modules have no place in moduleColumns, so both default pages add them to hiddenIcons by
// hand. A module listed here and there would be both shown and hidden on the module page.
const std::vector<std::string>& defaultHiddenModules() {
  static const std::vector<std::string> hidden = {"siteClients", "theme-builder", "template-customizer",
                                                  "accountingEntrys"};
  return hidden;
}

// Holds a tile's position without its size. The span is looked up by id elsewhere, so a change to
// this table must leave room for wider or taller tiles.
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

// All four members exist from the start with their right kinds, so the builders can push and
// assign without first testing for them.
Value emptyPage() {
  return Value{{"icons", Value::object()}, {"hiddenIcons", Value::array()}, {"tiles", Value::object()},
               {"boxes", Value::object()}};
}

// Builds the page of modules and boxes; its tiles stay empty. The loop indexes become the stored
// column and row.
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
        // The id and the translation key both come from the box key: "parc" gives the id
        // "default-parc" and the label key "navigationBoard.boxes.parc". The label stays empty,
        // and renaming a box later fills it without touching labelKey.
        page["boxes"]["default-" + item.box] =
            Value{{"col", col},       {"row", row},      {"label", ""},
                  {"labelKey", "navigationBoard.boxes." + item.box}, {"modules", std::move(modules)}, {"bg", nullptr}};
      }
    }
  return page;
}

// The counterpart of moduleHomePage: tiles are placed and the modules of the column table are
// hidden, including those that sit in a box there. No box is created on this page.
Value dashboardPage() {
  Value page = emptyPage();
  for (const auto& column : moduleColumns())
    for (const auto& item : column) {
      // No else is needed: a module item has an empty modules list and a box item an empty module,
      // so just one of the two lines adds anything.
      if (!item.module.empty()) page["hiddenIcons"].push_back(item.module);
      for (const auto& id : item.modules) page["hiddenIcons"].push_back(id);
    }
  for (const auto& hidden : defaultHiddenModules()) page["hiddenIcons"].push_back(hidden);
  for (const auto& t : dashboardTileCells()) page["tiles"][t.id] = cellValue(t.col, t.row);
  return page;
}

// ---- Schema.

bool isIndex(const Value& v) {
  // Accepts whole numbers from 0 up, also when written as a decimal: 3.0 passes, 2.5 and -1 do
  // not. The upper bound is 2^53 - 1, up to which a double holds whole numbers exactly, so the
  // later cast to long long loses nothing.
  if (!v.is_number()) return false;
  double d = v.get<double>();
  return std::isfinite(d) && d >= 0 && std::floor(d) == d && d <= 9007199254740991.0;
}

std::optional<long long> indexOf(const Value& v) {
  if (!isIndex(v)) return std::nullopt;
  return static_cast<long long>(v.get<double>());
}

// A member that may be absent (then its default applies); a present member of a wrong kind fails.
const Value* present(const Value& object, const char* name) {
  // Returns a null pointer for both a missing and an undefined member. A JSON null counts as
  // present, so each caller decides whether null is allowed.
  const Value* v = findMember(object, name);
  return (v == nullptr || isUndefined(*v)) ? nullptr : v;
}

// There are two kinds of "nothing" here: an empty optional means the check failed, while a Value
// holding null means no colour. Any text passes; whether it can be drawn is tested by
// isDrawableBoardColor.
std::optional<Value> checkColor(const Value* v) {
  if (v == nullptr || v->is_null()) return Value(nullptr);
  if (!v->is_string()) return std::nullopt;
  return *v;
}

// Builds a new cell instead of returning the raw one, so unknown members are dropped and 3.0 is
// stored as 3. Both coordinates are required. They are not compared with the number of columns,
// which is not known here.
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

// An absent list gives an empty one, but a null or a single non-text entry fails the whole list.
// Duplicates are kept.
std::optional<Value> checkTextList(const Value* v) {
  if (v == nullptr) return Value::array();
  if (!v->is_array()) return std::nullopt;
  for (const auto& e : *v)
    if (!e.is_string()) return std::nullopt;
  return *v;
}

// Position and colour are checked by checkCell, and the box-specific members are added after it.
std::optional<Value> checkBox(const Value& raw) {
  auto cell = checkCell(raw, /*withColor=*/true);
  if (!cell) return std::nullopt;
  Value out{{"col", (*cell)["col"]}, {"row", (*cell)["row"]}};
  const Value* label = present(raw, "label");
  if (label != nullptr && !label->is_string()) return std::nullopt;
  out["label"] = label != nullptr ? *label : Value("");
  const Value* labelKey = present(raw, "labelKey");
  // labelKey may be null, unlike label, where null fails and only absence gives the empty text.
  if (labelKey != nullptr && !labelKey->is_null() && !labelKey->is_string()) return std::nullopt;
  out["labelKey"] = labelKey != nullptr ? *labelKey : Value(nullptr);
  auto modules = checkTextList(present(raw, "modules"));
  if (!modules) return std::nullopt;
  out["modules"] = *modules;
  out["bg"] = (*cell)["bg"];
  return out;
}

// Runs item over the values of an object and keeps the keys. One failing value fails the whole
// record; entries are not dropped singly.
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

// Absent members get empty defaults, so {} is a valid page. A failure in one member fails the
// page, and the optionals are moved from only after all four have been tested.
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

}  // namespace

// The single list of allowed sizes, shared by checkBoardLayout and setBoardIconSize; a new size is
// added here.
const std::vector<std::string>& boardIconSizes() {
  static const std::vector<std::string> sizes = {"small", "normal", "large"};
  return sizes;
}

// Index 1 gives the dashboard and any other index the module page, so a third page starts as
// another module page.
Value defaultBoardPage(int n) { return n == 1 ? dashboardPage() : moduleHomePage(); }

// Built once and returned by reference to a constant; callers that need to change it work on a
// copy.
const Value& defaultBoardLayout() {
  static const Value layout{{"pages", Value::array({defaultBoardPage(0), defaultBoardPage(1)})},
                            {"activePage", 0},
                            {"iconSize", "normal"},
                            {"toolboxPosition", nullptr}};
  return layout;
}

// Returns a rebuilt layout with defaults filled in, or nothing when a present member is of a wrong
// kind. Unknown members do not survive the rebuild.
std::optional<Value> checkBoardLayout(const Value& raw) {
  if (!raw.is_object()) return std::nullopt;
  Value value = raw;
  // A single page stored without a pages list is accepted and wrapped as a list of one. Other
  // top-level members are not carried over, so such a layout gets the default active page, icon
  // size and toolbox position.
  if (hasMember(raw, "icons") && !hasMember(raw, "pages")) {
    auto single = checkPage(raw);
    if (!single) return std::nullopt;
    value = Value{{"pages", Value::array({std::move(*single)})}};
  }
  Value out = Value::object();
  if (const Value* pages = present(value, "pages")) {
    // An empty list is refused, not replaced by the default pages. The result therefore has at
    // least one page, which the bound on activePage below needs.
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
  // An index past the end is lowered to the last page instead of failing: 5 with two pages becomes
  // 1. A negative or fractional index has already failed in indexOf.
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
    // Both coordinates must be there and finite. They may be negative or fractional, as they are
    // not grid cells.
    if (!position->is_object() || !isFiniteNumber(member(*position, "x")) || !isFiniteNumber(member(*position, "y")))
      return std::nullopt;
    out["toolboxPosition"] = Value{{"x", member(*position, "x")}, {"y", member(*position, "y")}};
  }
  return out;
}

// Unreadable JSON and a layout that fails the check both give the full default layout; no part of
// a failing layout is kept.
Value parseBoardLayout(std::string_view text) {
  Value raw;
  if (!internal::readJson(text, raw)) return defaultBoardLayout();
  auto checked = checkBoardLayout(raw);
  return checked ? std::move(*checked) : defaultBoardLayout();
}

}  // namespace vorlane::board
