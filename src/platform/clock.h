#pragma once
// Local date and time, injectable in tests.
namespace platform {

struct DateTime {
  int year = 2000, month = 1, day = 1;
  int dayOfYear = 1;       // 1..366
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int weekday = 6;         // 0 Sunday .. 6 Saturday
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const;   // the machine's local time
};

// A clock that returns what the test set.
class FakeClock : public Clock {
 public:
  DateTime now;
  DateTime Now() const override { return now; }
};

}  // namespace platform
