// The stand-in's mail transport: each mail the services are asked to send is kept as one
// message file (.eml, RFC 5322 with MIME sections) in an outbox folder, beside the database
// unless told otherwise, where a developer or a test reads it. Nothing leaves the machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/result.hpp"

namespace vorlane::devserver {

struct MailAttachment {
  std::string fileName;  // as the reader sees it; kept to letters, digits, spaces, ".", "-", "_"
  std::string mimeType;
  std::string bytes;
};

struct MailMessage {
  std::string fromName;  // display name of the sender (UTF-8)
  std::string from;      // one address
  std::string to;        // one address
  std::string subject;   // UTF-8
  std::string text;      // UTF-8, lines separated by "\n"
  std::vector<MailAttachment> attachments;
};

// One plain address (local@domain.tld): no display name, no space or control character, no
// quoting, a dotted domain. What a header may carry without being able to add a header.
bool isMailAddress(std::string_view address);

// The message file's text; `date` is an RFC 5322 date, `messageId` and `boundary` unique.
std::string mailFileText(const MailMessage& mail, std::string_view date, std::string_view messageId, std::string_view boundary);

class MailOutbox {
 public:
  explicit MailOutbox(std::optional<std::filesystem::path> dir) : dir_(std::move(dir)) {}
  // Without a folder (an in-memory database and no outbox given) no mail can be kept.
  bool enabled() const { return dir_.has_value(); }
  const std::optional<std::filesystem::path>& dir() const { return dir_; }
  // Writes the message to a file of its own, readable by its owner only, complete or not at
  // all (written aside, then renamed); answers the file's path. Both addresses are checked.
  Result<std::filesystem::path> keep(const MailMessage& mail) const;

 private:
  std::optional<std::filesystem::path> dir_;
};

// The outbox of a server on that database: "outbox" beside it; none for ":memory:".
std::optional<std::filesystem::path> defaultOutboxDir(const std::string& dbPath);

}  // namespace vorlane::devserver
