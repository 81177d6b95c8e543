// Text measures and transforms as the page's JavaScript strings see them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlane::entities::internal {

// Length in UTF-16 code units (String.prototype.length) of UTF-8 text.
std::size_t utf16Length(std::string_view text);
// String.prototype.trim: leading and trailing white space and line terminators removed.
std::string_view jsTrim(std::string_view text);
// String.prototype.toLowerCase for the scripts the data holds (Latin, Greek, Cyrillic);
// other characters are kept.
std::string jsLowerCase(std::string_view text);
// jsLowerCase(text).find(loweredNeedle) != npos, without the lowered copy when the text is
// ASCII (the text filters of the lists test every row so).
bool containsLowered(std::string_view text, std::string_view loweredNeedle);

}  // namespace vorlane::entities::internal
