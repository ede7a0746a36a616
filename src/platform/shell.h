// The command interpreter for the sysop shell: $SHELL (else /bin/sh) run
// interactively on the sysop's terminal until the sysop leaves it.
#pragma once

#include "platform/console.h"

namespace knowloft {

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the interactive shell and waits for it to end.
  virtual void RunInteractive() = 0;
};

class SystemShell : public Shell {
 public:
  explicit SystemShell(Console& console) : console_(console) {}
  void RunInteractive() override;

 private:
  Console& console_;
};

}  // namespace knowloft
