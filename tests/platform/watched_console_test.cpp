// The door's side of the watch socket, with real Unix sockets: who is let
// in, what is sent, and which watcher's keys count.
#include "platform/watched_console.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <optional>

#include "platform/watch_protocol.h"
#include "support/test_platform.h"

namespace knowloft {
namespace {

using testing::TempGameDir;

TEST(PeerMayWatchTest, OnlyTheDoorsUserRootAndTheDoorsGroup) {
  struct Case {
    uid_t uid;
    gid_t gid;
    bool in_group;
    bool allowed;
  } cases[] = {
      {1000, 1000, false, true},   // the door's own user
      {0, 0, false, true},         // root
      {2000, 1000, false, true},   // primary group is the door's
      {2000, 2000, true, true},    // the door's group among the others
      {2000, 2000, false, false},  // a stranger
      {65534, 65534, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PeerMayWatch(c.uid, c.gid, 1000, 1000, c.in_group), c.allowed) << c.uid;
}

TEST(WatcherShellRefusalTest, OnlyWhenOpenedAndThenOnlyToTheDoorsUserAndRoot) {
  struct Case {
    bool opened;
    uid_t uid;
    const char* refusal;  // a part of the line, or null for a shell
  } cases[] = {
      {false, 1000, "not open to watchers"},  // the door's own user, shell not opened
      {false, 0, "not open to watchers"},
      {true, 1000, nullptr},
      {true, 0, nullptr},
      {true, 2000, "only to the door's own user and root"},  // admitted through the group
  };
  for (const Case& c : cases) {
    std::optional<std::string> refusal = WatcherShellRefusal(c.opened, c.uid, 1000);
    if (c.refusal == nullptr) {
      EXPECT_EQ(refusal, std::nullopt) << c.uid;
    } else {
      ASSERT_TRUE(refusal) << c.opened << " " << c.uid;
      EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
    }
  }
}

TEST(WatchProtocolTest, ScreenArrivesWithItsCursorAndOnlyTheNewBeeps) {
  LocalScreen door;
  door.Write("\x1b[1;33mHello\x1b[5;9H");
  door.PutCell(25, 80, 0xdb, 0x4e);
  door.SetCursorVisible(false);
  door.Beep();
  LocalScreen watcher;
  int beeps_seen = -1;
  ASSERT_TRUE(DecodeWatchedScreen(EncodeWatchedScreen(door), watcher, beeps_seen));
  EXPECT_EQ(watcher, door);
  EXPECT_EQ(watcher.cursor_row(), 5);
  EXPECT_EQ(watcher.cursor_col(), 9);
  EXPECT_FALSE(watcher.cursor_visible());
  EXPECT_EQ(watcher.beeps(), 0) << "a beep from before the attach";
  door.Beep();
  door.Beep();
  ASSERT_TRUE(DecodeWatchedScreen(EncodeWatchedScreen(door), watcher, beeps_seen));
  EXPECT_EQ(watcher.beeps(), 2);

  std::string cut = EncodeWatchedScreen(door);
  cut.pop_back();
  EXPECT_FALSE(DecodeWatchedScreen(cut, watcher, beeps_seen));
  EXPECT_FALSE(DecodeWatchedScreen("K" + EncodeWatchedScreen(door).substr(1), watcher, beeps_seen));
}

TEST(WatchProtocolTest, SocketNamesGiveTheirNode) {
  EXPECT_EQ(NodeOfWatchSocket("node7.sock"), 7);
  EXPECT_EQ(NodeOfWatchSocket("node250.sock"), 250);
  EXPECT_EQ(WatchSocketPath("/run/knowloft", 3), "/run/knowloft/node3.sock");
  for (const char* other : {"node.sock", "node7x.sock", "nodes7.sock", "node-1.sock",
                            "node7.sock.old", "NODE7.SOCK", "node99999999999.sock"})
    EXPECT_EQ(NodeOfWatchSocket(other), std::nullopt) << other;
}

class WatchedConsoleTest : public ::testing::Test {
 protected:
  WatchedConsoleTest() : console(std::make_unique<HeadlessConsole>(), log) {}

  std::string Path() const { return WatchSocketPath(dir.path() + "/run", 4); }

  // The socket opens at the door's next wait, which presents the screen.
  void Offer() {
    console.OfferToWatchers({.socket_path = Path(), .describe = [] { return "4\tJOHN"; }});
    console.Present(screen);
  }

  int Connect() {
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Path().c_str());
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
  }

  static void Say(int fd, const std::string& message) {
    ASSERT_EQ(send(fd, message.data(), message.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(message.size()));
  }

  // The next message for `fd`, if one is waiting.
  static std::optional<std::string> Heard(int fd) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 200) != 1) return std::nullopt;
    std::string buffer(kWatchMessageMax, '\0');
    ssize_t size = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (size < 0) return std::nullopt;
    buffer.resize(static_cast<size_t>(size));
    return buffer;
  }

  // Lets the door take what is waiting, as its input loop does (a wait
  // that finds the socket readable, then a look for keys); the keys.
  std::string Serve(int passes = 4) {
    std::string keys;
    for (int i = 0; i < passes; ++i) {
      pollfd ready{console.KeyFd(), POLLIN, 0};
      if (poll(&ready, 1, 0) == 1) console.KeyFdReadable();
      keys += console.ReadKey();
    }
    return keys;
  }

  int Attach() {
    int fd = Connect();
    Say(fd, std::string(1, kWatchAttach));
    Serve();
    return fd;
  }

  TempGameDir dir;
  MemoryLog log;
  WatchedConsole console;
  LocalScreen screen;
};

TEST_F(WatchedConsoleTest, OfferedSocketIsTheGroupsAloneAndReplacesADeadDoors) {
  EXPECT_TRUE(console.headless());
  EXPECT_EQ(console.KeyFd(), -1);
  mkdir((dir.path() + "/run").c_str(), 0770);
  {
    int dead = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Path().c_str());
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(dead);  // as a door killed with SIGKILL leaves it
  }
  Offer();
  struct stat made {};
  ASSERT_EQ(stat(Path().c_str(), &made), 0);
  EXPECT_TRUE(S_ISSOCK(made.st_mode));
  EXPECT_EQ(made.st_mode & 0777, 0660u);
  EXPECT_FALSE(console.headless()) << "the screen is kept for whoever attaches";
  EXPECT_GE(console.KeyFd(), 0);

  // A second door on the same node plays on unwatched, and says why.
  MemoryLog second_log;
  WatchedConsole second(std::make_unique<HeadlessConsole>(), second_log);
  second.OfferToWatchers({.socket_path = Path(), .describe = {}});
  second.Present(screen);
  EXPECT_TRUE(second.headless());
  ASSERT_FALSE(second_log.entries.empty());
  EXPECT_NE(second_log.entries.back().message.find("another running door"), std::string::npos);
}

TEST_F(WatchedConsoleTest, SocketIsRemovedWhenTheDoorEnds) {
  {
    WatchedConsole ending(std::make_unique<HeadlessConsole>(), log);
    ending.OfferToWatchers({.socket_path = Path(), .describe = {}});
    EXPECT_NE(access(Path().c_str(), F_OK), 0) << "opened before the door waits";
    ending.Present(screen);
    ASSERT_EQ(access(Path().c_str(), F_OK), 0);
  }
  EXPECT_NE(access(Path().c_str(), F_OK), 0);
}

TEST_F(WatchedConsoleTest, AttachedWatcherGetsTheScreenOnceAndThenOnlyChanges) {
  Offer();
  int fd = Attach();
  EXPECT_EQ(Heard(fd), std::string(1, kWatchTyping) + "1");
  screen.Write("Question one");
  console.Present(screen);
  EXPECT_EQ(Heard(fd), EncodeWatchedScreen(screen));
  console.Present(screen);
  EXPECT_EQ(Heard(fd), std::nullopt) << "an unchanged screen is not sent again";
  screen.Write("!");
  console.Present(screen);
  EXPECT_EQ(Heard(fd), EncodeWatchedScreen(screen));

  Say(fd, std::string(1, kWatchDescribe));
  Serve();
  EXPECT_EQ(Heard(fd), std::string(1, kWatchDescription) + "4\tJOHN");
  close(fd);
}

TEST_F(WatchedConsoleTest, WatcherWhoStopsReadingIsDroppedAndTheDoorGoesOn) {
  Offer();
  int fd = Attach();
  for (int i = 0; i < 2000 && console.watchers() > 0; ++i) {
    screen.Write(std::to_string(i) + " ");
    console.Present(screen);
  }
  EXPECT_EQ(console.watchers(), 0u);
  close(fd);
}

TEST_F(WatchedConsoleTest, WhatNoWatcherSendsDropsTheWatcher) {
  Offer();
  const std::string kinds[] = {
      "X",                                  // no such message
      std::string(1, kWatchKey) + "abc",    // not one key
      std::string(1, kWatchKey),            // no key at all
      std::string(1, kWatchAttach) + "x",   // an attach with a tail
      std::string(1, kWatchScreen) + "??",  // the door's own message
  };
  for (const std::string& garbage : kinds) {
    int fd = Attach();
    ASSERT_EQ(console.watchers(), 1u);
    Say(fd, garbage);
    EXPECT_EQ(Serve(), "");
    EXPECT_EQ(console.watchers(), 0u) << garbage;
    close(fd);
  }
  // Keys before an attach are not a watcher's either.
  int fd = Connect();
  Say(fd, std::string(1, kWatchKey) + "A");
  EXPECT_EQ(Serve(), "");
  close(fd);
}

TEST_F(WatchedConsoleTest, FirstWatcherTypesTheSecondTakesOverWhenItLeaves) {
  Offer();
  int first = Attach();
  int second = Attach();
  EXPECT_EQ(Heard(first), std::string(1, kWatchTyping) + "1");
  EXPECT_EQ(Heard(second), std::string(1, kWatchTyping) + "0");

  Say(second, std::string(1, kWatchKey) + "x");
  Say(first, std::string(1, kWatchKey) + ExtendedKey(kScanUp));
  // The socket is read only after a wait found it readable: a caller who
  // types flat out costs the sysop's side no system call.
  EXPECT_EQ(console.ReadKey(), "");
  EXPECT_EQ(Serve(), ExtendedKey(kScanUp));

  // The shell is the one sysop key a watcher does not have.
  Say(first, std::string(1, kWatchKey) + ExtendedKey(kScanF5));
  EXPECT_EQ(Serve(), "");
  std::optional<std::string> notice = Heard(first);
  ASSERT_TRUE(notice);
  EXPECT_EQ((*notice)[0], kWatchNotice);

  close(first);
  Serve();
  EXPECT_EQ(Heard(second), std::string(1, kWatchTyping) + "1");
  Say(second, std::string(1, kWatchKey) + "y");
  EXPECT_EQ(Serve(), "y");
  close(second);
}

}  // namespace
}  // namespace knowloft
