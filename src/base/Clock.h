#pragma once
// Local date and time, behind an interface so that tests can set the clock
// (the daily log file changes at midnight; old log files age by the day).

#include <memory>

namespace pelmora {

struct LocalDateTime {
  int year = 2000;
  int month = 1;   // 1-12
  int day = 1;     // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() const = 0;
};

// The system's local time.
class SystemClock final : public Clock {
 public:
  LocalDateTime Now() const override;
};

// A clock that shows what it is told.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(LocalDateTime now) : now_(now) {}
  LocalDateTime Now() const override { return now_; }
  void Set(LocalDateTime now) { now_ = now; }

 private:
  LocalDateTime now_;
};

// Days since 1970-01-01 of a proleptic Gregorian date (negative before).
long DaysFromCivil(int year, int month, int day);

}  // namespace pelmora
