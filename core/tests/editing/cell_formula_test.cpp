// Cell formulas, the numeric write of the cell-edit bar and its preview.
#include "vorlane/editing/cell_formula.hpp"

#include <gtest/gtest.h>

namespace vorlane::editing {
namespace {

TEST(CellFormula, FormulasComputeOverTheCellsValue) {
  struct Case {
    const char* text;
    double base;
    std::optional<double> result;
  };
  const std::optional<double> invalid;
  const std::vector<Case> cases = {
      {"*2", 7, 14},       {"+10", 7, 17},     {"/3", 9, 3},         {"x*2", 7, 14},   {"10*2", 7, 20},
      {"-5", 7, 2},        {"(-5)", 7, -5},    {"1/0", 7, invalid},  {"(1+2", 7, invalid},
      {"2*(3+4)", 0, 14},  {"x*x", -3, 9},     {"*x", 4, 16},        {"1.2.3*2", 0, 2.4},
      {"12,5+1", 0, 13.5}, {"x*1,5", 2, 3},    {"2x", 5, invalid},   {"x(1+2)", 5, invalid},
      {"2 3", 0, invalid}, {". + 1", 0, invalid}, {"123.45", 0, invalid}, {"abc", 0, invalid},
      {"+", 0, invalid},   {" - -2 ", 1, 3},
  };
  for (const auto& c : cases) {
    const auto result = evaluateFormula(c.text, c.base);
    ASSERT_EQ(result.has_value(), c.result.has_value()) << c.text;
    if (result) { EXPECT_DOUBLE_EQ(*result, *c.result) << c.text; }
  }
}

TEST(CellFormula, TheBarWritesNumbersAndNeverZeroForUnreadableText) {
  struct Case {
    Value input;
    Value old;
    bool write;
    Value written;
  };
  const std::vector<Case> cases = {
      {"+10", 5, true, 15},
      {"1,5", 8, true, 1.5},     // the comma is the decimal separator
      {"12,5+1", 8, true, 13.5},
      {"", 8, true, 0},           // an emptied numeric cell writes 0
      {"  ", 8, true, 0},
      {"abc", 8, false, Value()}, // the cell keeps its value
      {"(1+2", 8, false, Value()},
      {"1/0", 8, true, 1},        // an invalid formula is read for its leading number
      {"2x", 5, true, 2},         // two operands side by side are no product
      {"1/x", 0, true, 1},        // a formula failing over the cell's value falls back too
      {"*2", "n/a", true, 0},     // a cell that holds no number counts as 0
      {"12 €", 0, true, 12},
      {42, 0, true, 42},
      {nullptr, 3, true, nullptr},
  };
  for (const auto& c : cases) {
    const NumericWrite write = numericCellValue(c.input, c.old);
    EXPECT_EQ(write.write, c.write) << toJsonText(c.input);
    if (c.write) EXPECT_EQ(toJsonText(write.value), toJsonText(c.written)) << toJsonText(c.input);
    else EXPECT_EQ(write.reason, "notANumber");
  }
}

TEST(CellFormula, PreviewsNameTheBaseAndTheResult) {
  struct Case {
    const char* text;
    Value first;
    int count;
    const char* preview;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"+10", 5, 3, "5 \xE2\x86\x92 15.00 (appliqu\xC3\xA9 \xC3\xA0 chaque cellule)", ""},
      {"x*2", 2.5, 3, "x=2.5 \xE2\x86\x92 5.00 (x = valeur de chaque cellule)", ""},
      {"x*2", 2.5, 1, "x=2.5 \xE2\x86\x92 5.00", ""},
      {"+10", 5, 1, "15.00", ""},
      {"10*2", "n/a", 2, "20.00", ""},
      {"1/3", 0, 1, "0.33", ""},
      {"0.125*10/10", 0, 1, "0.13", ""},  // ties away from zero, as the page rounds
      {"123.45", 5, 1, "", ""},
      {"1/0", 5, 1, "", ""},
      {"abc", 5, 1, "", "notANumber"},
      {"", 5, 1, "", ""},
  };
  for (const auto& c : cases) {
    const FormulaPreview preview = formulaPreview(c.text, c.first, c.count);
    EXPECT_EQ(preview.text, c.preview) << c.text;
    EXPECT_EQ(preview.reason, c.reason) << c.text;
  }
}

}  // namespace
}  // namespace vorlane::editing
