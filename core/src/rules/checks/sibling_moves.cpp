// Moving a check definition one place among its siblings: only the moved record gets a new
// order key, between its new neighbours, so nothing else is rewritten or saved.
#include <algorithm>

#include "vorlane/calc/positions.hpp"
#include "vorlane/rules/checks.hpp"

namespace vorlane::rules {
namespace {

std::string idText(const Value& v) {
  if (isMissing(v)) return {};
  if (auto t = textOf(v)) return std::string(*t);
  return toText(v);
}

}  // namespace

std::optional<std::string> positionForMove(const std::vector<const Value*>& siblings, std::string_view id,
                                           std::string_view direction) {
  std::vector<const Value*> sorted = siblings;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Value* a, const Value* b) { return calc::byPosition(*a, *b) < 0; });
  const std::size_t n = sorted.size();
  std::size_t i = 0;
  while (i < n && idText(member(*sorted[i], "Id")) != id) ++i;
  if (i == n) return std::nullopt;
  auto key = [&](std::size_t k) -> std::optional<std::string_view> {
    auto t = textOf(member(*sorted[k], "Position"));
    if (!t) return std::nullopt;
    return *t;
  };
  std::optional<std::string_view> lower, upper;
  if (direction == "down") {
    if (i + 1 >= n) return std::nullopt;
    lower = key(i + 1);
    if (i + 2 < n) upper = key(i + 2);
  } else {
    if (i == 0) return std::nullopt;
    if (i >= 2) lower = key(i - 2);
    upper = key(i - 1);
  }
  // Equal bounds (two siblings sharing a key) leave no room: the check stays where it is.
  auto between = calc::positionBetween(lower, upper);
  if (!between) return std::nullopt;
  return *between;
}

}  // namespace vorlane::rules
