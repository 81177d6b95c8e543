// The one collation of the product, for the lists' sorts and the reports' orderings: texts
// compare by their letters first (accents, case and the ligatures' spelling set aside), then
// by their accents, then by their case with lower case first, as the interface's French
// collation orders them. The natural variant compares runs of digits by their value, so that
// "F9" comes before "F10".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::text {

// A text's sort key, made once per text when many comparisons read it.
struct TextKey {
  std::string primary;    // letters lower-cased without marks, punctuation in collation order
  std::string secondary;  // one weight per letter and per accent
  std::string tertiary;   // one weight per letter: lower case, upper case
};

TextKey textKey(std::string_view text);

// -1, 0 or 1. Texts that differ only where the collation sees no difference compare 0.
int compareTextKeys(const TextKey& a, const TextKey& b);
// As compareTextKeys, with every run of digits compared by its value ("A02" equals "A2").
int compareTextKeysNatural(const TextKey& a, const TextKey& b);

// The sort keys of many texts in one buffer, each compared as compareTextKeys compares two
// TextKeys: a list's sort makes one per row, and a TextKey is three strings, three heap blocks
// in WebAssembly as soon as a text passes the 10 characters its strings keep inline.
class TextKeys {
 public:
  void reserve(std::size_t texts, std::size_t bytes) {
    entries_.reserve(texts);
    bytes_.reserve(bytes);
  }
  // The key of `text`; its number, counted from 0.
  std::size_t add(std::string_view text);
  // -1, 0 or 1, as compareTextKeys(textKey(a's text), textKey(b's text)).
  int compare(std::size_t a, std::size_t b) const;

 private:
  struct Entry {
    std::uint32_t at;  // where its primary level starts in bytes_; the two others follow it
    std::uint32_t primary, secondary, tertiary;  // the levels' lengths
  };
  std::string bytes_;
  std::vector<Entry> entries_;
};

// The plain comparison of two texts, and the natural one.
int compareText(std::string_view a, std::string_view b);
int naturalCompare(std::string_view a, std::string_view b);

}  // namespace vorlane::text
