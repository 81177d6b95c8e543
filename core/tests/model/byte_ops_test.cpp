#include "model/byte_ops.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vorlane {
namespace {

int sign(int x) { return (x > 0) - (x < 0); }

// Every length up to a few words past the block size, at every pair of offsets within a word,
// with the single differing byte at each position (and none): the word loop, its four-byte
// step, the byte tail, and the byte found inside a differing word.
TEST(ByteOps, CompareGivesTheCLibrarysOrderAtAnyLengthAndAlignment) {
  const auto pattern = [](std::size_t i) { return static_cast<unsigned char>(i * 37 + 11); };
  for (std::size_t offA = 0; offA < 8; ++offA)
    for (std::size_t offB = 0; offB < 8; ++offB)
      for (std::size_t n = 0; n <= 40; ++n)
        for (std::size_t at = 0; at <= n; ++at)
          for (const int other : {0x00, 0x7F, 0x80, 0xFF}) {
            std::vector<unsigned char> a(offA + n), b(offB + n);
            for (std::size_t i = 0; i < n; ++i) a[offA + i] = b[offB + i] = pattern(i);
            if (at < n) b[offB + at] = static_cast<unsigned char>(other);
            const int expected = std::memcmp(a.data() + offA, b.data() + offB, n);
            const int got = bytes::compare(a.data() + offA, b.data() + offB, n);
            ASSERT_EQ(sign(got), sign(expected)) << "n " << n << " at " << at << " offsets " << offA << "," << offB;
            // The difference of the two bytes, as the C library Emscripten links returns it.
            ASSERT_EQ(got, at < n ? static_cast<int>(a[offA + at]) - static_cast<int>(b[offB + at]) : 0);
          }
}

TEST(ByteOps, CopyWritesExactlyTheBlockAtAnyLengthAndAlignment) {
  std::vector<unsigned char> source(600);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i * 131 + 7);
  for (std::size_t offS = 0; offS < 8; ++offS)
    for (std::size_t offD = 0; offD < 8; ++offD)
      for (std::size_t n = 0; n <= 520; n += (n < 40 ? 1 : 37)) {
        std::vector<unsigned char> dest(n + 32, 0xAB);
        bytes::copySmall(dest.data() + offD, source.data() + offS, n);
        for (std::size_t i = 0; i < dest.size(); ++i) {
          const bool inside = i >= offD && i < offD + n;
          ASSERT_EQ(dest[i], inside ? source[offS + i - offD] : 0xAB) << "n " << n << " byte " << i;
        }
      }
}

// A run of plain bytes (the neighbours of the special ones among them: space, '!', '#', '[',
// ']', DEL) with one byte at each position, at every alignment: the run ends at the first quote,
// backslash, control character or byte of 0x80 and above, and nowhere else.
TEST(ByteOps, PlainRunEndsAtTheFirstByteAJsonStringCannotHoldAsItIs) {
  const unsigned char plain[] = {' ', '!', '#', '[', ']', 0x7F, 'a', '0'};
  const struct {
    unsigned char byte;
    bool ends;
  } cases[] = {{'"', true},  {'\\', true}, {0x00, true}, {0x1F, true}, {0x80, true},  {0xC3, true},
               {0xFF, true}, {' ', false}, {'!', false}, {'#', false}, {0x7F, false}, {']', false}};
  for (std::size_t offset = 0; offset < 8; ++offset)
    for (std::size_t n = 0; n <= 40; ++n)
      for (std::size_t at = 0; at <= n; ++at)
        for (const auto& c : cases) {
          std::vector<char> text(offset + n + 1, 'x');
          for (std::size_t i = 0; i < n; ++i) text[offset + i] = static_cast<char>(plain[i % sizeof plain]);
          if (at < n) text[offset + at] = static_cast<char>(c.byte);
          text[offset + n] = '"';  // past the end: never read
          const char* begin = text.data() + offset;
          ASSERT_EQ(bytes::plainRun(begin, begin + n), at < n && c.ends ? at : n)
              << "n " << n << " at " << at << " byte " << int{c.byte} << " offset " << offset;
        }
}

}  // namespace
}  // namespace vorlane
