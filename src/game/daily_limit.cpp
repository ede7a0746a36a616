/*
 * Holds callers to a number of answered questions a day, with the limit read from a settings file
 * and the counts kept in a file of fixed-length records. The constructor loads the limit and
 * today's count, CountAnswer adds one answer and stores it, and TellSpent tells the caller that
 * the day's questions are used up. A limit of 0 means no limit, and then neither the constructor
 * nor CountAnswer opens the counts file. Both hold the file's lock while they use it.
 */
#include "game/daily_limit.h"

#include "display/clearing.h"
#include "display/display_text.h"
#include "door/prompts.h"
#include "game/players.h"
#include "game/setting_file.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr int kDateWidth = 10;
constexpr int kCountWidth = 6;
constexpr const char* kDailyKey = "DAILYQUESTIONS";

// What the record says the caller answered on `today`: 0 for another day.
int AnsweredOn(const std::string& record, const std::string& today) {
  // Comparing the date makes a new day start from 0 without a reset of the file; the old count
  // stays in the record until the next answer replaces it. A stored number out of range is
  // clamped.
  if (record.substr(kPlayerNameWidth, kDateWidth) != today) return 0;
  return static_cast<int>(
      NumberClampedIn(Trim(record.substr(kPlayerNameWidth + kDateWidth, kCountWidth)), 0,
                      kMostDailyQuestions)
          .value);
}

std::string Counted(int count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

int ReadDailyQuestionLimit() {
  int limit = 0;
  ForEachSetting(kLimitsConfigName, kDailyKey, "DailyQuestions = N",
                 [&limit](size_t line, const std::string& value) {
                   // One to four plain digits get past these tests, so signs, blanks and numbers
                   // too long for stoi do not reach it.
                   if (value.empty() || value.size() > 4 ||
                       value.find_first_not_of("0123456789") != std::string::npos)
                     RefuseSetting(kLimitsConfigName, line,
                                   "DailyQuestions must be a whole number from 0 (no limit) to " +
                                       std::to_string(kMostDailyQuestions) + ", not \"" + value +
                                       "\"");
                   limit = std::stoi(value);
                 });
  return limit;
}

DailyAllowance::DailyAllowance(Door& door) : limit_(ReadDailyQuestionLimit()) {
  if (limit_ == 0) return;
  FileLock lock(kDailyCountsName);
  RecordFile file(kDailyCountsName, kDailyRecordLength);
  std::string record;
  if (FindNamedRecord(file, kDailyRecordLength, MatchKey(door.caller.UserName), &record) != 0)
    answered_ = AnsweredOn(record, DateText(door.platform.clock));
}

// Read again under the lock: the same caller may be playing on another node.
void DailyAllowance::CountAnswer(Door& door) {
  if (limit_ == 0) return;
  const std::string today = DateText(door.platform.clock);
  FileLock lock(kDailyCountsName);
  RecordFile file(kDailyCountsName, kDailyRecordLength);
  std::string record;
  // FindNamedRecord gives 0 for a caller without a record, so record numbers start at 1 and a new
  // caller goes to Count() + 1. The lock must last until the write, or two nodes could pick the
  // same new place or lose an answer.
  int64_t found =
      FindNamedRecord(file, kDailyRecordLength, MatchKey(door.caller.UserName), &record);
  // A record from yesterday counts as 0, so the first answer of a day stores 1.
  answered_ = (found != 0 ? AnsweredOn(record, today) : 0) + 1;
  const std::string name = found != 0 ? record.substr(0, kPlayerNameWidth)
                                      : PadRight(door.caller.UserName, kPlayerNameWidth);
  // The name, date, count and CR LF must together fill kDailyRecordLength, and AnsweredOn cuts the
  // fields at these same widths.
  file.Write(found != 0 ? found : file.Count() + 1,
             name + today + PadRight(std::to_string(answered_), kCountWidth) + "\r\n");
}

void DailyAllowance::TellSpent(Door& door) const {
  ClearScreen(door);
  DisplayText(door, "You have answered your " + Counted(limit_, "question") + " for today.",
              {.fg = 14, .row = 9, .newline = 1, .centre = 1});
  DisplayText(door,
              "Play opens again at midnight, in " +
                  TimeToMidnightText(SecondsOfDay(door.platform.clock)) + ".",
              {.fg = 10, .row = 11, .newline = 1, .centre = 1});
  DisplayText(door, "Your score and your place in every category are kept.",
              {.fg = 10, .row = 13, .newline = 1, .centre = 1});
  PressEnter(door);
}

std::string TimeToMidnightText(int seconds_of_day) {
  // Adding 59 rounds a started minute up, so the last 30 seconds of the day read "1 minute" and
  // not 0. At 22:29:00, 5460 seconds remain, which gives 91 minutes and "1 hour 31 minutes";
  // exactly at midnight it is "24 hours".
  const int minutes = (24 * 3600 - seconds_of_day + 59) / 60;
  if (minutes < 60) return Counted(minutes, "minute");
  if (minutes % 60 == 0) return Counted(minutes / 60, "hour");
  return Counted(minutes / 60, "hour") + " " + Counted(minutes % 60, "minute");
}

}  // namespace knowloft
