// The device edit scenario timed in a plain loop, for the WebAssembly build (Google
// Benchmark is not built for it); bench/wasm_bench.sh contracts builds and runs it under
// Node. Also builds natively, for a same-loop comparison. Prints the median wall time of
// one edit and the process's CPU time per edit: in WebAssembly that CPU time holds the
// engine's compiler threads too, which compile the edit's functions while the 40 edits run
// (Node 20, one processor: 1.84 ms an edit as the page runs the module, 0.50 with the baseline
// compiler alone, 0.19 compiled whole before it runs), so the figure says so.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "loop_clock.hpp"
#include "contracts_scenario.hpp"

namespace {

using vorlane::bench::cpuMs;
using vorlane::bench::wallMs;

template <typename Edit>
int run(const char* name, Edit edit) {
  constexpr int kEdits = 40;
  auto scenario = std::make_unique<vorlane::bench::ContractsScenario>();
  std::vector<double> walls;
  const double cpu0 = cpuMs();
  for (int i = 0; i < kEdits; ++i) {
    const double w0 = wallMs();
    if (!edit(*scenario)) {
      std::printf("%s: edit refused\n", name);
      return 1;
    }
    walls.push_back(wallMs() - w0);
  }
  const double cpu = (cpuMs() - cpu0) / kEdits;
  const double first = walls.front();
  std::sort(walls.begin(), walls.begin() + kEdits);
  std::printf("%s (50 contracts, 2000 devices): first %.2f ms, median %.2f ms, slowest %.2f ms wall; %.2f ms of process CPU per edit, compiler threads included\n",
              name, first, walls[walls.size() / 2], walls.back(), cpu);
  return 0;
}

}  // namespace

int main() {
  using vorlane::bench::ContractsScenario;
  if (run("device price edit", [](ContractsScenario& s) { return s.editPrice(); })) return 1;
  if (run("device moved to another contract", [](ContractsScenario& s) { return s.moveDevice(); })) return 1;
  return 0;
}
