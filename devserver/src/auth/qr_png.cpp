// QR symbols from libqrencode, written as PNG with zlib: one IHDR, one IDAT, one IEND.
#include "auth/qr_png.hpp"

#include <qrencode.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vorlane::devserver {

namespace {

// Draws a text as a QR symbol and builds the PNG in memory. qrCodePng encodes the text, scales the
// modules to pixel rows, compresses them and wraps the result in chunks. put32 and chunk append to
// the string they are given, so the order of calls is the byte order of the image.
void put32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (i * 8)) & 0xff));
}

void chunk(std::string& png, const char type[4], const std::string& data) {
  put32(png, static_cast<uint32_t>(data.size()));
  std::string typed(type, 4);
  typed += data;
  png += typed;
  // The checksum covers the type and the data but not the length, hence the joined copy.
  put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::optional<std::string> qrCodePng(const std::string& text, int pixelsPerModule, int quietModules) {
  std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
  if (!qr) return std::nullopt;
  // With the defaults, a symbol 21 modules wide becomes 29 with its margins and 174 pixels a side.
  const int modules = qr->width + 2 * quietModules;
  const int side = modules * pixelsPerModule;
  std::string raw;
  raw.reserve(static_cast<size_t>(side) * static_cast<size_t>(side + 1));
  for (int y = 0; y < side; ++y) {
    raw.push_back('\0');  // filter: none
    // In the margins this index is negative or past the width, so the bounds tests below must come
    // before the read of qr->data.
    int my = y / pixelsPerModule - quietModules;
    for (int x = 0; x < side; ++x) {
      int mx = x / pixelsPerModule - quietModules;
      bool dark = my >= 0 && my < qr->width && mx >= 0 && mx < qr->width && (qr->data[my * qr->width + mx] & 1);
      raw.push_back(dark ? '\0' : static_cast<char>(0xff));
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<Bytef> packed(packedSize);
  // packedSize goes in as the buffer's capacity and comes back as the compressed length, which the
  // IDAT chunk uses.
  if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9) != Z_OK) {
    return std::nullopt;
  }
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  put32(header, static_cast<uint32_t>(side));
  put32(header, static_cast<uint32_t>(side));
  // The explicit length keeps the zero bytes, which would otherwise end the literal early.
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit greyscale, deflate, no interlace
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
  chunk(png, "IEND", "");
  return png;
}

}  // namespace vorlane::devserver
