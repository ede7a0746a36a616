#include "platform/inherited_handles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

namespace knowloft {
namespace {

// Each kind of handle a drop file may name, made before or after the
// snapshot as a BBS (before) or the door itself (after) would open it.
TEST(InheritedHandles, OnlyAnInheritedSocketOrTerminalCanBeTheCallersLine) {
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  int pty_main = -1, pty_side = -1;
  ASSERT_EQ(openpty(&pty_main, &pty_side, nullptr, nullptr, nullptr), 0);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const int closed = 900;  // far above anything this test opens
  ASSERT_EQ(fcntl(closed, F_GETFD), -1);

  const InheritedHandles handles = InheritedHandles::AtStart();
  int own_pipe[2];
  ASSERT_EQ(pipe(own_pipe), 0);

  struct Case {
    const char* name;
    int fd;
    const char* fault;  // null: usable
  };
  for (const Case& c : {Case{"socket", sockets[0], nullptr}, Case{"terminal", pty_side, nullptr},
                        Case{"pipe from the BBS", pipe_ends[0], "neither a socket nor a terminal"},
                        Case{"closed", closed, "is not open"},
                        Case{"the door's own pipe", own_pipe[0], "one of the door's own"},
                        Case{"negative", -1, "no descriptor"}}) {
    std::optional<std::string> fault = handles.FaultOf(c.fd);
    if (!c.fault) {
      EXPECT_FALSE(fault) << c.name << ": " << *fault;
    } else {
      ASSERT_TRUE(fault) << c.name;
      EXPECT_NE(fault->find(c.fault), std::string::npos) << c.name << ": " << *fault;
      EXPECT_NE(fault->find("handle " + std::to_string(c.fd)), std::string::npos) << *fault;
    }
  }
  for (int fd : {sockets[0], sockets[1], pty_main, pty_side, pipe_ends[0], pipe_ends[1],
                 own_pipe[0], own_pipe[1]})
    close(fd);
}

}  // namespace
}  // namespace knowloft
