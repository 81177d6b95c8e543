/*
 * Turns a mail into the text of one message file and stores it in the outbox folder.
 * MailOutbox::keep() checks both addresses, draws a random id and the current time, has
 * mailFileText() build the headers and sections, then writes the result under a temporary name and
 * renames it. The helpers in mail_outbox encode or replace characters that could break a header or
 * a section. No state is shared between calls apart from the folder, and libsodium supplies the
 * random bytes and the base64 and hex encoding.
 */
#include "mail/mail_outbox.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace vorlane::devserver {
namespace mail_outbox {

std::string base64(std::string_view bytes) {
  // The length libsodium reports includes a terminating NUL: 3 bytes need 5 places, and 4
  // characters remain after the cut.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// Base64 in lines of 76 characters, each ended by CRLF.
std::string base64Lines(std::string_view bytes) {
  // Encoded as a whole before cutting, so padding can occur only at the very end. 100 bytes give
  // 136 characters, in lines of 76 and 60.
  const std::string all = base64(bytes);
  std::string out;
  for (std::size_t i = 0; i < all.size(); i += 76) out += all.substr(i, 76) + "\r\n";
  return out;
}

// Control characters count as not plain either, so a subject with a line break is encoded by
// headerWords() and cannot begin a new header line.
bool isAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80 || c < 0x20) return false;
  return true;
}

// A header's words: as they stand when plain ASCII, else one RFC 2047 encoded word.
std::string headerWords(std::string_view text) {
  // A quote also forces encoding, because the words are written without quoting. "Été" becomes
  // =?UTF-8?B?w4l0w6k=?=.
  if (isAscii(text) && text.find('"') == std::string_view::npos) return std::string(text);
  return "=?UTF-8?B?" + base64(text) + "?=";
}

// CRs are dropped and each LF becomes CRLF, so both kinds of line ending come out alike. The
// result always ends in CRLF, even for empty text, so that a boundary written after it starts its
// own line.
std::string crlfLines(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  return out;
}

// Works byte by byte, so in the C locale each UTF-8 "é" turns into two underscores: "été.pdf"
// becomes "__t__.pdf". Quotes, slashes and line breaks are replaced too, which lets the name stand
// inside a quoted header parameter.
std::string safeFileName(std::string_view name) {
  std::string out;
  for (unsigned char c : name) out += std::isalnum(c) || c == ' ' || c == '.' || c == '-' || c == '_' ? static_cast<char>(c) : '_';
  return out.empty() ? "fichier-joint" : out;
}

std::string randomHex(std::size_t bytes) {
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  // One place more than the digits, for the NUL that libsodium writes: 8 bytes need 17 and leave
  // 16.
  std::string out(bytes * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
  out.pop_back();
  return out;
}

std::string utcStamp(const char* format, std::time_t when) {
  std::tm tm{};
  gmtime_r(&when, &tm);
  // The longest format used here gives 31 characters. strftime leaves the buffer unspecified when
  // the text does not fit, so a longer format needs more room.
  char buffer[64];
  std::strftime(buffer, sizeof buffer, format, &tm);
  return buffer;
}

}  // namespace mail_outbox

bool isMailAddress(std::string_view address) {
  if (address.empty() || address.size() > 254) return false;
  const std::size_t at = address.find('@');
  // The position of the "@" is also the length of the local part, so this keeps it between 1 and
  // 64 characters and refuses a second "@".
  if (at == std::string_view::npos || at == 0 || at > 64 || address.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view local = address.substr(0, at), domain = address.substr(at + 1);
  for (unsigned char c : local)
    if (!(std::isalnum(c) || std::string_view("!#$%&'*+/=?^_`{|}~.-").find(static_cast<char>(c)) != std::string_view::npos)) return false;
  if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return false;
  // The shortest domain accepted has the form "a.b"; "localhost" fails for want of a dot.
  if (domain.size() < 3 || domain.find('.') == std::string_view::npos || domain.front() == '.' || domain.back() == '.' ||
      domain.find("..") != std::string_view::npos)
    return false;
  for (unsigned char c : domain)
    if (!(std::isalnum(c) || c == '-' || c == '.')) return false;
  return true;
}

// Writes the addresses as they stand, so the caller must have checked them, as keep() does.
std::string mailFileText(const MailMessage& mail, std::string_view date, std::string_view messageId, std::string_view boundary) {
  namespace mo = mail_outbox;
  std::string out;
  out += "From: " + (mail.fromName.empty() ? std::string() : mo::headerWords(mail.fromName) + " ") + "<" + mail.from + ">\r\n";
  out += "To: <" + mail.to + ">\r\n";
  out += "Subject: " + mo::headerWords(mail.subject) + "\r\n";
  out += "Date: " + std::string(date) + "\r\n";
  out += "Message-ID: <" + std::string(messageId) + ">\r\n";
  out += "MIME-Version: 1.0\r\n";
  // The text stays readable in the file: UTF-8 as it stands, in the short lines the callers write.
  const std::string textSection = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + mo::crlfLines(mail.text);
  // Without attachments the section's own headers simply continue the message headers, which makes
  // a single-part mail. Otherwise the same section becomes the first part of the multipart body.
  if (mail.attachments.empty()) return out + textSection;
  out += "Content-Type: multipart/mixed; boundary=\"" + std::string(boundary) + "\"\r\n\r\n";
  out += "--" + std::string(boundary) + "\r\n" + textSection;
  for (const MailAttachment& a : mail.attachments) {
    const std::string name = mo::safeFileName(a.fileName);
    out += "--" + std::string(boundary) + "\r\n";
    out += "Content-Type: " + a.mimeType + "; name=\"" + name + "\"\r\n";
    out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n" + mo::base64Lines(a.bytes);
  }
  // The two extra hyphens mark the last boundary.
  return out + "--" + std::string(boundary) + "--\r\n";
}

Result<std::filesystem::path> MailOutbox::keep(const MailMessage& mail) const {
  namespace mo = mail_outbox;
  if (!dir_) return internalError("no outbox folder");
  if (!isMailAddress(mail.to) || !isMailAddress(mail.from)) return invalidArgument("invalid mail address");
  std::error_code ec;
  std::filesystem::create_directories(*dir_, ec);
  if (ec) return internalError("cannot create the outbox " + dir_->string() + ": " + ec.message());
  ::chmod(dir_->c_str(), 0700);
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  // Used in both the file name and the Message-ID, so a file can be matched to its message.
  const std::string id = mo::randomHex(8);
  // The name sorts by the time it was written; the random suffix keeps two of one second apart.
  const std::string name = mo::utcStamp("%Y%m%dT%H%M%SZ", now) + "-" + id;
  // The boundary contains "_", which this base64 alphabet lacks, so no encoded attachment line can
  // be mistaken for it.
  const std::string text = mailFileText(mail, mo::utcStamp("%a, %d %b %Y %H:%M:%S +0000", now), id + "@vorlane-devserver.invalid", "=_" + mo::randomHex(12));
  // Both names are in the same folder, so the rename stays within one file system and the .eml
  // name appears only with the full text behind it.
  const std::filesystem::path pending = *dir_ / ("." + name + ".tmp"), file = *dir_ / (name + ".eml");
  // O_EXCL makes an existing file of that name an error instead of overwriting it.
  const int fd = ::open(pending.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return internalError("cannot write in the outbox " + dir_->string());
  std::size_t written = 0;
  // One write may take only part of the text, so the loop goes on from where it stopped; an error
  // leaves it early and the length check below fails.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // Flushed to disk before the rename, so that the final name does not come to stand for content
  // not yet stored.
  const bool ok = written == text.size() && ::fsync(fd) == 0;
  // close() comes first in the condition so that the descriptor is released even after a failed
  // write; the rename is reached only when everything before it succeeded.
  if (::close(fd) != 0 || !ok || std::rename(pending.c_str(), file.c_str()) != 0) {
    std::filesystem::remove(pending, ec);
    return internalError("cannot write in the outbox " + dir_->string());
  }
  return file;
}

// "/data/dev.db" gives "/data/outbox", and a bare "dev.db" gives "./outbox". With nullopt, keep()
// refuses every mail.
std::optional<std::filesystem::path> defaultOutboxDir(const std::string& dbPath) {
  if (dbPath == ":memory:" || dbPath.empty()) return std::nullopt;
  std::filesystem::path parent = std::filesystem::path(dbPath).parent_path();
  return (parent.empty() ? std::filesystem::path(".") : parent) / "outbox";
}

}  // namespace vorlane::devserver
