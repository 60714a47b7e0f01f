// Local date and time and the test clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/clock.h"

namespace {

class ZoneGuard {
 public:
  explicit ZoneGuard(const char* tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST(Clock, NowIsTheLocalCalendarTime) {
  ZoneGuard zone("JST-9");   // nine hours ahead of UTC, no summer time
  platform::Clock clock;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The reference comes from the same wall clock the game reads; std::time may lag it by
    // a few milliseconds at a second boundary.
    const auto wall = [] { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
    const std::time_t before = wall();
    const platform::DateTime d = clock.Now();
    if (wall() != before) continue;   // a second boundary passed; measure again
    std::tm utc{};
    gmtime_r(&before, &utc);
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(d.hour, (utc.tm_hour + 9) % 24);
    EXPECT_EQ(d.year, local.tm_year + 1900);
    EXPECT_EQ(d.month, local.tm_mon + 1);
    EXPECT_EQ(d.day, local.tm_mday);
    EXPECT_EQ(d.dayOfYear, local.tm_yday + 1);
    EXPECT_EQ(d.weekday, local.tm_wday);
    EXPECT_EQ(d.minute, local.tm_min);
    EXPECT_EQ(d.second, local.tm_sec);
    EXPECT_GE(d.millisecond, 0);
    EXPECT_LE(d.millisecond, 999);
    return;
  }
  FAIL() << "could not read the clock within one second";
}

TEST(Clock, FakeClockReturnsWhatTheTestSet) {
  platform::FakeClock fake;
  fake.now.year = 2026;
  fake.now.dayOfYear = 64;
  fake.now.hour = 9;
  fake.now.millisecond = 56;
  const platform::Clock& clock = fake;
  const platform::DateTime d = clock.Now();
  EXPECT_EQ(d.year, 2026);
  EXPECT_EQ(d.dayOfYear, 64);
  EXPECT_EQ(d.hour, 9);
  EXPECT_EQ(d.millisecond, 56);
}

}  // namespace
