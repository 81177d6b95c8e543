// Field paths: relation names joined by points, ending with a field ("siteClient.site.Label").
// Shared by the lists, the fields and the record-label batcher.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::store {

// A foreign-key name without its trailing "Id", first letter lowered ("SiteClientId" →
// "siteClient"); a name without "Id" only gets its first letter lowered.
std::string relationSegment(std::string_view name);
// The relation path of a chain of foreign keys ("SiteClientId", "SiteId" → "siteClient.site").
std::string relPath(const std::vector<std::string>& foreignKeys);
// "site" → "SiteId".
std::string foreignKeyOf(std::string_view relation);

struct FieldPath {
  bool isRelational = false;
  std::string parentPath;    // the path without its last segment
  std::string firstSegment;  // empty for a bare field
  std::string field;         // the last segment
};
FieldPath parseFieldPath(std::string_view path);
std::string leafField(std::string_view path);
// Every segment with its first letter raised.
std::string toPascalPath(std::string_view path);
// Every leading part, shortest first ("a.b.c" → "a", "a.b", "a.b.c").
std::vector<std::string> pathPrefixes(std::string_view path);
// The value at a path of nested objects; undefined as soon as a step is not an object.
Value getByPath(const Value& object, std::string_view path);

}  // namespace vorlane::store
