/*
 * Gives the local time, with its date replaced by the day set, if there is one; a mutex guards
 * that day between threads.
 */
#include "store/clock.hpp"

#include <cstdlib>
#include <mutex>

namespace vorlane::devserver {
namespace {

std::mutex clockMutex;
std::optional<std::string> clockDay;

}  // namespace

void setClockDay(const std::optional<std::string>& day) {
  std::lock_guard lock(clockMutex);
  clockDay = day;
}

std::tm clockLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::optional<std::string> day;
  {
    // Copied under the lock, so the parsing below works on a day that can't change.
    std::lock_guard lock(clockMutex);
    day = clockDay;
  }
  if (day && day->size() == 10) {
    local.tm_year = std::atoi(day->substr(0, 4).c_str()) - 1900;
    local.tm_mon = std::atoi(day->substr(5, 2).c_str()) - 1;
    local.tm_mday = std::atoi(day->substr(8, 2).c_str());
    // Lets mktime work out whether summer time applies on the new date.
    local.tm_isdst = -1;
    std::mktime(&local);  // the weekday and the day of the year follow
  }
  return local;
}

std::string clockStamp(const char* format) {
  const std::tm local = clockLocalTime();
  char buffer[64];
  std::strftime(buffer, sizeof buffer, format, &local);
  return buffer;
}

}  // namespace vorlane::devserver
