#pragma once

#include <string>

namespace vorlane {

// Appends the UTF-8 bytes of one code point (at most U+10FFFF; the caller checks).
void appendUtf8(std::string& out, char32_t code);

}  // namespace vorlane
