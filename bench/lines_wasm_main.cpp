// A quotation of 500 lines timed in a plain loop, natively and in WebAssembly under Node
// (bench/wasm_bench.sh lines): the displayed numbers after one change (computed once, then
// read by 500 badges from the cache), a drag of a line across the 500 rows (the target under
// the pointer resolved at every row, as on each pointer move), and the move itself.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "loop_clock.hpp"
#include "vorlane/lines/numbering.hpp"
#include "vorlane/lines/policy.hpp"
#include "vorlane/lines/tree.hpp"
#include "vorlane/store/runtime.hpp"

namespace {

using namespace vorlane;
using bench::timed;
using bench::wallMs;

// 100 top-level lines, each with three children, the first of which has one child of its own.
std::vector<Record> quotationLines() {
  std::vector<Record> lines;
  const char* types[] = {"O", "M", "P", "D"};
  // One run of 100 keys serves every level: roots take keys[r], children keys[0] to keys[2],
  // grandchildren keys[0]. Keys therefore repeat across parents but differ among the children of
  // one parent.
  const auto keys = *calc::positionsBetween(std::nullopt, std::nullopt, 100);
  // Each root adds five records: itself, three children and one grandchild. For r = 3 these are
  // r3, r3c0, r3c0g, r3c1 and r3c2, so 100 roots give the 500 lines.
  for (int r = 0; r < 100; ++r) {
    const std::string root = "r" + std::to_string(r);
    lines.push_back(Value{{"Id", root}, {"QuotationId", "q1"}, {"ParentId", nullptr}, {"Position", keys[r]}, {"Level", 0}, {"Type", types[r % 4]}, {"Label", "Ligne " + root}});
    for (int c = 0; c < 3; ++c) {
      const std::string child = root + "c" + std::to_string(c);
      lines.push_back(Value{{"Id", child}, {"QuotationId", "q1"}, {"ParentId", root}, {"Position", keys[c]}, {"Level", 1}, {"Type", "M"}, {"Label", child}});
      if (c == 0)
        lines.push_back(Value{{"Id", child + "g"}, {"QuotationId", "q1"}, {"ParentId", child}, {"Position", keys[0]}, {"Level", 2}, {"Type", "M"}, {"Label", child}});
    }
  }
  return lines;
}

}  // namespace

int main() {
  store::CoreRuntime core;
  core.clock.set(1700000000000.0);
  store::EntityStore& store = *core.stores().getStoreByName("quotationLine");
  if (!store.loadRecords(quotationLines()).ok()) {
    std::printf("loading failed\n");
    return 1;
  }
  const Value scope{{"QuotationId", "q1"}};
  lines::LineNumberCache cache;
  std::printf("%zu lines\n", store.data().itemsCache.size());

  for (int run = 1; run <= 3; ++run) {
    // The label differs on each run ("edit 1", then "edit 2"), so every run starts from a real
    // change to the store rather than from numbers left by the previous run.
    if (!store.updateItemLocally("r5", Value{{"Label", "edit " + std::to_string(run)}}).ok()) return 1;
    // The counter is cumulative, so it is read before the first request. The difference is taken
    // after the badge loop, so a recomputation caused by a badge read would show in the printed
    // count too.
    const std::uint64_t before = cache.computations();
    const auto first = timed([&] { (void)cache.numbers(store, scope); });
    std::size_t shown = 0;
    const auto badges = timed([&] {
      for (const auto& entry : store.data().itemsCache)
        if (cache.numberOf(store, scope, entry.id)) ++shown;
    });
    std::printf("numbering, run %d: computed %llu time(s) for the change, %.2f ms wall / %.2f ms CPU; %zu badges read "
                "from the cache in %.2f ms wall / %.2f ms CPU\n",
                run, static_cast<unsigned long long>(cache.computations() - before), first.wall, first.cpu, shown,
                badges.wall, badges.cpu);
  }

  // Holds plain pointers to records owned by the store, without keeping them alive. They are
  // collected after the last label edit, and nothing below writes to the store, so they stay valid
  // for the drag and the move.
  calc::LineRefs refs;
  for (const auto& entry : store.data().itemsCache) refs.push_back(entry.record.get());
  // The predicate answers true for every id it is asked about, so no line is treated as collapsed.
  const auto rows = lines::visibleLineRows(refs, [](std::string_view) { return true; });
  const lines::HierarchyPolicy policy = lines::lineTreePolicy();
  const lines::DragSource drag{"row", "r3", Value()};
  for (int run = 1; run <= 3; ++run) {
    double worst = 0;
    int forbidden = 0;
    const auto across = timed([&] {
      // Each row stands for one pointer move. The fourth argument of resolveRowDrop cycles through
      // 100, 180, 260 and 340 (row 5 gets 180), so neighbouring rows are not resolved with the
      // same value.
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const double t = wallMs();
        auto id = lines::lineIdOf(member(*rows[i].item, "Id"));
        auto drop = lines::resolveRowDrop(refs, rows, *id, 100 + static_cast<double>(i % 4) * 80, 0, drag, policy);
        // An empty result is not counted; only a target that was resolved and marked forbidden is.
        if (drop && drop->isForbidden) ++forbidden;
        // Covers the id lookup as well as the resolution. The slowest row is kept apart because
        // the average over all rows would hide it.
        worst = std::max(worst, wallMs() - t);
      }
    });
    const double wall = across.wall, cpu = across.cpu;
    std::printf("drag across %zu rows, run %d: %.1f ms wall / %.1f ms CPU, %.3f ms a pointer move on average, %.3f ms "
                "at worst; %d forbidden targets\n",
                rows.size(), run, wall, cpu, wall / static_cast<double>(rows.size()), worst, forbidden);
  }

  const double wall0 = wallMs();
  // Works from the refs alone, with no store passed in, so the time is that of working out the
  // move. The count printed is the size of the returned updates, or 0 when there is no outcome.
  // The moved subtree is r3 with its four descendants.
  auto outcome = lines::applyDrop(refs, "r3", std::string("r90"), 1);
  std::printf("move of a line with its subtree: %.3f ms, %zu record(s) written\n", wallMs() - wall0,
              outcome ? outcome->updates.size() : 0);
  return 0;
}
