// SHA-1 (FIPS 180-4), HMAC (RFC 2104), time-based codes (RFC 4226 truncation over RFC 6238
// steps) and Base32. libsodium offers no SHA-1, and authenticator apps expect it.
#include "auth/otp.hpp"

#include <array>
#include <cctype>

namespace vorlane::devserver {

namespace {

// Turns a raw key and a time step into a six-digit code, and converts keys to and from Base32
// text. totpStep maps unix seconds to a step; totpCode packs that step into eight bytes, passes it
// through hmacSha1, which runs sha1 twice, and cuts the digits out of the 20-byte result. Keys and
// digests travel as raw bytes in std::string, zeros included, so a Base32 key has to go through
// base32Decode first.
uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

std::string sha1(const std::string& data) {
  uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  std::string msg = data;
  uint64_t bitLength = static_cast<uint64_t>(data.size()) * 8;
  // Padding fills up to 56 bytes modulo 64, leaving eight for the bit length. A 3-byte message
  // ends as one 64-byte chunk, a 56-byte one spills into a second.
  msg.push_back(static_cast<char>(0x80));
  while (msg.size() % 64 != 56) msg.push_back('\0');
  for (int i = 7; i >= 0; --i) msg.push_back(static_cast<char>((bitLength >> (i * 8)) & 0xff));
  for (size_t chunk = 0; chunk < msg.size(); chunk += 64) {
    std::array<uint32_t, 80> w{};
    for (int i = 0; i < 16; ++i) {
      // Reading through unsigned char keeps bytes from 0x80 up from sign-extending into the rest
      // of the word.
      const auto* p = reinterpret_cast<const unsigned char*>(msg.data() + chunk + i * 4);
      w[i] = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
    }
    for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      uint32_t f, k;
      if (i < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999u;
      } else if (i < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1u;
      } else if (i < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDCu;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6u;
      }
      uint32_t t = rotl(a, 5) + f + e + k + w[i];
      e = d;
      d = c;
      c = rotl(b, 30);
      b = a;
      a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  }
  std::string out;
  for (uint32_t x : h) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((x >> (i * 8)) & 0xff));
  }
  return out;
}

std::string hmacSha1(const std::string& key, const std::string& message) {
  // The key always becomes one 64-byte block: longer ones shrink to their 20-byte digest, then
  // zeros fill the rest.
  std::string k = key.size() > 64 ? sha1(key) : key;
  k.resize(64, '\0');
  std::string inner(64, '\0'), outer(64, '\0');
  for (size_t i = 0; i < 64; ++i) {
    inner[i] = static_cast<char>(k[i] ^ 0x36);
    outer[i] = static_cast<char>(k[i] ^ 0x5c);
  }
  return sha1(outer + sha1(inner + message));
}

namespace {
const char kBase32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
}

std::string base32Encode(const std::string& bytes) {
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    // Old bits simply shift out at the top; only the lowest `bits` bits still count. The single
    // byte 0x66 gives 01100 = M, and its last three bits, filled up with zeros to 11000, give Y.
    buffer = (buffer << 8) | c;
    bits += 8;
    while (bits >= 5) {
      out.push_back(kBase32[(buffer >> (bits - 5)) & 31]);
      bits -= 5;
    }
  }
  if (bits > 0) out.push_back(kBase32[(buffer << (5 - bits)) & 31]);
  return out;
}

std::optional<std::string> base32Decode(const std::string& text) {
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  for (char raw : text) {
    if (raw == ' ' || raw == '=' || raw == '-') continue;
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= '2' && c <= '7') v = c - '2' + 26;
    else return std::nullopt;
    buffer = (buffer << 5) | static_cast<uint32_t>(v);
    bits += 5;
    if (bits >= 8) {
      out.push_back(static_cast<char>((buffer >> (bits - 8)) & 0xff));
      bits -= 8;
    }
  }
  // Fewer than eight leftover bits are dropped: "MY" holds ten bits and yields one byte. Empty
  // text yields an empty string, not nullopt.
  return out;
}

int64_t totpStep(int64_t unixSeconds) {
  // Division truncates toward zero, so negative times are shifted first to round down: -1 and -30
  // both give step -1, -31 gives -2.
  return unixSeconds >= 0 ? unixSeconds / kTotpStepSeconds : (unixSeconds - kTotpStepSeconds + 1) / kTotpStepSeconds;
}

std::string totpCode(const std::string& key, int64_t step) {
  std::string counter(8, '\0');
  auto s = static_cast<uint64_t>(step);
  // Most significant byte first, so step 1 becomes seven zero bytes and a 1.
  for (int i = 7; i >= 0; --i) {
    counter[static_cast<size_t>(i)] = static_cast<char>(s & 0xff);
    s >>= 8;
  }
  std::string mac = hmacSha1(key, counter);
  // The low four bits give 0 to 15, so the four bytes read end at index 18 at most, inside the
  // 20-byte digest.
  int offset = static_cast<unsigned char>(mac[19]) & 0x0f;
  auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(mac[static_cast<size_t>(offset + i)])); };
  uint32_t binary = ((byte(0) & 0x7f) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
  std::string code = std::to_string(binary % 1000000);
  // Leading zeros are part of the code: 4205 becomes "004205".
  return std::string(6 - code.size(), '0') + code;
}

}  // namespace vorlane::devserver
