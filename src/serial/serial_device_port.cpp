#include "serial/serial_device_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace knowloft {

termios SerialLineModes(const termios& current, int flow_control) {
  termios modes = RawTerminalModes(current);
  modes.c_cflag &= ~(CRTSCTS | HUPCL);
  if (flow_control & kFlowRtsCts) modes.c_cflag |= CRTSCTS;
  modes.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (flow_control & kFlowXonXoff) modes.c_iflag |= IXON | IXOFF;
  // CLOCAL stays as the BBS set it: clearing it would let a dropped DCD hang
  // up the BBS's own descriptor of the line too. DCD is read directly.
  return modes;
}

SerialDevicePort::~SerialDevicePort() {
  modes_.Restore();
  if (fd_ >= 0) close(fd_);
}

// The device stays non-blocking (a read never waits, and a line without
// carrier opens at once); the descriptor is ours alone, so the BBS's own
// descriptors are not affected.
bool SerialDevicePort::OpenDevice() {
  if (fd_ >= 0) return true;
  fd_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return false;
  if (!isatty(fd_)) {
    close(fd_);
    fd_ = -1;
    return false;
  }
  UseDescriptors(fd_, fd_);
  return true;
}

bool SerialDevicePort::Open(int flow_control) {
  IgnoreBrokenPipe();
  if (!OpenDevice() || !modes_.Save(fd_)) return false;
  return modes_.Apply(SerialLineModes(modes_.saved(), flow_control));
}

// A line whose driver has no modem-status lines counts as connected.
bool SerialDevicePort::LineDown() {
  int lines = 0;
  if (ioctl(fd_, TIOCMGET, &lines) != 0) return false;
  return !(lines & TIOCM_CAR);
}

}  // namespace knowloft
