// Whole local games against the simulated clock and scripted keys, in a
// game directory with a small game: six questions of entertainment, three
// of sports, two of each other category, the bulletins kept in bulletins/.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/knowloft.h"
#include "platform/failure.h"
#include "support/door_fixture.h"
#include "support/question_fixture.h"

namespace knowloft::testing {

class LocalGameTest : public DoorTest {
 protected:
  LocalGameTest() {
    dir.Put("SYSOP.CFG", "bulletins\r\nbulletins\r\nline3\r\nline4\r\nline5\r\n");
    dir.Put("ENTMNT.DAT", QuestionFileBytes(QuestionRange(1, 6)));
    dir.Put("SPORTS.DAT", QuestionFileBytes(QuestionRange(1, 3)));
    PutOtherCategories(dir);
  }

  // Plays a local game with these keys; the game must end by itself.
  void Play(const std::string& keys, const std::string& tail = "LOCAL") {
    door.state.CommandTail = tail;
    tp.console.keys.Add(keys);
    EXPECT_THROW(RunKnowloft(door), ProgramEnd);
    EXPECT_TRUE(tp.console.keys.empty()) << "keys left over";
    tp.console.delivered = false;
  }
};

}  // namespace knowloft::testing
