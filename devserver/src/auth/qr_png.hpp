// The QR code of a text as a PNG image (greyscale, black modules on white with a quiet zone),
// for the authenticator set-up.
#pragma once

#include <optional>
#include <string>

namespace vorlane::devserver {

// PNG bytes; nullopt when the text does not fit in a QR code.
std::optional<std::string> qrCodePng(const std::string& text, int pixelsPerModule = 6, int quietModules = 4);

}  // namespace vorlane::devserver
