// The store benchmark's scenario timed in a plain loop, for the WebAssembly build (Google
// Benchmark is not built for it); bench/wasm_bench.sh store builds and runs it under Node.
// Also builds natively, for a same-loop comparison.
#include <cstdio>

#include "loop_clock.hpp"
#include "store_scenario.hpp"

using vorlane::bench::microsecondsPerRun;

int main() {
  {
    vorlane::bench::StoreScenario scenario;
    scenario.loadClients(12000);
    microsecondsPerRun(100, [&](int i) { scenario.editClient((i * 7919) % 12000, i); });  // warm-up
    const auto copies = scenario.store("client").snapshotCopies();
    const double us = microsecondsPerRun(2000, [&](int i) { scenario.editClient((i * 7919) % 12000, 1000 + i); });
    std::printf("edit one record of 12000: %.1f us (cache copies: %llu)\n", us,
                static_cast<unsigned long long>(scenario.store("client").snapshotCopies() - copies));
    // The same edit while a snapshot of the store is held, as a rule's getStore holds one
    // while it writes: the change must copy what the snapshot shares.
    const auto heldCopies = scenario.store("client").snapshotCopies();
    const double held = microsecondsPerRun(500, [&](int i) {
      const auto snapshot = scenario.store("client").snapshot();
      scenario.editClient((i * 7919) % 12000, 5000 + i);
    });
    std::printf("edit one record of 12000 under a held snapshot: %.1f us (cache copies: %llu)\n", held,
                static_cast<unsigned long long>(scenario.store("client").snapshotCopies() - heldCopies));
  }
  {
    vorlane::bench::StoreScenario scenario;
    const std::string page = vorlane::bench::StoreScenario::quotationPage(500);
    double read = 0, apply = 0, changes = 0;
    const int runs = 20;
    for (int i = 0; i < runs + 2; ++i) {
      scenario.clearPageStores();
      vorlane::Value body;
      const double r = microsecondsPerRun(1, [&](int) { body = *vorlane::parseJson(page); });
      const double a = microsecondsPerRun(1, [&](int) { scenario.applyParsedPage(std::move(body), 500); });
      const double c = microsecondsPerRun(1, [&](int) { (void)scenario.core.takeChangesText(); });
      if (i < 2) continue;  // the first two warm up
      read += r;
      apply += a;
      changes += c;
    }
    std::printf("page of 500 with embedded relations (%.1f MB): read %.2f ms, apply %.2f ms, changes as text %.2f ms\n",
                static_cast<double>(page.size()) / 1e6, read / runs / 1000, apply / runs / 1000, changes / runs / 1000);
  }
  return 0;
}
