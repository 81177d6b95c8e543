// Unicode canonical decomposition and upper case. Natively ICU does both; in WebAssembly the
// page's own JavaScript engine does (String.prototype.normalize and toUpperCase) through one
// imported function, so the module carries no Unicode tables and computes what the page
// itself would.
#include <vector>

#include "vorlane/model/text.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#endif

namespace vorlane::rules {
namespace {

enum class Transform { Nfd = 0, Upper = 1 };

#ifdef __EMSCRIPTEN__

// Writes the transformed text as UTF-8 into out when it fits (with its terminating NUL) and
// answers its length in bytes, so that the caller can retry with room enough.
EM_JS(int, vorlane_transform_text, (int kind, const char* text, char* out, int capacity), {
  var source = UTF8ToString(text);
  // No strict equality here: the C preprocessor and clang-format both mangle "===".
  var result = kind ? source.toUpperCase() : source.normalize('NFD');
  var length = lengthBytesUTF8(result);
  if (length < capacity) stringToUTF8(result, out, capacity);
  return length;
});

// One NUL-free segment (the JavaScript side reads NUL-terminated texts).
std::string transformSegment(Transform kind, const std::string& segment) {
  std::vector<char> out(segment.size() * 3 + 16);
  for (;;) {
    const int length = vorlane_transform_text(static_cast<int>(kind), segment.c_str(), out.data(),
                                              static_cast<int>(out.size()));
    if (length < 0) return segment;
    if (static_cast<std::size_t>(length) < out.size()) return std::string(out.data(), static_cast<std::size_t>(length));
    out.resize(static_cast<std::size_t>(length) + 1);
  }
}

#else

std::string transformSegment(Transform kind, const std::string& segment) {
  const icu::UnicodeString source = icu::UnicodeString::fromUTF8(
      icu::StringPiece(segment.data(), static_cast<int32_t>(segment.size())));
  icu::UnicodeString result;
  if (kind == Transform::Nfd) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return segment;
    result = nfd->normalize(source, status);
    if (U_FAILURE(status)) return segment;
  } else {
    result = source;
    // The root locale: the language-independent mapping JavaScript's toUpperCase uses.
    result.toUpper(icu::Locale::getRoot());
  }
  std::string out;
  result.toUTF8String(out);
  return out;
}

#endif

std::string transform(Transform kind, std::string_view text) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nul = text.find('\0', start);
    const std::string segment(text.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
    if (!segment.empty()) out += transformSegment(kind, segment);
    if (nul == std::string_view::npos) return out;
    out.push_back('\0');
    start = nul + 1;
  }
}

}  // namespace

std::string toNfd(std::string_view text) { return transform(Transform::Nfd, text); }

std::string toUpperCase(std::string_view text) { return transform(Transform::Upper, text); }

}  // namespace vorlane::rules
