// Reads a QR code image back as a phone's authenticator would: the PNG decoded (8-bit
// greyscale, any row filter), then the symbol scanned by zbar.
#pragma once

#include <optional>
#include <string>

namespace vorlane::devserver::testing {

// The text of the one QR symbol in the PNG; nullopt when the image is unreadable or holds none.
std::optional<std::string> readQrPng(const std::string& png);

}  // namespace vorlane::devserver::testing
