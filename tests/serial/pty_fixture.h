// A pseudo-terminal for the terminal endpoints: the slave is the caller's
// line as the door sees it, the master is the caller.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace knowloft::testing {

class PtyTest : public ::testing::Test {
 protected:
  PtyTest() {
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(tcgetattr(slave, &cooked), 0);
    EXPECT_TRUE(cooked.c_lflag & ICANON) << "a new pseudo-terminal starts in cooked mode";
  }
  ~PtyTest() override {
    if (master >= 0) close(master);
    close(slave);
  }

  termios SlaveModes() const {
    termios modes{};
    EXPECT_EQ(tcgetattr(slave, &modes), 0);
    return modes;
  }
  void CallerTypes(const std::string& bytes) const {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // The next `count` bytes the caller was sent (waits until they are there).
  std::string CallerReceives(size_t count) const {
    std::string got;
    char buffer[256];
    pollfd in = {master, POLLIN, 0};
    while (got.size() < count && poll(&in, 1, 5000) == 1) {
      ssize_t n = read(master, buffer, std::min(sizeof buffer, count - got.size()));
      if (n <= 0) break;
      got.append(buffer, n);
    }
    return got;
  }
  void CallerHangsUp() {
    close(master);
    master = -1;
  }

  int master = -1, slave = -1;
  termios cooked{};
};

inline bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

inline bool IsRaw(const termios& m) {
  return !(m.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) &&
         !(m.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP)) && !(m.c_oflag & OPOST) &&
         m.c_cc[VMIN] == 1 && m.c_cc[VTIME] == 0;
}

}  // namespace knowloft::testing
