// Placement of a board page holding every module and every tile, timed in a plain loop for
// the WebAssembly build (bench/wasm_bench.sh board) and natively with the same loop. Three
// pages: the modules without stored cells (poured by category), the default module page's
// cells under the dashboard's tiles, and every item stored on cell (0, 0) (each one then
// searches for the nearest free cell: the worst case).
#include <cstdio>
#include <string>

#include "loop_clock.hpp"
#include "vorlane/board/layout.hpp"

namespace {

using vorlane::Value;
using vorlane::bench::Best;
using vorlane::bench::cpuMs;
using vorlane::bench::wallMs;
namespace board = vorlane::board;

Value tilesOnly() {
  Value page = board::defaultBoardPage(1);
  page["hiddenIcons"] = Value::array();
  return page;
}

Value storedBelowTiles() {
  Value page = tilesOnly();
  Value modules = board::defaultBoardPage(0);
  for (auto it = modules["icons"].begin(); it != modules["icons"].end(); ++it) {
    Value cell = it.value();
    cell["row"] = cell["row"].get<int>() + 5;
    page["icons"][it.key()] = cell;
  }
  return page;
}

Value allOnOrigin() {
  Value page = tilesOnly();
  for (auto& cell : page["tiles"]) cell = Value{{"col", 0}, {"row", 0}};
  for (const auto& m : board::moduleRegistry()) page["icons"][m.tabId] = Value{{"col", 0}, {"row", 0}, {"bg", nullptr}};
  return page;
}

}  // namespace

int main() {
  struct Scenario {
    const char* name;
    Value page;
  };
  Scenario scenarios[] = {{"modules poured by category", tilesOnly()},
                          {"stored cells under the tiles", storedBelowTiles()},
                          {"every item stored on (0, 0)", allOnOrigin()}};
  constexpr int kRuns = 200;
  for (auto& s : scenarios) {
    Best best;
    std::size_t placed = 0;
    for (int i = 0; i < kRuns; ++i) {
      // Timed by hand: the placement is made in place and freed after the clocks are read.
      const double wall0 = wallMs(), cpu0 = cpuMs();
      const board::PagePlacement placement = board::placeBoardPage(s.page, 9);
      best.keep({wallMs() - wall0, cpuMs() - cpu0});
      placed = placement.modules.size() + placement.tiles.size();
    }
    if (placed != 85) {
      std::printf("%s: placed %zu items instead of 85\n", s.name, placed);
      return 1;
    }
    std::printf("place 63 modules + 22 tiles at 9 columns, %s: best %.3f ms wall, %.3f ms CPU\n", s.name, best.wall,
                best.cpu);
  }
  return 0;
}
