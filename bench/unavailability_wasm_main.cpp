// The bulk unavailability scenario timed in a plain loop, for the WebAssembly build (Google
// Benchmark is not built for it); bench/wasm_bench.sh unavailability builds and runs it
// under Node. Also builds natively, for a same-loop comparison. Prints the wall time and the
// process's CPU time: on a busy machine the second is the one that tells.
#include <cstdio>
#include <memory>

#include "loop_clock.hpp"
#include "unavailability_scenario.hpp"

namespace {

using vorlane::bench::Best;
using vorlane::bench::timed;

}  // namespace

int main() {
  using vorlane::bench::UnavailabilityScenario;
  constexpr int kDays = 365, kRuns = 3;
  // Half the technicians first, two passes: twice the records should cost at most 2.2 times.
  struct Run {
    int technicians;
    bool withHour;
  };
  for (const Run run : {Run{25, false}, Run{50, false}, Run{50, true}}) {
    const int technicians = run.technicians;
    const bool withHour = run.withHour;
    const vorlane::Value params = UnavailabilityScenario::params(technicians, kDays, withHour);
    Best best;
    for (int i = 0; i < kRuns; ++i) {
      auto scenario = std::make_unique<UnavailabilityScenario>();
      int created = 0;
      best.keep(timed([&] { created = scenario->createBulk(params); }));
      if (created != technicians * kDays) {
        std::printf("created %d records instead of %d\n", created, technicians * kDays);
        return 1;
      }
    }
    std::printf("bulk %d technicians x %d days = %d records, %s: best %.0f ms wall, %.0f ms CPU\n", technicians,
                kDays, technicians * kDays, withHour ? "three passes (hour given)" : "two passes", best.wall,
                best.cpu);
  }
  return 0;
}
