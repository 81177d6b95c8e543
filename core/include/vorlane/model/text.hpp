// Text helpers the core shares (the rules, the parameter pages, the collation): the page's
// white space, trimming and blank tests, Unicode canonical decomposition and upper case
// (natively from ICU, in WebAssembly from the page's JavaScript engine, so both runtimes give
// the same texts), and the plain text of rich text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::rules {

// String.prototype.trim of the page: white space and line terminators at both ends removed
// (ASCII blanks, no-break spaces, the Unicode space separators, U+2028/U+2029, U+FEFF).
std::string trimText(std::string_view text);
// The trimmed text of a text value; "" for anything else.
std::string trimmedTextOf(const Value& v);
// Missing, not a text, or empty: what the rules call "empty" for a text field.
bool isEmptyText(const Value& v);
// Missing or a text holding only white space.
bool isBlankText(const Value& v);

// The first `units` UTF-16 code units of the text, as the page's slice(0, units) counts
// them; a character that would be cut in two is left out whole.
std::string utf16Prefix(std::string_view text, std::size_t units);

// Canonical decomposition (NFD).
std::string toNfd(std::string_view text);
// Full Unicode upper case, independent of locale ("ß" gives "SS"), as String.prototype.toUpperCase.
std::string toUpperCase(std::string_view text);
// Without the combining diacritical marks U+0300 to U+036F.
std::string removeCombiningMarks(std::string_view text);

// The plain text of an HTML fragment: every tag and every "&nbsp;" becomes a blank, runs of
// white space become one blank, the result is trimmed, then "&lt;", "&gt;", "&quot;", "&#39;"
// and "&amp;" are decoded (once: "&amp;lt;" gives "&lt;").
std::string stripHtml(std::string_view html);

}  // namespace vorlane::rules
