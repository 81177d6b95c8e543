// How the services read a record's members: a text or a number's text, a trimmed text, a
// value copied as null when missing. Several services read them the same way and share a
// unity batch, so they are written once here.
#pragma once

#include <string>
#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::services::record_texts {

// A text member, or a number's text; empty for anything else.
inline std::string textMember(const Record& record, std::string_view name) {
  if (!record.is_object()) return {};
  const Value& v = member(record, name);
  if (auto t = textOf(v)) return std::string(*t);
  if (auto n = numberOf(v)) return numberToText(*n);
  return {};
}

// The text without its leading and trailing blanks (space, tab, carriage return, line feed).
inline std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

// A value copied as it stands, null when null or absent.
inline Value orNull(const Value& v) { return isMissing(v) ? Value(nullptr) : v; }

}  // namespace vorlane::services::record_texts
