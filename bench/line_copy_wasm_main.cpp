// The line copy scenario timed in a plain loop, natively and in WebAssembly under Node
// (bench/wasm_bench.sh line_copy): wall and CPU time of 300 invoice lines created one by one
// and of a 300-row delivery-note import, each on a fresh document, and the final totals.
#include <cstdio>
#include <memory>

#include "line_copy_scenario.hpp"
#include "loop_clock.hpp"

namespace {

using vorlane::bench::LineCopyScenario;
using vorlane::bench::timed;

template <typename Copy, typename Totals>
int run(const char* name, Copy copy, Totals totals) {
  constexpr int kRuns = 3;
  for (int r = 0; r < kRuns; ++r) {
    auto scenario = std::make_unique<LineCopyScenario>();
    bool copied = false;
    const auto t = timed([&] { copied = copy(*scenario); });
    if (!copied) {
      std::printf("%s: copy failed\n", name);
      return 1;
    }
    std::printf("%s, run %d: %.1f ms wall, %.1f ms CPU; totals %s\n", name, r + 1, t.wall, t.cpu,
                totals(*scenario).c_str());
  }
  return 0;
}

}  // namespace

int main() {
  if (run("300 invoice lines created one by one", [](LineCopyScenario& s) { return s.copyInvoiceLines(); },
          [](LineCopyScenario& s) { return s.invoiceTotals(); }))
    return 1;
  return run("300 delivery-note rows imported", [](LineCopyScenario& s) { return s.importDeliveryNoteLines(); },
             [](LineCopyScenario& s) { return s.deliveryNoteTotals(); });
}
