// Time-based codes against the published SHA-1 vectors, Base32 against its published vectors,
// and the QR code image's PNG frame.
#include <gtest/gtest.h>
#include <zlib.h>

#include "auth/otp.hpp"
#include "auth/qr_png.hpp"

namespace vorlane::devserver {
namespace {

// Checks code generation, Base32 and the QR image through three independent tests that share no
// state. The first two compare fixed input and output pairs; the third walks one PNG chunk by
// chunk, so its ASSERTs must precede the reads whose offsets depend on them.
TEST(Otp, CodesMatchThePublishedSha1Vectors) {
  const std::string key = "12345678901234567890";
  // Unix time and the last six digits of the published eight-digit code.
  struct Case {
    int64_t time;
    const char* code;
  } cases[] = {{59, "287082"},         {1111111109, "081804"}, {1111111111, "050471"},
               {1234567890, "005924"}, {2000000000, "279037"}, {20000000000, "353130"}};
  // Time 59 falls in step 1. Comparing text keeps leading zeros, as in "081804".
  for (const auto& c : cases) EXPECT_EQ(totpCode(key, totpStep(c.time)), c.code) << c.time;
  EXPECT_EQ(totpStep(29), 0);
  EXPECT_EQ(totpStep(30), 1);
}

TEST(Otp, Base32FollowsThePublishedVectorsAndReadsTypedKeys) {
  struct Case {
    const char* bytes;
    const char* text;
  } cases[] = {{"", ""}, {"f", "MY"}, {"fo", "MZXQ"}, {"foo", "MZXW6"}, {"foob", "MZXW6YQ"}, {"fooba", "MZXW6YTB"}, {"foobar", "MZXW6YTBOI"}};
  for (const auto& c : cases) {
    EXPECT_EQ(base32Encode(c.bytes), c.text);
    EXPECT_EQ(base32Decode(c.text), std::string(c.bytes));
  }
  // Lower case, spaces and trailing padding are accepted, though the encoder emits no padding.
  EXPECT_EQ(base32Decode("mzxw 6ytb oi======"), std::string("foobar"));
  // "1" is outside the Base32 alphabet, so the whole key is refused rather than cut to "foo".
  EXPECT_EQ(base32Decode("MZXW1"), std::nullopt);
}

TEST(QrPng, WritesAGreyscalePngWhoseImageDataInflatesToItsRows) {
  auto png = qrCodePng("otpauth://totp/Vorlane:a@b.fr?secret=ABCD", 2, 4);
  ASSERT_TRUE(png);
  ASSERT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // PNG integers are big-endian; unsigned bytes prevent sign extension.
  auto be32 = [&](size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(png->data() + at);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
  };
  ASSERT_EQ(png->substr(12, 4), "IHDR");
  const uint32_t width = be32(16), height = be32(20);
  EXPECT_EQ(width, height);
  EXPECT_EQ(width % 2, 0u);
  EXPECT_EQ((*png)[24], 8);  // bit depth
  EXPECT_EQ((*png)[25], 0);  // greyscale
  // Signature 8, IHDR's length, type and CRC 12, its data 13: IDAT starts at 33.
  const size_t idat = 8 + 12 + 13;
  ASSERT_EQ(png->substr(idat + 4, 4), "IDAT");
  const uint32_t length = be32(idat);
  // A filter byte precedes each row's pixels, hence width + 1.
  std::string rows(static_cast<size_t>(height) * (width + 1), '\0');
  uLongf size = static_cast<uLongf>(rows.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(png->data() + idat + 8), length), Z_OK);
  EXPECT_EQ(size, rows.size());
  // The quiet zone is white; the first finder pattern starts dark right after it.
  EXPECT_EQ(static_cast<unsigned char>(rows[1]), 0xff);
  // Row 8, pixel 8, past the filter byte: a margin of 4 modules at 2 pixels each.
  EXPECT_EQ(static_cast<unsigned char>(rows[8 * (width + 1) + 1 + 8]), 0x00);
  EXPECT_EQ(png->substr(png->size() - 8, 4), "IEND");
  const uint32_t crc = be32(idat + 8 + length);
  // The CRC covers the chunk's type and data, not its length field.
  EXPECT_EQ(crc, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png->data() + idat + 4), length + 4)));
}

}  // namespace
}  // namespace vorlane::devserver
