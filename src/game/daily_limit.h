// The sysop's cap on the questions one caller answers in a day, for busy
// boards where one caller could otherwise answer a whole category in one
// sitting. LIMITS.CFG beside SYSOP.CFG sets it ("DailyQuestions = 50"); no
// file, or 0, means no cap. What each caller answered today is kept in
// DAILY.DAT, not in PLAYERS.DAT, whose records other programs read.
#pragma once

#include <string>

#include "core/door.h"

namespace knowloft {

inline constexpr const char* kLimitsConfigName = "LIMITS.CFG";
inline constexpr const char* kDailyCountsName = "DAILY.DAT";
// Name (30), the day's date mm-dd-yyyy (10), the count (6), CR LF.
inline constexpr int kDailyRecordLength = 48;
inline constexpr int kMostDailyQuestions = 9999;

// The cap from LIMITS.CFG, 0 for none. A line the door does not understand
// is a run-time failure, like a broken SYSOP.CFG: a cap the sysop meant must
// not silently fall away.
int ReadDailyQuestionLimit();

// One caller's day: the cap and what the caller has answered since midnight
// of the game's clock. Without a cap nothing is read or written.
class DailyAllowance {
 public:
  explicit DailyAllowance(Door& door);
  // The cap is reached: no more questions today.
  bool Spent() const { return limit_ > 0 && answered_ >= limit_; }
  // One more question answered today (the count starts again when the date
  // has moved on since the caller's last answer).
  void CountAnswer(Door& door);

  // Tells the caller the day's questions are used up and when play opens
  // again, and waits for ENTER.
  void TellSpent(Door& door) const;

 private:
  int limit_ = 0;
  int answered_ = 0;
};

// "3 hours 12 minutes": the time from `seconds_of_day` to midnight, in
// whole minutes rounded up.
std::string TimeToMidnightText(int seconds_of_day);

}  // namespace knowloft
