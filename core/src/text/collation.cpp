// The three-level sort key of texts and its plain and natural comparisons.
#include "vorlane/text/collation.hpp"

#include <algorithm>
#include <cstring>

#include "entities/internal/text.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/model/utf8.hpp"

namespace vorlane::text {
namespace {

// ASCII punctuation and symbols sort before digits and letters, in this order (blank first).
constexpr std::string_view PUNCTUATION = " _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";

// The weight of a combining mark among accents: acute before grave before circumflex...
char accentWeight(char32_t mark) {
  static constexpr char32_t ORDER[] = {0x0301, 0x0300, 0x0306, 0x0302, 0x030C, 0x030A, 0x0308,
                                       0x030B, 0x0303, 0x0307, 0x0327, 0x0328, 0x0304};
  for (std::size_t i = 0; i < std::size(ORDER); ++i)
    if (ORDER[i] == mark) return static_cast<char>(3 + i);
  return static_cast<char>(3 + std::size(ORDER));
}

bool isMark(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

// The next code point of a UTF-8 text; a broken byte reads as itself.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()) extra = 0;
  char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  ++i;
  for (int k = 0; k < extra && i < s.size(); ++k, ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}

// Letters the collation reads as two.
std::string_view expansion(char32_t lower) {
  switch (lower) {
    case 0x0153: return "oe";  // œ
    case 0x00E6: return "ae";  // æ
    case 0x00DF: return "ss";  // ß
    default: return {};
  }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int sign(int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; }

// Primary keys with digit runs compared by value: leading zeros aside, a shorter run is
// smaller, runs of one length compare digit by digit.
int comparePrimaryNatural(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && isDigit(a[ei])) ++ei;
      while (ej < b.size() && isDigit(b[ej])) ++ej;
      std::size_t si = i, sj = j;
      while (si + 1 < ei && a[si] == '0') ++si;
      while (sj + 1 < ej && b[sj] == '0') ++sj;
      if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
      if (int c = a.substr(si, ei - si).compare(b.substr(sj, ej - sj))) return sign(c);
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

int compareLater(const TextKey& a, const TextKey& b) {
  if (int c = a.secondary.compare(b.secondary)) return sign(c);
  return sign(a.tertiary.compare(b.tertiary));
}

}  // namespace

namespace {

// Each ASCII punctuation or symbol's primary weight (1 + its place in PUNCTUATION), 0 for
// any other byte: read once per character, where a search of PUNCTUATION was a call of
// memchr per character in WebAssembly.
struct PunctuationWeights {
  unsigned char weight[256] = {};
  constexpr PunctuationWeights() {
    for (std::size_t i = 0; i < PUNCTUATION.size(); ++i)
      weight[static_cast<unsigned char>(PUNCTUATION[i])] = static_cast<unsigned char>(1 + i);
  }
};
constexpr PunctuationWeights kPunctuationWeights;

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An ASCII text's three levels, written through pointers into room for s.size() bytes each:
// the general loop appends character by character, a call per character into libc++'s string
// in WebAssembly (its members are compiled in its library there, not inlined). The same
// weights as there. Returns the primary level's length; the other two are `later` long.
std::size_t writeAsciiKey(std::string_view s, char* primary, char* secondary, char* tertiary, std::size_t& later) {
  std::size_t np = 0, nl = 0;
  for (const char ch : s) {
    if (isDigit(ch)) {
      primary[np++] = ch;  // digits carry neither accent nor case
      continue;
    }
    if (const unsigned char weight = kPunctuationWeights.weight[static_cast<unsigned char>(ch)]) {
      primary[np++] = static_cast<char>(weight);
    } else if (ch >= 'A' && ch <= 'Z') {
      primary[np++] = static_cast<char>(ch - 'A' + 'a');
    } else if (ch < 0x20 || ch == 0x7F) {
      continue;  // control characters are ignored
    } else {
      primary[np++] = ch;
    }
    secondary[nl] = 1;
    tertiary[nl++] = ch >= 'A' && ch <= 'Z' ? 2 : 1;
  }
  later = nl;
  return np;
}

TextKey asciiTextKey(std::string_view s) {
  TextKey key;
  key.primary.resize(s.size());
  key.secondary.resize(s.size());
  key.tertiary.resize(s.size());
  std::size_t nl = 0;
  const std::size_t np = writeAsciiKey(s, key.primary.data(), key.secondary.data(), key.tertiary.data(), nl);
  key.primary.resize(np);
  key.secondary.resize(nl);
  key.tertiary.resize(nl);
  return key;
}

}  // namespace

TextKey textKey(std::string_view text) {
  if (isAscii(text)) return asciiTextKey(text);
  TextKey key;
  const std::string decomposed = rules::toNfd(text);
  const std::string_view s = decomposed;
  key.primary.reserve(s.size());
  key.secondary.reserve(s.size());
  key.tertiary.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = nextCodePoint(s, i);
    if (c < 0x80) {
      const char ch = static_cast<char>(c);
      if (isDigit(ch)) {
        key.primary.push_back(ch);  // digits carry neither accent nor case
        continue;
      }
      if (const unsigned char weight = kPunctuationWeights.weight[static_cast<unsigned char>(ch)]) {
        key.primary.push_back(static_cast<char>(weight));
      } else if (ch >= 'A' && ch <= 'Z') {
        key.primary.push_back(static_cast<char>(ch - 'A' + 'a'));
      } else if (ch < 0x20 || ch == 0x7F) {
        continue;  // control characters are ignored
      } else {
        key.primary.push_back(ch);
      }
      key.secondary.push_back(1);
      key.tertiary.push_back(ch >= 'A' && ch <= 'Z' ? 2 : 1);
      continue;
    }
    if (isMark(c)) {
      key.secondary.push_back(accentWeight(c));
      continue;
    }
    std::string original;
    appendUtf8(original, c);
    const std::string lowered = entities::internal::jsLowerCase(original);
    const bool upper = lowered != original;
    std::size_t at = 0;
    const char32_t lowerCode = lowered.empty() ? c : nextCodePoint(lowered, at);
    if (const auto pair = expansion(lowerCode); !pair.empty()) {
      key.primary.append(pair);
      key.secondary.append(pair.size(), 1);
      key.tertiary.append(pair.size(), upper ? 4 : 3);
      continue;
    }
    key.primary.append(lowered);
    key.secondary.push_back(1);
    key.tertiary.push_back(upper ? 2 : 1);
  }
  return key;
}

int compareTextKeys(const TextKey& a, const TextKey& b) {
  if (int c = a.primary.compare(b.primary)) return sign(c);
  return compareLater(a, b);
}

int compareTextKeysNatural(const TextKey& a, const TextKey& b) {
  if (int c = comparePrimaryNatural(a.primary, b.primary)) return c;
  return compareLater(a, b);
}

std::size_t TextKeys::add(std::string_view text) {
  const auto at = bytes_.size();
  Entry entry{static_cast<std::uint32_t>(at), 0, 0, 0};
  if (isAscii(text)) {
    bytes_.resize(at + 3 * text.size());
    char* base = bytes_.data() + at;
    std::size_t nl = 0;
    // Written at three strides of text.size(), then closed up.
    const std::size_t np = writeAsciiKey(text, base, base + text.size(), base + 2 * text.size(), nl);
    std::memmove(base + np, base + text.size(), nl);
    std::memmove(base + np + nl, base + 2 * text.size(), nl);
    bytes_.resize(at + np + 2 * nl);
    entry.primary = static_cast<std::uint32_t>(np);
    entry.secondary = entry.tertiary = static_cast<std::uint32_t>(nl);
  } else {
    const TextKey key = textKey(text);
    bytes_.append(key.primary).append(key.secondary).append(key.tertiary);
    entry.primary = static_cast<std::uint32_t>(key.primary.size());
    entry.secondary = static_cast<std::uint32_t>(key.secondary.size());
    entry.tertiary = static_cast<std::uint32_t>(key.tertiary.size());
  }
  entries_.push_back(entry);
  return entries_.size() - 1;
}

int TextKeys::compare(std::size_t a, std::size_t b) const {
  const Entry& x = entries_[a];
  const Entry& y = entries_[b];
  const char* bytes = bytes_.data();
  std::string_view px(bytes + x.at, x.primary), py(bytes + y.at, y.primary);
  if (int c = px.compare(py)) return sign(c);
  std::string_view sx(bytes + x.at + x.primary, x.secondary), sy(bytes + y.at + y.primary, y.secondary);
  if (int c = sx.compare(sy)) return sign(c);
  std::string_view tx(bytes + x.at + x.primary + x.secondary, x.tertiary);
  std::string_view ty(bytes + y.at + y.primary + y.secondary, y.tertiary);
  return sign(tx.compare(ty));
}

int compareText(std::string_view a, std::string_view b) { return compareTextKeys(textKey(a), textKey(b)); }

int naturalCompare(std::string_view a, std::string_view b) { return compareTextKeysNatural(textKey(a), textKey(b)); }

}  // namespace vorlane::text
