/*
 * Checks a console that puts off making the real one until something needs the terminal, and that
 * is headless once the terminal is given away or gone. Each test passes in a factory that counts
 * its calls, and the console it makes reports its creation and destruction through counters owned
 * by the test.
 */
#include "platform/deferred_console.h"

#include <gtest/gtest.h>

namespace knowloft {
namespace {

// Counts what reaches the console it stands for, and when it is gone; a
// console destroyed without its terminal let go would print the sysop's
// last screen there.
class CountingConsole : public Console {
 public:
  // The counters are held by reference and pointer, so the test can still read them after the
  // console is destroyed.
  explicit CountingConsole(int& alive, int* printed = nullptr) : alive_(alive), printed_(printed) {
    ++alive_;
  }
  ~CountingConsole() override {
    --alive_;
    if (!gone_ && printed_) ++*printed_;
  }
  void TerminalGone() override { gone_ = true; }
  void Present(const LocalScreen&) override { ++presents; }
  std::string ReadKey() override { return "k"; }
  int KeyFd() const override { return 9; }
  void Suspend() override {}
  void Resume() override {}
  bool headless() const override { return false; }
  int presents = 0;

 private:
  int& alive_;
  int* printed_;
  bool gone_ = false;
};

TEST(DeferredConsoleTest, TheConsoleIsMadeAtFirstUseOnly) {
  int made = 0, alive = 0, printed = 0;
  DeferredConsole console(
      [&] {
        ++made;
        return std::make_unique<CountingConsole>(alive, &printed);
      },
      true);
  // Asking whether the console is headless must not make it: the factory count is still 0 on the
  // next check.
  EXPECT_FALSE(console.headless());
  EXPECT_EQ(made, 0) << "nothing reaches the terminal before the door draws";
  // This call makes the console; the calls after it reuse the same one, so the count stays at 1.
  EXPECT_EQ(console.KeyFd(), 9);
  EXPECT_EQ(console.ReadKey(), "k");
  EXPECT_FALSE(console.headless());
  EXPECT_EQ(made, 1);
  console.GiveTerminalToCaller();
  EXPECT_EQ(alive, 0) << "a console already made gives the terminal back";
  EXPECT_EQ(printed, 0) << "without printing the sysop's screen for the caller";
  EXPECT_TRUE(console.headless());
  // With no console left there is no descriptor to poll and no key, so the 9 and the "k" no longer
  // come through.
  EXPECT_EQ(console.KeyFd(), -1);
  EXPECT_EQ(console.ReadKey(), "");
}

TEST(DeferredConsoleTest, ATerminalGivenToTheCallerIsNeverTaken) {
  int made = 0, alive = 0;
  DeferredConsole console(
      [&] {
        ++made;
        return std::make_unique<CountingConsole>(alive);
      },
      true);
  console.GiveTerminalToCaller();
  LocalScreen screen;
  // Drawing would normally make the console; after the terminal is given away it must do nothing.
  console.Present(screen);
  console.Suspend();
  console.Resume();
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(console.headless());
}

TEST(DeferredConsoleTest, ATerminalGoneBeforeFirstUseIsNeverTaken) {
  int made = 0, alive = 0;
  DeferredConsole console(
      [&] {
        ++made;
        return std::make_unique<CountingConsole>(alive);
      },
      true);
  console.TerminalGone();
  EXPECT_TRUE(console.headless());
  EXPECT_EQ(made, 0);
}

}  // namespace
}  // namespace knowloft
