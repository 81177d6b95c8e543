#include "entities/internal/text.hpp"

#include <cstdint>

#include "vorlane/model/utf8.hpp"

namespace vorlane::entities::internal {
namespace {

// Decodes one code point at `i`, advancing it; malformed bytes read as themselves.
char32_t decode(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]) & 0x3Fu; };
  if (b0 < 0x80) { i += 1; return b0; }
  if ((b0 & 0xE0) == 0xC0 && i + 1 < s.size()) { char32_t c = ((b0 & 0x1Fu) << 6) | cont(1); i += 2; return c; }
  if ((b0 & 0xF0) == 0xE0 && i + 2 < s.size()) {
    char32_t c = ((b0 & 0x0Fu) << 12) | (cont(1) << 6) | cont(2);
    i += 3;
    return c;
  }
  if ((b0 & 0xF8) == 0xF0 && i + 3 < s.size()) {
    char32_t c = ((b0 & 0x07u) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
    i += 4;
    return c;
  }
  i += 1;
  return b0;
}



bool isJsSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

char32_t lower(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return 'i';  // İ: the page gives "i̇"; the dotless form is close enough to search
    if (c == 0x178) return 0xFF;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

}  // namespace

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char b : text) {
    if ((b & 0xC0) != 0x80) ++units;  // each code point's lead byte
    if (b >= 0xF0) ++units;           // outside the BMP: a surrogate pair
  }
  return units;
}

std::string_view jsTrim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!isJsSpace(decode(text, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the lead byte of the last code point.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t probe = start;
    if (!isJsSpace(decode(text, probe))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

// The ASCII head of the text is copied whole and lowered where it lies: appending character by
// character is a call per character into libc++'s string in WebAssembly (std::string's members
// are compiled in its library there, not inlined), for the one or two characters most texts
// have outside ASCII, or none.
std::string jsLowerCase(std::string_view text) {
  std::string out(text);
  std::size_t ascii = 0;
  for (char* at = out.data(); ascii < out.size(); ++ascii) {
    const unsigned char b = static_cast<unsigned char>(at[ascii]);
    if (b >= 0x80) break;
    if (b >= 'A' && b <= 'Z') at[ascii] = static_cast<char>(b + 32);
  }
  if (ascii == out.size()) return out;
  out.resize(ascii);
  for (std::size_t i = ascii; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>((b >= 'A' && b <= 'Z') ? b + 32 : b);
      ++i;
      continue;
    }
    const std::size_t start = i;
    const char32_t c = decode(text, i);
    const char32_t l = lower(c);
    if (l == c) out.append(text.substr(start, i - start));
    else appendUtf8(out, l);
  }
  return out;
}

bool containsLowered(std::string_view text, std::string_view loweredNeedle) {
  const std::size_t n = text.size(), m = loweredNeedle.size();
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return jsLowerCase(text).find(loweredNeedle) != std::string::npos;
  if (m == 0) return true;
  if (m > n) return false;
  auto lowered = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i + m <= n; ++i) {
    std::size_t k = 0;
    while (k < m && lowered(text[i + k]) == loweredNeedle[k]) ++k;
    if (k == m) return true;
  }
  return false;
}

}  // namespace vorlane::entities::internal
