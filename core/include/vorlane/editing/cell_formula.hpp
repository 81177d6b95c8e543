// Formulas typed into numeric cells of the editable tables, relative to each cell's value:
// "*2" doubles it, "+10" adds 10, "x*2" computes with the cell's value in place of x, "10*2"
// writes 20, "(-5)" writes -5. The comma is the decimal separator, as users type it ("1,5").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::editing {

struct FormulaShape {
  std::string cleaned;     // the text kept to digits, + - * / . ( ) x and blanks, commas as dots
  bool hasVariable = false;
  bool isRelative = false;  // begins with an operator: applied to the cell's value
  bool isFormula = false;   // evaluates with a base of 1
};
FormulaShape formulaShape(std::string_view text);

// The result over `base`, nothing when the text is no formula or is invalid (division by
// zero, an unclosed parenthesis, a missing operand, two operands side by side such as "2x").
std::optional<double> evaluateFormula(std::string_view text, double base);

// The number a text begins with, the comma read as the decimal separator ("12,5 €" → 12.5);
// nothing when it begins with none.
std::optional<double> leadingNumber(std::string_view text);

// What a numeric cell receives from the bar: a number or the value as given, or nothing at
// all (`write` false) with the reason the editor shows.
struct NumericWrite {
  bool write = true;
  Value value;
  std::string reason;  // "notANumber" when nothing is written
};
// An emptied cell writes 0; a formula is computed over the cell's old value (0 when not a
// number), its leading number when it fails there; plain text is read as a number; a text
// that still cannot be read writes nothing and the cell keeps its value.
NumericWrite numericCellValue(const Value& input, const Value& oldValue);

// The preview beside the bar: "x=5 → 10.00 (x = valeur de chaque cellule)" with several
// cells, "5 → 15.00 (appliqué à chaque cellule)" for a relative formula over several cells,
// "x=5 → 10.00" for one cell, else the result alone; empty for a text that is no valid
// formula, and the reason when that text would write nothing.
struct FormulaPreview {
  std::string text;
  std::string mode;    // "variableSeveral", "relativeSeveral", "variable", "result" or ""
  std::string result;  // two decimals
  std::string reason;  // "notANumber" when the text would write nothing
};
FormulaPreview formulaPreview(std::string_view text, const Value& firstCellValue, int selectedCount);

}  // namespace vorlane::editing
