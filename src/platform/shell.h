// The command interpreter for the sysop shell: $SHELL (else /bin/sh) run
// interactively on the sysop's terminal until the sysop leaves it, or on a
// pseudo-terminal of its own for a sysop who watches from elsewhere.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/console.h"
#include "platform/serial_port.h"

namespace knowloft {

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the interactive shell and waits for it to end. A shell that runs
  // elsewhere than the door's terminal ends early when `caller` (may be
  // null) hangs up.
  virtual void RunInteractive(SerialPort* caller) = 0;
};

class SystemShell : public Shell {
 public:
  explicit SystemShell(Console& console) : console_(console) {}
  void RunInteractive(SerialPort* caller) override;

 private:
  Console& console_;
};

// The shell on a pseudo-terminal of its own: its process (the leader of a
// session of its own), the terminal's master side, and a descriptor that
// becomes readable once the shell has ended.
struct PtyShell {
  pid_t pid = -1;
  int master = -1;
  int ended = -1;
};

// Starts the console's shell program on a fresh pseudo-terminal of
// `rows` x `cols`; false, with why in `error`, when it cannot.
bool StartPtyShell(PtyShell& shell, int rows, int cols, std::string& error);
// Hangs the shell up (SIGHUP to its session's leader and the terminal
// closed, SIGKILL if it is still there after a grace) and waits for it.
void HangUpPtyShell(PtyShell& shell);
// Reaps a shell that has ended and closes its descriptors.
void ClosePtyShell(PtyShell& shell);

}  // namespace knowloft
