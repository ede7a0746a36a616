#include "serial/stdio_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <csignal>
#include <memory>

#include "pty_fixture.h"

namespace knowloft {
namespace {

using StdioPortTest = testing::PtyTest;

TEST_F(StdioPortTest, PutsTheTerminalInRawModesAndGivesTheBbssModesBack) {
  int flags_before = fcntl(slave, F_GETFL);
  StdioPort port(slave, slave);
  ASSERT_TRUE(port.Open(3));
  EXPECT_TRUE(testing::IsRaw(SlaveModes()));
  port.Close();
  EXPECT_TRUE(testing::SameModes(SlaveModes(), cooked));
  ASSERT_TRUE(port.Open(3));
  EXPECT_TRUE(testing::IsRaw(SlaveModes())) << "reopening takes the terminal again";
  // Looked at while the port is open: a non-blocking flag set by the port would show here, as both
  // use the same descriptor.
  EXPECT_EQ(fcntl(slave, F_GETFL), flags_before) << "the BBS's descriptor stays blocking";
}

TEST_F(StdioPortTest, GivesTheModesBackWhenDestroyedWhileOpen) {
  {
    // Leaves scope without Close, so the destructor has to restore the modes.
    StdioPort port(slave, slave);
    ASSERT_TRUE(port.Open(3));
  }
  EXPECT_TRUE(testing::SameModes(SlaveModes(), cooked));
}

TEST_F(StdioPortTest, PassesKeysAndTextThroughUntranslatedAndUnechoed) {
  StdioPort port(slave, slave);
  ASSERT_TRUE(port.Open(3));
  // In cooked mode the CR would arrive as LF, and Ctrl-C (3) and Ctrl-Z (26) would raise signals
  // instead of being read.
  CallerTypes("a\r\x03\x1a");
  std::string got;
  for (int i = 0; i < 4; ++i) got += static_cast<char>(port.ReadChar());
  EXPECT_EQ(got, "a\r\x03\x1a") << "no CR translation, no signal keys";
  port.Send("x\n");
  // Echoed keys would come ahead of the text, and a translated LF would make the first two bytes
  // "x\r".
  EXPECT_EQ(CallerReceives(2), "x\n") << "nothing echoed, no LF to CR LF";
  EXPECT_FALSE(port.CarrierLost());
}

TEST_F(StdioPortTest, LosesCarrierWhenTheTerminalHangsUp) {
  StdioPort port(slave, slave);
  ASSERT_TRUE(port.Open(3));
  CallerHangsUp();
  EXPECT_TRUE(port.CarrierLost());
  port.Send("goodbye");  // returns at once on the hung-up line
  EXPECT_TRUE(port.CarrierLost());
}

// A caller who stops reading: the send is not held inside write() on the
// BBS's blocking terminal, it tells its watch and gives up when told; the
// BBS's descriptor stays blocking.
TEST_F(StdioPortTest, ASendTheCallerTakesNothingOfGoesToTheWatch) {
  int flags_before = fcntl(slave, F_GETFL);
  StdioPort port(slave, slave);
  ASSERT_TRUE(port.Open(3));
  bool told = false;
  port.WatchStalledSends([&told](bool) {
    told = true;
    return false;
  });
  port.Send(std::string(1 << 20, 'x'));  // far more than the terminal holds
  EXPECT_TRUE(told);
  EXPECT_EQ(fcntl(slave, F_GETFL), flags_before);
}

TEST_F(StdioPortTest, TheIdleResetKeepsTheRawModes) {
  StdioPort port(slave, slave);
  ASSERT_TRUE(port.Open(3));
  port.Reset();
  termios modes{};
  ASSERT_EQ(tcgetattr(slave, &modes), 0);
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u) << "still raw after the reset";
}

// Only the door's controlling terminal sends SIGHUP when it hangs up; the
// answer must survive the hang-up, when the terminal no longer says what it
// was. In a child of its own session, so the test's terminal is untouched.
TEST_F(StdioPortTest, ItsHangUpComesAsSighupOnlyWhenItIsTheControllingTerminal) {
  EXPECT_FALSE(StdioPort(slave, slave).HangsUpWithSighup()) << "a terminal of somebody else's";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(2);
    std::signal(SIGHUP, SIG_IGN);
    StdioPort port(slave, slave);
    close(master);
    _exit(port.HangsUpWithSighup() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The caller's bytes on a pipe into the door and the door's on a pipe out.
class StdioOnPipesTest : public ::testing::Test {
 protected:
  // The port reads in[0] and writes out[1]; the test holds the caller's ends, in[1] and out[0].
  StdioOnPipesTest() {
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    port = std::make_unique<StdioPort>(in[0], out[1]);
    EXPECT_TRUE(port->Open(3));
  }
  ~StdioOnPipesTest() override {
    // Destroyed before the descriptors are closed; as a member it would otherwise outlive them and
    // act on closed numbers.
    port.reset();
    for (int fd : {in[0], in[1], out[0], out[1]})
      if (fd >= 0) close(fd);
  }
  // Takes the array element by reference and sets it to -1, so the destructor does not close that
  // number twice.
  void CloseEnd(int& fd) {
    close(fd);
    fd = -1;
  }
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  std::unique_ptr<StdioPort> port;
};

TEST_F(StdioOnPipesTest, LosesCarrierAtEndOfInputAfterTheLastByteIsRead) {
  ASSERT_EQ(write(in[1], "q", 1), 1);
  // A pipe keeps its unread bytes after the writer closes, so 'q' is still delivered before end of
  // input.
  CloseEnd(in[1]);
  EXPECT_EQ(port->ReadChar(), 'q');
  EXPECT_TRUE(port->CarrierLost());
}

TEST_F(StdioOnPipesTest, LosesCarrierOnABrokenOutputPipeAndSigpipeCannotEndTheDoor) {
  struct sigaction sigpipe {};
  // A null new action only queries the current one. The port's Open has already run in the
  // fixture.
  sigaction(SIGPIPE, nullptr, &sigpipe);
  EXPECT_EQ(sigpipe.sa_handler, SIG_IGN) << "a reader that goes between poll and write";
  EXPECT_FALSE(port->CarrierLost());
  CloseEnd(out[0]);
  port->Send("x");
  EXPECT_TRUE(port->CarrierLost());
}

}  // namespace
}  // namespace knowloft
