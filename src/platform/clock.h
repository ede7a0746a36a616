// The system clock as the door sees it: local time of day and date, the PC
// tick count, and sleeping. Tests use SimulatedClock, whose time moves only
// when the door sleeps or waits.
#pragma once

#include <cstdint>
#include <string>

namespace knowloft {

struct ClockReading {
  int year = 1994, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual ClockReading Now() = 0;
  // Sleeps for `ms` milliseconds (no input is watched meanwhile).
  virtual void SleepMillis(int ms) = 0;
};

// "hh:mm:ss", as the DOS clock text.
std::string ClockText(Clock& clock);
// "mm-dd-yyyy", as the DOS date text.
std::string DateText(Clock& clock);
// hh * 3600 + mm * 60 + ss.
int32_t SecondsOfDay(Clock& clock);
// "hh:mm", the clock text without its seconds.
std::string HoursAndMinutesText(Clock& clock);
// hh * 60 + mm.
int16_t MinuteOfDay(Clock& clock);
// Time from `since` to `now`, both read from the same day's clock: a `now`
// below `since` means the clock passed midnight in between.
int32_t SecondsSince(int32_t since, int32_t now);
int MinutesSince(int since, int now);
// The moment a reading of the system-zone clock stands for, in seconds
// since 1970.
int64_t UnixSecondsOfLocal(const ClockReading& reading);
// Milliseconds until the clock reaches its next whole second (1..1000).
int MillisToNextSecond(const ClockReading& now);

// Local time from the operating system.
class SystemClock : public Clock {
 public:
  ClockReading Now() override;
  void SleepMillis(int ms) override;
};

// A clock that stands still until told to move; sleeping moves it.
class SimulatedClock : public Clock {
 public:
  explicit SimulatedClock(ClockReading start = {});
  ClockReading Now() override { return now_; }
  void SleepMillis(int ms) override { Advance(ms); }
  void Advance(int64_t ms);
  void Set(ClockReading reading) { now_ = reading; }

 private:
  ClockReading now_;
};

}  // namespace knowloft
