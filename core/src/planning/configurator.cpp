// The configurator's column width bounds and the field picker's moves of keys.
#include "vorlane/planning/configurator.hpp"

#include <algorithm>
#include <cmath>

namespace vorlane::planning {

int clampColumnWidth(double width) {
  // Infinity also gives the minimum, not the maximum. Clamping before the cast keeps huge widths
  // within int.
  if (!std::isfinite(width)) return COLUMN_WIDTH_MIN;
  return static_cast<int>(std::clamp(std::round(width), static_cast<double>(COLUMN_WIDTH_MIN),
                                     static_cast<double>(COLUMN_WIDTH_MAX)));
}

namespace {
bool among(const FieldKeys& list, const std::string& key) { return std::find(list.begin(), list.end(), key) != list.end(); }
}  // namespace

// The index is a position in keys as passed; without one, or past the end, the block is appended.
// Keys already present stay where they are: adding b, c, c to a, b at 1 gives a, c, b.
FieldKeys insertFieldKeys(const FieldKeys& keys, const FieldKeys& added, std::optional<std::size_t> index) {
  FieldKeys block;
  for (const auto& k : added)
    if (!among(keys, k) && !among(block, k)) block.push_back(k);
  FieldKeys out = keys;
  const std::size_t at = std::min(index.value_or(out.size()), out.size());
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
  return out;
}

FieldKeys removeFieldKeys(const FieldKeys& keys, const FieldKeys& removed) {
  FieldKeys out;
  for (const auto& k : keys)
    if (!among(removed, k)) out.push_back(k);
  return out;
}

FieldKeys reorderFieldKeys(const FieldKeys& keys, const FieldKeys& moved, std::size_t target) {
  FieldKeys block;
  std::size_t before = 0;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (among(moved, keys[i])) {
      // The block follows the order of keys, not that of moved.
      block.push_back(keys[i]);
      if (i < target) ++before;
    }
  if (block.empty()) return keys;
  FieldKeys out = removeFieldKeys(keys, block);
  // One key lands at target itself: in a, b, c, d, moving a to 2 gives b, c, a, d. For several,
  // target is a gap in the original list, less the moved keys before it: a and b to 3 gives 3 - 2
  // = 1, so c, a, b, d.
  const std::size_t at = std::min(block.size() == 1 ? target : target - before, out.size());
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
  return out;
}

}  // namespace vorlane::planning
