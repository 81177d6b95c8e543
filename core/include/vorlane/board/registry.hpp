// The modules a user opens from the home board, their categories and colours, and the
// indicator tiles that can be placed beside them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::board {

// The list configurations' keys (each is also the list's endpoint), in the order every
// consumer walks them: the board's registry, the tab resolution and the list page.
const std::vector<std::string>& entityListKeys();

struct ModuleEntry {
  std::string tabId;
  std::string titleKey;
  std::string category;
  int order = 0;
};

// The thirteen pages that are no entity list.
const std::vector<ModuleEntry>& fixedPageModules();
// One module per list key (tab id = key + "s"), then the fixed pages, stably sorted by order.
const std::vector<ModuleEntry>& moduleRegistry();
const ModuleEntry* findModule(std::string_view tabId);

struct CategorySection {
  std::string category;
  std::string titleKey;
};
// The seven sections; their order is the order of automatic placement.
const std::vector<CategorySection>& categorySections();
// The section index of a category, 99 when unknown.
int categoryIndex(std::string_view category);
std::optional<std::string> moduleCategoryByListKey(std::string_view listKey);

struct ModuleColorClasses {
  std::string chip;  // "bg-<hue>-<shade>/10 text-<hue>-<shade>"
  std::string text;  // "text-<hue>-<shade>"
};
// A module's own colour, else its category's accent; nothing for an unknown tab id.
std::optional<ModuleColorClasses> moduleColorClasses(std::string_view tabId);
// The text class of a module tab, or of the module of a sheet tab ("<endpoint>-<id>").
std::optional<std::string> moduleTextColor(std::string_view tabId);

enum class TileSize { Kpi, Viz };
struct TileDescriptor {
  std::string id;
  TileSize size;
};
struct TileSpan {
  int cols;
  int rows;
};
const std::vector<TileDescriptor>& dashboardTiles();
const TileDescriptor* findTile(std::string_view id);
TileSpan tileSpan(TileSize size);
std::string_view tileSizeName(TileSize size);

}  // namespace vorlane::board
