#include "serial/fd_port.h"

#include <fcntl.h>

namespace knowloft {

bool FdPort::Open(int /*flow_control*/) {
  IgnoreBrokenPipe();
  // The caller's connection must not outlive the door in a program the
  // door starts (a job left running from the sysop's shell). FD_CLOEXEC is
  // a descriptor's only flag, and setting it fails on one that is not open.
  return in_fd() >= 0 && fcntl(in_fd(), F_SETFD, FD_CLOEXEC) != -1;
}

}  // namespace knowloft
