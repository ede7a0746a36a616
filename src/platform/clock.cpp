/*
 * Supplies local time from the operating system or from a simulated clock, and turns readings into
 * texts, second and minute counts and elapsed times. The text and count helpers each call Now()
 * once and build everything from that reading, since two calls could straddle a change: 10:59:59
 * and then 11:00:00 would mix into 10:00:00.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace knowloft {

namespace {

std::string TwoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

// The reading as the C library's broken-down time (its zone left open).
std::tm FieldsOf(const ClockReading& reading) {
  std::tm fields{};
  // The C library counts years from 1900 and months from 0, so January 1994 becomes 94 and 0.
  fields.tm_year = reading.year - 1900;
  fields.tm_mon = reading.month - 1;
  fields.tm_mday = reading.day;
  fields.tm_hour = reading.hour;
  fields.tm_min = reading.minute;
  fields.tm_sec = reading.second;
  // A negative value leaves it to mktime to work out whether daylight saving time applies.
  fields.tm_isdst = -1;
  return fields;
}

}  // namespace

int64_t UnixSecondsOfLocal(const ClockReading& reading) {
  std::tm fields = FieldsOf(reading);
  return static_cast<int64_t>(std::mktime(&fields));
}

std::string ClockText(Clock& clock) {
  ClockReading r = clock.Now();
  return TwoDigits(r.hour) + ":" + TwoDigits(r.minute) + ":" + TwoDigits(r.second);
}

std::string DateText(Clock& clock) {
  ClockReading r = clock.Now();
  char year[8];
  std::snprintf(year, sizeof year, "%04d", r.year);
  return TwoDigits(r.month) + "-" + TwoDigits(r.day) + "-" + year;
}

int32_t SecondsOfDay(Clock& clock) {
  ClockReading r = clock.Now();
  return r.hour * 3600 + r.minute * 60 + r.second;
}

std::string HoursAndMinutesText(Clock& clock) {
  ClockReading r = clock.Now();
  return TwoDigits(r.hour) + ":" + TwoDigits(r.minute);
}

int32_t SecondsSince(int32_t since, int32_t now) {
  constexpr int32_t kSecondsPerDay = 24 * 3600;
  // Just after midnight, since 86390 and now 10 give 10 + 86400 - 86390 = 20 seconds. Whole days
  // are lost, so the span must be shorter than one day.
  return now < since ? now + kSecondsPerDay - since : now - since;
}

int MinutesSince(int since, int now) {
  constexpr int kMinutesPerDay = 24 * 60;
  return now < since ? now + kMinutesPerDay - since : now - since;
}

int16_t MinuteOfDay(Clock& clock) {
  ClockReading r = clock.Now();
  // The largest value is 23 * 60 + 59 = 1439, well inside 16 bits.
  return static_cast<int16_t>(r.hour * 60 + r.minute);
}

int MillisToNextSecond(const ClockReading& now) { return 1000 - now.millisecond; }

ClockReading SystemClock::Now() {
  using namespace std::chrono;
  // Seconds and milliseconds both come from this one instant, so they cannot disagree at a
  // second's edge.
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,       local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<int>(ms)};
}

void SystemClock::SleepMillis(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

SimulatedClock::SimulatedClock(ClockReading start) : now_(start) {}

void SimulatedClock::Advance(int64_t ms) {
  std::tm t = FieldsOf(now_);
  int64_t total_ms = now_.millisecond + ms;
  int64_t seconds = total_ms / 1000;
  int millis = static_cast<int>(total_ms % 1000);
  // Division rounds toward zero, so moving back needs a borrow: 200 ms advanced by -500 gives
  // -300, which becomes 700 ms and one second less.
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  t.tm_sec += static_cast<int>(seconds);
  // timegm carries overflowing seconds into minutes, hours and dates. Going through UTC both ways
  // keeps daylight saving jumps out of simulated time.
  std::time_t flat = timegm(&t);
  std::tm out{};
  gmtime_r(&flat, &out);
  now_ = {out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour,
          out.tm_min,         out.tm_sec,     millis};
}

}  // namespace knowloft
