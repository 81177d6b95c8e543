// The run loop of the plain-loop benchmarks that run both natively and in WebAssembly under
// Node: their two clocks (wall time, and the process's CPU time, which is the figure that
// tells on a busy machine), one call timed on both, the best of several calls, and the mean
// time of a call over many.
#pragma once

#include <chrono>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace vorlane::bench {

inline double cpuMs() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_DOUBLE({
    const u = process.cpuUsage();
    return (u.user + u.system) / 1000;
  });
#else
  return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

inline double wallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Milliseconds of one call on both clocks.
struct Timing {
  double wall = 0;
  double cpu = 0;
};

template <typename Body>
Timing timed(Body&& body) {
  const double wall0 = wallMs(), cpu0 = cpuMs();
  body();
  return {wallMs() - wall0, cpuMs() - cpu0};
}

// The best time of several calls on each clock (the two bests may come from different calls).
struct Best {
  double wall = 1e300;
  double cpu = 1e300;

  void keep(const Timing& t) {
    if (t.wall < wall) wall = t.wall;
    if (t.cpu < cpu) cpu = t.cpu;
  }
};

// The mean wall time of body(i), i from 0 to runs - 1, in microseconds.
template <typename Body>
double microsecondsPerRun(int runs, Body&& body) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) body(i);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::micro>(elapsed).count() / runs;
}

}  // namespace vorlane::bench
