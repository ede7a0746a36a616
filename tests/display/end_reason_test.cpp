/*
 * Checks where the door's log is placed and what recording an end reason writes to it and to the
 * system log. The tests work on real files through relative paths, and the system log is the
 * fixture's, which keeps its entries for inspection.
 */
#include "display/end_reason.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

class EndReasonTest : public DoorTest {};

// The log is where the sysop looks: the game directory when the door runs
// in it, else beside the configuration that started it.
TEST_F(EndReasonTest, TheDoorsLogIsBesideTheGameFilesOrTheConfiguration) {
  std::filesystem::create_directories("nodes/1");
  dir.Put("nodes/1/knowloft.cfg", "door.sys\r\nBBS\r\nSam\r\nSysop\r\n");
  struct Case {
    const char* name;
    bool game_directory;  // SYSOP.CFG is here
    const char* config;
    std::string log;
  };
  // Both of the first two cases name the same configuration; only the presence of SYSOP.CFG moves
  // the log from nodes/1 to the current directory.
  for (const Case& c : {Case{"in_the_game_directory", true, "nodes/1/knowloft.cfg", kDoorLogName},
                        Case{"wrong_directory", false, "nodes/1/knowloft.cfg",
                             std::string("nodes/1/") + kDoorLogName},
                        Case{"no_configuration", false, "", kDoorLogName},
                        Case{"configuration_missing", false, "gone.cfg", kDoorLogName}}) {
    // The first case leaves SYSOP.CFG behind, which would make the later ones look like the game
    // directory.
    std::remove("SYSOP.CFG");
    if (c.game_directory) dir.Put("SYSOP.CFG", "a\r\nb\r\nc\r\nd\r\ne\r\n");
    door.state.ConfigPath = c.config;
    EXPECT_EQ(DoorLogPath(door), c.log) << c.name;
  }
}

TEST_F(EndReasonTest, ALineWithDateTimeAndNodeIsAddedAndAFailedOneIsSaid) {
  dir.Put(kDoorLogName, "earlier\r\n");
  RecordEndReason(door, "the drop file /bbs/node1/door.sys is not there");
  EXPECT_EQ(dir.Get(kDoorLogName),
            "earlier\r\n03-15-1994 14:30:00 node 1: the drop file /bbs/node1/door.sys is not "
            "there\r\n");
  ASSERT_EQ(tp.log.entries.size(), 1u);
  EXPECT_EQ(tp.log.entries[0].level, SystemLog::Level::kError);

  // The file has to go first, since a directory of the same name cannot be created over it.
  std::remove(kDoorLogName);
  std::filesystem::create_directory(kDoorLogName);  // the door's log cannot be written
  RecordEndReason(door, "why");
  // One entry from the first call and two from the second; the last, at index 2, tells of the
  // failed write.
  ASSERT_EQ(tp.log.entries.size(), 3u);
  EXPECT_NE(
      tp.log.entries[2].message.find(dir.path() + "/" + kDoorLogName + " could not be written"),
      std::string::npos)
      << tp.log.entries[2].message;
}

}  // namespace
}  // namespace knowloft
