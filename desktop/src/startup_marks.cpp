// Start-up marks of the benchmark's first-paint run.
#include "vorlane/desktop/startup_marks.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vorlane::desktop {

bool startupMarksOn() {
  // The environment is read once, at the first call, and the answer is kept; a later change of the
  // variable has no effect.
  static const bool on = [] {
    const char* smoke = std::getenv("VORLANE_SMOKE_TEST");
    return smoke && std::strcmp(smoke, "first-paint") == 0;
  }();
  return on;
}

void startupMark(std::string_view step) {
  if (!startupMarksOn()) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // Microseconds are divided by 1000 to keep three decimals: 1234567 µs prints as 1234.567.
  const double ms = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) / 1000.0;
  // A string_view need not end in a zero byte, so its length is passed as the precision. The flush
  // matters when stdout is a pipe, where lines would otherwise wait in the buffer.
  std::printf("startup %.*s epoch ms: %.3f\n", static_cast<int>(step.size()), step.data(), ms);
  std::fflush(stdout);
}

}  // namespace vorlane::desktop

namespace vorlane::desktop {

void startupServed(std::string_view path, double ms, std::size_t bytes) {
  if (!startupMarksOn()) return;
  std::printf("startup served ms: %.3f %zu %.*s\n", ms, bytes, static_cast<int>(path.size()), path.data());
  std::fflush(stdout);
}

}  // namespace vorlane::desktop
