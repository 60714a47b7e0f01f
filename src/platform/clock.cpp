/*
 * Reads the system clock once and splits that moment into local calendar fields, shifted to the
 * ranges of DateTime.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace platform {

DateTime Clock::Now() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  DateTime d;
  // std::tm counts years from 1900 and months from 0.
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.dayOfYear = tm.tm_yday + 1;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  d.millisecond = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  d.weekday = tm.tm_wday;
  return d;
}

}  // namespace platform
