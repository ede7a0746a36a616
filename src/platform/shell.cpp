#include "platform/shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/failure.h"

namespace knowloft {

namespace {

// $SHELL only when it names a program by absolute path: a relative name
// would be looked up in the game directory.
std::string ShellProgram() {
  const char* shell = std::getenv("SHELL");
  if (shell != nullptr && shell[0] == '/') return shell;
  return "/bin/sh";
}

// Between fork and exec only async-signal-safe calls. Handlers vanish at
// exec anyway, but ignored signals (the door ignores SIGPIPE) and the
// signal mask would be inherited by the shell and everything it starts.
[[noreturn]] void ExecShell(const char* program) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &default_action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  char* const argv[] = {const_cast<char*>(program), const_cast<char*>("-i"), nullptr};
  execv(program, argv);
  _exit(127);
}

// While the shell has the terminal, the interrupt and quit keys are the
// shell's: the door ignores them, as system() does, until the shell ends.
// The door keeps these signals blocked, and a blocked signal is queued
// even while ignored: setting SIG_IGN again at the end drops what the
// shell's keys queued meanwhile.
class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    sigaction(SIGINT, &Ignore(), &saved_interrupt_);
    sigaction(SIGQUIT, &Ignore(), &saved_quit_);
  }
  ~KeyboardSignalsIgnored() {
    sigaction(SIGINT, &Ignore(), nullptr);
    sigaction(SIGQUIT, &Ignore(), nullptr);
    sigaction(SIGINT, &saved_interrupt_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
  }
  KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
  KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;

 private:
  static const struct sigaction& Ignore() {
    static const struct sigaction ignore = [] {
      struct sigaction action {};
      action.sa_handler = SIG_IGN;
      return action;
    }();
    return ignore;
  }
  struct sigaction saved_interrupt_ {};
  struct sigaction saved_quit_ {};
};

// ECHILD (SIGCHLD ignored, the child reaped by the system) also means the
// shell has ended.
void WaitForExit(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// A shell with job control makes its own process group the terminal's
// foreground; one that was killed may not hand it back, and the door would
// then be stopped at its next write to the terminal.
void TakeTerminalBack() {
  if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) == getpgrp()) return;
  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTTOU, &ignore, &saved);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  sigaction(SIGTTOU, &saved, nullptr);
}

}  // namespace

// A sysop who asked from elsewhere has the shell there; without a sysop
// terminal there is no one to hand a shell to, and the door's standard
// input may be the caller's line.
void SystemShell::RunInteractive(SerialPort* caller) {
  if (console_.RunShellElsewhere(caller) || console_.headless()) return;
  std::string program = ShellProgram();
  console_.Suspend();
  int fork_error = 0;
  {
    KeyboardSignalsIgnored keyboard_signals;
    pid_t child = fork();
    if (child < 0)
      fork_error = errno;
    else if (child == 0)
      ExecShell(program.c_str());
    else
      WaitForExit(child);
  }
  TakeTerminalBack();
  console_.Resume();
  if (fork_error != 0) ThrowErrno(fork_error, "cannot start " + program);
}

namespace {

// A hung-up shell that is still there after this is killed: the call waits
// for it.
constexpr int kHangUpGraceMs = 3000;

bool Fail(std::string& error, const std::string& what) {
  error = what + ": " + std::strerror(errno);
  return false;
}

bool WaitForEnd(const PtyShell& shell, int max_ms) {
  pollfd ended{shell.ended, POLLIN, 0};
  int ready = 0;
  while ((ready = poll(&ended, 1, max_ms)) < 0 && errno == EINTR) {
  }
  return ready == 1;
}

}  // namespace

bool StartPtyShell(PtyShell& shell, int rows, int cols, std::string& error) {
  std::string program = ShellProgram();
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return Fail(error, "no pseudo-terminal");
  char name[128];
  int terminal = -1;
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0 ||
      (terminal = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0) {
    Fail(error, "no pseudo-terminal");
    close(master);
    return false;
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(terminal, TIOCSWINSZ, &size);
  pid_t child = fork();
  if (child == 0) {
    // The shell's own session, with the new terminal as its controlling
    // one, and nothing of the door's open: the caller's line held here
    // would never hang up.
    setsid();
    ioctl(terminal, TIOCSCTTY, 0);
    dup2(terminal, STDIN_FILENO);
    dup2(terminal, STDOUT_FILENO);
    dup2(terminal, STDERR_FILENO);
    close_range(3, ~0U, 0);
    ExecShell(program.c_str());
  }
  int fork_error = errno;
  close(terminal);
  if (child < 0) {
    errno = fork_error;
    Fail(error, "cannot start " + program);
    close(master);
    return false;
  }
  shell.pid = child;
  shell.master = master;
  // glibc's own wrapper is declared without C linkage for C++.
  shell.ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (shell.ended < 0) {
    Fail(error, "cannot watch " + program);
    kill(child, SIGKILL);
    WaitForExit(child);
    close(master);
    shell = PtyShell{};
    return false;
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  return true;
}

void HangUpPtyShell(PtyShell& shell) {
  if (shell.pid <= 0) return;
  kill(-shell.pid, SIGHUP);
  // The terminal hangs up too, so that a job in the foreground hears it.
  close(shell.master);
  shell.master = -1;
  if (!WaitForEnd(shell, kHangUpGraceMs)) kill(-shell.pid, SIGKILL);
  ClosePtyShell(shell);
}

void ClosePtyShell(PtyShell& shell) {
  if (shell.pid > 0) WaitForExit(shell.pid);
  if (shell.master >= 0) close(shell.master);
  if (shell.ended >= 0) close(shell.ended);
  shell = PtyShell{};
}

}  // namespace knowloft
