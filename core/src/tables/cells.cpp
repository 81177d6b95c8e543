// Cell keys.
#include "vorlane/tables/cells.hpp"

namespace vorlane::tables {

std::string makeCellKey(std::string_view rowKey, std::string_view columnKey) {
  std::string out;
  out.reserve(rowKey.size() + kCellKeySeparator.size() + columnKey.size());
  out.append(rowKey).append(kCellKeySeparator).append(columnKey);
  return out;
}

// An empty row key or a second separator is refused, while an empty column key passes. makeCellKey
// checks nothing, so a key built from a part that contains the separator comes back here as
// nullopt instead of being split wrongly.
std::optional<CellKey> parseCellKey(std::string_view cellKey) {
  const std::size_t at = cellKey.find(kCellKeySeparator);
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  const std::string_view column = cellKey.substr(at + kCellKeySeparator.size());
  if (column.find(kCellKeySeparator) != std::string_view::npos) return std::nullopt;
  return CellKey{std::string(cellKey.substr(0, at)), std::string(column)};
}

}  // namespace vorlane::tables
