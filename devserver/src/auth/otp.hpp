// One-time codes of authenticator apps: HMAC-SHA-1 time-based codes (6 digits, 30 s steps)
// and the Base32 text in which the shared key is shown and put into otpauth URIs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorlane::devserver {

inline constexpr int64_t kTotpStepSeconds = 30;

std::string sha1(const std::string& data);  // 20 raw bytes
std::string hmacSha1(const std::string& key, const std::string& message);

std::string base32Encode(const std::string& bytes);  // RFC 4648 alphabet, no padding
// Accepts lower case, blanks and padding; nullopt on any other character.
std::optional<std::string> base32Decode(const std::string& text);

// The 6-digit code of the given 30 s step (unix seconds / 30) for a raw key.
std::string totpCode(const std::string& key, int64_t step);
int64_t totpStep(int64_t unixSeconds);

}  // namespace vorlane::devserver
