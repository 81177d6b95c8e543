// White space, trimming and blank tests as the page has them, the combining-mark filter,
// UTF-16 lengths and the plain text of HTML fragments.
#include "vorlane/model/text.hpp"

#include <array>
#include <cstdint>

namespace vorlane::rules {
namespace {

struct CodePoint {
  char32_t value;     // U+FFFD for a byte that starts no valid sequence
  std::size_t bytes;  // length of the sequence (1 for an invalid byte)
};

// The code point starting at text[i]; invalid bytes are taken one at a time so that they
// are copied through unchanged.
CodePoint decodeAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return {b0, 1};
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    return {0xFFFD, 1};
  }
  if (i + length > text.size()) return {0xFFFD, 1};
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0xFFFD, 1};
  return {cp, length};
}

// JavaScript's WhiteSpace and LineTerminator, what \s and trim() match.
bool isJsSpace(char32_t c) {
  if (c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0xA0) return true;
  if (c < 0x1680) return false;
  return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

// Every run of white space replaced by one blank.
std::string collapseSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inRun = false;
  for (std::size_t i = 0; i < text.size();) {
    const CodePoint cp = decodeAt(text, i);
    if (isJsSpace(cp.value)) {
      if (!inRun) out.push_back(' ');
      inRun = true;
    } else {
      out.append(text.substr(i, cp.bytes));
      inRun = false;
    }
    i += cp.bytes;
  }
  return out;
}

// The five entities a rich-text editor writes for characters of the text, decoded in one
// pass from the left so that a decoded "&" never starts another entity.
std::string decodeBasicEntities(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, char>, 5> kEntities = {
      {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}}};
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool decoded = false;
    if (text[i] == '&') {
      for (const auto& [entity, character] : kEntities) {
        if (text.substr(i, entity.size()) == entity) {
          out.push_back(character);
          i += entity.size();
          decoded = true;
          break;
        }
      }
    }
    if (!decoded) out.push_back(text[i++]);
  }
  return out;
}

}  // namespace

std::string trimText(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const CodePoint cp = decodeAt(text, begin);
    if (!isJsSpace(cp.value)) break;
    begin += cp.bytes;
  }
  std::size_t end = begin;
  for (std::size_t i = begin; i < text.size();) {
    const CodePoint cp = decodeAt(text, i);
    i += cp.bytes;
    if (!isJsSpace(cp.value)) end = i;
  }
  return std::string(text.substr(begin, end - begin));
}

std::string trimmedTextOf(const Value& v) {
  auto text = textOf(v);
  return text ? trimText(*text) : std::string();
}

bool isEmptyText(const Value& v) {
  auto text = textOf(v);
  return !text || text->empty();
}

bool isBlankText(const Value& v) {
  if (isMissing(v)) return true;
  auto text = textOf(v);
  return text && trimText(*text).empty();
}

std::string utf16Prefix(std::string_view text, std::size_t units) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const CodePoint cp = decodeAt(text, i);
    const std::size_t width = cp.value >= 0x10000 ? 2 : 1;
    if (used + width > units) break;
    used += width;
    i += cp.bytes;
  }
  return std::string(text.substr(0, i));
}

std::string removeCombiningMarks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const CodePoint cp = decodeAt(text, i);
    const bool mark = cp.bytes > 1 && cp.value >= 0x0300 && cp.value <= 0x036F;
    if (!mark) out.append(text.substr(i, cp.bytes));
    i += cp.bytes;
  }
  return out;
}

std::string stripHtml(std::string_view html) {
  if (html.empty()) return {};
  std::string spaced;
  spaced.reserve(html.size());
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      const std::size_t close = html.find('>', i + 1);
      if (close != std::string_view::npos) {
        spaced.push_back(' ');
        i = close + 1;
        continue;
      }
    } else if (html.substr(i, 6) == "&nbsp;") {
      spaced.push_back(' ');
      i += 6;
      continue;
    }
    spaced.push_back(html[i++]);
  }
  return decodeBasicEntities(trimText(collapseSpaces(spaced)));
}

}  // namespace vorlane::rules
