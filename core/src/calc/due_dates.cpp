// Due dates, on calendar dates: the payment method's own terms, then the client's payment
// day, then the spacing of the instalments.
#include "vorlane/calc/due_dates.hpp"

#include <cmath>

#include "internal/calendar.hpp"

namespace vorlane::calc {
namespace {

using internal::CivilDate;

// Counts of days or months as whole numbers (fractions dropped, as the page's date
// setters do), bounded so that an absurd value cannot overflow the calendar arithmetic.
long long wholeCount(const Value& v) {
  const double x = numberOf(v).value_or(0.0);
  if (!std::isfinite(x)) return 0;
  return static_cast<long long>(std::trunc(std::clamp(x, -1e7, 1e7)));
}

bool flag(const Value& v) { return v.is_boolean() && v.get<bool>(); }

}  // namespace

std::optional<std::string> computeDueDate(std::string_view date, const Record* paymentMethod, double paymentDay,
                                          bool firstInstallment) {
  auto parsed = internal::parseIsoDate(date);
  if (!parsed) return std::nullopt;
  CivilDate due = *parsed;

  if (paymentMethod) {
    if (flag(member(*paymentMethod, "BeforeEndOfMonth"))) due = internal::endOfMonth(due);
    const long long deadline = wholeCount(member(*paymentMethod, "Deadline"));
    if (deadline > 0) due = internal::addDays(due, deadline);
    if (flag(member(*paymentMethod, "EndOfMonth"))) due = internal::endOfMonth(due);
  }

  if (std::isfinite(paymentDay) && paymentDay > 0) {
    const int day = static_cast<int>(std::min(std::trunc(paymentDay), 31.0));
    if (due.day > day) due = internal::addMonthsClamped(due, 1);
    due.day = std::min(std::max(day, 1), internal::daysInMonth(due.year, due.month));
  }

  if (paymentMethod && !firstInstallment) {
    const long long number = wholeCount(member(*paymentMethod, "Number"));
    if (number > 1) due = internal::addMonthsClamped(due, wholeCount(member(*paymentMethod, "Periodicity")) * (number - 1));
  }
  return internal::formatIso(due);
}

}  // namespace vorlane::calc
