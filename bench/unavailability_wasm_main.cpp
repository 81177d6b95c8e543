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
  constexpr int kTechnicians = 50, kDays = 365, kRuns = 3;
  for (bool withHour : {false, true}) {
    const vorlane::Value params = UnavailabilityScenario::params(kTechnicians, kDays, withHour);
    double bestWall = 1e300, bestCpu = 1e300;
    for (int i = 0; i < kRuns; ++i) {
      auto scenario = std::make_unique<UnavailabilityScenario>();
      const double wall0 = wallMs(), cpu0 = cpuMs();
      const int created = scenario->createBulk(params);
      const double wall = wallMs() - wall0, cpu = cpuMs() - cpu0;
      if (created != kTechnicians * kDays) {
        std::printf("created %d records instead of %d\n", created, kTechnicians * kDays);
        return 1;
      }
      if (wall < bestWall) bestWall = wall;
      if (cpu < bestCpu) bestCpu = cpu;
    }
    std::printf("bulk %d technicians x %d days = %d records, %s: best %.0f ms wall, %.0f ms CPU\n", kTechnicians,
                kDays, kTechnicians * kDays, withHour ? "three passes (hour given)" : "two passes", bestWall,
                bestCpu);
  }
  return 0;
}
