// The core's dynamic value: the records it holds are the server's records (flat objects,
// PascalCase members, extra members allowed, decimals as IEEE doubles), so a Value is an
// ordered JSON value. Objects keep members in insertion order and overwriting a member
// keeps its position, as a JavaScript object does; their members are a MemberMap, which
// grows without copying what the members hold (member_map.hpp).
//
// "Absent" comes in two forms: a member that is not present in its record, and, for a
// standalone value, the undefined marker below (JavaScript's `undefined`). Undefined is
// distinct from null: null is kept and printed, undefined members are dropped on output.
//
// Numbers: nlohmann keeps integers and doubles apart, the page does not. Everything here
// (printing, equality, number reads) treats all three number kinds as one double, so an
// integer read from JSON and the same value computed as a double behave the same.
//
// Print with toJsonText, never with Value::dump(): dump() neither prints numbers as the
// page does nor drops undefined members.
#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "vorlane/model/member_map.hpp"
#include "vorlane/model/result.hpp"

namespace vorlane {

using Value = nlohmann::basic_json<members::MemberMap>;

}  // namespace vorlane

// How a Value lets go of what it holds. nlohmann's own destroy() never recurses: for every
// object or array it moves the children onto a vector of its own, allocated for the occasion,
// and destroys them from there, so that a value nested a million deep cannot overflow the
// stack. Each record destroyed thus costs one more allocation and two moves per member: a
// third of a store edit's processor natively, and more in WebAssembly, where an allocation
// costs more (copying and destroying 500 records of 40 members: 1.0 -> 0.76 ms natively,
// 1.6 -> 0.79 ms in Node 20). Here a value destroys its children in place, recursing, down to
// 64 levels; below that it falls back to nlohmann's flattening, so the stack stays bounded
// whatever the nesting. (An explicit specialization of the member for this one Value type:
// every file that names Value includes this header, so none sees nlohmann's body for it.)
#if NLOHMANN_JSON_VERSION_MAJOR == 3 && NLOHMANN_JSON_VERSION_MINOR == 11 && NLOHMANN_JSON_VERSION_PATCH == 2
// (Written against this version's members; another version keeps its own body.)
NLOHMANN_JSON_NAMESPACE_BEGIN
template <>
inline void basic_json<vorlane::members::MemberMap>::json_value::destroy(detail::value_t t) {
  static thread_local unsigned depth = 0;
  constexpr unsigned kInPlaceDepth = 64;
  if ((t == value_t::array || t == value_t::object) && depth >= kInPlaceDepth) {
    std::vector<basic_json> stack;
    if (t == value_t::array) {
      stack.reserve(array->size());
      std::move(array->begin(), array->end(), std::back_inserter(stack));
    } else {
      stack.reserve(object->size());
      for (auto&& it : *object) stack.push_back(std::move(it.second));
    }
    while (!stack.empty()) {
      basic_json current(std::move(stack.back()));
      stack.pop_back();
      if (current.is_array()) {
        std::move(current.m_value.array->begin(), current.m_value.array->end(), std::back_inserter(stack));
        current.m_value.array->clear();
      } else if (current.is_object()) {
        for (auto&& it : *current.m_value.object) stack.push_back(std::move(it.second));
        current.m_value.object->clear();
      }
    }
  }
  switch (t) {
    case value_t::object: {
      ++depth;
      std::allocator<object_t> alloc;
      std::allocator_traits<decltype(alloc)>::destroy(alloc, object);
      std::allocator_traits<decltype(alloc)>::deallocate(alloc, object, 1);
      --depth;
      break;
    }
    case value_t::array: {
      ++depth;
      std::allocator<array_t> alloc;
      std::allocator_traits<decltype(alloc)>::destroy(alloc, array);
      std::allocator_traits<decltype(alloc)>::deallocate(alloc, array, 1);
      --depth;
      break;
    }
    case value_t::string: {
      std::allocator<string_t> alloc;
      std::allocator_traits<decltype(alloc)>::destroy(alloc, string);
      std::allocator_traits<decltype(alloc)>::deallocate(alloc, string, 1);
      break;
    }
    case value_t::binary: {
      std::allocator<binary_t> alloc;
      std::allocator_traits<decltype(alloc)>::destroy(alloc, binary);
      std::allocator_traits<decltype(alloc)>::deallocate(alloc, binary, 1);
      break;
    }
    default:
      break;
  }
}
NLOHMANN_JSON_NAMESPACE_END
#endif

namespace vorlane {

// A record is a Value of object kind; the alias says which one a function expects.
using Record = Value;

// JavaScript's `undefined` as a standalone value. nlohmann's "discarded" kind is never
// produced by a successful parse, so it cannot be confused with anything read from outside.
inline Value undefinedValue() { return Value(Value::value_t::discarded); }
inline bool isUndefined(const Value& v) { return v.is_discarded(); }
// null or undefined: what the page's `x == null` tests.
inline bool isMissing(const Value& v) { return v.is_null() || v.is_discarded(); }

// ---- Record members. Lookups compare against the stored keys in place: no allocation.

// The lookups take the name's characters and length as two arguments: a std::string_view
// argument is passed through memory in WebAssembly (stored by the caller, loaded back by the
// callee), which cost as much as the lookup itself.
namespace detail {
const Value& memberOf(const Value& record, const char* name, std::size_t size);
const Value* findMemberOf(const Value& record, const char* name, std::size_t size);
Value* findMemberOf(Value& record, const char* name, std::size_t size);
}  // namespace detail

// The member's value, or the shared undefined value when the record has no such member
// (or is not an object).
inline const Value& member(const Value& record, std::string_view name) {
  return detail::memberOf(record, name.data(), name.size());
}
// Pointer to the member's value, nullptr when absent.
inline const Value* findMember(const Value& record, std::string_view name) {
  return detail::findMemberOf(record, name.data(), name.size());
}
inline Value* findMember(Value& record, std::string_view name) {
  return detail::findMemberOf(record, name.data(), name.size());
}
inline bool hasMember(const Value& record, std::string_view name) { return findMember(record, name) != nullptr; }

// Sets a member: an existing one is overwritten in place (keeping its position), a new one
// is appended. Setting undefined removes the member, since in a record undefined means
// "not present". `record` becomes an object if it was null or undefined.
void setMember(Record& record, std::string_view name, Value value);
// Removes a member; true when there was one. Distinct from setting null.
bool removeMember(Record& record, std::string_view name);
// Writes every member of `fields` onto `record` with setMember, in the order of `fields`
// (the page's `{...record, ...fields}`).
void overlay(Record& record, const Record& fields);

// ---- Reading scalars.

// Inline, and read through get_ptr, the kind being known: get and get_ref check it again on a
// path that throws (a call and an exception handler in WebAssembly at every read), and as calls
// into value.cpp these two were 6 % of the WebAssembly core's own time creating invoice lines
// (an optional returned through memory at every read of a member).
// The number as a double (any of nlohmann's number kinds), nothing for anything else.
inline std::optional<double> numberOf(const Value& v) {
  switch (v.type()) {
    case Value::value_t::number_float: return *v.get_ptr<const Value::number_float_t*>();
    case Value::value_t::number_integer: return static_cast<double>(*v.get_ptr<const Value::number_integer_t*>());
    case Value::value_t::number_unsigned: return static_cast<double>(*v.get_ptr<const Value::number_unsigned_t*>());
    default: return std::nullopt;
  }
}
// The text of a string value, nothing for anything else.
inline std::optional<std::string_view> textOf(const Value& v) {
  const std::string* text = v.get_ptr<const std::string*>();
  if (!text) return std::nullopt;
  return std::string_view(*text);
}

// ---- Text forms, as the page makes them.

// JavaScript's Number::toString: shortest round-trip digits; "NaN", "Infinity",
// "-Infinity"; -0 gives "0"; exponent form below 1e-6 and from 1e21 ("1e-7", "1e+21").
std::string numberToText(double x);
// JSON.stringify: numbers as numberToText (NaN and infinities as null), strings escaped as
// the page escapes them, undefined members of objects dropped, undefined array elements
// printed as null. A standalone undefined gives "undefined" (JSON.stringify gives no text).
std::string toJsonText(const Value& v);
void appendJsonText(std::string& out, const Value& v);
// String(x): "undefined", "null", "true", numbers as numberToText, strings as themselves,
// arrays joined by "," (null and undefined elements as the empty text), objects as
// "[object Object]".
std::string toText(const Value& v);

// Parses JSON text; an error value (not an exception) on malformed input.
Result<Value> parseJson(std::string_view text);

// ---- Equalities.

// JavaScript's ===: same kind and same scalar (numbers as doubles, so NaN differs from
// itself and 0 equals -0); objects and arrays only when they are the same object.
bool strictEquals(const Value& a, const Value& b);
// Equal JSON texts (toJsonText), the engine's test for "no change" on composite values.
bool sameJsonText(const Value& a, const Value& b);

}  // namespace vorlane

// A member named by a literal (`record["Name"]`, as the rules read their records): nlohmann
// makes the object's key type from the characters first, which for a MemberName is a lookup
// in the table of kept names, and then walks the members. That lookup was a sixth of a rule
// engine's edit in WebAssembly (a totals rule reading two members of 1,000 lines). A member
// that is there is found as findMember finds it, without making a name; anything else (no
// such member, not an object, null turned into an object) takes nlohmann's own way, as before.
#if NLOHMANN_JSON_VERSION_MAJOR == 3 && NLOHMANN_JSON_VERSION_MINOR == 11 && NLOHMANN_JSON_VERSION_PATCH == 2
NLOHMANN_JSON_NAMESPACE_BEGIN
template <>
template <>
inline const basic_json<vorlane::members::MemberMap>& basic_json<vorlane::members::MemberMap>::operator[]<const char>(
    const char* key) const {
  const std::string_view name(key);
  if (const basic_json* found = vorlane::findMember(*this, name)) return *found;
  return operator[](name);
}
template <>
template <>
inline basic_json<vorlane::members::MemberMap>& basic_json<vorlane::members::MemberMap>::operator[]<const char>(
    const char* key) {
  const std::string_view name(key);
  if (basic_json* found = vorlane::findMember(*this, name)) return *found;
  return operator[](name);
}
NLOHMANN_JSON_NAMESPACE_END
#endif
