#include "serial/fd_port.h"

#include <fcntl.h>

namespace knowloft {

bool FdPort::Open(int /*flow_control*/) {
  IgnoreBrokenPipe();
  return in_fd() >= 0 && fcntl(in_fd(), F_GETFL) != -1;
}

}  // namespace knowloft
