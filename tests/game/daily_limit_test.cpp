// The sysop's daily cap, in whole local games against the simulated clock.
#include "game/daily_limit.h"

#include <gtest/gtest.h>

#include "game/knowloft.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/local_game_fixture.h"

namespace knowloft {
namespace {

using namespace testing;

class DailyLimitTest : public LocalGameTest {
 protected:
  // A local game with these keys at this time of the game's clock.
  void PlayAt(ClockReading when, const std::string& keys) {
    tp.clock.Set(when);
    Play(keys);
  }

  // What the local screen shows once the keys are used up.
  std::vector<std::string> ScreenAfter(ClockReading when, const std::string& keys) {
    std::vector<std::string> rows;
    tp.console.on_idle = [&] {
      for (int row = 1; row <= 23; ++row)
        if (std::string text = Trim(tp.screen.RowText(row)); !text.empty()) rows.push_back(text);
    };
    PlayAt(when, keys);  // then the keyboard time-out ends the call
    return rows;
  }

  static std::string Player(const std::string& numbers, const std::string& date) {
    return "SysOp" + std::string(25, ' ') + numbers + date;
  }
  static std::string Day(const std::string& date, const std::string& count) {
    return "SysOp" + std::string(25, ' ') + date + count + "\r\n";
  }
};

constexpr ClockReading kEvening{1994, 3, 15, 23, 0, 0};
constexpr ClockReading kLateEvening{1994, 3, 15, 23, 30, 0};
constexpr ClockReading kAfterMidnight{1994, 3, 16, 0, 0, 1};

TEST_F(DailyLimitTest, ACallerAtTheCapIsToldWhenPlayOpensAndKeepsThePoints) {
  dir.Put("LIMITS.CFG", "# questions a caller may answer in a day\r\nDailyQuestions = 2\r\n");
  // Two right answers reach the cap: told, ENTER, the menu, E, no top ten.
  PlayAt(kEvening, "\r2\rA\rA\r\rE\rN");
  EXPECT_EQ(dir.Get("PLAYERS.DAT"), Player("1  3  1  1  1  10       ", "03-15-1994"));
  EXPECT_EQ(dir.Get("DAILY.DAT"), Day("03-15-1994", "2     "));

  // Later that day every category is closed at once, before any question.
  EXPECT_EQ(ScreenAfter(kLateEvening, "\r1\r"),
            (std::vector<std::string>{"You have answered your 2 questions for today.",
                                      "Play opens again at midnight, in 30 minutes.",
                                      "Your score and your place in every category are kept.",
                                      "Press (ENTER) to Continue"}));
  EXPECT_EQ(dir.Get("PLAYERS.DAT"), Player("1  3  1  1  1  10       ", "03-15-1994"));
  EXPECT_EQ(dir.Get("DAILY.DAT"), Day("03-15-1994", "2     "));
}

TEST_F(DailyLimitTest, TheDayTurnsAtMidnightOfTheGamesClock) {
  dir.Put("LIMITS.CFG", "DailyQuestions=2\n");
  PlayAt(kEvening, "\r2\rA\rB\r\rE\rN");  // one right, one wrong: both count
  EXPECT_EQ(dir.Get("DAILY.DAT"), Day("03-15-1994", "2     "));

  // After midnight the caller goes on with the next question; the count is
  // the new day's.
  PlayAt(kAfterMidnight, "\r2\rA\rQ\rE\rN");
  EXPECT_EQ(dir.Get("PLAYERS.DAT"), Player("1  4  1  1  1  10       ", "03-16-1994"));
  EXPECT_EQ(dir.Get("DAILY.DAT"), Day("03-16-1994", "1     "));
}

TEST_F(DailyLimitTest, EachCallerIsCountedInTheirOwnRecord) {
  dir.Put("LIMITS.CFG", "DailyQuestions = 2\r\n");
  const std::string ann = "Ann" + std::string(27, ' ') + "03-15-1994" + "2     " + "\r\n";
  dir.Put("DAILY.DAT", ann + Day("03-15-1994", "1     "));
  // Ann's spent day is not the caller's: one more answer reaches the cap.
  PlayAt(kEvening, "\r2\rA\r\rE\rN");
  EXPECT_EQ(dir.Get("DAILY.DAT"), ann + Day("03-15-1994", "2     "));
}

TEST_F(DailyLimitTest, WithoutACapNothingIsCountedOrKept) {
  dir.Put("LIMITS.CFG", "DailyQuestions = 0\r\n");
  PlayAt(kEvening, "\r2\rA\rA\rA\rA\rQ\rE\rN");
  EXPECT_EQ(dir.Get("PLAYERS.DAT"), Player("1  5  1  1  1  20       ", "03-15-1994"));
  EXPECT_FALSE(FileExists("DAILY.DAT"));
}

TEST_F(DailyLimitTest, ABrokenSettingStopsTheDoorBeforeTheCallerPlays) {
  dir.Put("LIMITS.CFG", "DailyQuestions = fifty\r\n");
  PlayAt(kEvening, "");
  EXPECT_NE(dir.Get("HTCHWK.ERR").find("Hatchwork: ERROR #  5  in Line"), std::string::npos)
      << dir.Get("HTCHWK.ERR");
  ASSERT_FALSE(tp.log.entries.empty());
  EXPECT_NE(tp.log.entries.back().message.find(
                "LIMITS.CFG line 1: DailyQuestions must be a whole number from 0 (no limit) to "
                "9999, not \"fifty\""),
            std::string::npos)
      << tp.log.entries.back().message;
}

TEST(DailyLimitSetting, ReadsTheCapAndRefusesWhatItDoesNotUnderstand) {
  TempGameDir dir;
  EXPECT_EQ(ReadDailyQuestionLimit(), 0) << "no file: no cap";
  const struct {
    const char* text;
    int limit;  // -1: refused
  } cases[] = {
      {"DailyQuestions = 50\r\n", 50},  {"# a comment\n\n  dailyquestions=9999  \n", 9999},
      {"DailyQuestions = 0\n", 0},      {"", 0},
      {"DailyQuestions = 10000\n", -1}, {"DailyQuestions = -5\n", -1},
      {"DailyQuestions =\n", -1},       {"Questions = 5\n", -1},
      {"DailyQuestions 5\n", -1},
  };
  for (const auto& c : cases) {
    dir.Put("LIMITS.CFG", c.text);
    if (c.limit >= 0)
      EXPECT_EQ(ReadDailyQuestionLimit(), c.limit) << c.text;
    else
      EXPECT_THROW(ReadDailyQuestionLimit(), RunTimeFailure) << c.text;
  }
}

TEST(DailyLimitSetting, TimeToMidnightIsInWholeMinutesRoundedUp) {
  const struct {
    int seconds_of_day;
    const char* text;
  } cases[] = {
      {0, "24 hours"},
      {23 * 3600, "1 hour"},
      {23 * 3600 + 59 * 60 + 59, "1 minute"},
      {22 * 3600 + 58 * 60 + 30, "1 hour 2 minutes"},
      {21 * 3600 + 48 * 60, "2 hours 12 minutes"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TimeToMidnightText(c.seconds_of_day), c.text) << c.seconds_of_day;
}

}  // namespace
}  // namespace knowloft
