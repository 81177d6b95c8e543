// The bulk unavailability scenario timed in a plain loop, for the WebAssembly build (Google
// Benchmark is not built for it); bench/wasm_bench.sh unavailability builds and runs it
// under Node. Also builds natively, for a same-loop comparison. Prints the wall time and the
// process's CPU time: on a busy machine the second is the one that tells.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "loop_clock.hpp"
#include "unavailability_scenario.hpp"

namespace {

using vorlane::bench::cpuMs;
using vorlane::bench::wallMs;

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
    double bestWall = 1e300, bestCpu = 1e300;
    for (int i = 0; i < kRuns; ++i) {
      auto scenario = std::make_unique<UnavailabilityScenario>();
      const double wall0 = wallMs(), cpu0 = cpuMs();
      const int created = scenario->createBulk(params);
      const double wall = wallMs() - wall0, cpu = cpuMs() - cpu0;
      if (created != technicians * kDays) {
        std::printf("created %d records instead of %d\n", created, technicians * kDays);
        return 1;
      }
      if (wall < bestWall) bestWall = wall;
      if (cpu < bestCpu) bestCpu = cpu;
    }
    std::printf("bulk %d technicians x %d days = %d records, %s: best %.0f ms wall, %.0f ms CPU\n", technicians,
                kDays, technicians * kDays, withHour ? "three passes (hour given)" : "two passes", bestWall,
                bestCpu);
  }
  return 0;
}
