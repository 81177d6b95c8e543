// The real clock and entropy source, and the seeded one for tests.
#include "vorlane/model/providers.hpp"

#include <chrono>
#include <cmath>
#include <ctime>
#include <random>

namespace vorlane {
namespace {

class SystemClock final : public Clock {
 public:
  double nowUtcMs() const override {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  }
  int utcOffsetMinutesAt(double utcMs) const override {
    // Floor, not truncation, keeps times before 1970 in their own second: -500 ms gives -1, where
    // a plain cast would give 0.
    const std::time_t seconds = static_cast<std::time_t>(std::floor(utcMs / 1000.0));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    // tm_gmtoff counts seconds east of UTC, so 3600 becomes 60 and zones west of it come out
    // negative.
    return static_cast<int>(local.tm_gmtoff / 60);
  }
};

// std::random_device reads the system's entropy (getrandom natively, the Web Crypto API
// under Emscripten).
class SystemRandom final : public RandomSource {
 public:
  double nextUnit() override {
    const std::uint64_t bits = (static_cast<std::uint64_t>(device_()) << 32) | device_();
    // Keeping 53 bits, as many as a double holds exactly, means the result cannot round up to 1:
    // the range is [0, 1).
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
  }
  void fillBytes(std::uint8_t* out, std::size_t count) override {
    std::size_t i = 0;
    while (i < count) {
      std::uint32_t word = device_();
      for (int b = 0; b < 4 && i < count; ++b, ++i) {
        out[i] = static_cast<std::uint8_t>(word & 0xFF);
        word >>= 8;
      }
    }
  }

 private:
  std::random_device device_;
};

}  // namespace

Clock& systemClock() {
  static SystemClock clock;
  return clock;
}

RandomSource& systemRandom() {
  static SystemRandom random;
  return random;
}

std::uint64_t SeededRandom::next64() {
  // Only this addition changes the state, wrapping modulo 2^64; the mixing below shapes the output
  // alone, so equal states give equal sequences.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double SeededRandom::nextUnit() { return static_cast<double>(next64() >> 11) * 0x1.0p-53; }

void SeededRandom::fillBytes(std::uint8_t* out, std::size_t count) {
  std::size_t i = 0;
  while (i < count) {
    std::uint64_t word = next64();
    // Leftover bytes of a word are dropped, so filling 3 and then 5 bytes advances the state
    // twice, while filling 8 at once advances it once.
    for (int b = 0; b < 8 && i < count; ++b, ++i) {
      out[i] = static_cast<std::uint8_t>(word & 0xFF);
      word >>= 8;
    }
  }
}

}  // namespace vorlane
