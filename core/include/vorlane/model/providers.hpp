// The two things the core asks of the world: the time and random numbers. Everything that
// needs them takes them as parameters, so that tests and golden scripts run on fixed ones.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlane {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970-01-01T00:00:00Z, as the page's Date.now().
  virtual double nowUtcMs() const = 0;
  // Local time minus UTC at that instant, in minutes (Paris: 60 in winter, 120 in summer).
  // This is the negation of the page's Date.prototype.getTimezoneOffset().
  virtual int utcOffsetMinutesAt(double utcMs) const = 0;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform in [0, 1), as the page's Math.random().
  virtual double nextUnit() = 0;
  // Uniform random bytes (identifiers take theirs from here).
  virtual void fillBytes(std::uint8_t* out, std::size_t count) = 0;
};

// The machine's clock and time zone (in the page, the browser's).
Clock& systemClock();
// The platform's entropy source (in the page, crypto.getRandomValues).
RandomSource& systemRandom();

// A clock that stands still at a given instant, in a zone with a fixed offset.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(double utcMs = 0, int utcOffsetMinutes = 0) : ms_(utcMs), offset_(utcOffsetMinutes) {}
  double nowUtcMs() const override { return ms_; }
  int utcOffsetMinutesAt(double) const override { return offset_; }
  void set(double utcMs) { ms_ = utcMs; }
  void setUtcOffsetMinutes(int minutes) { offset_ = minutes; }
  void advance(double ms) { ms_ += ms; }

 private:
  double ms_;
  int offset_;
};

// A reproducible sequence from a seed (splitmix64), for tests.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed = 0) : state_(seed) {}
  double nextUnit() override;
  void fillBytes(std::uint8_t* out, std::size_t count) override;
  std::uint64_t next64();

 private:
  std::uint64_t state_;
};

}  // namespace vorlane
