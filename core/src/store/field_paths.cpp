// Field-path helpers.
#include "vorlane/store/field_paths.hpp"

#include <cctype>

namespace vorlane::store {
namespace {

// The views point into path, which must outlive them. There is at least one segment: an empty path
// gives one empty segment, and "a..b" gives "a", "" and "b".
std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    out.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return out;
}

std::string withFirst(std::string_view text, bool upper) {
  std::string out(text);
  if (!out.empty()) {
    // A negative char passed to toupper or tolower is undefined behaviour, hence the cast.
    const auto c = static_cast<unsigned char>(out[0]);
    out[0] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
  }
  return out;
}

}  // namespace

// "CustomerId" becomes "customer"; a name without the suffix only has its first letter lowered,
// and a bare "Id" leaves an empty segment.
std::string relationSegment(std::string_view name) {
  if (name.size() >= 2 && name.substr(name.size() - 2) == "Id") name.remove_suffix(2);
  return withFirst(name, false);
}

std::string relPath(const std::vector<std::string>& foreignKeys) {
  std::string out;
  for (std::size_t i = 0; i < foreignKeys.size(); ++i) {
    if (i) out.push_back('.');
    out += relationSegment(foreignKeys[i]);
  }
  return out;
}

// The way back from relationSegment: "customer" becomes "CustomerId".
std::string foreignKeyOf(std::string_view relation) { return withFirst(relation, true) + "Id"; }

// "customer.country.Name" gives the parent path "customer.country", the first segment "customer"
// and the field "Name". Without a dot only the field is filled in.
FieldPath parseFieldPath(std::string_view path) {
  FieldPath out;
  const std::size_t last = path.rfind('.');
  if (last == std::string_view::npos) {
    out.field = std::string(path);
    return out;
  }
  out.isRelational = true;
  out.parentPath = std::string(path.substr(0, last));
  out.firstSegment = std::string(path.substr(0, path.find('.')));
  out.field = std::string(path.substr(last + 1));
  return out;
}

std::string leafField(std::string_view path) {
  const std::size_t last = path.rfind('.');
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string toPascalPath(std::string_view path) {
  std::string out;
  bool first = true;
  for (std::string_view segment : segments(path)) {
    if (!first) out.push_back('.');
    first = false;
    out += withFirst(segment, true);
  }
  return out;
}

// Shortest first and the full path last: "a.b.c" gives "a", "a.b" and "a.b.c", so a parent comes
// before what lies below it.
std::vector<std::string> pathPrefixes(std::string_view path) {
  std::vector<std::string> out;
  std::size_t dot = 0;
  while ((dot = path.find('.', dot)) != std::string_view::npos) {
    out.emplace_back(path.substr(0, dot));
    ++dot;
  }
  out.emplace_back(path);
  return out;
}

Value getByPath(const Value& object, std::string_view path) {
  // A plain field name, the simple case, needs no list of segments.
  if (path.find('.') == std::string_view::npos) return member(object, path);
  const Value* current = &object;
  for (std::string_view segment : segments(path)) {
    // A scalar, null or array in the middle of the path ends the walk as undefined, just as a
    // missing member does.
    if (!current->is_object()) return undefinedValue();
    current = findMember(*current, segment);
    if (!current) return undefinedValue();
  }
  return *current;
}

}  // namespace vorlane::store
