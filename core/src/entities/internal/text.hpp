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

}  // namespace vorlane::entities::internal
