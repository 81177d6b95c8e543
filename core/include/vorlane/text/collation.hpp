// The one collation of the product, for the lists' sorts and the reports' orderings: texts
// compare by their letters first (accents, case and the ligatures' spelling set aside), then
// by their accents, then by their case with lower case first, as the interface's French
// collation orders them. The natural variant compares runs of digits by their value, so that
// "F9" comes before "F10".
#pragma once

#include <string>
#include <string_view>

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

// The plain comparison of two texts, and the natural one.
int compareText(std::string_view a, std::string_view b);
int naturalCompare(std::string_view a, std::string_view b);

}  // namespace vorlane::text
