#include "game/top_ten.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "game/bulletins.h"
#include "platform/files.h"
#include "support/concurrent_nodes.h"
#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

// Ten places as the game rewrites a fresh score file.
std::string FreshPlaces(int count) {
  // These lines have blanks around the score, as a rewritten file has. A file only just made
  // afresh holds "0,NO NAME" without them.
  std::string places;
  for (int i = 0; i < count; ++i) places += " 0 ,NO NAME\r\n";
  return places;
}

// Places not given keep an empty name and a score of 0. Pass at most ten entries, since std::copy
// does not check the end of the list.
TopTenList ListOf(std::initializer_list<TopTenEntry> entries) {
  TopTenList list;
  std::copy(entries.begin(), entries.end(), list.begin());
  return list;
}

std::vector<std::string> NamesOf(const TopTenList& list) {
  std::vector<std::string> names;
  for (const TopTenEntry& entry : list) names.push_back(entry.name);
  return names;
}

TEST(ScoreLineTest, ScoreBeforeTheFirstCommaNameAfterIt) {
  const std::pair<const char*, TopTenEntry> cases[] = {
      {" 125 ,John Doe", {125, "John Doe"}},
      {"-12,Below Zero", {-12, "Below Zero"}},
      {"7,Smith, John", {7, "Smith, John"}},
      {"  42  ,  spaced ", {42, "  spaced "}},
      {"abc,Not A Number", {0, "Not A Number"}},
      {",No Score", {0, "No Score"}},
      {"no comma at all", {0, ""}},
      {"99999999999,Too Big", {INT32_MAX, "Too Big"}},
      {"-99999999999,Too Small", {INT32_MIN, "Too Small"}},
  };
  // Only the first comma separates, so a name may hold commas and keeps its blanks. Text that is
  // no number counts as 0, and a number too large for 32 bits stops at the nearest limit.
  for (const auto& [line, entry] : cases) EXPECT_EQ(ParseScoreLine(line), entry) << line;
}

TEST(ScoreLineTest, ScoreFileTextIsByteExact) {
  // The first line of the file is carried along unchanged, whatever it says. A score that is not
  // negative has a blank where the minus sign would be, hence " 125 " but "-5 ".
  TopTen top_ten{"C:\\BBS\\TOPTEN.TXT", ListOf({{125, "John Doe"}, {-5, "Neg, Ative"}})};
  std::string expected = "C:\\BBS\\TOPTEN.TXT\r\n 125 ,John Doe\r\n-5 ,Neg, Ative\r\n";
  for (int place = 3; place <= 10; ++place) expected += " 0 ,\r\n";
  EXPECT_EQ(ScoreFileText(top_ten), expected);
}

TEST(EnterScoreTest, ListedCallerTakesTheNewScoreAndMovesDown) {
  TopTenList list = ListOf({{100, "A"},
                            {90, "B"},
                            {80, "john doe"},
                            {70, "D"},
                            {60, "E"},
                            {50, "F"},
                            {40, "G"},
                            {30, "H"},
                            {20, "I"},
                            {10, "J"}});
  EnterScore(list, "JOHN DOE", 55);  // found case-blind; the stored spelling stays
  // With 55 the caller falls from third place to between E with 60 and F with 50, which is index
  // 4.
  EXPECT_EQ(NamesOf(list),
            (std::vector<std::string>{"A", "B", "D", "E", "john doe", "F", "G", "H", "I", "J"}));
  EXPECT_EQ(list[4].score, 55);
  EnterScore(list, "JOHN DOE", -1);  // lower than everyone: still listed, last
  EXPECT_EQ(list[9], (TopTenEntry{-1, "john doe"}));
}

TEST(EnterScoreTest, EqualScoresKeepTheirOrder) {
  TopTenList list =
      ListOf({{50, "A"}, {40, "B"}, {40, "C"}, {30, "D"}, {30, "John Doe"}, {30, "F"}});
  // Rising from 30 to 40 takes him past D only; B and C had 40 before him.
  EnterScore(list, "John Doe", 40);  // now equal to B and C: stays below them
  EXPECT_EQ(NamesOf(list),
            (std::vector<std::string>{"A", "B", "C", "John Doe", "D", "F", "", "", "", ""}));
  EnterScore(list, "B", 60);
  EXPECT_EQ(NamesOf(list),
            (std::vector<std::string>{"B", "A", "C", "John Doe", "D", "F", "", "", "", ""}));
}

TEST(EnterScoreTest, NewCallerMustBeatPlaceTen) {
  TopTenList list;
  list.fill({10, "NO NAME"});
  list[0] = {100, "Top"};
  TopTenList before = list;
  EnterScore(list, "JOHN SMITH III", 10);  // equal: does not enter
  EXPECT_EQ(list, before);
  // A score of 11 beats the 10 in last place, so that entry drops out and the new one settles
  // below Top with 100.
  EnterScore(list, "JOHN SMITH III", 11);  // enters, named through NameCase
  EXPECT_EQ(list[1], (TopTenEntry{11, "John Smith III"}));
  EXPECT_EQ(list[9], (TopTenEntry{10, "NO NAME"}));
  // A line break in a name would split the score file's line.
  EnterScore(list, "Two\r\nLines", 12);
  // The carriage return and the line feed each become one blank, so there are two.
  EXPECT_EQ(list[1].name, "Two  Lines");
}

using TopTenFileTest = DoorTest;

TEST_F(TopTenFileTest, FreshInstallCreatesTheScoreFileAndBothBulletins) {
  UpdateTopTen(door, 0);  // 0 does not beat "0,NO NAME"
  // Although the score did not enter, the file is written again, now with blanks around each
  // score.
  EXPECT_EQ(dir.Get("KNLFT1.BUL"), "KNLFT1.BLT\r\n" + FreshPlaces(10));
  UpdateTopTen(door, 5);
  EXPECT_EQ(dir.Get("KNLFT1.BUL"), "KNLFT1.BLT\r\n 5 ,John Doe\r\n" + FreshPlaces(9));
  TopTen loaded = LoadTopTen(door);
  // The heading is built again here, after the update, so the comparison relies on the clock still
  // giving the same date and time.
  EXPECT_EQ(dir.Get("KNLFT1.BLT"), PlainBulletinText(MakeBulletinHeading(door), loaded.list));
  EXPECT_EQ(dir.Get("KNLFT1G.BLT"), AnsiBulletinText(MakeBulletinHeading(door), loaded.list));
}

TEST_F(TopTenFileTest, ScoreFileShorterThanTenBytesIsMadeAfresh) {
  dir.Put("KNLFT1.BUL", "123456789");
  EXPECT_EQ(LoadTopTen(door).list[0], (TopTenEntry{0, "NO NAME"}));
  // Loading alone writes the new file; no score has to be entered.
  EXPECT_EQ(dir.Get("KNLFT1.BUL").substr(0, 23), "KNLFT1.BLT\r\n0,NO NAME\r\n");
}

TEST_F(TopTenFileTest, ScoreFileWithTooFewLinesIsCompletedWithEmptyPlaces) {
  // Missing places are filled with "0,NO NAME" before the score enters, and the newcomer pushes
  // one out. A file with no places thus ends with nine of them, and one with two places ends with
  // 10 - 2 - 1 = 7.
  const std::pair<std::string, std::string> cases[] = {
      {"KNLFT1.BLT", " 100 ,John Doe\r\n" + FreshPlaces(9)},
      {"KNLFT1.BLT\r\n5,A\r\n5,B\r\n", " 100 ,John Doe\r\n 5 ,A\r\n 5 ,B\r\n" + FreshPlaces(7)},
  };
  for (const auto& [damaged, places] : cases) {
    dir.Put("KNLFT1.BUL", damaged);
    UpdateTopTen(door, 100);
    EXPECT_EQ(dir.Get("KNLFT1.BUL"), "KNLFT1.BLT\r\n" + places);
    EXPECT_TRUE(dir.Has("KNLFT1.BLT"));
    EXPECT_TRUE(dir.Has("KNLFT1G.BLT"));
  }
}

TEST_F(TopTenFileTest, DamagedLinesCountAsZeroAndTheRestSurvives) {
  dir.Put("KNLFT1.BUL",
          "KNLFT1.BLT\nno comma\nXX,Kept Name\n 30 ,Third\n7,Fourth\n1,A\n1,B\n1,C\n"
          "1,D\n1,E\n1,F\nline twelve is ignored\n");
  // The newcomer replaces the entry in place ten, and only then is the list sorted. His 2 beats
  // the 1 of F, so F is lost, while the two damaged lines with 0 stay and sink to the bottom. The
  // lines end in a bare line feed here and are written back with both characters.
  UpdateTopTen(door, 2);
  EXPECT_EQ(dir.Get("KNLFT1.BUL"),
            "KNLFT1.BLT\r\n 30 ,Third\r\n 7 ,Fourth\r\n 2 ,John Doe\r\n 1 ,A\r\n 1 ,B\r\n 1 ,C\r\n"
            " 1 ,D\r\n 1 ,E\r\n 0 ,\r\n 0 ,Kept Name\r\n");
}

// What a crash or a careless edit leaves: each once ended every closing in
// the error trap. The usable places stay, the bulletin name goes back to
// the default, the sysop is told, and the update goes through.
TEST_F(TopTenFileTest, DamagedScoreFileIsRepairedKeepingItsUsablePlaces) {
  std::filesystem::create_directory(dir.path() + "/SCORES");
  const std::string nuls(142, '\0');
  const std::string kept_places = "9,Nine\r\n" + std::string(20, '\0') + "\r\n3,Three\r\n";
  const std::string kept_after = " 100 ,John Doe\r\n 9 ,Nine\r\n 3 ,Three\r\n" + FreshPlaces(7);
  const struct {
    const char* what;
    std::string damaged;
    std::string repaired;
  } cases[] = {
      {"142 NUL bytes", nuls, " 100 ,John Doe\r\n" + FreshPlaces(9)},
      {"a blank first line", "\r\n" + kept_places, kept_after},
      {"a first line of blanks", "    \r\n" + kept_places, kept_after},
      {"a first line naming a directory", "SCORES\r\n" + kept_places, kept_after},
      {"a first line ending in a separator", "SCORES/\r\n" + kept_places, kept_after},
      {"NULs in the first line", std::string("KNLFT1\0.BLT\r\n", 13) + kept_places, kept_after},
  };
  for (const auto& c : cases) {
    dir.Put("KNLFT1.BUL", c.damaged);
    tp.log.entries.clear();
    UpdateTopTen(door, 100);
    EXPECT_EQ(dir.Get("KNLFT1.BUL"), "KNLFT1.BLT\r\n" + c.repaired) << c.what;
    EXPECT_EQ(ReadTextLines("KNLFT1.BLT").size(), 14u) << c.what;
    EXPECT_EQ(ReadTextLines("KNLFT1G.BLT").size(), 14u) << c.what;
    ASSERT_EQ(tp.log.entries.size(), 1u) << c.what;
    EXPECT_NE(tp.log.entries[0].message.find("KNLFT1.BUL was damaged and is repaired"),
              std::string::npos)
        << tp.log.entries[0].message;
  }
  // A sound file, bulletin elsewhere included, is left as the sysop made it.
  dir.Put("KNLFT1.BUL", "SCORES/TOP.BLT\r\n" + FreshPlaces(10));
  tp.log.entries.clear();
  EXPECT_EQ(LoadTopTen(door).BulletinFileName, "SCORES/TOP.BLT");
  EXPECT_TRUE(tp.log.entries.empty());
  EXPECT_EQ(dir.Get("KNLFT1.BUL"), "SCORES/TOP.BLT\r\n" + FreshPlaces(10));
}

// The bulletins blank what a terminal may obey; the score file keeps the
// caller's name as held, so the caller is still found there next time.
TEST_F(TopTenFileTest, ScoreFileKeepsTheNameWholeTheBulletinsBlankItsControls) {
  door.caller.UserName = "Ren\x82 M\x9cLler";
  UpdateTopTen(door, 20);
  EXPECT_NE(dir.Get("KNLFT1.BUL").find(" 20 ,Ren\x82 M\x9cLler\r\n"), std::string::npos);
  EXPECT_NE(dir.Get("KNLFT1.BLT").find(" 1. Ren  M Ller "), std::string::npos);
  UpdateTopTen(door, 15);
  EXPECT_EQ(LoadTopTen(door).list[0], (TopTenEntry{15, "Ren\x82 M\x9cLler"}));
  EXPECT_EQ(LoadTopTen(door).list[1], (TopTenEntry{0, "NO NAME"}));
}

// A door killed between naming its new file and renaming it leaves the
// name behind; the next start removes it, a live door's stays.
TEST_F(TopTenFileTest, StartUpSweepsWhatAKilledDoorLeftBesideTheTopTenFiles) {
  dir.Put("KNLFT1.BUL", "SCORE.BLT\r\n" + FreshPlaces(10));
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), live = std::to_string(getpid());
  for (const std::string stem : {"KNLFT1.BUL", "SCORE.BLT", "SCOREG.BLT"}) {
    dir.Put(stem + ".new" + dead, "half");
    dir.Put(stem + ".new" + live, "in use");
  }
  SweepTopTenLeftovers(door);
  for (const std::string stem : {"KNLFT1.BUL", "SCORE.BLT", "SCOREG.BLT"}) {
    EXPECT_FALSE(dir.Has(stem + ".new" + dead)) << stem;
    EXPECT_TRUE(dir.Has(stem + ".new" + live)) << stem;
  }
  EXPECT_EQ(dir.Get("KNLFT1.BUL"), "SCORE.BLT\r\n" + FreshPlaces(10));
}

// Nodes ending their games at the same moment: every update survives.
TEST_F(TopTenFileTest, ConcurrentNodesLoseNoUpdate) {
  constexpr int kNodes = 16, kRounds = 5;
  // Rounds add at most 5 and nodes differ by 10, so every score of a higher node beats every score
  // of a lower one. The final order is therefore the same however the nodes interleave.
  auto score_of = [](int node, int round) { return 1000 + node * 10 + round; };
  int succeeded = testing::RunConcurrentNodes(kNodes, [&](Door& node_door, int node) {
    node_door.program = door.program;
    node_door.caller.UserName = "PLAYER " + std::to_string(node);
    for (int round = 1; round <= kRounds; ++round) UpdateTopTen(node_door, score_of(node, round));
  });
  EXPECT_EQ(succeeded, kNodes);

  TopTen final_list = LoadTopTen(door);
  for (int place = 0; place < kTopTenPlaces; ++place) {
    // Place 0 belongs to node 15 with 1000 + 150 + 5 = 1155, and the last place to node 6 with
    // 1065. Nodes 0 to 5 drop out.
    int node = kNodes - 1 - place;
    EXPECT_EQ(final_list.list[place],
              (TopTenEntry{score_of(node, kRounds), "Player " + std::to_string(node)}));
  }
  const BulletinHeading heading = MakeBulletinHeading(door);
  EXPECT_EQ(dir.Get("KNLFT1.BLT"), PlainBulletinText(heading, final_list.list));
  EXPECT_EQ(dir.Get("KNLFT1G.BLT"), AnsiBulletinText(heading, final_list.list));
  // Three heading lines, ten places and the closing rule make 14.
  EXPECT_EQ(ReadTextLines("KNLFT1.BLT").size(), 14u);
  EXPECT_EQ(ReadTextLines("KNLFT1G.BLT").size(), 14u);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    left.push_back(entry.path().filename().string());
  // directory_iterator gives names in no particular order, so they are sorted before comparing.
  // KNLFT1.BUL.LCK is expected to remain; any other file an update leaves behind fails the test.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"KNLFT1.BLT", "KNLFT1.BUL", "KNLFT1.BUL.LCK",
                                            "KNLFT1G.BLT"}));
}

}  // namespace
}  // namespace knowloft
