// The core's dynamic value: the records it holds are the server's records (flat objects,
// PascalCase members, extra members allowed, decimals as IEEE doubles), so a Value is an
// ordered JSON value. Objects keep members in insertion order and overwriting a member
// keeps its position, as a JavaScript object does.
//
// "Absent" comes in two forms: a member that is not present in its record, and, for a
// standalone value, the undefined marker below (JavaScript's `undefined`). Undefined is
// distinct from null: null is kept and printed, undefined members are dropped on output.
#pragma once

#include <nlohmann/json.hpp>

namespace vorlane {

using Value = nlohmann::ordered_json;

// A record is a Value of object kind; the alias says which one a function expects.
using Record = Value;

// JavaScript's `undefined` as a standalone value. nlohmann's "discarded" kind is never
// produced by a successful parse, so it cannot be confused with anything read from outside.
inline Value undefinedValue() { return Value(Value::value_t::discarded); }
inline bool isUndefined(const Value& v) { return v.is_discarded(); }

}  // namespace vorlane
