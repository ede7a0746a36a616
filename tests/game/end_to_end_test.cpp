// The real binary started as a BBS starts it: a door configuration file, a
// DOOR.SYS, the caller on an inherited socket. The test is the caller.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "support/caller_game_dir.h"
#include "support/door_process.h"
#include "support/loopback_port.h"
#include "support/test_platform.h"

namespace knowloft {
namespace {

using testing::DoorProcess;
using testing::TempGameDir;

class EndToEndTest : public ::testing::Test {
 protected:
  EndToEndTest() { testing::PutCallersGameDir(dir); }

  std::unique_ptr<DoorProcess> Start(const std::string& endpoint = "fd:3",
                                     DoorProcess::Line line = DoorProcess::Line::kSocket) {
    return std::make_unique<DoorProcess>(
        KNOWLOFT_BINARY, std::vector<std::string>{"door.cfg"}, dir.path(),
        std::map<std::string, std::string>{{"KNOWLOFT_COM1", endpoint}, {"TERM", "dumb"}}, line);
  }

  // Plays from the start to the first question of the sports category.
  void PlayToFirstQuestion(DoorProcess& caller) {
    ASSERT_TRUE(PlayToTheMenu(caller));
    caller.Send("1\r");
    ASSERT_TRUE(caller.WaitFor("YOUR ANSWER"));
  }

  std::vector<std::string> WrittenDoorSys() { return ReadTextLines(dir.path() + "/DOOR.SYS"); }

  TempGameDir dir;
};

TEST_F(EndToEndTest, WholeCallPlayedOverASocketAndDoorSysWrittenBack) {
  auto caller = Start();
  PlayToFirstQuestion(*caller);
  caller->Send("A\r");
  ASSERT_TRUE(caller->WaitFor("YOUR ANSWER"));
  caller->Send("Q\r");
  ASSERT_TRUE(caller->WaitFor("H = HELP"));
  caller->Send("E\r");
  ASSERT_TRUE(caller->WaitFor("Top Ten List?", 30));
  caller->Send("n");
  ASSERT_TRUE(caller->WaitFor("reloads."));
  EXPECT_EQ(caller->Wait(), 0);

  std::vector<std::string> lines = WrittenDoorSys();
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[9], "JOHN DOE");
  EXPECT_TRUE(lines[18] == "45" || lines[18] == "44") << lines[18];  // under a minute in the door
  EXPECT_EQ(lines[16], "12-31-94");
  std::string players = dir.Get("PLAYERS.DAT");
  ASSERT_EQ(players.size(), 64u);
  EXPECT_EQ(players.substr(0, 8), "JOHN DOE");
  EXPECT_EQ(players.substr(30, 3), "2  ");
  EXPECT_TRUE(dir.Has("KNLFT1.BLT"));
  EXPECT_TRUE(dir.Has("bulletins/KNLFT1G.BLT"));
}

TEST_F(EndToEndTest, HangingUpMidQuestionWritesTheDropFileAndEndsCleanly) {
  auto caller = Start("telnet:3");
  PlayToFirstQuestion(*caller);
  caller->HangUp();
  EXPECT_EQ(caller->Wait(), 0);
  EXPECT_EQ(WrittenDoorSys().size(), 52u);
  EXPECT_FALSE(dir.Has("PLAYERS.DAT") && dir.Get("PLAYERS.DAT").size() % 64 != 0);
}

TEST_F(EndToEndTest, CallerOnTheBbsTerminalPlaysInRawModeAndHangsUp) {
  auto caller = Start("stdio", DoorProcess::Line::kTerminal);
  PlayToFirstQuestion(*caller);
  // Raw mode: the letter reaches the door (and its coloured echo comes
  // back) before any ENTER, which a terminal in line mode would wait for.
  caller->Send("A");
  ASSERT_TRUE(caller->WaitFor("\x1b[1;33;40mA\x1b[0m", 5));
  caller->Send("\r");
  ASSERT_TRUE(caller->WaitFor("YOUR ANSWER"));
  caller->HangUp();
  EXPECT_EQ(caller->Wait(), 0);
  EXPECT_EQ(WrittenDoorSys().size(), 52u);
}

// The BBS shuts the node down, a sysop presses Ctrl-C or Ctrl-\ where the
// door runs, a script sends SIGUSR1: the call ends as a carrier loss does.
TEST_F(EndToEndTest, EndingSignalsGiveTheCallersTerminalBackAndWriteTheDropFile) {
  for (int ending : {SIGTERM, SIGINT, SIGQUIT, SIGUSR1}) {
    auto caller = Start("stdio", DoorProcess::Line::kTerminal);
    PlayToFirstQuestion(*caller);
    EXPECT_FALSE(caller->LineIsCooked());
    dir.Put("DOOR.SYS", JoinCrLf(testing::Com1DoorSysLines()) + "stale");
    caller->Signal(ending);
    EXPECT_EQ(caller->Wait(), 0) << strsignal(ending);
    EXPECT_TRUE(caller->LineIsCooked()) << strsignal(ending);
    EXPECT_EQ(WrittenDoorSys().size(), 52u) << strsignal(ending);
  }
}

// A caller who stops reading while a long screen goes out fills the door's
// socket: the door waits in its send, and the BBS's SIGTERM still ends the
// call at once with the drop file written back.
TEST_F(EndToEndTest, SigtermEndsACallWhoseCallerStoppedReading) {
  std::string long_screen;
  for (int line = 0; line < 2000; ++line) long_screen += std::string(78, 'x') + "\r\n";
  dir.Put("0002.DAT", long_screen + "the end of the long screen\r\n");
  auto caller = std::make_unique<DoorProcess>(
      KNOWLOFT_BINARY, std::vector<std::string>{"door.cfg"}, dir.path(),
      std::map<std::string, std::string>{{"KNOWLOFT_COM1", "telnet:3"}, {"TERM", "dumb"}},
      DoorProcess::Line::kSocket, 1);
  ASSERT_TRUE(PlayToTheMenu(*caller));
  dir.Put("DOOR.SYS", JoinCrLf(testing::Com1DoorSysLines()) + "stale");
  caller->Send("1\r");  // the question screen, never read
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_GT(caller->Unread(), 1000);
  caller->Signal(SIGTERM);
  EXPECT_EQ(caller->Wait(3), 0);
  EXPECT_EQ(WrittenDoorSys().size(), 52u);
  caller->WaitFor("never sent", 1);
  EXPECT_EQ(caller->received().find("the end of the long screen"), std::string::npos)
      << "the screen went out whole: the door never waited in its send";
}

// A BBS that stops the node while the door waits for the terminal's answer
// (a terminal that never gives one) ends the call there: the request is
// not made a second time, and the drop file goes back.
TEST_F(EndToEndTest, SigtermDuringTheTerminalProbeEndsTheCallThere) {
  auto caller = std::make_unique<DoorProcess>(
      KNOWLOFT_BINARY, std::vector<std::string>{"door.cfg"}, dir.path(),
      std::map<std::string, std::string>{{"KNOWLOFT_COM1", "fd:3"}, {"TERM", "dumb"}},
      DoorProcess::Line::kSocket, 1);
  ASSERT_TRUE(caller->WaitFor("\x1b[6n"));
  dir.Put("DOOR.SYS", JoinCrLf(testing::Com1DoorSysLines()) + "stale");
  caller->Signal(SIGTERM);
  EXPECT_EQ(caller->Wait(), 0);
  const std::string& received = caller->received();
  EXPECT_EQ(received.find("\x1b[6n", received.find("\x1b[6n") + 1), std::string::npos)
      << "the terminal was asked again after the signal";
  EXPECT_EQ(WrittenDoorSys().size(), 52u);
}

// The closing pauses for seconds between its screens; a SIGTERM there is
// acted on at once, and the drop file is still written back.
TEST_F(EndToEndTest, SigtermDuringTheClosingEndsTheCallAtOnce) {
  auto caller = Start();
  ASSERT_TRUE(PlayToTheMenu(*caller));
  dir.Put("DOOR.SYS", JoinCrLf(testing::Com1DoorSysLines()) + "stale");
  caller->Send("E\r");
  caller->WaitFor("never sent", 1);  // into the first pause of the closing
  caller->Signal(SIGTERM);
  // The closing's pauses alone take 8 seconds.
  EXPECT_EQ(caller->Wait(3), 0);
  EXPECT_EQ(WrittenDoorSys().size(), 52u);
}

TEST_F(EndToEndTest, SighupOfTheCallersTerminalIsAHangUp) {
  auto caller = Start("stdio", DoorProcess::Line::kTerminal);
  PlayToFirstQuestion(*caller);
  caller->Signal(SIGHUP);
  EXPECT_EQ(caller->Wait(), 0);
  EXPECT_EQ(WrittenDoorSys().size(), 52u);
}

// With the caller on a socket, or on a serial line the door opens itself
// (never its controlling terminal), a SIGHUP cannot be the caller's: it is
// the sysop's console going away, and the caller plays on.
TEST_F(EndToEndTest, SighupWithTheCallerOnASocketOrASerialLineLetsTheCallGoOn) {
  const std::pair<const char*, DoorProcess::Line> lines[] = {
      {"fd:3", DoorProcess::Line::kSocket},
      {"/dev/fd/3", DoorProcess::Line::kTerminalDescriptor},
  };
  for (const auto& [endpoint, line] : lines) {
    auto caller = Start(endpoint, line);
    PlayToFirstQuestion(*caller);
    caller->Signal(SIGHUP);
    caller->Send("A\r");
    EXPECT_TRUE(caller->WaitFor("YOUR ANSWER")) << endpoint;
    caller->HangUp();
    EXPECT_EQ(caller->Wait(), 0) << endpoint;
    EXPECT_EQ(WrittenDoorSys().size(), 52u) << endpoint;
  }
}

class ConsoleEndToEndTest : public EndToEndTest {
 protected:
  std::unique_ptr<DoorProcess> StartWithConsole(const std::string& tail) {
    return std::make_unique<DoorProcess>(
        KNOWLOFT_BINARY, std::vector<std::string>{tail}, dir.path(),
        std::map<std::string, std::string>{{"KNOWLOFT_COM1", "fd:3"}, {"TERM", "xterm"}},
        DoorProcess::Line::kSocketAndConsole);
  }
};

// A closed terminal window or a dropped SSH session is the sysop gone, not
// the caller: the door goes on headless, without spinning, and writes the
// drop file back at the end.
TEST_F(ConsoleEndToEndTest, ClosingTheSysopsTerminalLeavesTheCallerPlaying) {
  auto caller = StartWithConsole("door.cfg");
  PlayToFirstQuestion(*caller);
  caller->CloseConsole();
  caller->WaitFor("never sent", 1);
  double before = caller->CpuSeconds();
  caller->WaitFor("never sent", 2);
  EXPECT_LT(caller->CpuSeconds() - before, 0.3) << "the door spins without its console";
  caller->Send("A\r");
  ASSERT_TRUE(caller->WaitFor("YOUR ANSWER"));
  caller->HangUp();
  EXPECT_EQ(caller->Wait(), 0);
  EXPECT_EQ(WrittenDoorSys().size(), 52u);
}

// With a console, Ctrl-C's SIGINT is the door's to answer, not the
// terminal library's: the call ends with the drop file written back.
TEST_F(ConsoleEndToEndTest, SigintEndsTheCallWithTheDropFileWrittenBack) {
  auto caller = StartWithConsole("door.cfg");
  PlayToFirstQuestion(*caller);
  dir.Put("DOOR.SYS", JoinCrLf(testing::Com1DoorSysLines()) + "stale");
  caller->Signal(SIGINT);
  EXPECT_EQ(caller->Wait(), 0);
  EXPECT_EQ(WrittenDoorSys().size(), 52u);
}

// After the console gives the terminal back, the sysop still reads how the
// game ended.
TEST_F(ConsoleEndToEndTest, TheLastScreenStaysOnTheSysopsTerminal) {
  auto door = StartWithConsole("LOCAL");
  door->WaitFor("never sent", 2);
  door->ConsoleSend("\r");  // title
  door->WaitFor("never sent", 1);
  door->ConsoleSend("E\r");  // menu: end
  door->WaitFor("never sent", 8);
  door->ConsoleSend("N");  // no top-ten list
  EXPECT_EQ(door->Wait(), 0);
  const std::string& shown = door->console_output();
  size_t last_sequence = shown.rfind('\x1b');
  ASSERT_NE(last_sequence, std::string::npos);
  EXPECT_NE(shown.find("Returning you to DOS", last_sequence), std::string::npos)
      << shown.substr(last_sequence);
}

// A socket on 127.0.0.1 with a port of the kernel's choosing, listening
// or (refusing every connection) only bound.
struct BbsPort {
  explicit BbsPort(bool listening) {
    int port = 0;
    fd = testing::BoundLoopbackSocket(port, SOCK_CLOEXEC);
    endpoint = "tcp:127.0.0.1:" + std::to_string(port);
    if (listening) listen(fd, 1);
  }
  ~BbsPort() { close(fd); }
  int fd = -1;
  std::string endpoint;
};

// The door connects to the BBS and plays there; the BBS closing the
// connection, or refusing it, is a lost carrier: the drop file goes back
// and the door ends as a call that ran.
TEST_F(EndToEndTest, TheConnectBackEndpointPlaysOnTheBbssConnection) {
  BbsPort bbs(true);
  auto door = Start(bbs.endpoint);
  pollfd incoming{bbs.fd, POLLIN, 0};
  ASSERT_EQ(poll(&incoming, 1, 10000), 1) << "the door did not connect";
  int line = accept(bbs.fd, nullptr, nullptr);
  ASSERT_GE(line, 0);
  std::string got;
  char buffer[512];
  while (got.find("\x1b[6n") == std::string::npos) {
    pollfd readable{line, POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 10000), 1) << got;
    ssize_t n = read(line, buffer, sizeof buffer);
    ASSERT_GT(n, 0) << got;
    got.append(buffer, n);
  }
  close(line);
  EXPECT_EQ(door->Wait(), 0);
  EXPECT_NE(WrittenDoorSys().at(16).find('-'), std::string::npos) << "not written back";
}

TEST_F(EndToEndTest, ARefusedConnectBackIsALostCarrier) {
  BbsPort bbs(false);
  auto door = Start(bbs.endpoint);
  EXPECT_EQ(door->Wait(), 0);
  EXPECT_NE(WrittenDoorSys().at(16).find('-'), std::string::npos) << "not written back";
}

}  // namespace
}  // namespace knowloft
