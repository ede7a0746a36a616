#include "serial/stdio_port.h"

#include <fcntl.h>
#include <unistd.h>

namespace knowloft {

namespace {

bool IsOpenDescriptor(int fd) { return fd >= 0 && fcntl(fd, F_GETFL) != -1; }

}  // namespace

StdioPort::StdioPort(int in_fd, int out_fd) : DescriptorPort(in_fd, out_fd) {}

bool StdioPort::Open(int /*flow_control*/) {
  IgnoreBrokenPipe();
  if (!IsOpenDescriptor(in_fd()) || !IsOpenDescriptor(out_fd())) return false;
  // A pipe or file has no modes; a hung-up terminal shows as carrier loss.
  if (!isatty(in_fd()) || !modes_.Save(in_fd())) return true;
  return modes_.Apply(RawTerminalModes(modes_.saved()));
}

}  // namespace knowloft
