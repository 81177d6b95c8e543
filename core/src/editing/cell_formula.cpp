// Cell formulas: cleaning, a small recursive-descent evaluator, the numeric write and the
// preview.
#include "vorlane/editing/cell_formula.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "vorlane/catalogues/cells.hpp"

namespace vorlane::editing {
namespace {

bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// parseFloat over digits and dots: the decimal number the run begins with.
std::optional<double> readDecimal(std::string_view run) {
  std::size_t i = 0, digits = 0;
  while (i < run.size() && std::isdigit(static_cast<unsigned char>(run[i]))) ++i, ++digits;
  if (i < run.size() && run[i] == '.') {
    ++i;
    while (i < run.size() && std::isdigit(static_cast<unsigned char>(run[i]))) ++i, ++digits;
  }
  // Digits are counted apart from the position so that a lone dot is refused while ".5" and "5."
  // are accepted.
  if (digits == 0) return std::nullopt;
  // strtod needs a terminated text, which a view into a longer one does not give.
  const std::string number(run.substr(0, i));
  return std::strtod(number.c_str(), nullptr);
}

// number has a meaning only for Number and op only for Op; brackets use neither.
struct Token {
  enum Kind { Number, Op, Open, Close } kind;
  double number = 0;
  char op = 0;
};

// Tokens of the cleaned text; `x` stands for the base as one operand, as if written "(base)".
bool tokenize(std::string_view text, double base, std::vector<Token>& tokens) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (isBlank(c)) {
      ++i;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      // The whole run of digits and dots is one token, of which readDecimal keeps the beginning:
      // "1.2.3" counts as 1.2.
      std::size_t end = i;
      while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
      auto number = readDecimal(text.substr(i, end - i));
      if (!number) return false;
      tokens.push_back({Token::Number, *number});
      i = end;
    } else if (c == 'x') {
      // As a single operand, a negative base needs no brackets: "2-x" with -3 gives 5. "2x" makes
      // two numbers in a row, which the parser refuses.
      tokens.push_back({Token::Number, base});
      ++i;
    } else if (isOperator(c)) {
      tokens.push_back({Token::Op, 0, c});
      ++i;
    } else if (c == '(') {
      tokens.push_back({Token::Open});
      ++i;
    } else if (c == ')') {
      tokens.push_back({Token::Close});
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// Each level calls the tighter one, expression to term to factor, which gives * and / their
// precedence; the loops group from the left, so 10-4-3 is 3. An empty result at any level ends the
// whole reading. The token list is held by reference and must outlive the parser.
class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

  std::optional<double> parse() {
    auto value = expression();
    // Tokens left over mean the text was not one expression, as in "2 3" or "2)".
    if (!value || at_ != tokens_.size()) return std::nullopt;
    return value;
  }

 private:
  bool peekOp(char a, char b) const {
    return at_ < tokens_.size() && tokens_[at_].kind == Token::Op && (tokens_[at_].op == a || tokens_[at_].op == b);
  }

  std::optional<double> expression() {
    auto left = term();
    while (left && peekOp('+', '-')) {
      const char op = tokens_[at_++].op;
      auto right = term();
      if (!right) return std::nullopt;
      left = op == '+' ? *left + *right : *left - *right;
    }
    return left;
  }

  std::optional<double> term() {
    auto left = factor();
    while (left && peekOp('*', '/')) {
      const char op = tokens_[at_++].op;
      auto right = factor();
      if (!right) return std::nullopt;
      // Refused here, so a division by zero never becomes an infinity that a later step could
      // hide.
      if (op == '/' && *right == 0) return std::nullopt;
      left = op == '*' ? *left * *right : *left / *right;
    }
    return left;
  }

  std::optional<double> factor() {
    if (at_ >= tokens_.size()) return std::nullopt;
    const Token& token = tokens_[at_];
    // A sign in front of an operand applies to the next factor only and may repeat: "2*-3" gives
    // -6 and "--2" gives 2.
    if (peekOp('+', '-')) {
      ++at_;
      auto inner = factor();
      if (!inner) return std::nullopt;
      return token.op == '-' ? -*inner : *inner;
    }
    if (token.kind == Token::Open) {
      ++at_;
      auto inner = expression();
      // A bracket that is never closed makes the expression invalid.
      if (!inner || at_ >= tokens_.size() || tokens_[at_].kind != Token::Close) return std::nullopt;
      ++at_;
      return inner;
    }
    if (token.kind == Token::Number) {
      ++at_;
      return token.number;
    }
    return std::nullopt;
  }

  const std::vector<Token>& tokens_;
  std::size_t at_ = 0;
};

// A relative text gets the base in front as its first operand: "+10" on 50 is read as 50+10, and
// "*2+1" on 5 gives 11. An overflow to infinity counts as no result.
std::optional<double> evaluateShape(const FormulaShape& shape, double base) {
  std::vector<Token> tokens;
  if (shape.isRelative) tokens.push_back({Token::Number, base});
  if (!tokenize(shape.cleaned, base, tokens)) return std::nullopt;
  auto value = Parser(tokens).parse();
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

bool hasOperator(std::string_view text) {
  for (char c : text)
    if (isOperator(c)) return true;
  return false;
}

// Anything that is not a finite number counts as 0, so a formula can still be applied to an empty
// or textual cell.
double baseOf(const Value& v) {
  auto number = numberOf(v);
  return number && std::isfinite(*number) ? *number : 0;
}

}  // namespace

// Characters outside the formula alphabet are dropped rather than refused, and a comma becomes a
// decimal point: "1,5 € * 2" is read as 1.5 * 2. Only a lower-case x is the variable.
FormulaShape formulaShape(std::string_view text) {
  FormulaShape shape;
  for (char c : text) {
    if (c == ',') c = '.';
    if (std::isdigit(static_cast<unsigned char>(c)) || isOperator(c) || c == '.' || c == '(' || c == ')' || c == 'x' ||
        isBlank(c))
      shape.cleaned += c;
  }
  shape.cleaned = std::string(trimmed(shape.cleaned));
  shape.hasVariable = shape.cleaned.find('x') != std::string::npos;
  shape.isRelative = !shape.cleaned.empty() && isOperator(shape.cleaned.front());
  // A text without x or an operator is a plain number, not a formula. The others are tried once
  // with base 1; with 0, a text such as "10/x" would fail on the division.
  if (shape.hasVariable || shape.isRelative || hasOperator(shape.cleaned))
    shape.isFormula = evaluateShape(shape, 1).has_value();
  return shape;
}

// Being a formula does not ensure a result for this base: "10/x" has none when the base is 0.
std::optional<double> evaluateFormula(std::string_view text, double base) {
  const FormulaShape shape = formulaShape(text);
  if (!shape.isFormula) return std::nullopt;
  return evaluateShape(shape, base);
}

// Reads one optional sign and the number that follows, and ignores the rest: "12,50 EUR" gives
// 12.5. A text that starts with a letter gives nothing.
std::optional<double> leadingNumber(std::string_view text) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string run;
  for (char c : text) {
    if (c == ',') c = '.';
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') break;
    run += c;
  }
  auto number = readDecimal(run);
  if (!number) return std::nullopt;
  return negative ? -*number : *number;
}

// Input that is not text passes through unchanged. Text is tried in order as blank (0), as a
// formula on the old value, then as a leading number. The formula must come before the number:
// "-5" on 20 means 15, not -5.
NumericWrite numericCellValue(const Value& input, const Value& oldValue) {
  NumericWrite out;
  auto text = textOf(input);
  if (!text) {
    out.value = input;
    return out;
  }
  if (trimmed(*text).empty()) {
    out.value = 0;
    return out;
  }
  const FormulaShape shape = formulaShape(*text);
  // When the formula has no result for the old value, the leading number is tried next.
  if (shape.isFormula)
    if (auto result = evaluateShape(shape, baseOf(oldValue))) {
      out.value = *result;
      return out;
    }
  if (auto number = leadingNumber(*text)) {
    out.value = *number;
    return out;
  }
  // Nothing could be read: write tells the caller to leave the cell alone, and reason says why.
  out.write = false;
  out.value = undefinedValue();
  out.reason = "notANumber";
  return out;
}

FormulaPreview formulaPreview(std::string_view text, const Value& firstCellValue, int selectedCount) {
  FormulaPreview preview;
  const FormulaShape shape = formulaShape(text);
  const double base = baseOf(firstCellValue);
  std::optional<double> result;
  // The preview is worked out on the first cell's value only, however many cells are selected.
  if (shape.isFormula) result = evaluateShape(shape, base);
  if (!result) {
    // A plain number is no error, it just has nothing to preview; the reason is set only when
    // there is no leading number either.
    if (!trimmed(text).empty() && !leadingNumber(text)) preview.reason = "notANumber";
    return preview;
  }
  const bool several = selectedCount > 1;
  preview.result = catalogues::toFixedText(*result, 2);
  const std::string baseText = numberToText(base);
  // The variable is tested before the relative case because a text such as "+x" is both. A
  // relative formula on a single cell shows just its result.
  if (shape.hasVariable && several) {
    preview.mode = "variableSeveral";
    preview.text = "x=" + baseText + " \xE2\x86\x92 " + preview.result + " (x = valeur de chaque cellule)";
  } else if (shape.isRelative && several) {
    preview.mode = "relativeSeveral";
    preview.text = baseText + " \xE2\x86\x92 " + preview.result + " (appliqu\xC3\xA9 \xC3\xA0 chaque cellule)";
  } else if (shape.hasVariable) {
    preview.mode = "variable";
    preview.text = "x=" + baseText + " \xE2\x86\x92 " + preview.result;
  } else {
    preview.mode = "result";
    preview.text = preview.result;
  }
  return preview;
}

}  // namespace vorlane::editing
