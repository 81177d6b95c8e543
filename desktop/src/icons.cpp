// Reading the main window's icon file (see icons.hpp).
#include "vorlane/desktop/icons.hpp"

#include <cstdint>

namespace vorlane::desktop {

namespace {

std::uint32_t le(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  // Goes from the last byte down, as the lowest byte comes first in the file: 20 00 (hex) gives
  // 32. Without the cast, a byte from 0x80 up could be sign-extended and spoil the higher bits.
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// PNG numbers put the highest byte first, the reverse of the icon directory's.
std::uint32_t be32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

}  // namespace

// One bad entry refuses the whole file; otherwise the images keep the directory's order.
Result<std::vector<IconImage>> readIconFile(std::string_view bytes) {
  if (bytes.size() < 6 || le(bytes, 0, 2) != 0 || le(bytes, 2, 2) != 1) return invalidArgument("not an icon file");
  const std::size_t count = le(bytes, 4, 2);
  // A 6-byte header, then 16 bytes an entry: two images need at least 38 bytes. The reads of each
  // entry below rely on this check.
  if (count == 0 || bytes.size() < 6 + 16 * count) return invalidArgument("the icon file's directory is cut short");
  std::vector<IconImage> images;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const std::string n = "image " + std::to_string(i + 1);
    IconImage image;
    // A single byte stops at 255, so 0 stands for 256.
    image.width = bytes[entry] ? static_cast<unsigned char>(bytes[entry]) : 256;
    image.height = bytes[entry + 1] ? static_cast<unsigned char>(bytes[entry + 1]) : 256;
    if (le(bytes, entry + 6, 2) != 32) return invalidArgument(n + " is not of 32 bits per pixel");
    const std::size_t size = le(bytes, entry + 8, 4), offset = le(bytes, entry + 12, 4);
    // Subtracting after the first test cannot wrap, whereas offset + size could with a 32-bit
    // size_t.
    if (offset > bytes.size() || size > bytes.size() - offset) return invalidArgument(n + " lies outside the file");
    image.png = bytes.substr(offset, size);
    // The signature, then the header chunk: its length (13), "IHDR", width, height, bit depth
    // and colour type (8 bits a channel, RGBA).
    if (image.png.size() < 33 || image.png.substr(0, 8) != kPngSignature || image.png.substr(12, 4) != "IHDR")
      return invalidArgument(n + " is not a PNG image");
    // Width follows the signature (8), chunk length (4) and type (4), hence 16.
    if (be32(image.png, 16) != static_cast<std::uint32_t>(image.width) || be32(image.png, 20) != static_cast<std::uint32_t>(image.height))
      return invalidArgument(n + " is not of its entry's size");
    if (image.png[24] != 8 || image.png[25] != 6) return invalidArgument(n + " is not an RGBA image of 8 bits a channel");
    images.push_back(image);
  }
  return images;
}

}  // namespace vorlane::desktop
