// The planning configurator's edits of a view: the column width's bounds and the moves of
// chosen field keys between and within the two panels of its field picker.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorlane::planning {

inline constexpr int COLUMN_WIDTH_MIN = 20;
inline constexpr int COLUMN_WIDTH_MAX = 400;
// Rounded and clamped to 20-400; 20 for something that is not a number.
int clampColumnWidth(double width);

using FieldKeys = std::vector<std::string>;
// The added keys (those not chosen yet) inserted as one block at `index`, appended without one.
FieldKeys insertFieldKeys(const FieldKeys& keys, const FieldKeys& added, std::optional<std::size_t> index);
FieldKeys removeFieldKeys(const FieldKeys& keys, const FieldKeys& removed);
// One key: taken out and inserted at `target`. Several: taken out, then inserted as one
// block at `target` less the number of moved keys that stood before it.
FieldKeys reorderFieldKeys(const FieldKeys& keys, const FieldKeys& moved, std::size_t target);

}  // namespace vorlane::planning
