// Heap blocks the core asks for (operator new) in the store's paths, counted in the same loop
// in each runtime: bench/wasm_bench.sh allocations. The two standard libraries' strings keep
// a different number of characters inline (10 in 32-bit WebAssembly, 15 natively), so the
// same code can allocate more in one runtime than in the other.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "store_scenario.hpp"

namespace {
unsigned long long blocks = 0;
}

void* operator new(std::size_t size) {
  ++blocks;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main() {
  {
    vorlane::bench::StoreScenario scenario;
    scenario.loadClients(12000);
    for (int i = 0; i < 100; ++i) scenario.editClient((i * 7919) % 12000, i);  // as the store bench warms up
    const unsigned long long before = blocks;
    const int edits = 2000;
    for (int i = 0; i < edits; ++i) scenario.editClient((i * 7919) % 12000, 1000 + i);
    std::printf("edit one record of 12000, heap blocks per edit: %.1f blocks\n",
                static_cast<double>(blocks - before) / edits);
  }
  {
    vorlane::bench::StoreScenario scenario;
    const std::string page = vorlane::bench::StoreScenario::quotationPage(500);
    unsigned long long before = blocks;
    vorlane::Value body = *vorlane::parseJson(page);
    const unsigned long long read = blocks - before;
    before = blocks;
    scenario.applyParsedPage(std::move(body), 500);
    const unsigned long long apply = blocks - before;
    before = blocks;
    (void)scenario.core.takeChangesText();
    std::printf("page of 500 with embedded relations, heap blocks: read %llu blocks, apply %llu blocks, changes as text %llu blocks\n",
                read, apply, blocks - before);
  }
  return 0;
}
