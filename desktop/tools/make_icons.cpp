// Build-time tool: draws the application icon (the product's "V" mark on a rounded square).
//
//   make_icons <output-dir> <size>...       writes <output-dir>/vorlane-<size>.png
//   make_icons --ico <file> <size>...       writes one Windows icon file holding a 32-bit PNG
//                                           image of each size, in the order given
//   make_icons --rgba <file> <size>         writes the raw pixels: rows from the top, four
//                                           bytes a pixel (red, green, blue, alpha)
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

cairo_surface_t* draw(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / 256.0, size / 256.0);
  // Corner radius, margin and side: the square runs from 8 to 248, and the corner arcs are centred
  // at 56 and 200.
  const double r = 48, m = 8, w = 240;
  cairo_new_sub_path(cr);
  // The arcs go clockwise from the top right corner. Cairo joins the start of an arc to the
  // current point with a straight line, so the sides need no calls of their own, but the order of
  // the corners matters.
  cairo_arc(cr, m + w - r, m + r, r, -M_PI / 2, 0);
  cairo_arc(cr, m + w - r, m + w - r, r, 0, M_PI / 2);
  cairo_arc(cr, m + r, m + w - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, m + r, m + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 256, 256);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0.07, 0.42, 0.75);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0.02, 0.22, 0.47);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this one can be dropped here.
  cairo_pattern_destroy(fill);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 30);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 70, 72);
  cairo_line_to(cr, 128, 188);
  cairo_line_to(cr, 186, 72);
  cairo_stroke(cr);
  cairo_destroy(cr);
  // Pending drawing has to reach the pixel buffer before rgba() reads it directly.
  cairo_surface_flush(surface);
  return surface;
}

// Cairo delivers the encoded image in pieces of its own choosing. The closure pointer carries the
// string that collects them, in order.
std::string png(cairo_surface_t* surface) {
  std::string out;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

// Cairo keeps premultiplied pixels in native-endian 32-bit words (alpha in the high byte).
std::string rgba(cairo_surface_t* surface) {
  // A row may be padded, so rows are found by the stride and not by size * 4.
  const int size = cairo_image_surface_get_width(surface), stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::string out;
  out.reserve(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint32_t p;
      // Copied out byte by byte, so that no alignment of the buffer is assumed.
      std::memcpy(&p, data + y * stride + x * 4, 4);
      const unsigned a = p >> 24;
      // Undoes the premultiplication, rounding to nearest: a stored 64 under alpha 128 gives (64 *
      // 255 + 64) / 128 = 128. Alpha 0 would divide by zero and is written as 0.
      auto channel = [a](unsigned c) { return static_cast<char>(a == 0 ? 0 : (c * 255 + a / 2) / a); };
      out += channel((p >> 16) & 0xff);
      out += channel((p >> 8) & 0xff);
      out += channel(p & 0xff);
      out += static_cast<char>(a);
    }
  }
  return out;
}

// Low byte first whatever the host's byte order, as the icon format wants: 0x1234 is written 34
// 12.
void put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// The icon directory (type 1, one 16-byte entry an image), then the PNG images one after
// the other. A width or height of 256 is written 0.
std::string ico(const std::vector<int>& sizes) {
  // Images are encoded before the directory, whose entries need their lengths and offsets.
  std::vector<std::string> images;
  for (int size : sizes) {
    cairo_surface_t* surface = draw(size);
    images.push_back(png(surface));
    cairo_surface_destroy(surface);
  }
  std::string out;
  put16(out, 0);
  put16(out, 1);
  put16(out, static_cast<unsigned>(sizes.size()));
  // The first image starts right after the directory: with three sizes, at 6 + 16 * 3 = 54.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    out += static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]);
    out += static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]);
    out += '\0';  // no palette
    out += '\0';
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<std::uint32_t>(images[i].size()));
    put32(out, offset);
    // Offsets add up in index order, so the images must be appended below in that same order.
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const std::string& image : images) out += image;
  return out;
}

bool writeFile(const std::string& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes what is still buffered, so a write that fails this late also shows in the test
  // below.
  out.close();
  if (out) return true;
  std::fprintf(stderr, "make_icons: cannot write %s\n", file.c_str());
  return false;
}

}  // namespace

// Exit codes: 0 when done, 1 when a file cannot be written, 2 for wrong usage.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icons <output-dir> <size>... | --ico <file> <size>... | --rgba <file> <size>\n");
    return 2;
  }
  const std::string_view mode = argv[1];
  if (mode == "--ico" || mode == "--rgba") {
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) sizes.push_back(std::stoi(argv[i]));
    if (sizes.empty() || (mode == "--rgba" && sizes.size() != 1)) {
      std::fprintf(stderr, "make_icons: %s takes a file and %s\n", argv[1], mode == "--ico" ? "sizes" : "one size");
      return 2;
    }
    if (mode == "--ico") return writeFile(argv[2], ico(sizes)) ? 0 : 1;
    cairo_surface_t* surface = draw(sizes.front());
    const bool ok = writeFile(argv[2], rgba(surface));
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
  }
  // Stops at the first file that fails; those written before it stay on disk.
  for (int i = 2; i < argc; ++i) {
    cairo_surface_t* surface = draw(std::stoi(argv[i]));
    const std::string file = std::string(argv[1]) + "/vorlane-" + argv[i] + ".png";
    const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
