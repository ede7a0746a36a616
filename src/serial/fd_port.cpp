#include "serial/fd_port.h"

#include <fcntl.h>

namespace knowloft {

bool FdPort::Open(int /*flow_control*/) {
  IgnoreBrokenPipe();
  if (in_fd() < 0 || fcntl(in_fd(), F_GETFL) == -1) return false;
  // The caller's connection must not outlive the door in a program the
  // door starts (a job left running from the sysop's shell).
  fcntl(in_fd(), F_SETFD, fcntl(in_fd(), F_GETFD) | FD_CLOEXEC);
  return true;
}

}  // namespace knowloft
