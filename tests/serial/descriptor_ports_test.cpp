// The inherited-descriptor endpoints (fd:N and telnet:N) against a real
// socket pair: one end is the door's, the other the caller's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "serial/fd_port.h"
#include "serial/rlogin_port.h"
#include "serial/telnet_decoder.h"
#include "serial/telnet_port.h"

namespace knowloft {
namespace {

using namespace std::string_literals;

// Defined above kKinds, which copies it: within one file, globals are initialised in order of
// definition.
const std::string kAnnounce = TelnetDecoder().Announce();

class SocketPairTest : public ::testing::Test {
 protected:
  SocketPairTest() {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    door_fd = fds[0];
    caller_fd = fds[1];
  }
  // A derived fixture's port is destroyed before this runs, so the descriptor is still open for as
  // long as the port exists. After a hang-up caller_fd is -1 and is not closed twice.
  ~SocketPairTest() override {
    close(door_fd);
    if (caller_fd >= 0) close(caller_fd);
  }

  void CallerTypes(std::string_view bytes) const {
    ASSERT_EQ(write(caller_fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // Everything the caller has been sent so far.
  std::string CallerReceived() const {
    // MSG_DONTWAIT makes recv fail instead of waiting once the buffer is empty, so an empty result
    // means nothing was sent.
    std::string got;
    char buffer[4096];
    ssize_t n;
    while ((n = recv(caller_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) got.append(buffer, n);
    return got;
  }
  void CallerHangsUp() {
    close(caller_fd);
    caller_fd = -1;
  }

  int door_fd = -1, caller_fd = -1;
};

// Asks CharReady before each read, since ReadChar also gives 0 when nothing is waiting; a real
// zero byte is therefore kept.
std::string ReadAll(SerialPort& port) {
  std::string got;
  while (port.CharReady()) got += static_cast<char>(port.ReadChar());
  return got;
}

// --- what both descriptor endpoints share ---------------------------------

struct Kind {
  const char* name;
  std::function<std::unique_ptr<SerialPort>(int)> make;
  std::string greeting;  // sent by the first Open
};

class DescriptorEndpointTest : public SocketPairTest, public ::testing::WithParamInterface<Kind> {
 protected:
  // The base class has already made the socket pair, so door_fd is valid here. Reading the
  // greeting below also drains it, and each test starts with nothing waiting at the caller's end.
  DescriptorEndpointTest() : port(GetParam().make(door_fd)) {
    EXPECT_TRUE(port->Open(kFlowRtsCts | kFlowXonXoff));
    EXPECT_EQ(CallerReceived(), GetParam().greeting);
  }
  std::unique_ptr<SerialPort> port;
};

TEST_P(DescriptorEndpointTest, CarriesBytesBothWaysWithoutWaiting) {
  EXPECT_FALSE(port->CharReady());
  EXPECT_EQ(port->ReadChar(), 0);
  CallerTypes("hello\r");
  EXPECT_EQ(port->WaitFd(), door_fd);
  EXPECT_EQ(ReadAll(*port), "hello\r");
  port->Send("WELCOME\r\n");
  EXPECT_EQ(CallerReceived(), "WELCOME\r\n");
  EXPECT_FALSE(port->CarrierLost());
}

// A program the door starts (the sysop's shell, a job left running there)
// must not keep the caller connected after the door ends.
TEST_P(DescriptorEndpointTest, TheInheritedConnectionIsNotPassedToProgramsTheDoorStarts) {
  EXPECT_TRUE(fcntl(door_fd, F_GETFD) & FD_CLOEXEC);
  EXPECT_FALSE(port->HangsUpWithSighup());
}

TEST_P(DescriptorEndpointTest, KeepsTheConnectionAcrossCloseAndOpen) {
  port->Close();
  // F_GETFD gives -1 on a closed descriptor, so this shows that Close left the number in use.
  EXPECT_NE(fcntl(door_fd, F_GETFD), -1) << "the inherited descriptor must stay open";
  ASSERT_TRUE(port->Open(kFlowRtsCts | kFlowXonXoff));
  EXPECT_EQ(CallerReceived(), "") << "nothing is sent again on reopening";
  CallerTypes("A");
  EXPECT_EQ(ReadAll(*port), "A");
  port->Send("B");
  EXPECT_EQ(CallerReceived(), "B");
  EXPECT_FALSE(port->CarrierLost());
}

TEST_P(DescriptorEndpointTest, PurgeDiscardsWhatArrivedButNotWhatComesAfter) {
  CallerTypes("junk typed ahead");
  port->PurgeInput();
  EXPECT_FALSE(port->CharReady());
  CallerTypes("Y");
  EXPECT_EQ(ReadAll(*port), "Y");
}

TEST_P(DescriptorEndpointTest, LosesCarrierWhenThePeerClosesAndSendingStops) {
  CallerHangsUp();
  // The loss must show before anything is read or sent.
  EXPECT_TRUE(port->CarrierLost());
  port->Send(std::string(1 << 20, 'x'));  // must return, and SIGPIPE must not end the test
  EXPECT_TRUE(port->CarrierLost());
  EXPECT_FALSE(port->CharReady());
}

TEST_P(DescriptorEndpointTest, SendWaitsForASlowCallerAndDeliversEverythingInOrder) {
  std::string block;
  // Letters only, so the telnet endpoint has no 255 to double. The pattern repeats every 26 bytes
  // and 1000 leaves a remainder of 12, so a lost block of 1000 would shift the rest and show in
  // the comparison.
  for (int i = 0; i < 300000; ++i) block += static_cast<char>('a' + i % 26);
  std::string received;
  // The reader needs its own thread because Send waits when the socket buffers are full. The test
  // looks at what was received only after the join.
  std::thread caller([&] {
    char buffer[1000];
    while (received.size() < block.size()) {
      ssize_t n = read(caller_fd, buffer, sizeof buffer);
      if (n <= 0) break;
      received.append(buffer, n);
    }
  });
  port->Send(block);
  caller.join();
  EXPECT_EQ(received, block);
}

TEST_P(DescriptorEndpointTest, StopsSendingWhenTheCallerHangsUpInTheMiddle) {
  std::thread caller([&] {
    char buffer[1000];
    // Reading first makes sure that Send is under way before the hang-up.
    EXPECT_GT(read(caller_fd, buffer, sizeof buffer), 0);
    CallerHangsUp();
  });
  port->Send(std::string(4 << 20, 'x'));  // far more than the socket buffers hold
  caller.join();
  EXPECT_TRUE(port->CarrierLost());
}

// The wait for the caller to take what was sent ends once the caller has
// read it all, not before; with nobody reading it gives up after its time.
TEST_P(DescriptorEndpointTest, WaitsUntilTheCallerHasTakenWhatWasSent) {
  const std::string screen(100000, 'x');
  std::atomic<bool> reading{false};
  // No reader exists yet, so Send has to return while all 100000 bytes are still untaken.
  port->Send(screen);
  std::thread caller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Set before the first read: if the wait ended because the bytes were taken, the flag is
    // already true. A wait that returned at once would find the reader still in its sleep.
    reading = true;
    std::string got;
    char buffer[65536];
    while (got.size() < screen.size()) {
      ssize_t n = read(caller_fd, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, n);
    }
  });
  port->WaitUntilTaken(10000);
  EXPECT_TRUE(reading);
  caller.join();
  port->Send("y");
  // Nobody reads the "y", so only the time limit can end this wait, and the byte must still be
  // there for the caller afterwards.
  port->WaitUntilTaken(20);
  EXPECT_EQ(CallerReceived(), "y");
}

const Kind kKinds[] = {
    {"fd", [](int fd) { return std::make_unique<FdPort>(fd); }, ""},
    {"telnet", [](int fd) { return std::make_unique<TelnetPort>(fd); }, kAnnounce},
    {"rlogin", [](int fd) { return std::make_unique<RloginPort>(fd); }, ""},
};

// The kind's name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Endpoints, DescriptorEndpointTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// --- what each adds ----------------------------------------------------------

TEST_F(SocketPairTest, FdEndpointPassesEveryByteUnchanged) {
  FdPort port(door_fd);
  ASSERT_TRUE(port.Open(3));
  // Includes 0, the line ends and 255, which a telnet endpoint would treat specially.
  const std::string all_bytes = [] {
    std::string s;
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s;
  }();
  CallerTypes(all_bytes);
  EXPECT_EQ(ReadAll(port), all_bytes);
  port.Send(all_bytes);
  EXPECT_EQ(CallerReceived(), all_bytes);
}

TEST_F(SocketPairTest, TelnetEndpointDecodesInputAnswersOptionsAndDoubles255) {
  TelnetPort port(door_fd);
  ASSERT_TRUE(port.Open(3));
  EXPECT_EQ(CallerReceived(), kAnnounce);
  // Two option requests, then B with CR LF, a doubled 255, a subnegotiation and C with CR. The
  // line feed and the telnet commands vanish and the doubled 255 becomes one. The literal is split
  // before B and C because they would be read as further hex digits, and the s suffix keeps the
  // zero byte.
  CallerTypes(
      "\xff\xfd\x01\xff\xfb\x18"
      "B\r\n\xff\xff\xff\xfa\x18\x00xterm\xff\xf0"
      "C\r"s);
  EXPECT_EQ(ReadAll(port),
            "B\r\xff"
            "C\r");
  EXPECT_EQ(CallerReceived(), "\xff\xfe\x18") << "terminal type refused, echo acknowledged";
  // 0xdb goes out as it is, without conversion to UTF-8; only 255 is doubled.
  port.Send("\xdb\xff");
  EXPECT_EQ(CallerReceived(), "\xdb\xff\xff");
}

// A client's window-size messages never reach the game as keys, wherever
// the reads cut them; every other byte (0xFF among them) passes unchanged,
// and nothing is ever added on output. (A 0xFF that may begin a message
// waits for the byte after it.)
TEST(RloginDecoder, TakesOutWindowSizeMessagesWhereverTheReadsCutThem) {
  const std::string size = "\xff\xffss\x00\x18\x00\x50\x00\x00\x00\x00"s;
  struct Case {
    std::string sent, kept;
  } cases[] = {
      {"AB", "AB"},
      {size + "Y\r", "Y\r"},
      {"1" + size + size + "2", "12"},
      {"\xff" + size + "\xffz", "\xff\xffz"},
      {"\xff\xff\xff" + size.substr(2) + "x", "\xffx"},
      {"\xff\xffs!", "\xff\xffs!"},
      {"\xff\xff\xffs!", "\xff\xff\xffs!"},
  };
  for (const Case& c : cases) {
    for (size_t cut = 0; cut <= c.sent.size(); ++cut) {
      RloginDecoder decoder;
      std::string input;
      decoder.Decode(std::string_view(c.sent).substr(0, cut), input);
      decoder.Decode(std::string_view(c.sent).substr(cut), input);
      EXPECT_EQ(input, c.kept) << "cut at " << cut << " of case kept as " << c.kept;
    }
  }
}

TEST_F(SocketPairTest, RloginEndpointSendsBytesUnchangedAndKeepsSizeMessagesFromTheGame) {
  RloginPort port(door_fd);
  ASSERT_TRUE(port.Open(3));
  CallerTypes("\xff\xffss\x00\x19\x00\x50\x00\x00\x00\x00N\r"s);
  EXPECT_EQ(ReadAll(port), "N\r");
  port.Send("\xdb\xff");
  EXPECT_EQ(CallerReceived(), "\xdb\xff");
}

TEST(DescriptorEndpoints, DoNotOpenOnADescriptorThatIsNotOpen) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Opening and closing a pipe gives a number that was just valid and now refers to nothing.
  close(fds[0]);
  close(fds[1]);
  EXPECT_FALSE(FdPort(fds[0]).Open(3));
  EXPECT_FALSE(TelnetPort(fds[0]).Open(3));
}

}  // namespace
}  // namespace knowloft
