/*
 * Builds version 7 UUIDs as 36 lowercase characters: a millisecond timestamp first, then random
 * bits. The shorter overloads only supply the clock and random source.
 */
#include "vorlane/entities/id.hpp"

#include <array>
#include <cmath>
#include <cstdint>

namespace vorlane::entities {

std::string newId(double nowUtcMs, RandomSource& random) {
  // 48 bits of milliseconds; a clock before the epoch or past year 10889 is clamped.
  constexpr double kMaxMs = 281474976710655.0;  // 2^48 - 1
  // NaN and infinities become 0 here, since converting them to an integer is undefined.
  double ms = std::isfinite(nowUtcMs) ? std::floor(nowUtcMs) : 0;
  ms = ms < 0 ? 0 : (ms > kMaxMs ? kMaxMs : ms);
  const auto stamp = static_cast<std::uint64_t>(ms);

  std::array<std::uint8_t, 16> bytes{};
  // Most significant byte first, so ids from different milliseconds sort by time as text.
  for (int i = 0; i < 6; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(stamp >> (40 - 8 * i));
  random.fillBytes(bytes.data() + 6, 10);
  // Keeps the low four random bits: 0xAB becomes 0x7B.
  bytes[6] = static_cast<std::uint8_t>(0x70 | (bytes[6] & 0x0F));  // version 7
  bytes[8] = static_cast<std::uint8_t>(0x80 | (bytes[8] & 0x3F));  // variant 10

  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

std::string newId(const Clock& clock, RandomSource& random) { return newId(clock.nowUtcMs(), random); }

std::string newId() { return newId(systemClock(), systemRandom()); }

}  // namespace vorlane::entities
