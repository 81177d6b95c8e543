// What the action handlers (appointments, billing, clients, collective contracts, quotations,
// stock, authentication) share: their JSON answers and refusals, and how they read one member
// of a record or of a request's body. A missing, null or otherwise typed member reads as
// nothing: an empty text, 0, false.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "store/catalog.hpp"
#include "http/http.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver::actions {

inline HttpResponse reply(int status, const Value& v) { return jsonResponse(status, toJsonText(v)); }

// A refusal worded as the business server words it.
inline HttpResponse refuse(int status, const std::string& message, const std::string& code) {
  return reply(status, Value{{"Message", message}, {"ErrorCode", code}});
}

inline const EntityInfo& entity(const char* route) { return *catalog().byRoute(route); }

// The member as text: a string as it stands, any other value as its JSON text.
inline std::string text(const Value& record, const char* name) {
  if (!record.is_object()) return {};
  auto it = record.find(name);
  if (it == record.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : toJsonText(*it);
}

// The member when it is a string.
inline std::string stringOf(const Value& record, const char* name) {
  if (!record.is_object()) return {};
  auto it = record.find(name);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

inline double number(const Value& record, const char* name) {
  if (!record.is_object()) return 0;
  auto it = record.find(name);
  return it != record.end() && it->is_number() ? it->get<double>() : 0;
}

inline bool flag(const Value& record, const char* name) {
  if (!record.is_object()) return false;
  auto it = record.find(name);
  return it != record.end() && it->is_boolean() && it->get<bool>();
}

// The records of a fetched page (its "Data"); none when the fetch failed or answered no list.
inline std::vector<Value> recordsOf(const Result<std::string>& page) {
  std::vector<Value> out;
  if (!page) return out;
  auto parsed = parseJson(*page);
  if (parsed && parsed->is_object() && parsed->contains("Data") && (*parsed)["Data"].is_array())
    for (const Value& r : (*parsed)["Data"]) out.push_back(r);
  return out;
}

// 8-4-4-4-12 hexadecimal digits: the only shape of a record id this server makes.
inline bool isUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// The id of the first record a save answer says it created.
inline std::string createdId(const Value& answer) {
  if (!answer.is_object() || !answer.contains("CreatedModels") || answer["CreatedModels"].empty()) return {};
  return text(answer["CreatedModels"][0], "Id");
}

}  // namespace vorlane::devserver::actions
