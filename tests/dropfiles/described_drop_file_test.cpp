/*
 * Reads a board's own drop file by means of a .drop description that says what each of its lines
 * holds. Read stores the description and the board's file side by side, points the door at the
 * file and calls ReadDescribedDropFile, which must find the description by the file name it
 * states. The tests cover the words a description may use, the refusals with their reasons, and
 * the choice among several descriptions.
 */
#include "dropfiles/described_drop_file.h"

#include <gtest/gtest.h>

#include "support/drop_file_test.h"

namespace knowloft::testing {
namespace {

// A board's own file: the caller's handle, real name, seconds left, an
// unused line, the ANSI flag, the node and the port.
const std::vector<std::string> kBoardLines = {"ZAPHOD", "John Doe", "2725", "x", "Y", "4", "COM2:"};
// After the file line, the words match the board's lines in order: seven words for the seven lines
// of kBoardLines. The comment and the blank line take up no board line, or ANSI would fall on the
// node. Upper-case ANSI shows that the case of a word does not matter.
const char* const kBoardDescription =
    "# written by hand for the board's own file\n"
    "file DOORINFO.TXT\n"
    "alias\n"
    "name\n"
    "seconds\n"
    "ignore\n"
    "\n"
    "ANSI\n"
    "node\n"
    "port\n";

class DescribedDropFileTest : public DropFileTest {
 protected:
  void Read(const std::string& description, const std::vector<std::string>& lines) {
    dir.Put("board.drop", description);
    Put("doorinfo.txt", "/bbs/node4/DOORINFO.TXT", lines);
    // The full path of the stored file is set after Put and before the read. Its lower-case name
    // still has to match the DOORINFO.TXT of the description.
    door.caller.DropFilePath = dir.path() + "/doorinfo.txt";
    ReadDescribedDropFile(door);
  }
};

TEST_F(DescribedDropFileTest, ReadsEachLineAsTheDescriptionSays) {
  Read(kBoardDescription, kBoardLines);
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kDescribedDropFile);
  EXPECT_EQ(c.UserName, "John Doe");
  EXPECT_EQ(c.Alias, "ZAPHOD");
  EXPECT_EQ(c.FirstName, "John");
  EXPECT_EQ(c.TimeLeftAtStart, 45);
  EXPECT_EQ(c.AnsiMode, kOn);
  EXPECT_EQ(c.NodeNumber, 4);
  EXPECT_EQ(c.ComPort, 2);
  EXPECT_EQ(c.LocalMode, 0);
}

TEST_F(DescribedDropFileTest, TimeAndConnectionForms) {
  struct Case {
    const char* description;
    std::vector<std::string> lines;
    int16_t minutes;
    int16_t port;
    int16_t ansi;
  };
  // 1:30 gives 90 minutes. 40000000:00 is 2400000000 minutes, beyond even a signed 32-bit number,
  // and must still end at 32767 instead of wrapping round. With neither a port nor a speed line
  // the port is 1; speed KB or port 0 makes it 0. Without an ansi line ANSI is off.
  const Case cases[] = {
      {"file DOORINFO.TXT\nname\nminutes\n", {"Sam Spade", "30"}, 30, 1, kOff},
      {"file doorinfo.txt\nname\nhh:mm\nansi\n", {"Sam Spade", "1:30", "0"}, 90, 1, kOff},
      {"file DOORINFO.TXT\nname\nhh:mm\n", {"Sam Spade", "40000000:00"}, 32767, 1, kOff},
      {"file DOORINFO.TXT\nfirst-name\nlast-name\nminutes\nspeed\n",
       {"Sam", "Spade", "4294967295", "KB"},
       32767,
       0,
       kOff},
      {"file DOORINFO.TXT\nname\nminutes\nport\nansi\n", {"Sam Spade", "5", "0", "1"}, 5, 0, kOn},
  };
  for (const Case& c : cases) {
    Read(c.description, c.lines);
    EXPECT_EQ(door.caller.UserName, "Sam Spade") << c.description;
    EXPECT_EQ(door.caller.TimeLeftAtStart, c.minutes) << c.description;
    EXPECT_EQ(door.caller.ComPort, c.port) << c.description;
    EXPECT_EQ(door.caller.AnsiMode, c.ansi) << c.description;
  }
}

TEST_F(DescribedDropFileTest, AFaultyDescriptionOrACutFileIsRefusedWithTheReason) {
  struct Case {
    const char* description;
    std::vector<std::string> lines;
    const char* reason;
  };
  // The first three descriptions are at fault themselves: an unknown word, no name, no time. In
  // the last two the description is good but the file is not: it has 2 lines where 3 are
  // described, or an empty name.
  const Case cases[] = {
      {"file DOORINFO.TXT\nname\nminutes\nbirthday\n", kBoardLines, "\"birthday\" is none"},
      {"file DOORINFO.TXT\nminutes\n", kBoardLines, "no line with the caller's name"},
      {"file DOORINFO.TXT\nname\nnode\n", kBoardLines, "no line with the time left"},
      {"file DOORINFO.TXT\nname\nignore\nminutes\n", {"Sam", "x"}, "holds 2 lines"},
      {"file DOORINFO.TXT\nname\nminutes\n", {"", "30"}, "no caller's name on line 1"},
  };
  for (const Case& c : cases) {
    // Caught by hand instead of with EXPECT_THROW because the reason's text is checked too.
    // ADD_FAILURE is reached when Read returns without a refusal.
    try {
      Read(c.description, c.lines);
      ADD_FAILURE() << c.description;
    } catch (const StartRefusal& refusal) {
      EXPECT_NE(refusal.reason.find(c.reason), std::string::npos) << refusal.reason;
    }
  }
}

// A description is for the file it names, whatever else lies around.
TEST_F(DescribedDropFileTest, TheDescriptionThatNamesTheFileIsTheOne) {
  dir.Put("board.drop", kBoardDescription);
  dir.Put("other.drop", "file OTHER.TXT\nname\nminutes\n");
  // Names INFO.TXT but does not end in .drop, so it must not count as a description. The last
  // check therefore expects none for INFO.TXT.
  dir.Put("notes.txt", "file INFO.TXT\n");
  // A description without a file line must neither match nor stop the search.
  dir.Put("empty.drop", "");
  EXPECT_EQ(DescriptionFor("/bbs/node4/doorinfo.txt"), "board.drop");
  EXPECT_EQ(DescriptionFor("/bbs/node4/OTHER.TXT"), "other.drop");
  EXPECT_EQ(DescriptionFor("/bbs/node4/INFO.TXT"), std::nullopt);
}

}  // namespace
}  // namespace knowloft::testing
