// The ANSI probe: what the caller's terminal is asked, how long the door
// waits for the answer, and what the answer tells; and what decides ANSI
// when the terminal is silent.
#include "door/ansi_detection.h"

#include <gtest/gtest.h>

#include "dropfiles/door_sys.h"
#include "support/caller_terminal.h"
#include "support/door_fixture.h"
#include "support/door_sys_fixture.h"

namespace knowloft::testing {
namespace {

class AnsiDetectionTest : public DoorTest {
 protected:
  AnsiDetectionTest() {
    ConnectCaller();
    door.caller.AnsiMode = kOff;
    door.caller.ColorEnabled = kOff;
  }
  int64_t MillisTaken() {
    ClockReading now = tp.clock.Now();
    return ((now.minute - 30) * 60 + now.second) * 1000LL + now.millisecond;
  }
  size_t Requests() const {
    size_t count = 0;
    for (size_t at = tp.link.sent.find("\x1b[6n"); at != std::string::npos;
         at = tp.link.sent.find("\x1b[6n", at + 1))
      ++count;
    return count;
  }
};

TEST_F(AnsiDetectionTest, TheWaitEndsWhenTheAnswerIsComplete) {
  struct Case {
    const char* what;
    const char* first;  // sent back at once
    const char* rest;   // sent back `rest_after_ms` later
    int rest_after_ms;
    int64_t min_ms, max_ms;  // the time the probe takes
    CallerCharset found;
  } cases[] = {
      {"an answer at once", "\x1b[10;3R", "", 0, 0, 20, CallerCharset::kCp437},
      {"an answer in two pieces", "\x1b[10;", "2R", 500, 500, 520, CallerCharset::kUtf8},
      // Without its "R" the report is not known to be over: the limit ends
      // the wait, and the "[" alone still means ANSI.
      {"an answer cut short", "\x1b[10;2", "", 0, 1970, 1990, CallerCharset::kUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tp.clock.Set({1994, 3, 15, 14, 30, 0, 0});
    tp.link.sent.clear();
    door.caller.AnsiMode = kOff;
    door.link.Charset = CallerCharset::kCp437;
    tp.link.terminal_answers = [&](std::string_view bytes) {
      if (bytes.find("\x1b[6n") != std::string_view::npos) {
        tp.link.incoming.Add(c.first);
        if (*c.rest) tp.link.incoming.Add(c.rest, c.rest_after_ms);
      }
      return std::string();
    };
    DetectAnsi(door);
    EXPECT_EQ(door.caller.AnsiMode, kOn);
    EXPECT_EQ(door.link.Charset, c.found);
    EXPECT_EQ(Requests(), 1u);
    EXPECT_GE(MillisTaken(), c.min_ms);
    EXPECT_LE(MillisTaken(), c.max_ms);
    EXPECT_TRUE(tp.link.incoming.empty());
  }
}

TEST_F(AnsiDetectionTest, CursorReportMeansAnsi) {
  tp.link.incoming.Add("stale");
  tp.link.answer_to_cursor_request = "\x1b[12;1R";
  DetectAnsi(door);
  EXPECT_EQ(door.caller.AnsiMode, kOn);
  EXPECT_EQ(Requests(), 1u);
  EXPECT_TRUE(tp.link.incoming.empty()) << "the rest of the report is thrown away";
}

TEST_F(AnsiDetectionTest, ASilentOrPlainTerminalGetsTwoFullWaits) {
  for (const char* answer : {"", "R?"}) {
    SCOPED_TRACE(answer);
    tp.clock.Set({1994, 3, 15, 14, 30, 0, 0});
    tp.link.sent.clear();
    tp.link.answer_to_cursor_request = answer;
    DetectAnsi(door);
    EXPECT_EQ(door.caller.AnsiMode, kOff) << "the drop file said no graphics";
    EXPECT_GE(MillisTaken(), 2 * 1970);
    EXPECT_LE(MillisTaken(), 2 * 1990);
    // The caller received the probe twice and its erasing, nothing else.
    EXPECT_EQ(tp.link.sent, "\r\xc3\xa9\x1b[6n\r\xc3\xa9\x1b[6n\r  \r");
  }
}

// The caller's real terminal (libvterm) answers the probe itself.
TEST_F(AnsiDetectionTest, TheProbeFindsTheCallersCharacterSetOrTheSysopsSettingHolds) {
  struct Case {
    const char* what;
    bool terminal_utf8;
    const char* setting;  // KNOWLOFT_CHARSET; null: unset
    CallerCharset found;
  } cases[] = {
      {"a UTF-8 terminal", true, nullptr, CallerCharset::kUtf8},
      {"a code page 437 terminal", false, nullptr, CallerCharset::kCp437},
      {"auto as set", true, "auto", CallerCharset::kUtf8},
      {"forced to code page 437", true, "cp437", CallerCharset::kCp437},
      {"forced to UTF-8", false, "UTF8", CallerCharset::kUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CallerTerminal terminal(25, 80, c.terminal_utf8);
    size_t answered = 0;
    tp.link.terminal_answers = [&](std::string_view bytes) {
      terminal.Feed(bytes);
      std::string answer = terminal.replies().substr(answered);
      answered = terminal.replies().size();
      return answer;
    };
    if (c.setting) tp.env.values["KNOWLOFT_CHARSET"] = c.setting;
    door.link.Charset = CallerCharset::kCp437;
    door.caller.AnsiMode = kOff;
    DetectAnsi(door);
    EXPECT_EQ(door.caller.AnsiMode, kOn);
    EXPECT_EQ(door.link.Charset, c.found);
    EXPECT_EQ(terminal.Row(1), "") << "the probe leaves nothing on the caller's screen";
    EXPECT_EQ(terminal.cursor_col(), 1);
    tp.env.values.erase("KNOWLOFT_CHARSET");
  }
}

TEST_F(AnsiDetectionTest, ConsoleCallIsAnsiWithoutAsking) {
  MakeLocal();
  DetectAnsi(door);
  EXPECT_EQ(door.caller.AnsiMode, kOn);
  EXPECT_EQ(tp.link.sent, "");
}

// A terminal that draws ANSI but does not answer the request: the drop
// file's graphics field decides.
TEST_F(AnsiDetectionTest, ASilentTerminalIsAnsiWhenTheDropFileSaysGraphics) {
  struct Case {
    const char* graphics;  // DOOR.SYS line 20
    int16_t ansi;
  } cases[] = {{"GR", kOn}, {"RIP", kOn}, {"NG", kOff}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graphics);
    std::vector<std::string> lines = DoorSysLines();
    lines[19] = c.graphics;
    dir.Put("DOOR.SYS", JoinLines(lines));
    door.caller = {};
    door.caller.DropFilePath = "DOOR.SYS";
    ReadDoorSys(door);
    ConnectCaller();
    DetectAnsi(door);
    EXPECT_EQ(door.caller.AnsiMode, c.ansi);
  }
}

}  // namespace
}  // namespace knowloft::testing
