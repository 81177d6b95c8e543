// Typed reading of Parameter records.
#include "vorlane/params/parameters.hpp"

#include <cmath>
#include <cstdlib>

#include "vorlane/params/catalogue.hpp"

namespace vorlane::params {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A whole number within the doubles' exact range is kept as an integer, so it prints as the
// page prints it (20, not 20.0).
Value numberValue(double x) {
  // A text such as "1e999" overflows to infinity in strtod and ends here as undefined.
  if (!std::isfinite(x)) return undefinedValue();
  // The bound is 2^53, which also keeps the cast within int64 range. 20.0 becomes the integer 20,
  // 2.5 stays a double.
  if (x == std::floor(x) && std::fabs(x) <= 9007199254740992.0) return Value(static_cast<std::int64_t>(x));
  return Value(x);
}

std::size_t digitsFrom(std::string_view s, std::size_t i) {
  while (i < s.size() && isDigit(s[i])) ++i;
  return i;
}

// The leading integer, as parseInt(text, 10) reads it.
Value leadingInteger(std::string_view s) {
  // A sign is skipped but counts only with digits after it: "-7.9" gives -7, "12px" gives 12, "+"
  // alone gives undefined.
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  std::size_t end = digitsFrom(s, i);
  if (end == i) return undefinedValue();
  // The copy gives strtod the terminating zero that a view lacks, and cuts off whatever follows
  // the digits.
  return numberValue(std::strtod(std::string(s.substr(0, end)).c_str(), nullptr));
}

// The leading decimal number, as parseFloat(text) reads it; Infinity has no JSON form, so it
// counts as unreadable.
Value leadingDecimal(std::string_view s) {
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  std::size_t intEnd = digitsFrom(s, i);
  std::size_t end = intEnd;
  bool digits = intEnd > i;
  if (end < s.size() && s[end] == '.') {
    std::size_t fracEnd = digitsFrom(s, end + 1);
    // A point needs a digit on at least one side: "5." reads as 5 and ".5" as 0.5, while "." alone
    // leaves digits false and is refused below.
    if (fracEnd > end + 1 || digits) {
      digits = digits || fracEnd > end + 1;
      end = fracEnd;
    }
  }
  if (!digits) return undefinedValue();
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    std::size_t j = end + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t expEnd = digitsFrom(s, j);
    // The exponent joins the number only when digits follow it: "2e3" gives 2000, while "2e" and
    // "2e+" give 2.
    if (expEnd > j) end = expEnd;
  }
  return numberValue(std::strtod(std::string(s.substr(0, end)).c_str(), nullptr));
}

}  // namespace

// Blank text is undefined whatever the type, which lets ParameterSet::value fall back on the
// default. Type names match in any case. For the boolean types "TRUE" and "1" are true and any
// other text, "yes" included, is false. An unlisted type keeps the trimmed text.
Value typeParameterText(std::string_view type, std::string_view text) {
  const std::string_view value = trim(text);
  if (value.empty()) return undefinedValue();
  const std::string t = lower(type);
  if (t == "tinyint" || t == "smallint" || t == "int" || t == "integer") return leadingInteger(value);
  if (t == "float" || t == "double" || t == "decimal" || t == "numeric" || t == "money") return leadingDecimal(value);
  if (t == "bit" || t == "bool" || t == "boolean") return Value(lower(value) == "true" || value == "1");
  return Value(std::string(value));
}

// Numbers and booleans pass through text so that the declared type decides the result, as it does
// for stored text. Any other kind of value is undefined, and a record without a textual Type is
// read as a string.
Value typedParameterValue(const Record& parameter) {
  const Value& raw = member(parameter, "Value");
  std::string text;
  if (auto s = textOf(raw))
    text = std::string(*s);
  else if (raw.is_number() || raw.is_boolean())
    text = toText(raw);
  else
    return undefinedValue();
  auto type = textOf(member(parameter, "Type"));
  return typeParameterText(type ? *type : std::string_view("string"), text);
}

// Replacing the records invalidates pointers that getByName returned earlier. The first record of
// a repeated name wins. reported_ is left as it is, so a name already reported missing is not
// reported again for the new records.
void ParameterSet::setRecords(std::vector<Record> records) {
  records_ = std::move(records);
  firstByName_.clear();
  for (std::size_t i = 0; i < records_.size(); ++i)
    if (auto name = textOf(member(records_[i], "Name"))) firstByName_.emplace(std::string(*name), i);
}

const Record* ParameterSet::getByName(std::string_view name) {
  auto it = firstByName_.find(std::string(name));
  if (it != firstByName_.end()) return &records_[it->second];
  // A missing name is queued once, for takeMissing. While the set holds no records, nothing is
  // queued.
  if (!records_.empty() && reported_.find(name) == reported_.end()) {
    reported_.emplace(name);
    pending_.emplace_back(name);
  }
  return nullptr;
}

Value ParameterSet::getTypedValue(std::string_view name) {
  const Record* record = getByName(name);
  return record ? typedParameterValue(*record) : undefinedValue();
}

Value ParameterSet::value(std::string_view name) {
  Value v = getTypedValue(name);
  // The default also replaces a record whose value is blank or an unreadable number; a typed false
  // or 0 is kept.
  return isUndefined(v) ? parameterDefault(name) : v;
}

bool ParameterSet::isOn(std::string_view name) {
  Value v = value(name);
  // Only a real boolean counts: the text "true" or the number 1 is off.
  return v.is_boolean() && v.get<bool>();
}

std::vector<std::string> ParameterSet::takeMissing() {
  std::vector<std::string> out;
  // The swap empties pending_ but not reported_, so each name is handed out once.
  out.swap(pending_);
  return out;
}

bool isSpecificCustomer(ParameterSet& parameters) {
  Value v = parameters.value(specificParameterKey());
  auto text = textOf(v);
  return text && *text == specificCustomerCode();
}

}  // namespace vorlane::params
