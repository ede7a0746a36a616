// The real binary started by a BBS that runs doors on a pseudo-terminal,
// with the door not set up right: nobody watches a console, so the caller
// must be told in a plain line and the sysop must find the reason in the
// door's own log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "display/caller_notice.h"
#include "display/end_reason.h"
#include "platform/failure.h"
#include "support/door_process.h"
#include "support/test_platform.h"

namespace knowloft {
namespace {

using testing::DoorProcess;
using testing::TempGameDir;

namespace fs = std::filesystem;

struct NotSetUpCase {
  const char* name;
  std::vector<std::string> args;  // the command line after the program
  bool drop_file;                 // node1/door.sys is there
  bool started_in_game_dir;       // else in an empty directory
  int exit_code;
  const char* reason;  // in the door's log, with "<game dir>" for its path
  const char* log_in;  // where the door's log is: "game" or "node1"
};

class NotSetUpTest : public ::testing::TestWithParam<NotSetUpCase> {
 protected:
  NotSetUpTest() {
    for (const auto& entry : fs::directory_iterator(KNOWLOFT_DATA_DIR))
      fs::copy_file(entry.path(), game.path() + "/" + entry.path().filename().string());
    fs::create_directory(game.path() + "/node1");
    game.Put("node1/door.cfg", game.path() + "/node1/door.sys\r\nTest BBS\r\nSam\r\nSysop\r\n");
  }

  static std::string Replaced(std::string text, const std::string& path) {
    const std::string mark = "<game dir>";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
      text.replace(at, mark.size(), path);
    return text;
  }

  TempGameDir game;
  TempGameDir elsewhere;
};

TEST_P(NotSetUpTest, TheCallerIsToldAndTheReasonIsInTheDoorsLog) {
  const NotSetUpCase& c = GetParam();
  if (c.drop_file) {
    std::vector<std::string> lines(52, "0");
    lines[0] = "COM1:";
    lines[9] = "JOHN DOE";
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    game.Put("node1/door.sys", text);
  }
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(Replaced(arg, game.path()));
  DoorProcess caller(KNOWLOFT_BINARY, args, c.started_in_game_dir ? game.path() : elsewhere.path(),
                     {{"KNOWLOFT_COM1", "stdio"}, {"TERM", "dumb"}}, DoorProcess::Line::kTerminal);
  EXPECT_TRUE(caller.WaitFor(kNotSetUpLine, 30)) << caller.received();
  EXPECT_EQ(caller.Wait(), c.exit_code);

  const std::string logged = game.Get(
      std::string(c.log_in) == "game" ? kDoorLogName : std::string("node1/") + kDoorLogName);
  EXPECT_NE(logged.find(Replaced(c.reason, game.path())), std::string::npos) << logged;
  EXPECT_NE(logged.find(" node "), std::string::npos) << logged;
  EXPECT_FALSE(fs::exists(elsewhere.path() + "/" + kDoorLogName))
      << "the log is beside the game files or the configuration, never in a stray directory";
}

INSTANTIATE_TEST_SUITE_P(RealBinary, NotSetUpTest,
                         ::testing::Values(NotSetUpCase{"no_configuration_named",
                                                        {},
                                                        true,
                                                        true,
                                                        kExitStartRefused,
                                                        "no door configuration file was named",
                                                        "game"},
                                           NotSetUpCase{"configuration_missing",
                                                        {"<game dir>/node1/knowloft.cfg"},
                                                        true,
                                                        true,
                                                        kExitErrorTrap,
                                                        "<game dir>/node1/knowloft.cfg",
                                                        "game"},
                                           NotSetUpCase{"drop_file_missing",
                                                        {"<game dir>/node1/door.cfg"},
                                                        false,
                                                        true,
                                                        kExitStartRefused,
                                                        "<game dir>/node1/door.sys",
                                                        "game"},
                                           NotSetUpCase{"wrong_working_directory",
                                                        {"<game dir>/node1/door.cfg"},
                                                        true,
                                                        false,
                                                        kExitErrorTrap,
                                                        "SYSOP.CFG",
                                                        "node1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// "knowloft LOCAL | tee log": nobody could see the game, so it does not
// start, and the sysop reads why on standard error.
TEST(LocalWithoutTerminalTest, ARefusedStartWithItsReasonOnStandardError) {
  TempGameDir game;
  const std::string command = "cd " + game.path() + " && timeout 20 " + KNOWLOFT_BINARY +
                              " LOCAL </dev/null >out 2>err; echo $? >rc";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(game.Get("rc"), std::to_string(kExitStartRefused) + "\n");
  EXPECT_NE(game.Get("err").find("not a terminal"), std::string::npos) << game.Get("err");
}

// A DOOR32.SYS left from an earlier call names a handle this start was not
// given: 4 is where the door's own signal descriptor lands, 9 is not open at all.
// Either is refused at once, nothing is written to it, and the reason is in
// the door's log.
TEST(StaleHandleTest, ADoor32HandleTheBbsDidNotHandOverIsRefused) {
  for (const char* handle : {"4", "9"}) {
    TempGameDir game;
    for (const auto& entry : fs::directory_iterator(KNOWLOFT_DATA_DIR))
      fs::copy_file(entry.path(), game.path() + "/" + entry.path().filename().string());
    game.Put("door32.sys", "2\n" + std::string(handle) +
                               "\n115200\nMystic\n17\nJohn Doe\nZAPHOD\n110\n60\n1\n3\n");
    game.Put("door.cfg", "door32.sys\r\nTest BBS\r\nSam\r\nSysop\r\n");
    DoorProcess caller(KNOWLOFT_BINARY, {"door.cfg"}, game.path(), {{"TERM", "dumb"}});
    EXPECT_EQ(caller.Wait(15), kExitStartRefused) << handle;
    const std::string logged = game.Get(kDoorLogName);
    EXPECT_NE(logged.find("the caller's line fd:" + std::string(handle)), std::string::npos)
        << logged;
    EXPECT_NE(logged.find(game.path() + "/door32.sys"), std::string::npos) << logged;
    EXPECT_EQ(caller.received(), "") << "the socket the BBS did hand over is not the caller's";
  }
}

// With no descriptor to spare the door cannot take its signals: it says so
// and ends as a refused start, the drop file untouched, instead of aborting.
TEST(StartWithoutDescriptorsTest, IsARefusedStartWithItsReason) {
  if (!KNOWLOFT_DOOR_IS_STATIC)
    GTEST_SKIP() << "a door linked with shared libraries cannot even load them without a "
                    "descriptor to spare";
  TempGameDir game;
  game.Put("door.cfg", "door.sys\r\nTest BBS\r\nSam\r\nSysop\r\n");
  const std::string command = "cd '" + game.path() +
                              "' && (ulimit -n 4; exec " KNOWLOFT_BINARY
                              " door.cfg) 3</dev/null >out 2>err; echo $? >rc";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(game.Get("rc"), std::to_string(kExitStartRefused) + "\n");
  EXPECT_NE(game.Get("err").find("the door cannot start: signal descriptor"), std::string::npos)
      << game.Get("err");
}

}  // namespace
}  // namespace knowloft
