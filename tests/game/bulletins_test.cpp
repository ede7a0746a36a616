/*
 * Checks the top ten bulletins at three levels: the text of the plain and the ANSI form, the file
 * name derived for the ANSI form, and the writing of both together with the score file. The text
 * tests work on strings alone, and one replays the ANSI form on a simulated terminal to compare
 * columns. The writing tests build their expected contents with the same text functions, so they
 * prove where the files go and leave the layout to the text tests.
 */
#include "game/bulletins.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "support/caller_terminal.h"
#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::CallerTerminal;
using testing::DoorTest;

std::string Blanks(size_t n) { return std::string(n, ' '); }
const std::string kEsc = "\x1b";

// Places 3 to 9 empty, a negative score at place 10.
TopTenList SmallList() {
  TopTenList list;
  // Place n sits at index n - 1, so index 9 is place 10, the one with a two-digit number.
  list.fill({0, "NO NAME"});
  list[0] = {125, "John Doe"};
  list[1] = {40, "Mary O'Brien"};
  list[9] = {-5, "Last One"};
  return list;
}

// The lines are 24 and 35 characters long, so centring on 80 columns gives margins of 28 and,
// rounded down, 22.
const BulletinHeading kHeading{"KNOWLOFT  Top Ten Scores", "Last updated on 03-15-1994 at 14:30"};

// Text after the last CR LF is dropped, so an unfinished last line shows up as a missing one.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(BulletinTextTest, PlainBulletinIsByteExact) {
  std::string expected = Blanks(28) + "KNOWLOFT  Top Ten Scores\r\n" + Blanks(22) +
                         "Last updated on 03-15-1994 at 14:30\r\n" + std::string(79, '=') + "\r\n";
  // The name starts at offset 14 and is padded to 42, here 8 letters and 34 blanks; the score is
  // right-aligned in 10, so the line ends at 66.
  expected += Blanks(10) + " 1. John Doe" + Blanks(34) + "       125\r\n";
  expected += Blanks(10) + " 2. Mary O'Brien" + Blanks(30) + "        40\r\n";
  for (int place = 3; place <= 9; ++place)
    expected +=
        Blanks(10) + " " + std::to_string(place) + ". NO NAME" + Blanks(35) + "         0\r\n";
  // The two-digit number takes one blank from the margin: 9 + 5 keeps the name at offset 14, as 10
  // + 4 does above.
  expected += Blanks(9) + " 10. Last One" + Blanks(34) + "        -5\r\n";
  expected += std::string(79, '=') + "\r\n";
  EXPECT_EQ(PlainBulletinText(kHeading, SmallList()), expected);
}

TEST(BulletinTextTest, AnsiBulletinIsByteExact) {
  const std::string red = kEsc + "[1;31;40m", cyan = kEsc + "[1;36;40m";
  const std::string rule = kEsc + "[1;33;40m" + std::string(79, '\xCD') + "\r\n";
  std::string expected = kEsc + "[1;37;40m" + kEsc + "[28CKNOWLOFT  Top Ten Scores\r\n" + kEsc +
                         "[1;32;40m" + kEsc + "[22CLast updated on 03-15-1994 at 14:30\r\n" + rule;
  // The move right depends on the name, which starts in column 16: 8 letters leave the cursor in
  // column 24, and 37 more reach column 61. The 12 letters of the next name need 33.
  expected += red + kEsc + "[11C 1. John Doe" + red + kEsc + "[37C       125\r\n";
  expected += cyan + kEsc + "[11C 2. Mary O'Brien" + cyan + kEsc + "[33C        40\r\n";
  for (int place = 3; place <= 9; ++place)
    expected += cyan + kEsc + "[11C " + std::to_string(place) + ". NO NAME" + cyan + kEsc +
                "[38C         0\r\n";
  expected += cyan + kEsc + "[10C 10. Last One" + cyan + kEsc + "[37C        -5\r\n";
  expected += rule;
  EXPECT_EQ(AnsiBulletinText(kHeading, SmallList()), expected);
}

// Names of 42 characters and more: every score keeps its columns (57-66
// plain, 61-70 ANSI) and both bulletins show the same first 42 characters.
TEST(BulletinTextTest, LongNamesAreCutSoScoresKeepTheirColumns) {
  TopTenList list = SmallList();
  const std::string longest(42, 'L');
  list[0].name = longest;
  list[1].name = longest + "-cut off here";
  list[9].name = std::string(80, 'Z');
  std::vector<std::string> plain = Lines(PlainBulletinText(kHeading, list));
  // Three heading lines, ten places and the closing rule; the indexing below relies on this count.
  ASSERT_EQ(plain.size(), 14u);
  CallerTerminal ansi;
  ansi.Feed(AnsiBulletinText(kHeading, list));
  for (int place = 1; place <= 10; ++place) {
    const std::string score = plain[place + 2].substr(56);
    EXPECT_EQ(score, Blanks(10 - std::to_string(list[place - 1].score).size()) +
                         std::to_string(list[place - 1].score))
        << "plain place " << place;
    EXPECT_EQ(ansi.Text(place + 3, 61, 10), score) << "ANSI place " << place;
  }
  EXPECT_EQ(plain[3].substr(14, 42), longest);
  // The 43rd character is already the first blank of the score field, so nothing of the cut tail
  // is left.
  EXPECT_EQ(plain[4].substr(14, 43), longest + " ");
  EXPECT_EQ(ansi.Text(4, 16, 42), longest);
  EXPECT_EQ(ansi.Text(5, 16, 45), longest + "   ");
  EXPECT_EQ(ansi.Text(13, 16, 42), std::string(42, 'Z'));
}

TEST(BulletinTextTest, ControlBytesInNamesBecomeBlanksAndMarkupStaysText) {
  // The name below is split into several literals because a hex escape takes in every hex digit
  // that follows: \x9b31 would be read as one escape.
  TopTenList list = SmallList();
  // The C1 controls an 8-bit terminal obeys: CSI, OSC, DCS, ST, RI, IND and
  // NEL; 0x82 is also code page 437's e acute, which goes with them.
  list[0].name =
      "Evil\x1b[2J\x07Name\x7f\x9b"
      "31M\x9d"
      "0;t\x90q\x9c\x8d\x84\x85\x82|\xa0\xa4\xe1";
  list[1].name = "Bob @red@ *^X^ %~Y~";
  std::string plain = PlainBulletinText(kHeading, list);
  std::string ansi = AnsiBulletinText(kHeading, list);
  // The letters from 0xA0 up (a acute, n tilde, sharp s) stay.
  const std::string shown = " 1. Evil [2J Name  31M 0;t q     |\xa0\xa4\xe1";
  // Control bytes become blanks one for one: 0x7f and 0x9b give the two before 31M. The trailing
  // blank is sought in the plain text alone, since the ANSI form moves the cursor there instead of
  // padding.
  EXPECT_NE(plain.find(shown + " "), std::string::npos);
  EXPECT_NE(ansi.find(shown), std::string::npos);
  EXPECT_NE(plain.find(" 2. Bob @red@ *^X^ %~Y~ "), std::string::npos);
  for (const std::string& text : {plain, ansi})
    for (char byte : text) {
      // Where char is signed, these bytes are negative and the range check below would never match
      // without the cast.
      const auto code = static_cast<uint8_t>(byte);
      EXPECT_FALSE(code >= 0x80 && code <= 0x9f) << "C1 byte " << int{code};
    }
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  EXPECT_EQ(plain.find('\x07'), std::string::npos);
  // Only the bulletin's own sequences: two per place line, one per other line.
  EXPECT_EQ(std::count(ansi.begin(), ansi.end(), '\x1b'), 4 * 10 + 2 * 2 + 2);
}

// An eight-character stem gives up its last character for the G. A longer one is cut to seven
// first if it has no extension, but kept whole if it has one. The stem ends at the first dot of
// the file name.
TEST(GraphicsBulletinNameTest, PutsAGAtTheEndOfTheStem) {
  const std::pair<const char*, const char*> cases[] = {
      {"KNLFT1.BLT", "KNLFT1G.BLT"},
      {"C:\\BBS\\TOPTEN.TXT", "C:\\BBS\\TOPTENG.TXT"},
      {"SCORES12.BLT", "SCORES1G.BLT"},
      {"TOPTEN", "TOPTENG"},
      {"TOPTENAB", "TOPTENAG"},
      {"TOPTENABCD", "TOPTENAG"},
      {"LONGSTEM9.BLT", "LONGSTEM9G.BLT"},
      {"bulletins/top.ten", "bulletins/topG.ten"},
      {"C:\\V1.2\\TOPTEN", "C:\\V1.2\\TOPTENG"},  // a dot in a directory does not count
      {"A.B.C", "AG.B.C"},
  };
  for (const auto& [plain, graphics] : cases)
    EXPECT_EQ(GraphicsBulletinName(plain), graphics) << plain;
}

class WriteBulletinsTest : public DoorTest {
 protected:
  TopTen Named(const std::string& bulletin) { return {bulletin, SmallList()}; }
};

TEST_F(WriteBulletinsTest, WritesAllThreeFilesWhereTheScoreFileSays) {
  ::mkdir("Bulletins", 0755);
  // Backslashes and another letter case must both lead to the existing Bulletins directory, while
  // the score file keeps the name as it was spelt.
  for (const char* name : {"bulletins\\TOPTEN.TXT", "BULLETINS/TOPTEN.TXT"}) {
    WriteBulletins(door, Named(name));
    EXPECT_EQ(dir.Get("Bulletins/TOPTEN.TXT"),
              PlainBulletinText(MakeBulletinHeading(door), SmallList()));
    EXPECT_EQ(dir.Get("Bulletins/TOPTENG.TXT"),
              AnsiBulletinText(MakeBulletinHeading(door), SmallList()));
    EXPECT_EQ(Lines(dir.Get("KNLFT1.BUL"))[0], name);
  }
}

TEST_F(WriteBulletinsTest, AFailedBulletinLeavesTheScoreFileAsItWas) {
  dir.Put("KNLFT1.BUL", "old contents\r\n");
  const std::pair<const char*, int> cases[] = {
      {"nowhere/TOPTEN.TXT", kFileNotFound},
      {"  ", kBadFileName},
      {"ABCDEFGG.TXT", kBadFileName},  // its ANSI name is the same file
  };
  for (const auto& [name, code] : cases) {
    // Written out instead of EXPECT_THROW because the failure's code is checked too.
    try {
      WriteBulletins(door, Named(name));
      ADD_FAILURE() << "no failure for \"" << name << "\"";
    } catch (const RunTimeFailure& failure) {
      EXPECT_EQ(failure.code(), code) << name;
    }
    EXPECT_EQ(dir.Get("KNLFT1.BUL"), "old contents\r\n");
    // ABCDEFGG has eight characters ending in G, so its derived name is itself; the refusal has to
    // come before the plain bulletin is written.
    EXPECT_FALSE(dir.Has("ABCDEFGG.TXT"));
  }
}

}  // namespace
}  // namespace knowloft
