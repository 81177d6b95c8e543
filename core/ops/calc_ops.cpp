// Operations over the money helpers and the line-position helpers.
#include "vorlane/api/ops.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/positions.hpp"

#include <cmath>

namespace vorlane::api {
namespace calc_ops {
namespace {

using calc::Amount;

// null or absent is the page's missing value; anything else must be a number.
Amount amountArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  // A missing amount stays apart from 0 here, and it is left to the calc functions to decide what
  // it counts as.
  if (value.is_null()) return std::nullopt;
  // Numbers in text form are refused, not converted: "12" throws, where 12 is accepted.
  if (!value.is_number()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a number or null"};
  return numberOf(value);
}

// Null or absent means euro. An empty string is not null and so does not get the default.
std::string currencyArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  return value.is_null() ? std::string("EUR") : stringArg(args, index);
}

// Null stands for an open end, meaning no key on that side. The text is returned by value, since
// the position functions take views and the caller has to keep the owner.
std::optional<std::string> keyArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return std::nullopt;
  return stringArg(args, index);
}

// The view points into s without copying, so s must outlive each use of it. That is why the
// callers keep their keys in named locals.
std::optional<std::string_view> viewOf(const std::optional<std::string>& s) {
  if (!s) return std::nullopt;
  return std::string_view(*s);
}

// Counts come from outside: bounded so that a wrong one is refused, not allocated.
int countArg(const Json& args, std::size_t index) {
  const double n = numberArg(args, index);
  // The range test is written as a negated "inside" so that NaN, which fails every comparison, is
  // refused too. A fraction such as 2.5 fails the second test. Negative whole numbers down to
  // -1000000 pass, and what passes fits an int, so the cast loses nothing.
  if (!(n >= -1e6 && n <= 1e6) || n != std::floor(n))
    throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a whole number up to 1000000"};
  return static_cast<int>(n);
}

// Gives access to the array inside the argument without copying the lines. The reference is valid
// only as long as args, which also holds for pointers to single lines taken from it.
const std::vector<Value>& linesArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a list of lines"};
  return value.get_ref<const Value::array_t&>();
}

// No result becomes undefined and not null, matching the "number | undefined" of the operations
// that use it. A result of 0 is still a number.
Json maybeNumber(const std::optional<double>& x) { return x ? Json(*x) : undefinedValue(); }

// Opens the result without testing it, so callers must return the error case first, as
// positionsBetween and positionsAfterLast do.
Json keyList(const Result<std::vector<std::string>>& keys) { return Json(*keys); }

const OpRegistrar registrar{
    {"round2", "(value: number | null) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(calc::round2(amountArg(args, 0))); }},
    {"roundToDecimal", "(value: number | null, decimals: number) => number",
     [](Session&, const Json& args) -> Result<Json> {
       // The number of decimals goes through countArg, so a fraction is refused before rounding
       // starts.
       return Json(calc::roundToDecimal(amountArg(args, 0), countArg(args, 1)));
     }},
    {"roundMoney", "(value: number | null, currency?: string | null) => number",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(calc::roundMoney(amountArg(args, 0), currencyArg(args, 1)));
     }},
    {"sumMoney", "(amounts: readonly (number | null)[], currency?: string | null) => number",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& list = arg(args, 0);
       if (!list.is_array()) return invalidArgument("sumMoney: argument 1 must be a list");
       std::vector<Amount> values;
       // Reuses amountArg with the list in place of the arguments, so each entry follows the same
       // rule: null is a missing amount and text is refused. The position in an error then counts
       // list entries: for [1, "x"] it names argument 2.
       for (std::size_t i = 0; i < list.size(); ++i) values.push_back(amountArg(list, i));
       return Json(calc::sumMoney(values, currencyArg(args, 1)));
     }},
    {"applyVat", "(amount: number | null, rate: number | null, currency?: string | null) => number",
     [](Session&, const Json& args) -> Result<Json> {
       // Amount and rate may each be null independently, and both reach the calculation as missing
       // values, not as 0.
       return Json(calc::applyVat(amountArg(args, 0), amountArg(args, 1), currencyArg(args, 2)));
     }},
    {"applyRateMarkup", "(amount: number | null, rate: number | null, currency?: string | null) => number",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(calc::applyRateMarkup(amountArg(args, 0), amountArg(args, 1), currencyArg(args, 2)));
     }},
    {"applyDiscount", "(amount: number | null, rate: number | null, currency?: string | null) => number",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(calc::applyDiscount(amountArg(args, 0), amountArg(args, 1), currencyArg(args, 2)));
     }},
    {"removeRateMarkup",
     "(amount: number | null, rate: number | null, currency?: string | null) => number | undefined",
     [](Session&, const Json& args) -> Result<Json> {
       // Taking a markup off may have no answer, unlike putting one on, so the result is optional
       // and goes out through maybeNumber.
       return maybeNumber(calc::removeRateMarkup(amountArg(args, 0), amountArg(args, 1), currencyArg(args, 2)));
     }},
    {"multiplyQuantity", "(price: number | null, quantity: number | null, currency?: string | null) => number",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(calc::multiplyQuantity(amountArg(args, 0), amountArg(args, 1), currencyArg(args, 2)));
     }},
    {"backCalcRate", "(price: number | null, base: number | null) => number | undefined",
     [](Session&, const Json& args) -> Result<Json> {
       return maybeNumber(calc::backCalcRate(amountArg(args, 0), amountArg(args, 1)));
     }},
    {"getCurrencyFractionDigits", "(currency?: string | null, locale?: string | null) => number",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& locale = optionalArg(args, 1);
       // The locale falls back to French when null or absent, separately from the currency's own
       // fallback to EUR.
       return Json(calc::getCurrencyFractionDigits(currencyArg(args, 0), locale.is_null() ? "fr-FR" : stringArg(args, 1)));
     }},
    {"comparePosition", "(a: string, b: string) => -1 | 0 | 1",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(calc::comparePosition(stringArg(args, 0), stringArg(args, 1)));
     }},
    {"byPosition", "(a: EntityRecord, b: EntityRecord) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(calc::byPosition(arg(args, 0), arg(args, 1))); }},
    {"lastPositionInGroup", "(lines: readonly EntityRecord[], parentId?: string | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       auto last = calc::lastPositionInGroup(linesArg(args, 0), optionalArg(args, 1));
       // A group without a last position is answered as null, which positionBetween accepts as its
       // open lower end.
       return last ? Json(*last) : Json(nullptr);
     }},
    {"positionBetween", "(before: string | null, after: string | null) => string",
     [](Session&, const Json& args) -> Result<Json> {
       // Both keys are kept in locals so that the views handed to positionBetween stay valid
       // during the call.
       const auto a = keyArg(args, 0);
       const auto b = keyArg(args, 1);
       auto key = calc::positionBetween(viewOf(a), viewOf(b));
       // A failure is returned as the operation's error, so the caller never gets an empty text in
       // place of a key.
       if (!key) return key.error();
       return Json(*key);
     }},
    {"positionsBetween", "(before: string | null, after: string | null, count: number) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       const auto a = keyArg(args, 0);
       const auto b = keyArg(args, 1);
       // The count is limited by countArg before any keys are made, which bounds the size of the
       // list.
       auto keys = calc::positionsBetween(viewOf(a), viewOf(b), countArg(args, 2));
       if (!keys) return keys.error();
       return keyList(keys);
     }},
    {"positionAfterLast", "(lines: readonly EntityRecord[], parentId?: string | null) => string",
     [](Session&, const Json& args) -> Result<Json> {
       // Spares the caller from finding the last position of the group and asking for a key behind
       // it in two calls.
       auto key = calc::positionAfterLast(linesArg(args, 0), optionalArg(args, 1));
       if (!key) return key.error();
       return Json(*key);
     }},
    {"positionsAfterLast", "(lines: readonly EntityRecord[], parentId: string | null, count: number) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       auto keys = calc::positionsAfterLast(linesArg(args, 0), optionalArg(args, 1), countArg(args, 2));
       if (!keys) return keys.error();
       return keyList(keys);
     }},
    {"flattenLineTree", "(lines: readonly EntityRecord[]) => EntityRecord[]",
     [](Session&, const Json& args) -> Result<Json> {
       Json out = Json::array();
       // The tree comes back as pointers to lines inside args, so each line is copied into the
       // answer before the operation returns.
       for (const Value* line : calc::flattenLineTree(linesArg(args, 0))) out.push_back(*line);
       return out;
     }},
    // The page passes a predicate; from outside it is the list of excluded line Ids.
    {"computeLineNumbers",
     "(lines: readonly EntityRecord[], excludedIds?: readonly string[] | null) => Record<string, string>",
     [](Session&, const Json& args) -> Result<Json> {
       const std::vector<Value>& lines = linesArg(args, 0);
       const Json& excludedIds = optionalArg(args, 1);
       if (!excludedIds.is_null() && !excludedIds.is_array())
         return invalidArgument("computeLineNumbers: argument 2 must be a list of line ids");
       // Stays empty when no list is given, so the numbering runs without a filter. An empty list
       // does set a predicate, one that excludes nothing.
       calc::IsExcluded isExcluded;
       if (excludedIds.is_array())
         isExcluded = [&excludedIds](const Value& line) {
           // Compares the raw Id with the entries one by one, before any conversion to text, so
           // the list should hold ids in the same form as the lines. The work grows with the
           // number of lines times the number of excluded ids.
           const Value& id = member(line, "Id");
           for (const Value& excluded : excludedIds)
             if (strictEquals(id, excluded)) return true;
           return false;
         };
       // The predicate holds a reference to the list of excluded ids, so it may be used only while
       // args is alive, as it is during this call.
       const auto numbers = calc::computeLineNumbers(lines, isExcluded);
       Json out = Json::object();
       // Walks the lines and not the map of numbers, so the answer is filled in the order of the
       // lines.
       for (const Value& line : lines) {
         const Value& id = member(line, "Id");
         // A line without an Id has no key to be answered under, so it is left out.
         if (isMissing(id)) continue;
         const std::string key = toText(id);
         auto it = numbers.find(key);
         // The map is keyed by the text of the Id, hence toText before the lookup: a line with Id
         // 7 is found under "7". A line that got no number has no member in the answer.
         if (it != numbers.end()) setMember(out, key, it->second);
       }
       return out;
     }},
};

}  // namespace
}  // namespace calc_ops
}  // namespace vorlane::api
