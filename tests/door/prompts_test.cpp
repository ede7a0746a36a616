#include "door/prompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/utf8_text.h"
#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

class PromptsTest : public DoorTest {
 protected:
  PromptsTest() { ConnectCaller(); }
};

// A UTF-8 caller sees the title screen's frame and block letters as the
// same characters the sysop's console shows.
TEST_F(PromptsTest, AUtf8CallerSeesTheTitleScreenAsTheConsoleDoes) {
  std::filesystem::copy_file(std::string(KNOWLOFT_DATA_DIR) + "/0001.DAT", "0001.DAT");
  door.link.Charset = CallerCharset::kUtf8;
  SendRawFile(door, "0001.DAT");
  // The last argument makes the emulated terminal decode UTF-8, to match the character set given
  // to the link above.
  testing::CallerTerminal caller(25, 80, true);
  caller.Feed(tp.link.sent);
  int pictures = 0;
  for (int row = 1; row <= 23; ++row) {
    std::string console;
    for (int col = 1; col <= 80; ++col) {
      uint8_t code = tp.screen.CharAt(row, col);
      pictures += code >= 0x80;
      // A cell holding 0 counts as a blank. The trailing blanks are then dropped, since the
      // caller's row text ends at its last visible character.
      console += Utf8Of(code == 0 ? U' ' : Cp437ToUnicode(code));
    }
    while (!console.empty() && console.back() == ' ') console.pop_back();
    EXPECT_EQ(caller.Row(row), console) << "row " << row;
  }
  // Guards against an empty success: two blank screens would be equal on every row.
  EXPECT_GT(pictures, 100) << "the title screen is drawn with frame and block characters";
}

TEST_F(PromptsTest, SendRawFileSendsEveryByteButTheLastInBlocks) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>('a' + i % 26);
  dir.Put("SCREEN.DAT", bytes);
  SendRawFile(door, " screen.dat ");  // trimmed, and found under any case
  EXPECT_EQ(tp.link.sent, bytes.substr(0, 299));
  // Screen files are drawn with all 25 rows open, and afterwards the window must end at row 23
  // again.
  EXPECT_EQ(tp.screen.window_bottom(), 23);

  // Leaving out the last byte of a one-byte file leaves nothing to send, and an empty file has no
  // last byte to leave out. Neither may send anything.
  for (const char* content : {"", "x"}) {
    tp.link.sent.clear();
    dir.Put("TINY.DAT", content);
    SendRawFile(door, "TINY.DAT");
    EXPECT_EQ(tp.link.sent, "");
  }
}

TEST_F(PromptsTest, MissingFileIsReportedAndTheCallGoesOn) {
  SendRawFile(door, "NOPE.DAT");
  ShowTextFile(door, "NOPE.DAT");
  testing::CallerTerminal& caller = CallerScreen();
  int found = 0;
  for (int row = 1; row <= 23; ++row)
    if (caller.Row(row).find("File not found!") != std::string::npos) ++found;
  EXPECT_EQ(found, 2);
  // Each of the two calls rings once and returns normally, so a missing file does not end the
  // program.
  EXPECT_EQ(std::count(tp.link.sent.begin(), tp.link.sent.end(), '\a'), 2);
}

TEST_F(PromptsTest, PressEnterLeavesNoTraceForAnAnsiCaller) {
  door.screen.CursorRow = 23;
  door.screen.CursorCol = 5;
  tp.link.incoming.Add(std::string(85, 'x') + "\r");
  PressEnter(door);
  EXPECT_EQ(door.screen.CursorRow, 23);
  EXPECT_EQ(door.screen.CursorCol, 1);  // after the line feed of step one
  EXPECT_NE(tp.link.sent.find(" Press ("), std::string::npos);
  EXPECT_NE(tp.link.sent.find('\a'), std::string::npos);  // the 81st key
  EXPECT_EQ(CallerScreen().Row(23), "");
}

TEST_F(PromptsTest, PlainCallerGetsTheCentredPlainPrompt) {
  door.caller.AnsiMode = 0;
  door.screen.CursorRow = 10;
  tp.link.incoming.Add("\r");
  PressEnter(door);
  EXPECT_EQ(tp.link.sent.substr(0, 2), "\r\n");
  // With AnsiMode off, plain blanks move the prompt towards the middle, and its words arrive in
  // one piece.
  EXPECT_NE(tp.link.sent.find(std::string(27, ' ') + " Press (ENTER) to Continue "),
            std::string::npos);
}

TEST_F(PromptsTest, TextFilesArePagedEvery21Lines) {
  std::string text;
  for (int i = 1; i <= 50; ++i) text += "line " + std::to_string(i) + "\r\n";
  dir.Put("HELP.DAT", text);
  tp.link.incoming.Add("\r");  // first page: go on
  tp.link.incoming.Add("e");   // second page: stop
  ShowTextFile(door, "HELP.DAT");
  EXPECT_NE(tp.link.sent.find("line 42"), std::string::npos);
  EXPECT_EQ(tp.link.sent.find("line 43"), std::string::npos);
  // A zero byte stands between the text of a line and its CR LF. It is added as a char because a
  // string literal would end there.
  EXPECT_NE(tp.link.sent.find(std::string("line 1") + '\0' + "\r\n"), std::string::npos);
}

TEST_F(PromptsTest, AnimatedTextFilesGoOutInOnePiece) {
  dir.Put("ANIM.DAT", "\x1b[shello\r\n\x1b[uworld\r\n");
  ShowTextFile(door, "ANIM.DAT");
  // Both line ends are gone and a single zero byte closes the whole text, so no CR LF moves the
  // caller's cursor between the save and restore sequences.
  EXPECT_NE(tp.link.sent.find(std::string("\x1b[shello\x1b[uworld") + '\0'), std::string::npos);
  EXPECT_EQ(door.screen.CursorRow, 2);
}

// An animated file longer than the viewer's 64 kB pieces: its lines come out
// joined exactly as the line reader splits them, whatever falls on a
// piece's edge (a CR LF cut in two, a move sequence cut in two), to a code
// page 437 and a UTF-8 caller, and the sysop's screen shows the same text.
TEST_F(PromptsTest, LongAnimatedFilesGoOutJoinedAcrossPieces) {
  constexpr size_t kPiece = 64 * 1024;
  struct Case {
    const char* what;
    std::string at_edge;  // placed so that it straddles the first piece's edge
    bool move_at_edge;    // the file's only cursor move is the one at the edge
  } cases[] = {
      {"CR LF cut in two", "\r\n", false},
      {"two CRs then LF", "\r\r\n", false},
      {"a lone CR", "a\rb", false},
      {"a move cut in two", "\x1b[a", true},
  };
  for (const Case& c : cases) {
    std::string text = c.move_at_edge ? "" : "\x1b[s";
    for (int line = 0; text.size() < kPiece - 1; ++line)
      text += "line " + std::to_string(line) + (line % 7 ? "\r\n" : "\n");
    text.resize(kPiece - 1);
    text += c.at_edge + "next\r\n";
    for (int line = 0; line < 3000; ++line)
      text += "more \xdb\xb1 " + std::to_string(line) + "\r\n";
    text += "last line\r";  // no line end: it counts, its CR does not
    dir.Put("ANIM.DAT", text);
    std::string joined;
    std::vector<std::string> lines = ReadTextLines("ANIM.DAT");
    for (const std::string& line : lines) joined += line;
    for (CallerCharset charset : {CallerCharset::kCp437, CallerCharset::kUtf8}) {
      tp.link.sent.clear();
      door.link.Charset = charset;
      door.screen.CursorRow = 5;
      ShowTextFile(door, "ANIM.DAT");
      std::string expected = joined + std::string(1, '\0');
      if (charset == CallerCharset::kUtf8) expected = Cp437AsUtf8(expected, LowBytes::kControls);
      size_t from = tp.link.sent.find("line 0");
      ASSERT_NE(from, std::string::npos) << c.what;
      EXPECT_TRUE(tp.link.sent.substr(from) == expected.substr(expected.find("line 0"))) << c.what;
      EXPECT_EQ(door.screen.CursorRow, 23) << c.what;
    }
    LocalScreen expected_screen = tp.screen;
    expected_screen.MoveCursor(1, 1);
    expected_screen.Write(joined + "\r\n");
    door.link.Charset = CallerCharset::kCp437;
    tp.screen.MoveCursor(1, 1);
    ShowTextFile(door, "ANIM.DAT");
    EXPECT_TRUE(tp.screen == expected_screen) << c.what;
  }
}

// Keys typed on the sysop's keyboard while a screen file goes out are
// dropped, one for each of the original's 256-byte blocks, however many
// blocks go out in one send.
TEST_F(PromptsTest, ScreenFileDropsOneTypedKeyABlockAndGoesOutInFewSends) {
  struct Case {
    size_t length, blocks;
  } cases[] = {
      {300, 2}, {513, 3}, {256 * 300 + 1, 301}, {1 << 20, 4096}};  // 513: an empty last block
  for (const Case& c : cases) {
    tp.link.sent.clear();
    tp.link.sends = 0;
    dir.Put("BIG.DAT", std::string(c.length, 'x'));
    // One key more than there are blocks is queued, so exactly one "k" must be left. For 513 bytes
    // the 512 sent fill two blocks and the unsent last byte makes the third, which still drops a
    // key.
    tp.console.keys.Add(std::string(c.blocks + 1, 'k'));
    SendRawFile(door, "BIG.DAT");
    EXPECT_EQ(tp.link.sent.size(), c.length - 1);
    EXPECT_EQ(tp.console.keys.Take(), "k") << c.length;
    EXPECT_TRUE(tp.console.keys.empty()) << c.length;
    // A send may carry 65536 bytes: the file of 1048576 bytes has 4096 blocks but may use at most
    // 17 sends.
    EXPECT_LE(tp.link.sends, static_cast<int>(c.length / 65536 + 1)) << c.length;
  }
}

// The sysop's screen ends as the whole file draws it, sends or no sends.
TEST_F(PromptsTest, LocalScreenShowsTheWholeScreenFile) {
  std::string bytes;
  for (const char* name : {"0001.DAT", "0009.DAT", "HELP.DAT", "0002.DAT"})
    bytes += ReadWholeFile(std::string(KNOWLOFT_SOURCE_DIR) + "/data/screens/" + name);
  while (bytes.size() < 300000) bytes += bytes;
  dir.Put("BIG.DAT", bytes);
  LocalScreen expected;
  expected.SetWindow(1, 25);
  // The reference screen gets the same bytes in a single write, also without the last one, so a
  // difference can only come from sending in pieces.
  expected.Write(std::string_view(bytes).substr(0, bytes.size() - 1));
  SendRawFile(door, "BIG.DAT");
  EXPECT_TRUE(tp.screen == expected);
  EXPECT_EQ(tp.screen.cursor_row(), expected.cursor_row());
  EXPECT_EQ(tp.screen.cursor_col(), expected.cursor_col());
  EXPECT_EQ(tp.link.sent, bytes.substr(0, bytes.size() - 1));
}

}  // namespace
}  // namespace knowloft
