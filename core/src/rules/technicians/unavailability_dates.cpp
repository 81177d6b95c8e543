// The dates an unavailability is repeated or created on. Dates are compared as
// "YYYY-MM-DD" texts and stepped on the local calendar, so summer time never moves one.
#include "vorlane/dates/dates.hpp"
#include "vorlane/rules/technicians.hpp"

namespace vorlane::rules {
namespace {

// The date part of a date or date-time, nothing when it is not a calendar date.
std::optional<std::string> dateOf(std::string_view text) {
  if (text.size() < 10) return std::nullopt;
  auto d = dates::addDaysIso(text.substr(0, 10), 0);
  if (!d || *d != text.substr(0, 10)) return std::nullopt;
  return d;
}

bool isWeekend(int weekday) { return weekday == 0 || weekday == 6; }

template <typename Keep>
std::vector<std::string> datesBetween(const std::string& first, const std::string& last, Keep keep) {
  std::vector<std::string> out;
  for (std::optional<std::string> d = first; d && *d <= last; d = dates::addDaysIso(*d, 1)) {
    auto weekday = dates::weekdayOfIso(*d);
    if (weekday && keep(*d, *weekday)) out.push_back(*d);
  }
  return out;
}

}  // namespace

std::vector<std::string> recurringUnavailabilityDates(std::string_view start, std::string_view end, int weekday) {
  auto from = dateOf(start), to = dateOf(end);
  if (!from || !to) return {};
  auto first = dates::addDaysIso(*from, 1);
  if (!first) return {};
  return datesBetween(*first, *to, [&](const std::string&, int day) {
    return !isWeekend(day) && (weekday == ANY_WEEKDAY || day == weekday);
  });
}

std::vector<std::string> bulkUnavailabilityDates(std::string_view start, std::string_view end,
                                                 std::optional<int> weekday) {
  auto from = dateOf(start);
  if (!from) return {};
  auto to = end.empty() ? from : dateOf(end);
  if (!to) return {};
  return datesBetween(*from, *to, [&](const std::string&, int day) { return !weekday || day == *weekday; });
}

int countRecurringUnavailabilities(std::string_view start, std::string_view end, int weekday, std::string_view today) {
  auto from = dateOf(start), to = dateOf(end);
  if (!from || !to) return 0;
  const std::string todayDate(today.substr(0, std::min<std::size_t>(10, today.size())));
  return static_cast<int>(datesBetween(*from, *to, [&](const std::string& date, int day) {
                            if (date < todayDate) return false;
                            return weekday == ANY_WEEKDAY ? !isWeekend(day) : day == weekday;
                          }).size());
}

}  // namespace vorlane::rules
