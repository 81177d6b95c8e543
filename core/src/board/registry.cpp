/*
 * Holds the board's fixed catalogues of modules, category sections and dashboard tiles, and
 * answers lookups on them. The module registry is put together on first use from the entity list
 * keys, each given its category by the key groups, and from the fixed pages; a stable sort on
 * `order` then settles the sequence. Colours come from a module's own hue first and from its
 * category's accent otherwise, so a colour lookup may go through the registry. The tables are
 * function-local statics handed out by const reference, so pointers into them stay valid until the
 * program ends.
 */
#include "vorlane/board/registry.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace vorlane::board {
namespace {

// One category with the list keys that belong to it. Keys are in the singular form of
// entityListKeys(), not tab ids: "client", not "clients".
struct CategoryGroup {
  const char* category;
  std::vector<const char*> keys;
};

// Searched from the top by moduleCategoryByListKey, so a key listed twice would take its first
// group. The categories "informations" and "dev" have no group here: only fixed pages carry them,
// and those name their category themselves.
const std::vector<CategoryGroup>& categoryGroups() {
  static const std::vector<CategoryGroup> groups = {
      {"clients",
       {"client", "siteClient", "site", "device", "deviceType", "deviceCategory", "collectiveContract", "contract",
        "contractType", "residence", "anomaly", "anomalyModel", "installer", "guarantee"}},
      {"interventions",
       {"appointment", "planning", "call", "technician", "interventionType", "timeSlot", "measurementDevice",
        "detector", "wasteReceiver", "measurementType", "geographicalArea", "comment", "typicalEmailContent",
        "technicianUnavailability", "workDay"}},
      {"sales",
       {"constructionSite", "quotation", "deliveryNote", "invoice", "paymentReceipt", "salesperson", "saleType",
        "tariff", "bank", "accountingEntry", "bankDeposit"}},
      {"stock",
       {"article", "bottle", "movement", "purchase", "articleSupplier", "vehicle", "supplierOrder",
        "supplierInvoice"}},
      {"application", {"agency", "company"}},
  };
  return groups;
}

// Hue and shade of each module that has a colour of its own.
const std::map<std::string, std::string, std::less<>>& moduleHues() {
  // Keyed by tab id, so entity lists appear with their added "s" ("anomalys", "agencys"). An id
  // absent here, such as "accountingEntrys", falls back to its category's accent. The transparent
  // comparator std::less<> lets find() take a string_view without building a string.
  static const std::map<std::string, std::string, std::less<>> hues = {
      {"clients", "blue-500"}, {"siteClients", "sky-500"}, {"sites", "cyan-500"}, {"devices", "teal-500"},
      {"deviceTypes", "indigo-600"}, {"deviceCategorys", "violet-400"}, {"contracts", "indigo-500"},
      {"contractTypes", "indigo-400"}, {"collectiveContracts", "blue-400"},
      {"collectiveContractServices", "sky-400"}, {"collectiveContractInterventions", "teal-400"},
      {"collectiveContractArticles", "cyan-400"}, {"residences", "sky-600"}, {"guarantees", "blue-600"},
      {"installers", "cyan-600"}, {"anomalys", "red-400"}, {"anomalyModels", "rose-400"},
      {"planning", "emerald-500"}, {"plannings", "emerald-400"}, {"appointments", "green-500"},
      {"calls", "lime-500"}, {"technicians", "yellow-500"}, {"interventionTypes", "amber-700"},
      {"controlTypes", "green-800"}, {"timeSlots", "lime-700"}, {"geographicalAreas", "green-700"},
      {"measurementDevices", "emerald-600"}, {"detectors", "lime-600"}, {"wasteReceivers", "teal-600"},
      {"measurementTypes", "yellow-700"}, {"comments", "teal-700"}, {"typicalEmailContents", "violet-700"},
      {"technicianUnavailabilitys", "yellow-400"}, {"workDays", "green-600"}, {"constructionSites", "amber-600"},
      {"quotations", "amber-500"}, {"deliveryNotes", "orange-600"}, {"invoices", "orange-500"},
      {"paymentReceipts", "red-500"}, {"salespersons", "rose-500"}, {"saleTypes", "emerald-700"},
      {"tariffs", "red-700"}, {"banks", "yellow-600"}, {"bankDeposits", "amber-800"}, {"articles", "purple-500"},
      {"bottles", "violet-600"}, {"movements", "fuchsia-500"}, {"purchases", "pink-500"},
      {"supplierOrders", "indigo-700"}, {"supplierInvoices", "pink-600"}, {"articleSuppliers", "rose-700"},
      {"vehicles", "orange-700"}, {"agencys", "stone-600"}, {"companys", "slate-700"},
      {"parameters", "slate-500"}, {"tools", "zinc-600"}, {"theme-builder", "fuchsia-700"},
      {"template-customizer", "zinc-400"}, {"patch-notes", "sky-700"}, {"documentation", "blue-700"},
      {"logs", "stone-500"}, {"relation-graph", "purple-700"}, {"ucl-viewer", "gray-600"},
      {"rights-poc", "rose-800"}, {"messaging-poc", "cyan-700"},
  };
  return hues;
}

// The accent of a category: chip class and text class.
std::optional<ModuleColorClasses> categoryAccent(std::string_view category) {
  static const std::map<std::string, ModuleColorClasses, std::less<>> accents = {
      {"clients", {"bg-info/10 text-info", "text-info"}},
      {"interventions", {"bg-success/10 text-success", "text-success"}},
      {"sales", {"bg-warning/10 text-warning", "text-warning"}},
      {"stock", {"bg-accent/10 text-accent", "text-accent"}},
      {"application", {"bg-base-content/10 text-base-content/70", "text-base-content/70"}},
      {"informations", {"bg-secondary/10 text-secondary", "text-secondary"}},
      {"dev", {"bg-error/10 text-error", "text-error"}},
  };
  // A category without an accent, the empty one included, gives nullopt, and the caller then has
  // no colour to apply.
  auto it = accents.find(category);
  if (it == accents.end()) return std::nullopt;
  return it->second;
}

// Runs once, as the initialiser of the static in moduleRegistry(). It must not call
// moduleRegistry() or findModule(), even indirectly, since re-entering a static's initialisation
// is undefined behaviour.
std::vector<ModuleEntry> buildRegistry() {
  std::vector<ModuleEntry> modules;
  for (const auto& key : entityListKeys()) {
    // The plural is a plain "s" whatever the English: "company" gives "companys". moduleHues() and
    // moduleTextColor rely on the same form, so the three must change together.
    std::string tabId = key + "s";
    // A key found in no group gets an empty category, which categoryIndex ranks 99, behind the
    // known sections. Entity lists all have order 0.
    modules.push_back({tabId, "navigation." + tabId, moduleCategoryByListKey(key).value_or(""), 0});
  }
  for (const auto& fixed : fixedPageModules()) modules.push_back(fixed);
  // Stability matters because nearly all orders are 0: ties keep the entity lists in their listed
  // sequence, followed by the fixed pages. Only "planning", with order -1, moves, from behind the
  // entity lists to the front.
  std::stable_sort(modules.begin(), modules.end(),
                   [](const ModuleEntry& a, const ModuleEntry& b) { return a.order < b.order; });
  return modules;
}

}  // namespace

// The sequence here carries through to the registry. A key added here also needs a group in
// categoryGroups() to get a category.
const std::vector<std::string>& entityListKeys() {
  static const std::vector<std::string> keys = {
      "constructionSite", "geographicalArea", "comment", "typicalEmailContent", "technicianUnavailability",
      "tariff", "residence", "anomaly", "installer", "guarantee", "measurementDevice", "measurementType", "bottle",
      "detector", "wasteReceiver", "bank", "accountingEntry", "anomalyModel", "bankDeposit", "workDay", "timeSlot",
      "vehicle", "articleSupplier", "article", "client", "quotation", "appointment", "movement", "planning",
      "siteClient", "site", "collectiveContract", "contract", "contractType", "device", "salesperson", "technician",
      "saleType", "call", "interventionType", "deviceType", "deviceCategory", "invoice", "deliveryNote",
      "paymentReceipt", "purchase", "supplierOrder", "supplierInvoice", "agency", "company"};
  return keys;
}

const std::vector<ModuleEntry>& fixedPageModules() {
  // Tab ids are written out in full and take no added "s". The page "planning" is therefore a
  // different module from "plannings", which comes from the entity key "planning".
  static const std::vector<ModuleEntry> modules = {
      {"planning", "navigation.planning", "interventions", -1},
      {"controlTypes", "navigation.controlTypes", "interventions", 0},
      {"parameters", "navigation.parameters", "application", 0},
      {"tools", "navigation.tools", "application", 0},
      {"theme-builder", "navigation.themeBuilder", "application", 0},
      {"template-customizer", "navigation.templateCustomizer", "application", 0},
      {"patch-notes", "navigation.patchNotes", "informations", 0},
      {"documentation", "navigation.documentation", "informations", 0},
      {"logs", "navigation.logs", "dev", 0},
      {"relation-graph", "navigation.relationGraph", "dev", 0},
      {"ucl-viewer", "navigation.uclViewer", "dev", 0},
      {"rights-poc", "navigation.rightsPoc", "dev", 0},
      {"messaging-poc", "navigation.messagingPoc", "dev", 0},
  };
  return modules;
}

const std::vector<ModuleEntry>& moduleRegistry() {
  static const std::vector<ModuleEntry> modules = buildRegistry();
  return modules;
}

// Exact, case-sensitive match by linear scan; null when no module has the id. The pointer refers
// into the static registry, so the caller must not free it.
const ModuleEntry* findModule(std::string_view tabId) {
  for (const auto& m : moduleRegistry())
    if (m.tabId == tabId) return &m;
  return nullptr;
}

// The position in this list is the rank categoryIndex returns, from 0 for "clients" to 6 for
// "dev". Reordering it changes how placeBoardPage sorts modules that have no stored cell.
const std::vector<CategorySection>& categorySections() {
  static const std::vector<CategorySection> sections = {
      {"clients", "navigationBoard.sections.clients"},
      {"interventions", "navigationBoard.sections.interventions"},
      {"sales", "navigationBoard.sections.sales"},
      {"stock", "navigationBoard.sections.stock"},
      {"application", "navigationBoard.sections.application"},
      {"informations", "navigationBoard.sections.informations"},
      {"dev", "navigationBoard.sections.dev"},
  };
  return sections;
}

int categoryIndex(std::string_view category) {
  const auto& sections = categorySections();
  for (std::size_t i = 0; i < sections.size(); ++i)
    if (sections[i].category == category) return static_cast<int>(i);
  // Larger than any real index, so an unknown category sorts last instead of failing.
  return 99;
}

// Takes the singular list key, not the tab id: "invoice" gives "sales", while "invoices" gives
// nullopt.
std::optional<std::string> moduleCategoryByListKey(std::string_view listKey) {
  for (const auto& group : categoryGroups())
    for (const char* key : group.keys)
      if (listKey == key) return std::string(group.category);
  return std::nullopt;
}

// An own hue wins over the category: "clients" has "blue-500" and gives "bg-blue-500/10
// text-blue-500" with "text-blue-500". "accountingEntrys" has none, so its category "sales" gives
// "text-warning". The hue is looked up without asking the registry, so an id with a hue gets
// colours even when no module bears it.
std::optional<ModuleColorClasses> moduleColorClasses(std::string_view tabId) {
  const auto& hues = moduleHues();
  if (auto it = hues.find(tabId); it != hues.end())
    return ModuleColorClasses{"bg-" + it->second + "/10 text-" + it->second, "text-" + it->second};
  if (const ModuleEntry* module = findModule(tabId)) return categoryAccent(module->category);
  return std::nullopt;
}

std::optional<std::string> moduleTextColor(std::string_view tabId) {
  // Must come before the split at the dash: ids such as "theme-builder" contain a dash themselves
  // and would otherwise be read as sheet tabs.
  if (auto own = moduleColorClasses(tabId)) return own->text;
  // A sheet tab: the endpoint, a dash, the record id.
  auto dash = tabId.find('-');
  // Without a dash, or with nothing in front of it, there is no endpoint to look for.
  if (dash == std::string_view::npos || dash == 0) return std::nullopt;
  // The endpoint is compared without regard to case, as the tab resolution reads sheet ids.
  auto lower = [](std::string_view text) {
    // Works on a copy and changes only ASCII letters, so the result does not depend on the locale.
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  };
  // Cut at the first dash, so a record id may hold dashes of its own. "siteClient-42" gives
  // "siteclient", which matches the key "siteClient", and the colour of "siteClients" is
  // "text-sky-500".
  const std::string endpoint = lower(tabId.substr(0, dash));
  for (const auto& key : entityListKeys())
    if (lower(key) == endpoint) {
      auto classes = moduleColorClasses(key + "s");
      if (classes) return classes->text;
    }
  return std::nullopt;
}

// placeBoardPage places a page's tiles in this sequence, whatever order the page stores them in.
// When two tiles are stored on the same cell, the one listed earlier gets it and the later one
// moves to the nearest free place.
const std::vector<TileDescriptor>& dashboardTiles() {
  using S = TileSize;
  static const std::vector<TileDescriptor> tiles = {
      {"annualRevenue", S::Kpi},         {"callsToProcess", S::Kpi},         {"urgentAppointments", S::Kpi},
      {"revenueLast30Days", S::Viz},     {"unbilledQuotations", S::Kpi},     {"unassignedAppointments", S::Kpi},
      {"quotationsByState", S::Viz},     {"unpaidInvoices", S::Kpi},         {"appointmentsByTechnician", S::Viz},
      {"quotationsToEstimate", S::Kpi},  {"pendingInterventions", S::Kpi},   {"quotationsLast30Days", S::Viz},
      {"expiredContracts", S::Kpi},      {"outOfStockArticles", S::Kpi},     {"appointmentsWithoutDate", S::Kpi},
      {"unavailableTechnicians", S::Viz}, {"quotationsToRelaunch", S::Kpi},  {"invoicesToTransfer", S::Kpi},
      {"contractsToDeactivate", S::Kpi}, {"articlesOnOrder", S::Kpi},        {"reservationsToPrepare", S::Kpi},
      {"reinforcedFollowupClients", S::Kpi},
  };
  return tiles;
}

const TileDescriptor* findTile(std::string_view id) {
  for (const auto& t : dashboardTiles())
    if (t.id == id) return &t;
  return nullptr;
}

// A Viz tile covers a square of four cells, any other size a single one. placeBoardPage counts
// four rows for each tile in its row limit, so a larger span means checking that limit too.
TileSpan tileSpan(TileSize size) { return size == TileSize::Viz ? TileSpan{2, 2} : TileSpan{1, 1}; }

// The views point at string literals, so they stay valid for as long as the caller keeps them.
std::string_view tileSizeName(TileSize size) { return size == TileSize::Viz ? "viz" : "kpi"; }

}  // namespace vorlane::board
