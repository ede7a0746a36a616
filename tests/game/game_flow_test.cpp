// Whole local games against the simulated clock and scripted keys, with the
// game's files checked afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "game/closing.h"
#include "game/knowloft.h"
#include "game/menu.h"
#include "game/players.h"
#include "game/question_screen.h"
#include "game/top_ten.h"
#include "platform/failure.h"
#include "support/door_fixture.h"
#include "support/door_sys_call.h"
#include "support/local_game_fixture.h"
#include "support/question_fixture.h"

namespace knowloft {
namespace {

using namespace testing;

class GameFlowTest : public LocalGameTest {
 protected:
  std::string PlayerRecord(int n = 1) { return dir.Get("PLAYERS.DAT").substr((n - 1) * 64, 64); }
};

TEST_F(GameFlowTest, NewCallerPlaysACategoryQuitsAndResumesAtTheSameQuestion) {
  // Title, category 2, four right answers, Q on question 5, E, no top ten.
  Play("\r2\rA\rA\rA\rA\rQ\rE\rN");
  EXPECT_EQ(dir.Get("PLAYERS.DAT"),
            std::string("SysOp") + std::string(25, ' ') + "1  5  1  1  1  20       03-15-1994");

  // Next call: category 2 comes back at question 5 with the score of 20.
  LocalScreen s;
  tp.console.on_idle = [&] { s = tp.screen; };
  Play("\r2\r");  // then the keyboard time-out ends the call
  EXPECT_EQ(s.RowText(13).substr(29, 3), "5  ");
  EXPECT_EQ(s.RowText(19).substr(16, 3), "20 ");
  EXPECT_EQ(dir.Get("PLAYERS.DAT").size(), 64u);
}

TEST_F(GameFlowTest, ClosingSequenceListsThePlayerAndCopiesTheBulletins) {
  std::filesystem::create_directory("bulletins");
  Play("\r2\rA\rA\rQ\rE\rY\r");
  std::string scores = dir.Get("KNLFT1.BUL");
  EXPECT_EQ(scores.substr(0, 28), "KNLFT1.BLT\r\n 10 ,Sysop\r\n 0 ,");
  EXPECT_EQ(dir.Get("bulletins/KNLFT1.BLT"), dir.Get("KNLFT1.BLT"));
  EXPECT_EQ(dir.Get("bulletins/KNLFT1G.BLT"), dir.Get("KNLFT1G.BLT"));

  // Leaving at once on the next call keeps the listed score.
  Play("\rE\rN");
  EXPECT_EQ(dir.Get("KNLFT1.BUL").substr(12, 12), " 10 ,Sysop\r\n");
}

// The BBS stops the node during the closing's pauses: the door acts on it
// at once, not after the seconds the pauses had left, and the caller's
// score and the BBS's drop file are still written.
TEST_F(GameFlowTest, ASignalDuringTheClosingEndsTheCallAtOnce) {
  BeginDoorSysCall(door, tp, dir);
  GameState game;
  game.Score = "15";
  tp.signals.pending = {SIGTERM};
  const int32_t started = SecondsOfDay(tp.clock);
  EXPECT_THROW(ClosingSequence(door, game), ProgramEnd);
  EXPECT_LT(SecondsOfDay(tp.clock) - started, 2) << "the pauses ran out first";
  EXPECT_TRUE(DoorSysWrittenBack(dir));
  EXPECT_EQ(LoadTopTen(door).list[0], (TopTenEntry{15, "John Doe"}));
}

TEST_F(GameFlowTest, AFailedCopyIsLoggedAndTheGameGoesOn) {
  // A destination in a directory that does not exist: both copies fail.
  dir.Put("SYSOP.CFG", "nowhere/bulletins/\r\nnowhere/bulletins/\r\nline3\r\nline4\r\nline5\r\n");
  Play("\rE\rN");
  std::vector<MemoryLog::Entry> copies;
  for (const auto& entry : tp.log.entries)
    if (entry.message.find("Could not copy") != std::string::npos) copies.push_back(entry);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].level, SystemLog::Level::kWarning);
  EXPECT_EQ(copies[0].message.rfind("node 1: Could not copy KNLFT1G.BLT to nowhere/bulletins/", 0),
            0u)
      << copies[0].message;
  EXPECT_NE(copies[1].message.find("KNLFT1.BLT"), std::string::npos);
}

TEST_F(GameFlowTest, MenuAsTheCallerSeesIt) {
  ConnectCaller();
  GameState game;
  tp.link.incoming.Add("x\r 3 \r");
  EXPECT_EQ(RunMenu(door, game), MenuChoice::kCategory);
  EXPECT_EQ(game.CategoryChoice, "3");
  EXPECT_EQ(game.QuestionFile, "HISTORY.DAT");
  CallerTerminal& caller = CallerScreen();
  EXPECT_EQ(caller.Text(4, 12, 19), "Welcome To Knowloft");
  EXPECT_EQ(caller.Foreground(4, 12), 14);
  EXPECT_EQ(caller.Text(4, 59, 12), "Version 1.0B");
  EXPECT_EQ(caller.Foreground(4, 59), 11);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(caller.Foreground(7 + 2 * i, 13), 10);
  EXPECT_EQ(caller.Text(15, 13, 13), "5 = GEOGRAPHY");
  EXPECT_EQ(caller.Text(17, 13, 8), "H = HELP");
  EXPECT_EQ(caller.Foreground(17, 13), 12);
  EXPECT_EQ(caller.Text(22, 50, 3), " 3 ");  // typed over the refused entry
  EXPECT_EQ(caller.Foreground(22, 51), 14);
}

TEST_F(GameFlowTest, QuestionScreenAsTheCallerSeesIt) {
  ConnectCaller();
  GameState game;
  game.CategoryChoice = "2";
  game.QuestionFile = "ENTMNT.DAT";
  tp.link.incoming.Add("Q\r");
  EXPECT_EQ(PlayCategory(door, game), AfterCategory::kMenu);
  CallerTerminal& caller = CallerScreen();
  struct Text {
    int row, col;
    const char* text;
    int fg;
  } texts[] = {{13, 30, "1  ", 14},       {19, 5, "Your Score", 10},
               {19, 17, "0", 15},         {19, 42, "STATUS:", 10},
               {4, 2, "Question 1?", 11}, {8, 6, "A.", 14},
               {11, 6, "D.", 14},         {8, 9, "1-A", 15},
               {11, 9, "1-D", 15},        {21, 4, "YOUR ANSWER =====> ", 13},
               {21, 23, "Q", 14}};
  for (const auto& t : texts) {
    EXPECT_EQ(caller.Text(t.row, t.col, int(strlen(t.text))), t.text) << t.text;
    EXPECT_EQ(caller.Foreground(t.row, t.col), t.fg) << t.text;
    EXPECT_EQ(caller.Background(t.row, t.col), 0) << t.text;
    EXPECT_FALSE(caller.Blink(t.row, t.col)) << t.text;
  }
}

TEST_F(GameFlowTest, QuestionScreenShowsTheQuestionScoreAndVerdict) {
  LocalScreen s;
  tp.console.on_idle = [&] { s = tp.screen; };
  Play("\r2\rA\rB\rR\r");  // then the keyboard time-out ends the call
  EXPECT_EQ(s.RowText(13).substr(29, 3), "3  ");
  EXPECT_EQ(s.RowText(19).substr(4, 15), "Your Score  5  ");
  EXPECT_EQ(s.RowText(4).substr(1, 11), "Question 3?");
  EXPECT_EQ(s.RowText(8).substr(5, 7), "A. 3-A ");
  EXPECT_EQ(s.RowText(11).substr(5, 7), "D. 3-D ");
  EXPECT_EQ(s.AttributeAt(4, 2), 11);
  EXPECT_EQ(s.AttributeAt(8, 6), 14);
  EXPECT_EQ(s.AttributeAt(8, 9), 15);
  EXPECT_EQ(s.AttributeAt(19, 17), 15);
  EXPECT_EQ(s.RowText(21).substr(3, 19), "YOUR ANSWER =====> ");
}

TEST_F(GameFlowTest, FinishingACategorySavesItsScoreAndItStaysFinished) {
  dir.Put("HISTORY.DAT",
          QuestionFileBytes({NumberedQuestion(1), NumberedQuestion(2), EndMarker()}));
  dir.Put("DONE.DAT", "\x1b[5;1HALL DONE!\r\n.");
  // Questions 1 and 2 answered right, the end marker: DONE, ENTER, menu.
  Play("\r3\rA\rA\r\rE\rN");
  const std::string finished =
      std::string("SysOp") + std::string(25, ' ') + "1  1  3  1  1  10       03-15-1994";
  EXPECT_EQ(dir.Get("PLAYERS.DAT"), finished);

  // The next call finds the category finished, with the score kept.
  // Waiting at DONE.DAT: look, then go on. The door may look for keys while
  // it sends the file, so the check waits for the next look when the screen
  // does not show it yet.
  bool done_shown = false;
  int looks = 0;
  std::function<void()> look = [&] {
    for (int row = 1; row <= 23; ++row)
      done_shown = done_shown || tp.screen.RowText(row).find("ALL DONE!") != std::string::npos;
    if (!done_shown && ++looks < 5)
      tp.console.on_idle = look;
    else
      tp.console.keys.Add("\rE\rN");
  };
  tp.console.on_idle = look;
  Play("\r3\r");
  EXPECT_TRUE(done_shown);
  EXPECT_EQ(dir.Get("PLAYERS.DAT"), finished);
}

TEST_F(GameFlowTest, AnsiQuestionAndLogOnlyForARealCall) {
  Play("E\rN", "LOCAL X");  // not a plain console start: log, ANSI question
  std::string log = dir.Get("KNOWLF.LOG");
  EXPECT_EQ(log, std::string(77, '=') + "\r\nSysOp         03-15-1994    14:30:00\r\n" +
                     std::string(77, '=') + "\r\n");

  dir.Put("PLAYERS.DAT", std::string(64, 'x'));
  Play("\rE\rN");  // plain LOCAL: straight to the title, no log entry
  EXPECT_EQ(dir.Get("KNOWLF.LOG"), log);
}

// Sets the time the file was last written (local time, noon).
void SetWrittenOn(const std::string& name, int year, int month, int day) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  std::time_t when = std::mktime(&local);
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

TEST_F(GameFlowTest, ThePlayerFileIsClearedOnceAMonthExceptInLocalMode) {
  struct Case {
    const char* what;
    ClockReading now;
    int written_month, written_day;
    bool cleared;
  } cases[] = {
      {"first start in April, file from March", {1994, 4, 1, 9, 0, 0, 0}, 3, 20, true},
      {"first start in April on the 15th", {1994, 4, 15, 9, 0, 0, 0}, 3, 31, true},
      {"progress made on April 1st is kept", {1994, 4, 1, 18, 0, 0, 0}, 4, 1, false},
      {"same month", {1994, 3, 15, 9, 0, 0, 0}, 3, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tp.clock.Set(c.now);
    dir.Put("PLAYERS.DAT", std::string(64, 'x'));
    SetWrittenOn("PLAYERS.DAT", 1994, c.written_month, c.written_day);
    Play("Y\r\rE\rN", "LOCAL X");
    EXPECT_EQ(!dir.Has("PLAYERS.DAT"), c.cleared);
  }
  tp.clock.Set({1994, 4, 1, 9, 0, 0, 0});
  dir.Put("PLAYERS.DAT", std::string(64, 'x'));
  SetWrittenOn("PLAYERS.DAT", 1994, 3, 20);
  Play("\rE\rN");  // plain LOCAL: no clearing
  EXPECT_TRUE(dir.Has("PLAYERS.DAT"));
}

// A 64-byte PLAYERS.DAT record with this name and total.
std::string PlayersRecord(const std::string& name, int score) {
  std::string record = name;
  record.resize(30, ' ');
  record += "1  1  1  1  1  ";
  std::string total = std::to_string(score);
  total.resize(9, ' ');
  return record + total + "03-20-1994";
}

TEST_F(GameFlowTest, TheClearingKeepsTheMonthsTopTenInTheHallOfFameOnce) {
  // Twelve players: the ten best go in, best first, equal totals in the
  // file's order; a player at 0 never does.
  std::string players;
  const std::pair<const char*, int> totals[] = {{"ann", 30}, {"bob", 55}, {"cy", 0},   {"dee", 55},
                                                {"eve", 10}, {"fay", 20}, {"gus", 40}, {"hal", 5},
                                                {"ike", 15}, {"jo", 25},  {"kim", 35}, {"lu", 1}};
  for (const auto& [name, score] : totals) players += PlayersRecord(name, score);
  tp.clock.Set({1994, 4, 2, 9, 0, 0, 0});
  dir.Put("PLAYERS.DAT", players);
  SetWrittenOn("PLAYERS.DAT", 1994, 3, 20);
  Play("Y\r\rE\rN", "LOCAL X");
  EXPECT_FALSE(dir.Has("PLAYERS.DAT"));
  const std::string hall =
      "1994-03,1,55,bob\r\n1994-03,2,55,dee\r\n1994-03,3,40,gus\r\n1994-03,4,35,kim\r\n"
      "1994-03,5,30,ann\r\n1994-03,6,25,jo\r\n1994-03,7,20,fay\r\n1994-03,8,15,ike\r\n"
      "1994-03,9,10,eve\r\n1994-03,10,5,hal\r\n";
  EXPECT_EQ(dir.Get("HALLFAME.DAT"), hall);
  const std::string bulletin = dir.Get("KNLFT1H.BLT");
  EXPECT_NE(bulletin.find("          March 1994\r\n           1. bob"), std::string::npos)
      << bulletin;
  EXPECT_NE(bulletin.find("          10. hal" + std::string(39, ' ') + "         5\r\n"),
            std::string::npos)
      << bulletin;
  EXPECT_NE(dir.Get("KNLFT1HG.BLT").find("\x1b[1;31;40m           1. bob"), std::string::npos);
  bool logged = false;
  for (const MemoryLog::Entry& entry : tp.log.entries)
    logged |= entry.message.find(
                  "new month in the system zone: March 1994 goes to the hall of "
                  "fame and PLAYERS.DAT is cleared") != std::string::npos;
  EXPECT_TRUE(logged);

  // The same month cleared again (a node that found the old file) adds
  // nothing; a later month is added after it, and the bulletin shows the
  // newest month first.
  dir.Put("PLAYERS.DAT", PlayersRecord("max", 70));
  SetWrittenOn("PLAYERS.DAT", 1994, 3, 25);
  Play("Y\r\rE\rN", "LOCAL X");
  EXPECT_EQ(dir.Get("HALLFAME.DAT"), hall);
  tp.clock.Set({1994, 5, 2, 9, 0, 0, 0});
  dir.Put("PLAYERS.DAT", PlayersRecord("max", 70));
  SetWrittenOn("PLAYERS.DAT", 1994, 4, 25);
  Play("Y\r\rE\rN", "LOCAL X");
  EXPECT_EQ(dir.Get("HALLFAME.DAT"), hall + "1994-04,1,70,max\r\n");
  const std::string both = dir.Get("KNLFT1H.BLT");
  EXPECT_LT(both.find("April 1994"), both.find("March 1994"));
}

// The league's ten best of the month being closed go in beside the
// board's; standings of another month, or a file that cannot be read, leave
// the board's places alone.
TEST_F(GameFlowTest, TheClearingKeepsTheLeaguesTopTenOfTheMonthApartFromTheBoards) {
  std::string league_players;
  for (int i = 1; i <= 11; ++i)
    league_players += std::string(i > 1 ? ",\n" : "") + "{\"place\": " + std::to_string(i) +
                      ", \"name\": \"p" + std::to_string(i) +
                      "\", \"board\": \"HRB\", \"score\": " + std::to_string(200 - i) +
                      ", \"positions\": [1,1,1,1,1]}";
  std::string hall_league;
  for (int i = 1; i <= 10; ++i)
    hall_league += "L,1994-03," + std::to_string(i) + "," + std::to_string(200 - i) + ",p" +
                   std::to_string(i) + " (HRB)\r\n";
  const std::string named = "{\"place\": 1, \"name\": \"Se\u00f1or \\\"Q\\\"\\r\\nX\", ";
  struct Case {
    const char* what;
    std::string league_json;
    std::string hall_league;
    bool warned;
  };
  const Case cases[] = {
      {"the month's", "{\"month\": \"1994-03\", \"players\": [" + league_players + "]}",
       hall_league, false},
      {"a name with a quote and a line break, a board with a tag to check",
       "{\"month\": \"1994-03\", \"players\": [" + named + "\"board\": \"LAK\", \"score\": 77}]}",
       "L,1994-03,1,77,Se\xa4or \"Q\"  X (LAK)\r\n", false},
      {"another month's", "{\"month\": \"1994-04\", \"players\": [" + league_players + "]}", "",
       false},
      {"cut short", "{\"month\": \"1994-03\", \"players\": [" + league_players, "", true},
      {"no league", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove("HALLFAME.DAT");
    std::remove("LEAGUE.JSON");
    if (!c.league_json.empty()) dir.Put("LEAGUE.JSON", c.league_json);
    tp.log.entries.clear();
    tp.clock.Set({1994, 4, 2, 9, 0, 0, 0});
    dir.Put("PLAYERS.DAT", PlayersRecord("ann", 30));
    SetWrittenOn("PLAYERS.DAT", 1994, 3, 20);
    Play("Y\r\rE\rN", "LOCAL X");
    EXPECT_FALSE(dir.Has("PLAYERS.DAT"));
    EXPECT_EQ(dir.Get("HALLFAME.DAT"), "1994-03,1,30,ann\r\n" + c.hall_league);
    const std::string bulletin = dir.Get("KNLFT1H.BLT");
    EXPECT_EQ(bulletin.find("In the league") != std::string::npos, !c.hall_league.empty())
        << bulletin;
    bool warned = false;
    for (const MemoryLog::Entry& entry : tp.log.entries)
      warned |= entry.level == SystemLog::Level::kWarning &&
                entry.message.find("LEAGUE.JSON cannot be read") != std::string::npos;
    EXPECT_EQ(warned, c.warned);
  }
}

TEST_F(GameFlowTest, AHallOfFameThatCannotBeWrittenKeepsThePlayerFile) {
  std::filesystem::create_directory("HALLFAME.DAT");  // cannot be replaced
  tp.clock.Set({1994, 4, 2, 9, 0, 0, 0});
  dir.Put("PLAYERS.DAT", PlayersRecord("ann", 30));
  SetWrittenOn("PLAYERS.DAT", 1994, 3, 20);
  Play("Y\r\rE\rN", "LOCAL X");
  EXPECT_EQ(dir.Get("PLAYERS.DAT").substr(0, 3), "ann");
  bool warned = false;
  for (const MemoryLog::Entry& entry : tp.log.entries)
    warned |= entry.level == SystemLog::Level::kWarning &&
              entry.message.find("Could not write the hall of fame, PLAYERS.DAT kept") !=
                  std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(GameFlowTest, ABrokenMonthSettingStopsTheDoorAtTheClearing) {
  for (const char* setting :
       {"TimeZone = Mars/Olympus\r\n", "Zone = UTC\r\n", "TimeZone = ../../etc/passwd\r\n"}) {
    SCOPED_TRACE(setting);
    dir.Put("MONTH.CFG", setting);
    std::remove("HTCHWK.ERR");
    Play("", "LOCAL X");
    EXPECT_NE(dir.Get("HTCHWK.ERR").find("Hatchwork: ERROR #"), std::string::npos);
    ASSERT_FALSE(tp.log.entries.empty());
    EXPECT_NE(tp.log.entries.back().message.find("MONTH.CFG line 1"), std::string::npos)
        << tp.log.entries.back().message;
  }
}

TEST_F(GameFlowTest, MissingSysopConfigGoesToTheErrorTrap) {
  std::remove("SYSOP.CFG");
  Play("");
  EXPECT_NE(dir.Get("HTCHWK.ERR").find("Hatchwork: ERROR #  53  in Line"), std::string::npos);
  // The system log names the reason and the file by its full path.
  ASSERT_FALSE(tp.log.entries.empty());
  const MemoryLog::Entry& logged = tp.log.entries.back();
  EXPECT_EQ(logged.level, SystemLog::Level::kError);
  EXPECT_NE(logged.message.find("error 53 (File not found)"), std::string::npos) << logged.message;
  EXPECT_NE(logged.message.find(std::filesystem::current_path().string() + "/SYSOP.CFG"),
            std::string::npos)
      << logged.message;
}

// A game directory that lost a question file, or holds a directory in its
// place: a refused start naming it, and nothing made in its place.
TEST_F(GameFlowTest, AQuestionFileThatIsNotThereIsARefusedStartNamingIt) {
  for (const bool as_directory : {false, true}) {
    std::remove("HISTORY.DAT");
    if (as_directory) std::filesystem::create_directory("HISTORY.DAT");
    door.state.CommandTail = "LOCAL";
    try {
      RunKnowloft(door);
      ADD_FAILURE() << "the game went on";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exit_code, kExitStartRefused);
    }
    EXPECT_EQ(std::filesystem::exists("HISTORY.DAT"), as_directory) << "no question file is made";
    ASSERT_FALSE(tp.log.entries.empty());
    EXPECT_NE(tp.log.entries.back().message.find(dir.path() + "/HISTORY.DAT"), std::string::npos)
        << tp.log.entries.back().message;
  }
}

TEST_F(GameFlowTest, AMissingScreenFileIsLoggedWithItsName) {
  std::remove("0001.DAT");
  tp.console.on_idle = [] {};
  Play("\r\r");
  bool logged = false;
  for (const auto& entry : tp.log.entries)
    logged |= entry.message.find(dir.path() + "/0001.DAT is missing") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(GameFlowTest, PositionBeyondAShortenedFileStartsTheCategoryAgain) {
  dir.Put("PLAYERS.DAT",
          std::string("SysOp") + std::string(25, ' ') + "9  1  1  1  1  15       03-01-1994");
  dir.Put("SPORTS.DAT", QuestionFileBytes({NumberedQuestion(1), NumberedQuestion(2), EndMarker()}));
  LocalScreen s;
  tp.console.on_idle = [&] { s = tp.screen; };
  Play("\r1\r");
  EXPECT_EQ(s.RowText(13).substr(29, 3), "1  ");
  EXPECT_EQ(s.RowText(19).substr(16, 3), "15 ");
}

TEST_F(GameFlowTest, ViewingTheListAsksForEnterTwiceAndTimeOutsAreAskedAgain) {
  // "V" at question 1: the list, ENTER, ENTER, the same question again.
  // The menu takes no time-out: after 121 silent seconds it still waits.
  door.state.CommandTail = "LOCAL";
  tp.console.keys.Add("\r");
  tp.console.keys.Add("1\r", 125000);
  tp.console.keys.Add("V\r\r\rQ\rE\rN");
  EXPECT_THROW(RunKnowloft(door), ProgramEnd);
  EXPECT_TRUE(tp.console.keys.empty());
  EXPECT_EQ(dir.Get("PLAYERS.DAT").substr(30, 3), "1  ");
  EXPECT_TRUE(dir.Has("KNLFT1.BUL"));
}

TEST_F(GameFlowTest, LIsOfferedOnceTheLeagueStandingsAreThereAndShowsThem) {
  // The screen once the keys are used up; the keyboard time-out then ends
  // the call.
  auto screen_after = [&](const std::string& keys) {
    std::string text;
    tp.console.on_idle = [&] {
      for (int row = 1; row <= 23; ++row) text += tp.screen.RowText(row) + "\n";
    };
    Play(keys);
    return text;
  };
  EXPECT_EQ(screen_after("\r").find("L = LEAGUE STANDINGS"),
            std::string::npos);  // the menu as ever
  EXPECT_NE(screen_after("\rL\r").find("The league standings have not arrived yet."),
            std::string::npos);
  std::string bulletin = "    KNOWLOFT  League Top Ten\r\n";
  for (int line = 2; line <= 14; ++line)
    bulletin += line == 4 ? "  1. Ann Lee (ALPHA)   35\r\n" : "line\r\n";
  dir.Put("KNLFT1L.BLT", bulletin);
  EXPECT_NE(screen_after("\r").find("L = LEAGUE STANDINGS"), std::string::npos);
  const std::string standings = screen_after("\rL\r");
  EXPECT_NE(standings.find("KNOWLOFT  League Top Ten"), std::string::npos) << standings;
  EXPECT_NE(standings.find("1. Ann Lee (ALPHA)"), std::string::npos);
}

TEST(MenuEntry, AcceptsExactlyTheMenuChoices) {
  struct Case {
    const char* entry;
    bool accepted;
  } cases[] = {{" 3 ", true}, {"1", true},   {"5", true},   {"h", true},    {"E", true},
               {"l", true},   {" h", false}, {"03", false}, {"3.0", false}, {"0", false},
               {"6", false},  {"-1", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(MenuEntryAccepted(c.entry), c.accepted) << c.entry;
}

}  // namespace
}  // namespace knowloft
