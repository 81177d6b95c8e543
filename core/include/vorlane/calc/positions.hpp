// Order and numbering of document lines (quotation, invoice, delivery note, appointment,
// check lines). Lines are records with `Id`, `ParentId` (null at the top level) and
// `Position`, a fractional order key that is only compared between siblings and never
// needs renumbering: a key strictly between two keys always exists.
//
// Keys are those of the page's fractional order-key generator, character for character:
// base-62 digits "0-9A-Za-z"; an integer part whose head ("a".."z": 2 to 27 characters,
// "A".."Z": 27 down to 2) gives its length, then an optional fraction never ending in "0".
// Keys compare by code units, never by collation; the server's column orders bytes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::calc {

// The number shown for a line left out of numbering (an em dash).
inline constexpr std::string_view EXCLUDED_LINE_NUMBER = "\xE2\x80\x94";

// Lines are passed as pointers to records, so callers need not copy them; the overloads
// on std::vector<Value> (a JSON array's elements) do the same for a plain list.
using LineRefs = std::vector<const Value*>;

// −1, 0 or 1 by UTF-16 code units, the page's string order (for ASCII keys, byte order).
int comparePosition(std::string_view a, std::string_view b);
// By `Position`, then by `Id` when positions are equal. A missing Position sorts as "".
int byPosition(const Value& x, const Value& y);

// The greatest Position among the lines whose ParentId (null when absent) equals
// parentId; nothing when the group is empty.
std::optional<std::string> lastPositionInGroup(const LineRefs& lines, const Value& parentId);
std::optional<std::string> lastPositionInGroup(const std::vector<Value>& lines, const Value& parentId);

// A key strictly between a and b; nothing is an open end; both open give "a0"; bounds in
// the wrong order are swapped. Equal or malformed bounds are refused with the generator's
// error texts ("a1 >= a1", "invalid order key: a10", "invalid order key head: 0", ...).
Result<std::string> positionBetween(std::optional<std::string_view> a, std::optional<std::string_view> b);
// n keys between a and b, ascending; an empty list when n ≤ 0.
Result<std::vector<std::string>> positionsBetween(std::optional<std::string_view> a,
                                                  std::optional<std::string_view> b, int n);
Result<std::string> positionAfterLast(const LineRefs& lines, const Value& parentId);
Result<std::string> positionAfterLast(const std::vector<Value>& lines, const Value& parentId);
Result<std::vector<std::string>> positionsAfterLast(const LineRefs& lines, const Value& parentId, int n);
Result<std::vector<std::string>> positionsAfterLast(const std::vector<Value>& lines, const Value& parentId, int n);

// The lines in depth-first document order, each sibling group sorted with byPosition. A
// line whose parent is not in the list counts as a top-level line; lines never reached
// from the top (their parents form a loop) follow at the end in input order.
LineRefs flattenLineTree(const LineRefs& lines);
// The same order as indexes into `lines`, for a caller that keeps what it read of each line
// beside the list.
std::vector<std::size_t> lineTreeOrder(const LineRefs& lines);
LineRefs flattenLineTree(const std::vector<Value>& lines);

// The displayed number of each line, by the text of its Id: "1", "2" at the top level,
// "1.1", "1.2" below. Lines are numbered within the group that shares their ParentId, so
// a line whose parent is missing takes its number within that group. An excluded line
// shows EXCLUDED_LINE_NUMBER and uses no number, and so does every line below it. A line
// whose chain of parents loops shows EXCLUDED_LINE_NUMBER too: it has no place in the
// document, as flattenLineTree, which puts it after every line that has one, shows.
using IsExcluded = std::function<bool(const Value& line)>;
std::unordered_map<std::string, std::string> computeLineNumbers(const LineRefs& lines, const IsExcluded& isExcluded = {});
std::unordered_map<std::string, std::string> computeLineNumbers(const std::vector<Value>& lines,
                                                                const IsExcluded& isExcluded = {});

}  // namespace vorlane::calc
