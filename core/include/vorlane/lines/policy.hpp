// The document-line tree's rules, shared by the quotation, invoice, delivery-note and
// appointment line tables: nothing is ever nested under a piece line ("P"), for a moved
// line and a dropped card alike, and rows under a composite line ("O") take its colour.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "vorlane/lines/tree.hpp"

namespace vorlane::lines {

inline constexpr std::string_view PIECE_LINE_TYPE = "P";
inline constexpr std::string_view COMPOSITE_LINE_TYPE = "O";
// The text colour of a composite's lines.
inline constexpr std::string_view COMPOSITE_ROW_CLASS = "text-primary";

// A parent may take children unless it is a piece line; the top level always may.
bool acceptsChildren(const Value* parent);
// The policy of the document-line tables.
HierarchyPolicy lineTreePolicy();

// The class of a row given its ancestors (from the parent upward): the composite colour when
// one of them is a composite line.
std::optional<std::string> lineTreeRowClassName(const Value& row, const LineRefs& ancestors);
// The same for every line of a table at once, ancestors followed through ParentId among the
// lines (cycle-safe); lines without a class are left out.
std::unordered_map<std::string, std::string> lineTreeRowClasses(const LineRefs& lines);

}  // namespace vorlane::lines
