// The file resources: uploads kept in SQLite under a generated id (never under the sender's
// file name), described by a Document record, downloaded and deleted by that id.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "http/http.hpp"

namespace vorlane::devserver {

struct MultipartPart {
  std::string name;      // form field name
  std::string fileName;  // empty for a plain field
  std::string contentType;
  std::string data;
};

// nullopt for a body that is not a well-formed multipart/form-data of that content type.
std::optional<std::vector<MultipartPart>> parseMultipart(const std::string& contentType, const std::string& body);

// What may be named as a download's content type; anything else goes as octet-stream.
std::string safeContentType(const std::string& declared);

}  // namespace vorlane::devserver
