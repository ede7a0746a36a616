// The exit path and the caller's progress the game arms on the door: saved
// once, first, however the call ends, and never at the cost of the BBS's
// drop file.
#include <gtest/gtest.h>

#include "door/exit.h"
#include "dropfiles/door_sys.h"
#include "platform/failure.h"
#include "support/door_fixture.h"
#include "support/door_sys_fixture.h"

namespace knowloft::testing {
namespace {

// Serves both as the file put in place and as the text compared with later, so any difference
// means the door has written the file back.
const std::string kDoorSysAsLeft = JoinLinesLf(DoorSysLines());

class ExitSavesProgressTest : public DoorTest {
 protected:
  // The path must be set before ReadDoorSys. The carrier event is armed last, on the connected
  // call, as it is again for each case below.
  ExitSavesProgressTest() {
    dir.Put("DOOR.SYS", kDoorSysAsLeft);
    door.caller.DropFilePath = "DOOR.SYS";
    ReadDoorSys(door);
    ConnectCaller();
    ArmCarrierLossEvent(door);
  }
};

TEST_F(ExitSavesProgressTest, SavedOnceBeforeAnythingIsSentOrWrittenBack) {
  struct Case {
    const char* what;
    std::function<void(Door&)> end;
  } cases[] = {
      {"thank-you exit", [](Door& d) { ExitDoor(d, Goodbye::kSay); }},
      {"quiet exit", [](Door& d) { ExitDoor(d, Goodbye::kSkip); }},
      {"carrier loss", [](Door& d) { CarrierLost(d); }},
      // The goodbye meets the hang-up: a second exit runs inside the first.
      {"carrier lost during the goodbye",
       [this](Door& d) {
         tp.link.hang_up_when_drained = true;
         ExitDoor(d, Goodbye::kSay);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case ends a call, which rewrites DOOR.SYS, and may leave the carrier-loss mark set. All
    // of it is put back so that the next case begins with a connected caller.
    dir.Put("DOOR.SYS", kDoorSysAsLeft);
    tp.link.sent.clear();
    tp.link.hang_up_when_drained = false;
    tp.link.carrier = true;
    door.link.InCarrierLoss = false;
    ConnectCaller();
    ArmCarrierLossEvent(door);
    int saves = 0;
    // The order is checked inside the callback, because after the exit the file has changed
    // whatever the order was. It captures this round's counter by reference, so it must be
    // replaced before the next exit.
    door.state.SaveCallersProgress = [&] {
      ++saves;
      EXPECT_EQ(dir.Get("DOOR.SYS"), kDoorSysAsLeft) << "saved before the write-back";
      EXPECT_EQ(tp.link.sent, "") << "saved before the goodbye";
    };
    EXPECT_THROW(c.end(door), ProgramEnd);
    EXPECT_EQ(saves, 1);
    EXPECT_NE(dir.Get("DOOR.SYS"), kDoorSysAsLeft) << "written back";
  }
}

TEST_F(ExitSavesProgressTest, AFailedSaveIsLoggedAndTheDropFileStillGoesBack) {
  door.state.SaveCallersProgress = [] {
    throw RunTimeFailure(kDiskFull, 0, "writing PLAYERS.DAT");
  };
  // ProgramEnd has to come out, not the RunTimeFailure thrown by the save: the exit catches that,
  // logs it and carries on.
  EXPECT_THROW(ExitDoor(door, Goodbye::kSay), ProgramEnd);
  // All 52 lines are there, so the failed save did not cut the write-back short.
  EXPECT_EQ(SplitCrLf(dir.Get("DOOR.SYS")).size(), 52u);
  ASSERT_FALSE(tp.log.entries.empty());
  EXPECT_EQ(tp.log.entries[0].level, SystemLog::Level::kError);
  EXPECT_NE(tp.log.entries[0].message.find("progress could not be saved (error 61"),
            std::string::npos)
      << tp.log.entries[0].message;
  EXPECT_NE(tp.log.entries[0].message.find("PLAYERS.DAT"), std::string::npos);
  EXPECT_NE(tp.link.sent.find("Thank you"), std::string::npos) << "the goodbye still goes out";
}

}  // namespace
}  // namespace knowloft::testing
