/*
 * Turns the bytes of a PNG into the text of the one QR symbol it shows. The image is first
 * unpacked into grey bytes: its chunks are walked, the compressed data is joined and inflated, and
 * the row filters are undone. Those bytes then go to a zbar scanner that has the other symbol
 * types switched off. An image that cannot be decoded, or a scan that does not find exactly one
 * symbol, ends as nullopt. The pixel buffer is lent to zbar, so it has to outlive the scan.
 */
#include "qr_reader.hpp"

#include <zbar.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vorlane::devserver::testing {

namespace {

// Reads a big-endian number; the caller makes sure four bytes are there. The bytes are taken as
// unsigned so that values above 127 are not sign-extended: 00 00 01 2c gives 300.
uint32_t be32(const std::string& s, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Greyscale pixels, one byte each, row after row; empty on anything but 8-bit greyscale.
std::vector<unsigned char> pixels(const std::string& png, uint32_t& width, uint32_t& height) {
  if (png.size() < 8 || png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return {};
  std::string packed;
  bool grey8 = false;
  // A chunk is a length, a type, the data and a checksum, so 12 bytes besides its data. The
  // checksum is stepped over, not compared.
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = be32(png, at);
    if (at + 12 + length > png.size()) return {};
    const std::string type = png.substr(at + 4, 4);
    if (type == "IHDR" && length == 13) {
      width = be32(png, at + 8);
      height = be32(png, at + 12);
      // The header's data starts at offset 8, which puts the bit depth at 16, the colour type at
      // 17 and the interlace method at 20. The code below relies on 8 bits, plain grey and rows in
      // order.
      grey8 = png[at + 16] == 8 && png[at + 17] == 0 && png[at + 20] == 0;
    } else if (type == "IDAT") {
      // The data may be split over several IDAT chunks that form a single zlib stream, so they are
      // joined before inflating.
      packed += png.substr(at + 8, length);
    }
    at += 12 + length;
  }
  // The limit on the sides keeps the buffer below at 4096 x 4097 bytes, about 17 MB, whatever the
  // header claims.
  if (!grey8 || width == 0 || height == 0 || width > 4096 || height > 4096) return {};
  // Each row is preceded by one byte naming its filter: a 21 x 21 image inflates to 21 x 22 = 462
  // bytes and leaves 441 pixels.
  std::vector<unsigned char> raw(static_cast<size_t>(height) * (width + 1));
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())) != Z_OK ||
      size != raw.size()) {
    return {};
  }
  std::vector<unsigned char> out(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    const unsigned char filter = raw[y * (width + 1)];
    const unsigned char* in = &raw[y * (width + 1) + 1];
    unsigned char* row = &out[static_cast<size_t>(y) * width];
    // Filters refer to pixels already restored, so this points into the output and the rows must
    // be done from top to bottom.
    const unsigned char* up = y ? row - width : nullptr;
    for (uint32_t x = 0; x < width; ++x) {
      // The left, upper and upper-left neighbours, taken as 0 outside the image. With one byte per
      // pixel the left one is simply the byte before.
      const int a = x ? row[x - 1] : 0, b = up ? up[x] : 0, c = x && up ? up[x - 1] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: {
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          // The Paeth filter takes the neighbour nearest to a + b - c, preferring a, then b, on a
          // tie. With a = 100, b = 120 and c = 110 the estimate is 110, so c is taken.
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: return {};
      }
      // The sum wraps at 256 as the format requires: 200 + 100 is stored as 44.
      row[x] = static_cast<unsigned char>(in[x] + predicted);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> readQrPng(const std::string& png) {
  uint32_t width = 0, height = 0;
  std::vector<unsigned char> grey = pixels(png, width, height);
  if (grey.empty()) return std::nullopt;
  std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)> scanner(
      zbar::zbar_image_scanner_create(), &zbar::zbar_image_scanner_destroy);
  // ZBAR_NONE addresses every symbol type at once, so this has to come before QR codes are
  // enabled; the other way round would switch them off again.
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
  std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> image(zbar::zbar_image_create(),
                                                                                 &zbar::zbar_image_destroy);
  zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image.get(), width, height);
  // Without a cleanup handler zbar does not free the buffer: grey keeps it, and being declared
  // before the image it is also destroyed after it.
  zbar::zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
  // The scan returns the number of symbols found, or a negative number on an error, so two codes
  // in one image are refused as well.
  if (zbar::zbar_scan_image(scanner.get(), image.get()) != 1) return std::nullopt;
  const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get());
  if (!symbol || zbar::zbar_symbol_get_type(symbol) != zbar::ZBAR_QRCODE) return std::nullopt;
  // The length is passed along so that a zero byte inside the text does not cut it short.
  return std::string(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol));
}

}  // namespace vorlane::devserver::testing
