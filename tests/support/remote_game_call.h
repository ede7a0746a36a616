// Whole calls of the game as the BBS starts them (a configuration file
// naming DOOR.SYS, the caller on the test link), in a fresh game directory.
// The sysop's console types for the caller, so a test can act at the moment
// the typing is over.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/knowloft.h"
#include "platform/failure.h"
#include "support/door_sys_fixture.h"
#include "support/question_fixture.h"
#include "support/test_platform.h"

namespace knowloft::testing {

class RemoteGameCallTest : public ::testing::Test {
 protected:
  RemoteGameCallTest() {
    dir.Put("KNOW.CFG", JoinLines({"DOOR.SYS", "Test BBS", "Sam", "Sysop"}));
    PutDoorSys(DoorSysLines());
    dir.Put("SYSOP.CFG", "bulletins\r\nbulletins\r\nline3\r\nline4\r\nline5\r\n");
    dir.Put("ENTMNT.DAT", QuestionFileBytes(QuestionRange(1, 6)));
    PutOtherCategories(dir);
    tp.link.answer_to_cursor_request = "\x1b[10;3R";  // an ANSI terminal
  }

  void PutDoorSys(const std::vector<std::string>& lines) { dir.Put("DOOR.SYS", JoinLines(lines)); }

  // One call: the console types `keys` and, once they are taken, `then`
  // happens (the call must end by itself afterwards). `tp.link.sent` holds
  // what the caller received in this call.
  void Call(const std::string& keys, const std::function<void(Door&)>& then) {
    Door door(tp.platform);
    door.state.CommandTail = "KNOW.CFG";
    tp.link.carrier = true;
    tp.link.sent.clear();
    tp.console.delivered = false;
    tp.console.keys.Add(keys);
    tp.console.on_idle = [&] { then(door); };
    EXPECT_THROW(RunKnowloft(door), ProgramEnd);
    EXPECT_TRUE(tp.console.keys.empty()) << "keys left over";
  }

  TempGameDir dir;
  TestPlatform tp;
};

}  // namespace knowloft::testing
