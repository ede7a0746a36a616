#include "platform/poll_waiter.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "support/test_platform.h"

namespace knowloft {
namespace {

class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(fds_), 0); }
  ~Pipe() {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  int read_end() const { return fds_[0]; }
  void Put(char byte) { EXPECT_EQ(write(fds_[1], &byte, 1), 1); }
  void CloseWriteEnd() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  bool Readable() const {
    pollfd ready{fds_[0], POLLIN, 0};
    return poll(&ready, 1, 0) == 1;
  }

 private:
  int fds_[2];
};

class PipeConsole : public HeadlessConsole {
 public:
  explicit PipeConsole(int fd) : fd_(fd) {}
  int KeyFd() const override { return gone ? -1 : fd_; }
  void TerminalGone() override { gone = true; }
  bool headless() const override { return gone; }
  bool gone = false;

 private:
  int fd_;
};

class PipeLink : public testing::MemoryLink {
 public:
  PipeLink(Clock& clock, int fd) : MemoryLink(clock), fd_(fd) {}
  int WaitFd() const override { return fd_; }

 private:
  int fd_;
};

// The clock stands at the start of a second, so without input the wait
// lasts about a second: long enough for a byte sent meanwhile to end it.
class PollWaiterTest : public ::testing::Test {
 protected:
  SimulatedClock clock{{1994, 3, 15, 14, 30, 0, 0}};
  Pipe keys, line;
  PipeConsole console{keys.read_end()};
  PipeLink link{clock, line.read_end()};
  QueuedSignalEvents no_signals;
  PollWaiter waiter{clock, console, no_signals};

  // A byte goes into `pipe` a moment after the wait began; true when the
  // wait was still going on then.
  bool WaitEndsOnlyWhenSent(Pipe& pipe, const std::function<void()>& wait = {}) {
    std::atomic<bool> sent{false};
    std::thread sender([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      sent = true;
      pipe.Put('x');
    });
    if (wait)
      wait();
    else
      waiter.WaitForActivity(&link);
    bool sent_before_return = sent;
    sender.join();
    return sent_before_return;
  }
};

TEST_F(PollWaiterTest, WaitingInputEndsTheWaitAndStaysUnread) {
  keys.Put('k');
  waiter.WaitForActivity(nullptr);
  line.Put('c');
  waiter.WaitForActivity(&link);
  EXPECT_TRUE(keys.Readable());
  EXPECT_TRUE(line.Readable());
}

TEST_F(PollWaiterTest, SleepsUntilAKeyArrives) {
  EXPECT_TRUE(WaitEndsOnlyWhenSent(keys)) << "returned before anything arrived";
}

TEST_F(PollWaiterTest, SleepsUntilTheCallerSendsAByte) {
  EXPECT_TRUE(WaitEndsOnlyWhenSent(line)) << "returned before anything arrived";
}

TEST_F(PollWaiterTest, AConsoleThatHungUpIsToldSoAndNotWatchedAgain) {
  keys.CloseWriteEnd();  // the sysop's terminal is gone: its end hangs up
  waiter.WaitForActivity(&link);
  EXPECT_TRUE(console.gone);
  EXPECT_TRUE(WaitEndsOnlyWhenSent(line)) << "the hung-up console still ends every wait";
}

// Both waits end on a signal; the signal is kept for the door, and is read
// only once a wait (or a look) found it.
TEST_F(PollWaiterTest, ASignalEndsEitherWaitAndIsKeptForTheDoor) {
  ProcessSignalEvents signals;
  PollWaiter signalled(clock, console, signals);
  const std::function<void()> waits[] = {[&] { signalled.WaitForActivity(&link); },
                                         [&] { signalled.WaitForCaller(&link, 5000); }};
  for (const auto& wait : waits) {
    ASSERT_EQ(::raise(SIGTERM), 0);  // blocked: it only queues
    EXPECT_TRUE(signals.TakePending().empty()) << "read before anything saw it";
    auto started = std::chrono::steady_clock::now();
    wait();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
    EXPECT_EQ(signals.TakePending(), std::vector<int>{SIGTERM});
    EXPECT_TRUE(signals.TakePending().empty());
  }
}

// The places that wait without watching the descriptor look for
// themselves; what nobody took is dropped at the end rather than ending
// the process with the signal's default action (this test would die).
TEST(ProcessSignalEvents, ALookFindsASignalAndTheEndDropsWhatWasNotTaken) {
  {
    ProcessSignalEvents signals;
    EXPECT_FALSE(signals.Pending());
    ASSERT_EQ(::raise(SIGUSR1), 0);
    ASSERT_EQ(::raise(SIGRTMIN + 3), 0);
    EXPECT_TRUE(signals.Pending());
    std::vector<int> taken = signals.TakePending();
    EXPECT_EQ(taken, (std::vector<int>{SIGUSR1, SIGRTMIN + 3}));
    ASSERT_EQ(::raise(SIGTERM), 0);
  }
  sigset_t blocked;
  ASSERT_EQ(sigprocmask(SIG_BLOCK, nullptr, &blocked), 0);
  EXPECT_FALSE(sigismember(&blocked, SIGTERM)) << "the mask was not put back";
}

// The wait for an answer the caller's terminal owes: the line's byte ends
// it, a key the sysop pressed meanwhile does not (the next input loop takes
// it), and without either it lasts to its deadline.
TEST_F(PollWaiterTest, TheWaitForTheCallerEndsOnTheLineOrAtItsDeadline) {
  keys.Put('k');
  EXPECT_TRUE(WaitEndsOnlyWhenSent(line, [&] { waiter.WaitForCaller(&link, 5000); }));
  char taken;
  ASSERT_EQ(read(line.read_end(), &taken, 1), 1);
  auto started = std::chrono::steady_clock::now();
  waiter.WaitForCaller(&link, 150);
  auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, std::chrono::milliseconds(150));
  EXPECT_LT(waited, std::chrono::milliseconds(2000));
  EXPECT_TRUE(keys.Readable()) << "the sysop's key stays for the door";
}

// A headless door on a link without a descriptor only waits for the clock.
TEST(PollWaiter, WithNothingToWatchSleepsToTheSecond) {
  SimulatedClock clock({1994, 3, 15, 14, 30, 0, 998});
  HeadlessConsole console;
  testing::MemoryLink link(clock);
  QueuedSignalEvents no_signals;
  PollWaiter waiter(clock, console, no_signals);
  EXPECT_NO_THROW(waiter.WaitForActivity(nullptr));
  EXPECT_NO_THROW(waiter.WaitForActivity(&link));
}

}  // namespace
}  // namespace knowloft
