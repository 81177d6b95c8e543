// Cell keys, the text naming one cell of a table: the row key (a record id), "::", then the
// column key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::tables {

inline constexpr std::string_view kCellKeySeparator = "::";

std::string makeCellKey(std::string_view rowKey, std::string_view columnKey);

struct CellKey {
  std::string rowKey;
  std::string columnKey;
  bool operator==(const CellKey&) const = default;
};
// The two parts of a cell key: nothing unless the separator occurs exactly once and the row
// part is not empty (so a column key holding "::" cannot be read back).
std::optional<CellKey> parseCellKey(std::string_view cellKey);

}  // namespace vorlane::tables
