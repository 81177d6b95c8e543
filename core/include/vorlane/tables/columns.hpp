// Column definitions as tables read them: the default width, the relation option's
// "belongs to the row's parent" rule, and the JSON form of a relation option.
#pragma once

#include <string_view>

#include "vorlane/catalogues/catalogue.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::tables {

// A column without a width is this many pixels wide.
inline constexpr int kDefaultColumnWidth = 128;

// The width a column is laid out with: the user's width for it, else its own, else 128.
// Widths are pixels, as numbers or texts such as "150px"; one that does not read as a
// number counts 128.
double columnWidthPixels(const Value& userWidth, const Value& columnWidth);

// Whether writing `newValue` (the chosen record's id) into a relation column with this
// `dependsOn` {parentField, targetField, requireParent?, includeUnassigned?} is accepted for
// `row`. `chosen` is the chosen record when its store has it loaded, nullptr otherwise.
// Accepted when: no dependsOn; the new value is not a non-empty text; the row has no parent
// value and requireParent is not true; the chosen record is not loaded; the chosen record has
// no target value and includeUnassigned is not false; or both values are equal.
bool relationWriteAccepted(const Value& dependsOn, const Record& row, const Value& newValue, const Record* chosen);
bool relationWriteAccepted(const catalogues::DependsOn* dependsOn, const Record& row, const Value& newValue,
                           const Record* chosen);

}  // namespace vorlane::tables
