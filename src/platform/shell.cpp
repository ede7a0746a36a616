#include "platform/shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

// Without a sysop terminal there is no one to hand a shell to, and the
// door's standard input may be the caller's line.
void SystemShell::RunInteractive() {
  if (console_.headless()) return;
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

}  // namespace knowloft
