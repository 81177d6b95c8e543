// Comparing, copying and scanning bytes a word at a time at any alignment: the bodies of the
// WebAssembly core's memcmp and memcpy (byte_ops.cpp gives the reason), here so that they can
// be tested natively against the C library's, and the JSON reader's and writer's scan of a
// string's plain characters.
#pragma once

#include <cstddef>
#include <cstdint>

// The compiler must not recognise these loops as the functions they implement: in the
// WebAssembly core they are those functions, and would call themselves.
#if defined(__clang__)
#define VORLANE_NO_BUILTIN __attribute__((no_builtin))
#else
#define VORLANE_NO_BUILTIN
#endif

namespace vorlane::bytes {

namespace detail {
inline std::uint64_t load64(const unsigned char* p) {
  std::uint64_t w;
  __builtin_memcpy(&w, p, sizeof w);
  return w;
}
inline std::uint32_t load32(const unsigned char* p) {
  std::uint32_t w;
  __builtin_memcpy(&w, p, sizeof w);
  return w;
}
inline void store64(unsigned char* p, std::uint64_t w) { __builtin_memcpy(p, &w, sizeof w); }
inline void store32(unsigned char* p, std::uint32_t w) { __builtin_memcpy(p, &w, sizeof w); }
// The first differing byte of two unequal words as loaded (little-endian: the lowest set bit
// of their difference lies in it).
inline unsigned firstDifferent64(std::uint64_t x, std::uint64_t y) {
  return static_cast<unsigned>(__builtin_ctzll(x ^ y)) >> 3;
}
inline unsigned firstDifferent32(std::uint32_t x, std::uint32_t y) {
  return static_cast<unsigned>(__builtin_ctz(x ^ y)) >> 3;
}
}  // namespace detail

// memcmp: the difference of the first differing bytes (as unsigned char), 0 when all n equal.
// Written for little-endian machines (WebAssembly and the native targets).
VORLANE_NO_BUILTIN inline int compare(const void* a, const void* b, std::size_t n) {
  const auto* l = static_cast<const unsigned char*>(a);
  const auto* r = static_cast<const unsigned char*>(b);
  for (; n >= 8; n -= 8, l += 8, r += 8) {
    const std::uint64_t x = detail::load64(l), y = detail::load64(r);
    if (x != y) {
      const unsigned k = detail::firstDifferent64(x, y);
      return l[k] - r[k];
    }
  }
  if (n >= 4) {
    const std::uint32_t x = detail::load32(l), y = detail::load32(r);
    if (x != y) {
      const unsigned k = detail::firstDifferent32(x, y);
      return l[k] - r[k];
    }
    l += 4;
    r += 4;
    n -= 4;
  }
  for (; n != 0; --n, ++l, ++r)
    if (*l != *r) return *l - *r;
  return 0;
}

// memcpy of n bytes between blocks that do not overlap, for n below 512 (larger blocks are
// the caller's to hand elsewhere, though this copies them right too).
VORLANE_NO_BUILTIN inline void copySmall(void* __restrict dest, const void* __restrict src, std::size_t n) {
  auto* d = static_cast<unsigned char*>(dest);
  const auto* s = static_cast<const unsigned char*>(src);
  if (n >= 8) {
    // Whole words, the last one overlapping the one before it.
    unsigned char* const lastD = d + n - 8;
    const unsigned char* const lastS = s + n - 8;
    for (; n > 8; n -= 8, d += 8, s += 8) detail::store64(d, detail::load64(s));
    detail::store64(lastD, detail::load64(lastS));
    return;
  }
  if (n >= 4) {
    detail::store32(d, detail::load32(s));
    detail::store32(d + n - 4, detail::load32(s + n - 4));
    return;
  }
  for (; n != 0; --n) *d++ = *s++;
}

// The length of the run of JSON-plain bytes at the start of [p, end): bytes that a JSON string
// holds as they are, neither a quote, a backslash, a control character (below 0x20) nor part of
// a multi-byte UTF-8 sequence (0x80 and above). Eight bytes are tested at once: in each word,
// a byte is flagged when it is one of those, and the lowest flag is the first such byte (the
// borrows of the subtractions only ever flag bytes above a flagged one).
inline std::size_t plainRun(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  const char* const start = p;
  const auto zeroByte = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighs; };
  while (end - p >= 8) {
    const std::uint64_t w = detail::load64(reinterpret_cast<const unsigned char*>(p));
    const std::uint64_t flags = ((w - kOnes * 0x20) & ~w & kHighs) | zeroByte(w ^ (kOnes * '"')) |
                                zeroByte(w ^ (kOnes * '\\')) | (w & kHighs);
    if (flags != 0) return static_cast<std::size_t>(p - start) + detail::firstDifferent64(flags, 0);
    p += 8;
  }
  for (; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
  }
  return static_cast<std::size_t>(p - start);
}

}  // namespace vorlane::bytes
