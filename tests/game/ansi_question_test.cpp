// What the caller's terminal is sent after the ANSI question when it did not
// answer the door's cursor-position request: ANSI when the drop file says
// the caller uses graphics or the caller says yes.
#include <gtest/gtest.h>

#include "game/knowloft.h"
#include "support/caller_terminal.h"
#include "support/remote_game_call.h"

namespace knowloft::testing {
namespace {

using AnsiQuestionTest = RemoteGameCallTest;

TEST_F(AnsiQuestionTest, TheMenuIsLaidOutForAnAnsiCallerWhateverTheProbeSaw) {
  struct Case {
    const char* what;
    bool terminal_answers;
    const char* graphics;  // DOOR.SYS line 20
    const char* answer;    // to the ANSI question
    bool ansi;
  } cases[] = {
      {"silent terminal, graphics, yes", false, "GR", "Y", true},
      {"silent terminal, graphics, yes in full", false, "GR", " yes", true},
      {"silent terminal, no graphics, yes", false, "NG", "y", true},
      {"silent terminal, graphics, ENTER", false, "GR", "", true},
      {"silent terminal, no graphics, ENTER", false, "NG", "", false},
      {"silent terminal, no graphics, another word", false, "NG", "YE", false},
      {"answering terminal, no graphics, ENTER", true, "NG", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = DoorSysLines();
    lines[19] = c.graphics;
    PutDoorSys(lines);
    tp.link.answer_to_cursor_request = c.terminal_answers ? "\x1b[10;3R" : "";
    // The answer, ENTER at the title; the menu is up when the typing is over.
    Call(std::string(c.answer) + "\r\r", [&](Door&) { tp.link.carrier = false; });
    CallerTerminal caller;
    caller.Feed(tp.link.sent);
    EXPECT_EQ(caller.Text(7, 13, 10) == "1 = SPORTS", c.ansi) << caller.Row(7);
    EXPECT_EQ(tp.link.sent.find("\x1b[7;13f") != std::string::npos, c.ansi);
  }
}

}  // namespace
}  // namespace knowloft::testing
