// The field-kind checker. Absent, null and undefined are one case ("no value"); every
// other value is checked against its field's kind, then against the kind's constraints.
#include "vorlane/entities/check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <regex>

#include "entities/internal/index.hpp"
#include "entities/internal/text.hpp"
#include "vorlane/entities/registry.hpp"

namespace vorlane::entities {
namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isAlpha(c) || isDigit(c); }

// 8-4-4-4-12 hexadecimal digits. Ids are checked on every record, so by table.
constexpr std::array<bool, 256> kHexDigit = [] {
  std::array<bool, 256> table{};
  for (int c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = true;
  for (int c = 'a'; c <= 'f'; ++c) table[static_cast<std::size_t>(c)] = true;
  for (int c = 'A'; c <= 'F'; ++c) table[static_cast<std::size_t>(c)] = true;
  return table;
}();

bool isGuid(std::string_view s) {
  if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return false;
  bool hex = true;
  for (std::size_t i = 0; i < 36; ++i)
    if (i != 8 && i != 13 && i != 18 && i != 23) hex &= kHexDigit[static_cast<unsigned char>(s[i])];
  return hex;
}

bool isUuid(std::string_view s) {
  if (!isGuid(s)) return false;
  const char version = s[14];
  const char variant = s[19];
  if (version >= '1' && version <= '8' &&
      (variant == '8' || variant == '9' || variant == 'a' || variant == 'b' || variant == 'A' || variant == 'B'))
    return true;
  if (s == "00000000-0000-0000-0000-000000000000") return true;
  for (char c : s)
    if (c != '-' && c != 'f' && c != 'F') return false;
  return true;
}

// A local part of letters, digits and _ ' + - . (not starting with a dot, ending with a
// letter, digit, _, + or -), no two dots in a row anywhere, then dot-terminated labels
// starting with a letter or digit, and a final label of at least two letters.
bool isEmail(std::string_view s) {
  const std::size_t at = s.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  if (s.find("..") != std::string_view::npos) return false;
  const std::string_view local = s.substr(0, at);
  const std::string_view domain = s.substr(at + 1);
  if (local.front() == '.') return false;
  for (char c : local)
    if (!(isAlnum(c) || c == '_' || c == '\'' || c == '+' || c == '-' || c == '.')) return false;
  const char last = local.back();
  if (!(isAlnum(last) || last == '_' || last == '+' || last == '-')) return false;
  const std::size_t lastDot = domain.rfind('.');
  if (lastDot == std::string_view::npos) return false;
  const std::string_view tld = domain.substr(lastDot + 1);
  if (tld.size() < 2) return false;
  for (char c : tld)
    if (!isAlpha(c)) return false;
  std::string_view labels = domain.substr(0, lastDot + 1);
  while (!labels.empty()) {
    const std::size_t dot = labels.find('.');
    const std::string_view label = labels.substr(0, dot);
    if (label.empty() || !isAlnum(label.front())) return false;
    for (char c : label)
      if (!(isAlnum(c) || c == '-')) return false;
    labels.remove_prefix(dot + 1);
  }
  return true;
}

// Whether the text parses as an absolute URL the way the page's URL parser takes it: a
// scheme, and for the schemes with an authority (http, https, ws, wss, ftp) a host free of
// forbidden characters with an optional numeric port.
bool isUrl(std::string_view raw) {
  const std::string_view s = internal::jsTrim(raw);
  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAlpha(s[0])) return false;
  for (std::size_t i = 1; i < colon; ++i)
    if (!(isAlnum(s[i]) || s[i] == '+' || s[i] == '-' || s[i] == '.')) return false;
  std::string scheme(s.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest = s.substr(colon + 1);
  const bool special = scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp";
  const bool file = scheme == "file";
  auto hostIsValid = [](std::string_view host) {
    for (char c : host) {
      const auto u = static_cast<unsigned char>(c);
      if (u <= 0x20 || u == 0x7F || c == '#' || c == '%' || c == '/' || c == ':' || c == '<' || c == '>' ||
          c == '?' || c == '@' || c == '[' || c == '\\' || c == ']' || c == '^' || c == '|')
        return false;
    }
    return true;
  };
  if (!special && !file) {
    // Opaque or authority form; only an authority's host can make it fail.
    if (rest.substr(0, 2) != "//") return true;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') return authority.find(']') != std::string_view::npos;
    const std::size_t portColon = authority.rfind(':');
    std::string_view host = authority.substr(0, portColon);
    if (portColon != std::string_view::npos) {
      for (char c : authority.substr(portColon + 1))
        if (!isDigit(c)) return false;
    }
    return hostIsValid(host);
  }
  if (file) return true;
  while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
  std::string_view authority = rest.substr(0, rest.find_first_of("/\\?#"));
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty()) return false;
  if (authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    for (char c : authority.substr(1, close - 1))
      if (!(isHex(c) || c == ':' || c == '.')) return false;
    authority.remove_prefix(close + 1);
    if (authority.empty()) return true;
    if (authority.front() != ':') return false;
    for (char c : authority.substr(1))
      if (!isDigit(c)) return false;
    return true;
  }
  const std::size_t portColon = authority.find(':');
  const std::string_view host = authority.substr(0, portColon);
  if (host.empty() || !hostIsValid(host)) return false;
  if (portColon != std::string_view::npos) {
    const std::string_view port = authority.substr(portColon + 1);
    if (port.size() > 5) return false;
    for (char c : port)
      if (!isDigit(c)) return false;
    if (!port.empty() && std::stol(std::string(port)) > 65535) return false;
  }
  return true;
}

// Compiled patterns, shared by every field that has the same one.
bool matchesPattern(const FieldDef& field, const std::string& text) {
  struct Cache {
    std::mutex mutex;
    std::map<std::pair<std::string, bool>, std::shared_ptr<const std::regex>> compiled;
  };
  static Cache cache;
  std::shared_ptr<const std::regex> re;
  {
    std::lock_guard lock(cache.mutex);
    auto key = std::make_pair(std::string(field.pattern), field.patternIgnoreCase);
    auto it = cache.compiled.find(key);
    if (it == cache.compiled.end()) {
      auto flags = std::regex::ECMAScript | std::regex::optimize;
      if (field.patternIgnoreCase) flags |= std::regex::icase;
      std::shared_ptr<const std::regex> compiled;
      try {
        compiled = std::make_shared<const std::regex>(key.first, flags);
      } catch (const std::regex_error&) {
        // A pattern this engine cannot compile checks nothing rather than failing every record.
      }
      it = cache.compiled.emplace(std::move(key), std::move(compiled)).first;
    }
    re = it->second;
  }
  if (!re) return true;
  try {
    return std::regex_search(text, *re);
  } catch (const std::regex_error&) {
    return true;
  }
}

const char* typeName(const Value& v) {
  switch (v.type()) {
    case Value::value_t::null: return "null";
    case Value::value_t::object: return "object";
    case Value::value_t::array: return "array";
    case Value::value_t::string: return "string";
    case Value::value_t::boolean: return "boolean";
    case Value::value_t::number_float: {
      const double d = v.get<double>();
      if (std::isnan(d)) return "nan";
      if (std::isinf(d)) return "infinity";
      return "number";
    }
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned: return "number";
    case Value::value_t::binary: return "binary";
    case Value::value_t::discarded: return "undefined";
  }
  return "unknown";
}

// A bound as the page prints it: integral bounds as integers.
Value numberValue(double x) {
  if (std::floor(x) == x && std::fabs(x) < 9007199254740992.0) return static_cast<std::int64_t>(x);
  return x;
}

void add(std::vector<SchemaIssue>& issues, std::string_view field, const char* code, Value params = Value::object()) {
  issues.push_back(SchemaIssue{std::string(field), code, std::move(params)});
}

void invalidType(std::vector<SchemaIssue>& issues, const FieldDef& field, const char* expected, const Value& v) {
  add(issues, field.name, "INVALID_TYPE", Value{{"expected", expected}, {"received", typeName(v)}});
}

std::string joinOptions(std::span<const std::string_view> options) {
  std::string joined;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (i) joined += ", ";
    joined += options[i];
  }
  return joined;
}

void checkText(std::vector<SchemaIssue>& issues, const FieldDef& field, const std::string& text) {
  if (field.notBlank && internal::jsTrim(text).empty()) return add(issues, field.name, "REQUIRED");
  if (field.minLength > 0 || field.maxLength) {
    const std::size_t length = internal::utf16Length(text);
    if (field.minLength > 0 && length < static_cast<std::size_t>(field.minLength)) {
      if (field.minLength == 1) return add(issues, field.name, "REQUIRED");
      return add(issues, field.name, "MIN_LENGTH", Value{{"min", field.minLength}});
    }
    if (field.maxLength && length > static_cast<std::size_t>(*field.maxLength))
      return add(issues, field.name, "MAX_LENGTH", Value{{"max", *field.maxLength}});
  }
  if (!field.pattern.empty() && !matchesPattern(field, text))
    return add(issues, field.name, "INVALID_FORMAT", Value{{"format", "regex"}});
}

void checkField(std::vector<SchemaIssue>& issues, const FieldDef& field, const Value* slot) {
  if (slot == nullptr || isMissing(*slot)) {
    if (field.required) add(issues, field.name, "REQUIRED");
    return;
  }
  const Value& v = *slot;
  switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::Date:
    case FieldKind::Time:
      if (!v.is_string()) return invalidType(issues, field, "string", v);
      return checkText(issues, field, v.get_ref<const std::string&>());
    case FieldKind::Email:
      if (!v.is_string()) return invalidType(issues, field, "string", v);
      // Clearing a bound e-mail input stores "", not null: for an optional field that is
      // "no e-mail", and must not block the save.
      if (!field.required && v.get_ref<const std::string&>().empty()) return;
      if (!isEmail(v.get_ref<const std::string&>())) add(issues, field.name, "INVALID_FORMAT", Value{{"format", "email"}});
      return;
    case FieldKind::Url:
      if (!v.is_string()) return invalidType(issues, field, "string", v);
      if (!isUrl(v.get_ref<const std::string&>())) add(issues, field.name, "INVALID_FORMAT", Value{{"format", "url"}});
      return;
    case FieldKind::Number: {
      if (!v.is_number()) return invalidType(issues, field, "number", v);
      const double x = v.get<double>();
      if (!std::isfinite(x)) return invalidType(issues, field, "number", v);
      if (field.min && x < *field.min) return add(issues, field.name, "MIN_VALUE", Value{{"min", numberValue(*field.min)}});
      if (field.max && x > *field.max) return add(issues, field.name, "MAX_VALUE", Value{{"max", numberValue(*field.max)}});
      return;
    }
    case FieldKind::Boolean:
      if (!v.is_boolean()) invalidType(issues, field, "boolean", v);
      return;
    case FieldKind::Uuid:
      if (!v.is_string()) return invalidType(issues, field, "string", v);
      if (!isUuid(v.get_ref<const std::string&>())) add(issues, field.name, "INVALID_FORMAT", Value{{"format", "uuid"}});
      return;
    case FieldKind::Guid:
      if (!v.is_string()) return invalidType(issues, field, "string", v);
      if (!isGuid(v.get_ref<const std::string&>())) add(issues, field.name, "INVALID_FORMAT", Value{{"format", "guid"}});
      return;
    case FieldKind::Any:
      return;
    case FieldKind::Enum: {
      if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        for (std::string_view option : field.enumValues)
          if (option == text) return;
      }
      return add(issues, field.name, "INVALID_ENUM", Value{{"options", joinOptions(field.enumValues)}});
    }
  }
}

// A receipt may not be dispatched over more than its amount (a regularisation "R" may),
// and a direct debit ("P") may not fall due after its date.
void refinePaymentReceipt(std::vector<SchemaIssue>& issues, const Value& record) {
  const Value& type = member(record, "Type");
  const bool isRegularisation = type.is_string() && type.get_ref<const std::string&>() == "R";
  const double remaining = numberOf(member(record, "RemainingAmount")).value_or(0);
  if (!isRegularisation && remaining < 0) add(issues, "RemainingAmount", "CUSTOM");
  const bool isDirectDebit = type.is_string() && type.get_ref<const std::string&>() == "P";
  const auto deadline = textOf(member(record, "Deadline"));
  const auto date = textOf(member(record, "Date"));
  if (isDirectDebit && deadline && date && !deadline->empty() && !date->empty() && *deadline > *date)
    add(issues, "Deadline", "CUSTOM");
}

}  // namespace

std::vector<SchemaIssue> checkSchema(const Schema& schema, const Value& record) {
  std::vector<SchemaIssue> issues;
  if (!record.is_object()) {
    add(issues, "*", "INVALID_TYPE", Value{{"expected", "object"}, {"received", typeName(record)}});
    return issues;
  }
  // Each declared field's value, found in one pass over the record. Records usually come
  // in schema order, so the next field is tried before the index.
  const std::size_t n = schema.fields.size();
  // On the stack for every schema of the tables (the widest has a little over 100 fields).
  std::array<const Value*, 256> inlineSlots;
  std::vector<const Value*> heapSlots;
  const Value** slots = inlineSlots.data();
  if (n > inlineSlots.size()) {
    heapSlots.resize(n);
    slots = heapSlots.data();
  }
  std::fill(slots, slots + n, nullptr);
  const internal::FieldIndex* index = internal::fieldIndexOf(schema);
  // Members whose name is kept are matched by pointer (the next field first, then the index
  // of kept names); the others, and every member when a field's name has no kept copy, by
  // their characters.
  const internal::KeptFieldIndex* keptIndex = internal::keptFieldIndexOf(schema);
  std::size_t next = 0;
  for (const auto& entry : record.get_ref<const Value::object_t&>()) {
    int position = -1;
    const std::string* kept = keptIndex ? entry.first.kept() : nullptr;
    if (kept)
      position = next < n && keptIndex->keptOfField[next] == kept ? static_cast<int>(next) : keptIndex->find(kept);
    if (position < 0 && !(kept && keptIndex->complete)) {
      const std::string& key = entry.first;
      if (next < n && schema.fields[next].name == key) position = static_cast<int>(next);
      else if (index) {
        auto found = index->find(key);
        if (found != index->end()) position = found->second;
      } else {
        position = schema.fieldIndex(key);
      }
    }
    if (position < 0) continue;
    slots[static_cast<std::size_t>(position)] = &entry.second;
    next = static_cast<std::size_t>(position) + 1;
  }
  for (std::size_t i = 0; i < n; ++i) checkField(issues, schema.fields[i], slots[i]);
  if (schema.refinement == Refinement::PaymentReceipt) refinePaymentReceipt(issues, record);
  return issues;
}

std::vector<SchemaIssue> checkSchema(std::string_view registryName, const Value& record) {
  const Schema* schema = findSchema(registryName);
  if (schema == nullptr) return {};
  return checkSchema(*schema, record);
}

Value toValue(const SchemaIssue& issue) {
  return Value{{"field", issue.field}, {"code", issue.code}, {"params", issue.params}};
}

}  // namespace vorlane::entities
