#include "platform/shell.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/test_platform.h"

namespace knowloft {
namespace {

namespace fs = std::filesystem;

// Notes, at each hand-over of the terminal, whether the shell has run yet.
class WatchingConsole : public HeadlessConsole {
 public:
  explicit WatchingConsole(fs::path trace) : trace_(std::move(trace)) {}
  void Suspend() override {
    ran_before_suspend = fs::exists(trace_);
    ++suspends;
  }
  void Resume() override {
    ran_before_resume = fs::exists(trace_);
    ++resumes;
  }
  bool headless() const override { return false; }
  bool ran_before_suspend = false, ran_before_resume = false;
  int suspends = 0, resumes = 0;

 private:
  fs::path trace_;
};

// A stand-in for the sysop's shell that writes down how it was started and
// which signals it inherited ignored or blocked.
class SystemShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("SHELL");
    saved_shell_ = old ? old : "";
    std::ofstream script(dir_.path() + "/fake-shell");
    script << "#!/bin/sh\n"
           // Builtins only: a forked grep would read the shell's status while
           // the shell blocks every signal around the fork.
           << "{ echo \"$*\"; while read -r line; do case $line in Sig[IB]*) echo \"$line\";; "
           << "esac; done < /proc/$$/status; } > '" << trace_.string() << ".tmp'\nmv '"
           << trace_.string() << ".tmp' '" << trace_.string() << "'\n";
    script.close();
    fs::permissions(dir_.path() + "/fake-shell", fs::perms::owner_all);
  }
  void TearDown() override { setenv("SHELL", saved_shell_.c_str(), 1); }
  std::string Trace() const {
    std::ifstream in(trace_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing::TempGameDir dir_;
  fs::path trace_ = fs::path(dir_.path()) / "trace";
  std::string saved_shell_;
};

TEST_F(SystemShellTest, RunsTheShellInteractivelyWhileTheTerminalIsHandedOver) {
  setenv("SHELL", (dir_.path() + "/fake-shell").c_str(), 1);
  WatchingConsole console(trace_);
  SystemShell(console).RunInteractive(nullptr);
  EXPECT_EQ(console.suspends, 1);
  EXPECT_EQ(console.resumes, 1);
  EXPECT_FALSE(console.ran_before_suspend);
  EXPECT_TRUE(console.ran_before_resume);  // the door waited for the shell
  EXPECT_EQ(Trace().substr(0, 3), "-i\n");
}

TEST_F(SystemShellTest, ShellStartsWithDefaultSignals) {
  setenv("SHELL", (dir_.path() + "/fake-shell").c_str(), 1);
  struct sigaction ignore {
  }, saved_usr1{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGUSR1, &ignore, &saved_usr1);
  sigset_t blocked, saved_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR2);
  sigprocmask(SIG_BLOCK, &blocked, &saved_mask);
  WatchingConsole console(trace_);
  SystemShell(console).RunInteractive(nullptr);
  sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
  sigaction(SIGUSR1, &saved_usr1, nullptr);
  EXPECT_NE(Trace().find("SigBlk:\t0000000000000000"), std::string::npos) << Trace();
  EXPECT_NE(Trace().find("SigIgn:\t0000000000000000"), std::string::npos) << Trace();
}

TEST_F(SystemShellTest, RelativeShellNameIsNotRunFromTheGameDirectory) {
  setenv("SHELL", "fake-shell", 1);
  setenv("ENV", "/dev/null", 1);
  WatchingConsole console(trace_);
  // /bin/sh -i reads its commands from a closed input and ends at once.
  ASSERT_NE(freopen("/dev/null", "r", stdin), nullptr);
  SystemShell(console).RunInteractive(nullptr);
  EXPECT_FALSE(fs::exists(trace_));
  EXPECT_EQ(console.resumes, 1);
}

TEST_F(SystemShellTest, NoShellWithoutASysopTerminal) {
  setenv("SHELL", (dir_.path() + "/fake-shell").c_str(), 1);
  HeadlessConsole console;
  SystemShell(console).RunInteractive(nullptr);
  EXPECT_FALSE(fs::exists(trace_));
}

}  // namespace
}  // namespace knowloft
