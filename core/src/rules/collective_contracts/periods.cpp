// Periods of collective contracts and their services, and the reading of index values typed
// as free text.
#include <cmath>
#include <cstdlib>
#include <string>

#include "collective_helpers.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/rules/collective_contracts.hpp"

namespace vorlane::rules {

// Works out a period's last day, checks a duration and reads a number out of loosely typed text;
// input that cannot be used gives an empty string, false or 0. The end day is inclusive:
// 2024-01-01 with 12.9 months is cut to 12 months, reaches 2025-01-01 and steps back one day to
// 2024-12-31.
std::string computeContractEndDate(std::string_view start, double months) {
  if (start.empty() || !std::isfinite(months)) return {};
  auto shifted = dates::addMonthsToDateIso(start, static_cast<long long>(std::trunc(months)));
  if (!shifted) return {};
  return dates::addDaysIso(*shifted, -1).value_or(std::string());
}

bool isValidContractDuration(const Value& months) {
  auto n = numberOf(months);
  return n && *n >= 1;
}

double parseLooseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\f' || text[i] == '\v'))
    ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') number += text[i++], digits = true;
  // A comma is read as a decimal point, and reading stops at the first character that does not
  // fit: "12,5 %" gives 12.5, but "1 234,5" gives 1.
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    number += '.';
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') number += text[i++], digits = true;
  }
  if (!digits) return 0;
  const double value = std::strtod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

}  // namespace vorlane::rules
